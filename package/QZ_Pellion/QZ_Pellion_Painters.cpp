// Painters: the drawing primitives of a report page, made once per build by
// the layout and replayed on every page, record and total line. A painter
// reads the text and picture it refers to each time it paints, so one set of
// painters shows every record's values and every page's number.
//
// The referenced strings and pictures belong to the component, its levels,
// displays, fields and totals. A painter list must be freed before (or
// together with) the objects its painters refer to: the levels free their own
// lists with them, and whoever frees totals or levels of the previous build
// frees the painter lists that refer to them first.
#include "QZ_Pellion_State.h"

#include "SysUtils.h"

namespace vrex {

namespace {

// The graphic of a picture when it can be drawn: there is one, it decoded,
// and it has an area. Anything else is skipped by the image rects.
const TGraphic* DrawableGraphic(const TPicture* Picture)
{
    if (!Picture) return nullptr;
    const TGraphic* graphic = Picture->Graphic();
    if (!graphic || graphic->Empty() || graphic->Width() <= 0 || graphic->Height() <= 0) return nullptr;
    return graphic;
}

struct TRGB
{
    int R;
    int G;
    int B;
};

TRGB SplitColor(TColor Color)
{
    const TColor rgb = ColorToRGB(Color);
    return {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

} // namespace

// ---------------------------------------------------------------------------
// Unit routines

int AlignPos(TAlignment Alignment, int Margin, int Left, int Right)
{
    switch (Alignment) {
    case taRightJustify:
        return Right - Margin;
    case taCenter:
        return Left + (Right - Left) / 2;
    case taLeftJustify:
    default:
        return Left + Margin;
    }
}

int GetTA(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify:
        return TA_RIGHT | TA_TOP;
    case taCenter:
        return TA_CENTER | TA_TOP;
    case taLeftJustify:
    default:
        return TA_LEFT | TA_TOP;
    }
}

void GradientRect(TCanvas* Canvas, const TRect& Rect, TColor StartColor, TColor EndColor, int Steps,
                  bool Horizontal)
{
    const int w = Rect.Right - Rect.Left;
    const int h = Rect.Bottom - Rect.Top;
    // Nothing to cover (a negative extent draws nothing at all).
    if (w <= 0 || h <= 0) return;
    if (Steps < 1) Steps = 1;
    const TRGB start = SplitColor(StartColor);
    const TRGB end = SplitColor(EndColor);
    const TRGB delta{end.R - start.R, end.G - start.G, end.B - start.B};

    TBitmap bitmap(w, h);
    TCanvas& bands = bitmap.Canvas();
    for (int i = 0; i < Steps; ++i) {
        // Consecutive bands share their edge, so they tile the bitmap exactly.
        const TRect band = Horizontal ? vrex::Rect(MulDiv(i, w, Steps), 0, MulDiv(i + 1, w, Steps), h)
                                      : vrex::Rect(0, MulDiv(i, h, Steps), w, MulDiv(i + 1, h, Steps));
        TRGB c = start;
        if (Steps > 1)
            c = {start.R + MulDiv(i, delta.R, Steps - 1), start.G + MulDiv(i, delta.G, Steps - 1),
                 start.B + MulDiv(i, delta.B, Steps - 1)};
        bands.Brush().SetStyle(bsSolid);
        bands.Brush().SetColor(TColor(c.R | (c.G << 8) | (c.B << 16)));
        bands.FillRect(band);
    }
    Canvas->BitBlt(Rect.Left, Rect.Top, w, h, &bitmap, 0, 0);
}

// ---------------------------------------------------------------------------
// TVrex_Painter

// The other defaults are those of the members.
TVrex_Painter::TVrex_Painter()
{
    SetRectType(CurrentStyle == vrexEmptyStyle ? vrexrEmpty : vrexrFilled);
}

TVrex_Painter::~TVrex_Painter() = default;

QString TVrex_Painter::GetText() const
{
    return FText ? *FText : QString();
}

void TVrex_Painter::SetCaption(const QString& Value)
{
    FCaption = Value;
    FText = &FCaption;
}

void TVrex_Painter::SetOriginPoint(const TPoint& P)
{
    FOriginX = P.X;
    FOriginY = P.Y;
    FX = P.X;
    FY = P.Y;
}

void TVrex_Painter::SetOriginRect(const TRect& R)
{
    FOriginRect = R;
    FRect = R;
}

void TVrex_Painter::SetRectType(TVrex_RectType Value)
{
    FRectType = Value;
}

void TVrex_Painter::SetStartPoint(const TPoint& P)
{
    FStartX = P.X;
    FStartY = P.Y;
    FRect = FOriginRect;
    OffsetRect(FRect, P.X, P.Y);
    FX = FOriginX + P.X;
    FY = FOriginY + P.Y;
}

void TVrex_Painter::Paint(TCanvas* Canvas) const
{
    // A painter never given a rect keeps Bottom 0 where it is not moved.
    if (FRect.Bottom != 0) {
        switch (FRectType) {
        case vrexrFilled:
            Canvas->Brush().SetColor(FColor);
            Canvas->FillRect(FRect);
            break;
        case vrexrEmpty:
            break;
        case vrexrImage:
            if (const TGraphic* graphic = DrawableGraphic(FPicture)) {
                // One more than the rect's height; the width follows the picture's proportions.
                const int h = FRect.Bottom - FRect.Top + 1;
                // The ratio in extended precision: a picture 7 x 26 shown 13 high is 4
                // wide (13 x 7 / 26 is 3.5, rounded to even), where a double gives 3.
                const long double ratio = (long double)graphic->Width() / (long double)graphic->Height();
                const int w = int(Round((long double)h * ratio));
                Canvas->StretchDraw(Bounds(FRect.Left, FRect.Top, w, h), graphic);
            }
            break;
        case vrexrStretchImage:
            if (const TGraphic* graphic = DrawableGraphic(FPicture)) Canvas->StretchDraw(FRect, graphic);
            break;
        case vrexrGradientLR:
            GradientRect(Canvas, FRect, FColor, clWhite, 50, true);
            break;
        case vrexrGradientTB:
            GradientRect(Canvas, FRect, FColor, clWhite, 50, false);
            break;
        }
    }
    if (FText) {
        // Left on the canvas afterwards: every text painter sets its own.
        Canvas->SetBkMode(TRANSPARENT);
        Canvas->Font().SetColor(FFontColor);
        Canvas->SetTextAlign(FTextAlign);
        Canvas->TextOut(FX, FY, *FText);
    }
}

// ---------------------------------------------------------------------------
// TVrex_Painter_List

TVrex_Painter* TVrex_Painter_List::AddItem()
{
    return Add(std::make_unique<TVrex_Painter>());
}

void TVrex_Painter_List::Paint(TCanvas* Canvas) const
{
    for (const auto& painter : *this)
        painter->Paint(Canvas);
}

void TVrex_Painter_List::SetStartPoint(int Row, int RowHeight)
{
    for (const auto& painter : *this)
        painter->SetStartPoint(Point(0, Row * RowHeight));
}

} // namespace vrex
