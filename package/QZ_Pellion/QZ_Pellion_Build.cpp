// The build driver: BuildReport turns the records of the data set into
// metafile pages. It groups the fields, measures the printer, shows the
// progress window, opens the data set when needed, measures every record in
// a first pass, lays the report out once as painters and then walks the
// records a second time, painting each record band at a moving row (the
// carriage), printing total lines when groups end and opening a new page when
// the page head changes or the next band does not fit. BuildPreView records
// one layout page with test values for the report editor.
//
// Every way out of a build, an exception included, ends the recording of the
// page being recorded, closes and frees the progress window and sets the data
// set's open state back; the exception then passes on.
#include "QZ_PellionProgress.h"
#include "QZ_Pellion_State.h"

#include "Forms.h"
#include "SysUtils.h"

#include <exception>

namespace vrex {

namespace {

// Runs the finally steps of a build on every way out.
class TBuildFinally
{
  public:
    explicit TBuildFinally(TVrex* Vrex) : FVrex(Vrex) {}
    ~TBuildFinally() noexcept(false)
    {
        const bool unwinding = std::uncaught_exceptions() > FUncaught;
        // A page whose recording was interrupted is completed with what it got.
        FVrex->FCanvas.reset();
        if (FProgress) {
            FProgress->close();
            FProgress.reset();
            ProgressForm = nullptr;
        }
        if (FRestoreActive) vrex::RestoreActive(FVrex->FDataSet, FWasActive, unwinding);
    }
    TBuildFinally(const TBuildFinally&) = delete;
    TBuildFinally& operator=(const TBuildFinally&) = delete;

    // The progress window of the build, freed by the finally step.
    TfrmPellionProgress* CreateProgress()
    {
        FProgress = std::make_unique<TfrmPellionProgress>();
        ProgressForm = FProgress.get();
        return ProgressForm;
    }
    void RestoreActive(bool WasActive)
    {
        FRestoreActive = true;
        FWasActive = WasActive;
    }

  private:
    TVrex* FVrex;
    std::unique_ptr<TfrmPellionProgress> FProgress;
    bool FRestoreActive = false;
    bool FWasActive = false;
    int FUncaught = std::uncaught_exceptions();
};

// Paints a band's painters with the band's top at the carriage row.
void PaintAtCarriage(TVrex* Vrex, TVrex_Painter_List* Painters)
{
    Painters->SetStartPoint(Vrex->FCarriage, Vrex->FRowHeight);
    Painters->Paint(Vrex->FCanvas.get());
}

} // namespace

void RestoreActive(TDataSet* DataSet, bool Active, bool Unwinding)
{
    if (!Unwinding) {
        DataSet->SetActive(Active);
        return;
    }
    try {
        DataSet->SetActive(Active);
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------

bool TVrex::BuildReport()
try {
    DesignPreview = false;
    if (!FDataSet) return false;
    LoadLevels();
    if (FLevels->Count() == 0) return false;
    GetPrinterInfo();
    const bool wasActive = FDataSet->Active();

    {
        TBuildFinally finally(this);
        finally.RestoreActive(wasActive);
        TfrmPellionProgress* progress = finally.CreateProgress();
        progress->SetPellion(this);
        progress->SetProgressType(vrexOpenDataSet);
        progress->show();
        // The only message processing of the build: the window reaches the screen.
        Application()->ProcessMessages();

        if (!wasActive) FDataSet->Open();
        progress->SetProgressType(vrexProgressBuild);

        Preliminary();
        BuildTotals();
        Compute(true);
        BuildPainters();
        // The measuring pass left its sums behind.
        ResetTotals(nullptr);

        TVrex_Level* level = NewRecord(true);
        if (FDataSet->Eof()) return false; // no page; the finally step still runs

        TVrex_Level* last = FLevels->GetItem(FLevels->Count() - 1);
        FNewPagePending = true;
        while (!FDataSet->Eof()) {
            // Groups end: their total lines, then one empty row after them
            // unless the carriage stands at the top of a page.
            if (!FNewPagePending && level != last) {
                PrintTotals(level, false);
                ResetTotals(level);
                if (FCarriage > FFirstRow && level->FIsDetail) IncCarriage(1);
            }
            IncTotals(level);
            // The first record, or a changed value of the page head: the head
            // of the new page shows the record that opens it.
            if (FNewPagePending || !level->FIsDetail) {
                FFields->SetOldValue();
                NewPage();
            }
            // The band: the levels from the break level inward.
            for (int i = level->Index(); i < FLevels->Count(); ++i) {
                TVrex_Level* band = FLevels->GetItem(i);
                if (band->FIsDetail) PaintAtCarriage(this, band->FPainters.get());
            }
            FFields->SetOldValue();
            level = NewRecord(false);
            // After a header break the carriage stays: the total lines move it
            // themselves and the new page resets it.
            if (level->FIsDetail && !FDataSet->Eof()) IncCarriage(FDetailRows);
        }

        // At the end NewRecord gave the first level.
        if (FHasTotals) {
            if (level->FIsDetail) IncCarriage(FDetailRows);
            PrintTotals(level, true);
        }
        FCanvas.reset();
    }
    return FPages->Count() > 0;
} catch (const EDatabaseError& e) {
    // A server that went away while the build read its records: said as such.
    if (e.LostAlias().isEmpty()) throw;
    throw EDatabaseError(QStringLiteral("The connection to database alias '%1' was lost during the build. %2")
                             .arg(e.LostAlias(), e.LostDetail()));
}

void TVrex::BuildPreView(const void* Sender)
{
    DesignPreview = true;
    LoadLevels();
    GetPrinterInfo();
    Preliminary();
    BuildTotals();
    Compute(false);
    BuildPainters();

    TBuildFinally finally(this);
    NewPage();
    if (FLevels->Count() > 0) {
        // One band shows every detail level at once.
        for (const auto& level : *FLevels) {
            if (level->FIsDetail) PaintAtCarriage(this, level->FPainters.get());
        }
        IncCarriage(FDetailRows);
        PrintTotals(FLevels->GetItem(0), true);
    }
    FCanvas.reset();
}

void TVrex::Preliminary()
{
    FGrandTotals->FCaption = FGranTotalCaption;
    FDateTimeText = FormatDateTime(FTitleDateTimeFormat, Now());
    SetStyle(FStyle);
    // A recording left open would hand its drawing to a page freed below.
    FCanvas.reset();
    FPages->FreeObjects();
    for (const auto& level : *FLevels)
        level->Preliminary();
}

void TVrex_Level::Preliminary()
{
    for (const auto& display : *FDisplays)
        display->Preliminary();
}

void TVrex_Display::Preliminary()
{
    FWidth = 0;
    for (TVrex_Field* field : *FFields)
        field->Preliminary();
}

// ---------------------------------------------------------------------------
// Pages and the carriage

void TVrex::NewPage()
{
    // Completes the page being recorded, if any.
    FCanvas.reset();
    FPages->AddItem(this);
    FPageText = Format(QStringLiteral("Page %d"), {QVariant(FPages->Count())});
    FPagePainters->Paint(FCanvas.get());
    // The top of the body, whether or not a band fits under the head: a band
    // taller than the body goes on a page of its own instead of asking for
    // one new page after another.
    FCarriage = FFirstRow;
    FNewPagePending = false;
}

void TVrex::SetCarriage(int Row)
{
    // A band may start at Row when it ends by FLastRow; at the top of the body
    // it starts there in any case, since a new page would give no more room.
    if (Row + FDetailRows > FLastRow && Row > FFirstRow)
        NewPage();
    else
        FCarriage = Row;
}

void TVrex::IncCarriage(int Rows)
{
    SetCarriage(FCarriage + Rows);
}

void TVrex::PrintTotals(TVrex_Level* BreakLevel, bool Final)
{
    if (!FHasTotals) return;
    const bool atEnd = !FDataSet || FDataSet->Eof();
    // The innermost line first; the last level never has one.
    for (int i = FLevels->Count() - 2; i >= BreakLevel->Index(); --i) {
        TVrex_Level* level = FLevels->GetItem(i);
        if (!level->FHasTotals) continue;
        if (!BreakLevel->FIsDetail) IncCarriage(FDetailRows);
        level->FTotals->GetDisplayText();
        PaintAtCarriage(this, level->FTotalPainters.get());
        if (BreakLevel->FIsDetail && !(level == BreakLevel && atEnd)) IncCarriage(FDetailRows);
    }
    if (Final && FGranTotal) {
        IncCarriage(FDetailRows);
        FGrandTotals->GetDisplayText();
        PaintAtCarriage(this, FGrandTotalPainters.get());
    }
}

// ---------------------------------------------------------------------------

TVrex_HitItem TVrex::ItemAtPoint(int X, int Y) const
{
    const TPoint point = Point(X, Y);
    for (const auto& level : *FLevels) {
        // Detail rects are relative to a band; the layout page paints the
        // band at the first body row.
        const int dy = level->FIsDetail ? FFirstRow * FRowHeight : 0;
        auto hit = [&](TRect rect) {
            OffsetRect(rect, 0, dy);
            return PtInRect(rect, point);
        };
        for (const auto& display : *level->FDisplays) {
            for (TVrex_Field* field : *display->FFields)
                if (hit(field->FRect)) return field;
            if (hit(display->FRect)) return display.get();
        }
        if (hit(level->FRect)) return level.get();
    }
    return std::monostate();
}

} // namespace vrex
