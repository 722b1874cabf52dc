// The measuring pass: before anything is drawn, a build fixes the row grid
// (from the letter "W" in the report's font), widens every report field to
// its widest value over all records (or its test value), lets the totals
// widen their fields, measures displays and the page head, counts the rows
// of one record and enlarges the logical page when the report does not fit.
//
// Every record passes here once (and once more in the recording pass), so
// the per-record work is at most one text measure per report field: a text
// equal to the previous record's is not measured again.
#include "QZ_Pellion_State.h"

#include <algorithm>
#include <exception>

namespace vrex {

namespace {

// Ends what the measuring pass opened, however it is left: the data set's
// attached controls are enabled again and its open state is set back.
class TDataSetStateGuard
{
  public:
    explicit TDataSetStateGuard(TDataSet* DataSet) : FDataSet(DataSet), FWasActive(DataSet->Active())
    {
        FDataSet->DisableControls();
    }
    ~TDataSetStateGuard() noexcept(false)
    {
        FDataSet->EnableControls();
        RestoreActive(FDataSet, FWasActive, std::uncaught_exceptions() > FUncaught);
    }
    TDataSetStateGuard(const TDataSetStateGuard&) = delete;
    TDataSetStateGuard& operator=(const TDataSetStateGuard&) = delete;

  private:
    TDataSet* FDataSet;
    bool FWasActive;
    int FUncaught = std::uncaught_exceptions();
};

// The scratch page of the pass: its canvas is the component's FCanvas while
// the pass runs; both go at the end, the canvas first.
class TScratchPage
{
  public:
    explicit TScratchPage(TVrex* Vrex) : FVrex(Vrex), FPage(std::make_unique<TVrex_Page>(Vrex)) {}
    ~TScratchPage()
    {
        FVrex->FCanvas.reset();
        FPage.reset();
    }
    TScratchPage(const TScratchPage&) = delete;
    TScratchPage& operator=(const TScratchPage&) = delete;

  private:
    TVrex* FVrex;
    std::unique_ptr<TVrex_Page> FPage;
};

// Widens the fields to the record just read. After the pass's first record a
// field's previous text has been measured in this pass (it was the previous
// record's), and widths only grow, so a text equal to it is skipped: repeated
// group values cost no measuring.
void MeasureRecord(TVrex_Field_Collection* Fields, bool First)
{
    for (int i = 0; i < Fields->Count(); ++i) {
        TVrex_Field* field = Fields->GetItem(i);
        if (!First && !field->CheckPicture() && !field->GetIsChanged()) continue;
        field->ComputeWidth();
    }
}

} // namespace

// ---------------------------------------------------------------------------
// TVrex

void TVrex::Compute(bool RealData)
{
    TScratchPage scratch(this);

    FMargin = FCanvas->TextWidth(QStringLiteral("W")) / 4;
    FTextHeight = FCanvas->TextHeight(QStringLiteral("W"));
    FRowHeight = FTextHeight + 2 * FMargin;
    FTotalCaptionWidth = 0;

    if (RealData) {
        TDataSetStateGuard state(FDataSet);
        if (!FDataSet->Active()) FDataSet->Open();
        ResetTotals(nullptr);
        TVrex_Level* last = FLevels->GetItem(FLevels->Count() - 1);
        TVrex_Level* level = NewRecord(true);
        bool first = true;
        while (!FDataSet->Eof()) {
            // An outer group ends here: measure its lines before they restart.
            if (level != last) {
                FLevels->ComputeTotalWidth();
                ResetTotals(level);
            }
            IncTotals(level);
            MeasureRecord(FFields.get(), first);
            first = false;
            FFields->SetOldValue();
            level = NewRecord(false);
        }
        FLevels->ComputeTotalWidth();
        FGrandTotals->ComputeWidth();
    } else {
        FFields->SetTestValue();
        FFields->ComputeWidth();
        FLevels->ComputeTotalWidth();
        FGrandTotals->ComputeWidth();
    }

    FHeadTitleWidth = 0;
    FHeadDataWidth = 0;
    for (const auto& level : *FLevels)
        level->Compute();
    FDetailRows = DetailRowsCount();

    // The page head, the page-number row with the row above it, and four records.
    const int minimumHeight = (HeadRowsCount() + 2 + 4 * FDetailRows) * FRowHeight;

    // Only the last display counts: the last column when there are detail
    // levels, whose right edge is that of the column band; the total-line
    // captions stand two margins right of it.
    int needed = 0;
    if (FLevels->Count() > 0) {
        const TVrex_Level* lastLevel = FLevels->GetItem(FLevels->Count() - 1);
        if (lastLevel->FDisplays->Count() > 0) {
            const TVrex_Display* display = lastLevel->FDisplays->GetItem(lastLevel->FDisplays->Count() - 1);
            needed = display->xpos() + display->FWidth + 2 * FMargin;
            if (FHasTotals) needed += FTotalCaptionWidth;
        }
    }
    // The page head must fit too, or a wide head block or title line is clipped
    // at the page's right edge.
    needed = std::max(needed, HeadWidth());

    if (needed > FPageW) {
        FPageW = needed;
        FPageH = int(Round((long double)needed * (long double)FRatio));
    }
    if (FPageH < minimumHeight) {
        FPageH = minimumHeight;
        FPageW = int(Round((long double)minimumHeight / (long double)FRatio));
    }
}

int TVrex::HeadWidth() const
{
    int width = 0;
    // The head blocks: the shared caption column, then the shared data column.
    bool hasHeader = false;
    for (const auto& level : *FLevels)
        if (!level->FIsDetail && level->FDisplays->Count() > 0) hasHeader = true;
    if (hasHeader) width = FHeadTitleWidth + 3 * FMargin + FHeadDataWidth + 2 * FMargin;
    // The title lines, centred, with a margin on either side.
    if (FCanvas)
        for (int i = 0; i < FTitle->Count(); ++i)
            width = std::max(width, FCanvas->TextWidth(FTitle->Get(i)) + 2 * FMargin);
    return width;
}

int TVrex::DetailRowsCount() const
{
    int rows = 0;
    for (const auto& level : *FLevels)
        if (level->FIsDetail)
            for (const auto& display : *level->FDisplays)
                rows = std::max(rows, display->FRows);
    return rows;
}

int TVrex::HeadRowsCount() const
{
    // The date row, the title lines (at least one), the blank row after them
    // and the two blank rows and the caption row before the body.
    int rows = std::max(FTitle->Count(), 1) + 4;
    for (const auto& level : *FLevels) {
        if (level->FIsDetail) continue;
        rows += 1; // the blank row above the level's blocks
        for (const auto& display : *level->FDisplays)
            rows += display->HeadBlockRows();
    }
    return rows;
}

// ---------------------------------------------------------------------------
// Levels and displays

void TVrex_Level::Compute()
{
    for (const auto& display : *FDisplays)
        display->Compute();
}

void TVrex_Display::Compute()
{
    TVrex* vrex = Vrex();
    TCanvas* canvas = vrex->FCanvas.get();
    const int margin = vrex->FMargin;
    const bool header = !FLevel->FIsDetail;
    const int captionWidth = canvas->TextWidth(FCaption);

    if (header) vrex->FHeadTitleWidth = std::max(vrex->FHeadTitleWidth, captionWidth);
    FTitleWidth = captionWidth + 2 * margin;

    FRows = 0;
    FMaxLabelWidth = 0;
    FMaxDataWidth = 0;
    for (TVrex_Field* field : *FFields) {
        FRows += 1 + field->RowSpan();
        if (field->FShowCaption) FMaxLabelWidth = std::max(FMaxLabelWidth, field->GetWidthCaption());
        FMaxDataWidth = std::max(FMaxDataWidth, field->FWidth);
    }

    FLabelsWidth = FMaxLabelWidth;
    FWidth = std::max(FTitleWidth, FMaxLabelWidth + FMaxDataWidth);
    if (header) vrex->FHeadDataWidth = std::max(vrex->FHeadDataWidth, FMaxLabelWidth + FMaxDataWidth);
}

int TVrex_Display::xpos() const
{
    if (!FLevel || !FLevel->FIsDetail) return 0;
    const TVrex* vrex = Vrex();
    // The columns before this one in the band, each followed by one margin.
    int x = 0;
    for (const auto& level : *vrex->FLevels) {
        if (!level->FIsDetail) continue;
        for (const auto& display : *level->FDisplays) {
            if (display.get() == this) return x;
            x += display->FWidth + vrex->FMargin;
        }
    }
    return 0; // a display of a level that is not in the component's list
}

// ---------------------------------------------------------------------------
// Report fields

void TVrex_Field_Collection::ComputeWidth()
{
    for (int i = 0; i < Count(); ++i)
        GetItem(i)->ComputeWidth();
}

void TVrex_Field::ComputeWidth()
{
    TVrex* vrex = GetVrex();
    if (CheckPicture()) {
        // The picture scaled to the height of the field's rows, less one margin.
        const TGraphic* graphic = FPicture->Graphic();
        if (!graphic || graphic->Height() <= 0) return;
        // The quotient is held as a double, the products are formed in extended precision.
        const double ratio = double(graphic->Width()) / double(graphic->Height());
        const int width =
            int(Round((long double)vrex->FRowHeight * (long double)ratio * (long double)(RowSpan() + 1))) -
            vrex->FMargin;
        FWidth = std::max(FWidth, width);
    } else {
        // A number shown before in this build was measured then.
        int width = FValueText ? FValueText->Width : -1;
        if (width < 0) width = vrex->FCanvas->TextWidth(FValue);
        if (FValueText) FValueText->Width = width;
        FWidth = std::max(FWidth, width + 2 * vrex->FMargin);
    }
}

int TVrex_Field::GetWidthCaption()
{
    TVrex* vrex = GetVrex();
    return vrex->FCanvas->TextWidth(GetCaption()) + 2 * vrex->FMargin;
}

int TVrex_Field::xpos() const
{
    if (!FDisplay || !FDisplay->FLevel) return 0;
    if (!FDisplay->FLevel->FIsDetail) {
        const TVrex* vrex = FDisplay->Vrex();
        return vrex->FHeadTitleWidth + 3 * vrex->FMargin;
    }
    return FDisplay->xpos();
}

} // namespace vrex
