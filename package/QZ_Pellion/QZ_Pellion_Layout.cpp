// Page layout: once the measuring pass has fixed the grid, the widths and the
// page size, the whole report is laid out once as painters on a grid of rows:
// the page head (logo, date-time, title lines, header blocks), the caption
// row of the columns, the cells of one record of every detail level, the
// total lines and the page number. The build then only moves and replays
// these lists, so no painter is made per record or per page.
//
// Row r covers y from r * RH to (r + 1) * RH; a text on row r has its top at
// r * RH + M; a cell over k rows starts M div 2 below its first row and is
// k * RH - M high. Page-head painters are in page coordinates; a detail
// level's and the total lines' painters are relative to the top of a band.
#include "QZ_Pellion_State.h"

namespace vrex {

namespace {

// A text painter at a point, referring to Text (not owned).
TVrex_Painter* AddText(TVrex_Painter_List* List, int X, int Y, int Align, const QString* Text, TColor Color)
{
    TVrex_Painter* painter = List->AddItem();
    painter->SetOriginPoint(Point(X, Y));
    painter->FTextAlign = Align;
    painter->FText = Text;
    painter->FFontColor = Color;
    return painter;
}

// A text painter with its own copy of Caption.
void AddLabel(TVrex_Painter_List* List, int X, int Y, const QString& Caption, TColor Color)
{
    TVrex_Painter* painter = AddText(List, X, Y, TA_LEFT | TA_TOP, nullptr, Color);
    painter->SetCaption(Caption);
}

// A cell of the default rect kind (by the report's style), filled with Color.
TVrex_Painter* AddCell(TVrex_Painter_List* List, const TRect& Rect, TColor Color)
{
    TVrex_Painter* painter = List->AddItem();
    painter->SetOriginRect(Rect);
    painter->FColor = Color;
    return painter;
}

// A caption cell: always filled, with its text.
void AddCaptionCell(TVrex_Painter_List* List, const TRect& Rect, int X, int Y, int Align, const QString* Text,
                    const TVrex* Vrex)
{
    TVrex_Painter* painter = AddCell(List, Rect, Vrex->FBkgCaptionsColor);
    painter->SetRectType(vrexrFilled);
    painter->SetOriginPoint(Point(X, Y));
    painter->FTextAlign = Align;
    painter->FText = Text;
    painter->FFontColor = Vrex->FFontCaptionsColor;
}

// The painters of each of the display's fields, each laid out from Row.
void FieldsBuildPainters(TVrex_Display* Display, int Row)
{
    for (int i = 0; i < Display->FFields->Count(); ++i) {
        int row = Row;
        int x = 0;
        Display->RowsBuildPainters(row, x, Display->FFields->GetItem(i), i);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TVrex

void TVrex::BuildPainters()
{
    const int M = FMargin;
    const int RH = FRowHeight;
    int row = 0;
    int col = 0;

    FPagePainters->FreeObjects();

    // The logo, one row high in the top-left corner.
    if (const TGraphic* logo = FLogo->Graphic(); logo && logo->Height() > 0) {
        TVrex_Painter* painter = FPagePainters->AddItem();
        painter->SetRectType(vrexrImage);
        painter->FPicture = FLogo.get();
        const long double ratio = (long double)logo->Width() / (long double)logo->Height();
        painter->SetOriginRect(Bounds(0, 0, int(Round((long double)RH * ratio)), RH));
    }

    AddText(FPagePainters.get(), AlignPos(taRightJustify, M, 0, FPageW), M, GetTA(taRightJustify),
            &FDateTimeText, clBlack);
    row = 1;

    for (int i = 0; i < FTitle->Count(); ++i) {
        if (i > 0) ++row;
        TVrex_Painter* painter = AddText(FPagePainters.get(), AlignPos(taCenter, M, 0, FPageW), RH * row + M,
                                         GetTA(taCenter), nullptr, clBlack);
        painter->SetCaption(FTitle->Get(i));
    }
    ++row;

    for (const auto& level : *FLevels)
        level->BuildPainters(row, col);
    FDetailWidth = col;

    // The total-line captions start at FDetailWidth, known only now.
    for (const auto& level : *FLevels)
        level->FTotals->BuildPainters(level->FTotalPainters.get());
    FGrandTotals->BuildPainters(FGrandTotalPainters.get());

    // Two blank rows and the caption row lie between the head and the body.
    FFirstRow = row + 3;

    // The page number on the last whole row of the page.
    const int rows = RH > 0 ? FPageH / RH : 0;
    AddText(FPagePainters.get(), FPageW / 2, (rows - 1) * RH + M, GetTA(taCenter), &FPageText, clBlack);
    FLastRow = rows - 2;
}

// ---------------------------------------------------------------------------
// Levels and displays

void TVrex_Level::BuildPainters(int& Row, int& Col)
{
    FPainters->FreeObjects();
    // One blank row above a header level's blocks.
    if (!FIsDetail) ++Row;
    for (const auto& display : *FDisplays)
        display->BuildPainters(Row, Col);
    if (FDisplays->Count() > 0) {
        // The level's rect includes the row above its first display.
        const TRect& first = FDisplays->GetItem(0)->FRect;
        const TRect& last = FDisplays->GetItem(FDisplays->Count() - 1)->FRect;
        FRect = Rect(first.Left, first.Top - FVrex->FRowHeight, last.Right, last.Bottom);
    }
}

void TVrex_Display::BuildPainters(int& Row, int& Col)
{
    TVrex* vrex = Vrex();
    const int M = vrex->FMargin;
    const int RH = vrex->FRowHeight;

    if (!FLevel->FIsDetail) {
        // A block of the page head: the caption in the shared caption column,
        // the data in the shared data column right of it.
        const int r = Row;
        const int LX = vrex->FHeadTitleWidth + 3 * M;
        const int n = HeadBlockRows();
        AddCaptionCell(vrex->FPagePainters.get(),
                       Bounds(0, RH * r + M / 2, vrex->FHeadTitleWidth + 2 * M, RH - M), M, RH * r + M,
                       TA_LEFT | TA_TOP, &FCaption, vrex);
        AddCell(vrex->FPagePainters.get(), Bounds(LX, RH * r + M / 2, vrex->FHeadDataWidth, n * RH - M),
                vrex->FBkgDataColor);
        FieldsBuildPainters(this, Row);
        FRect = Bounds(0, RH * r, LX + vrex->FHeadDataWidth, n * RH);
        Row = r + n;
        return;
    }

    // A column: its caption on the caption row two rows below the head, its
    // cells in a band as high as the tallest display.
    const int X = Col;
    const int W = FWidth;
    const int c = Row + 2;
    AddCaptionCell(vrex->FPagePainters.get(), Bounds(X, RH * c + M / 2, W, RH - M), X + W / 2, RH * c + M,
                   TA_CENTER | TA_TOP, &FCaption, vrex);
    AddCell(FLevel->FPainters.get(), Bounds(X, M / 2, W, vrex->FDetailRows * RH - M), vrex->FBkgDataColor);
    FieldsBuildPainters(this, Row);
    FRect = Bounds(X, -RH, W, (vrex->FDetailRows + 1) * RH);
    Col = X + M + W;
}

void TVrex_Display::RowsBuildPainters(int& Row, int& X, TVrex_Field* Field, int Index)
{
    TVrex* vrex = Vrex();
    const int M = vrex->FMargin;
    const int RH = vrex->FRowHeight;
    const int s = Field->RowSpan();
    const int g = Field->GetRow();

    // The head shows the values copied before its page was opened; a band
    // shows the record being painted.
    const bool header = !FLevel->FIsDetail;
    TVrex_Painter_List* list = header ? vrex->FPagePainters.get() : FLevel->FPainters.get();
    const int y = header ? (g + Row + s) * RH + M : (g + s) * RH + M;
    const int dw = header ? vrex->FHeadDataWidth : FWidth;
    const QString* text = header ? &Field->FOldValue : &Field->FValue;
    TPicture* picture = header ? Field->FOldPicture.get() : Field->FPicture.get();

    X = Field->xpos();
    Field->FRect = Bounds(X, y - RH * s - M, dw, RH * (s + 1));

    // Label, picture and value stand on the last row of the field's span.
    if (Field->FShowCaption) AddLabel(list, X + M, y, Field->GetCaption(), vrex->FFontLabelColor);
    if (Field->CheckPicture()) {
        TVrex_Painter* painter = list->AddItem();
        painter->SetRectType(Field->FStretch ? vrexrStretchImage : vrexrImage);
        painter->FPicture = picture;
        painter->SetOriginRect(Bounds(X + FLabelsWidth, y - RH * s - M / 2, Field->FWidth, RH * (s + 1) - M));
    } else {
        AddText(list, X + AlignPos(Field->FAlignment, M, FLabelsWidth, dw), y, GetTA(Field->FAlignment), text,
                vrex->FFontDataColor);
    }
}

// ---------------------------------------------------------------------------
// Total lines

void TVrex_Total_List::BuildPainters(TVrex_Painter_List* List)
{
    List->FreeObjects();
    if (Count() == 0) return;
    for (const auto& total : *this)
        total->BuildPainter(List);
    // The line's caption on the band's first row, right of all columns.
    AddText(List, FVrex->FDetailWidth + FVrex->FMargin, FVrex->FMargin, TA_LEFT | TA_TOP, &FCaption,
            FVrex->FFontTotalColor);
}

void TVrex_Total::BuildPainter(TVrex_Painter_List* List)
{
    // Where the field's value stands in a record band, in the total colour.
    const TVrex_Display* display = FField->FDisplay;
    const int M = FVrex->FMargin;
    const int y = (FField->GetRow() + FField->RowSpan()) * FVrex->FRowHeight + M;
    const int x = FField->xpos();
    if (FField->FShowCaption) AddLabel(List, x + M, y, FField->GetCaption(), FVrex->FFontLabelColor);
    AddText(List, x + AlignPos(FField->FAlignment, M, display->FLabelsWidth, display->FWidth), y,
            GetTA(FField->FAlignment), &FDisplayText, FVrex->FFontTotalColor);
}

} // namespace vrex
