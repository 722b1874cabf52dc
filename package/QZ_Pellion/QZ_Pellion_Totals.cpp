// Totals: the running sums of a report. Every level owns one total line and
// the component owns the grand-total line; BuildTotals decides at each build
// which totalized fields every line sums, the passes over the records feed
// each record in (IncTotals) and zero the lines of the groups that end
// (ResetTotals), and the texts are made on demand for measuring and printing.
//
// Every record of both passes comes through IncTotals once, so a line adds
// the value of a field once per group of the field's own level: the sums are
// exactly the values that the report shows.
#include "QZ_Pellion_State.h"

#include "Db.h"
#include "SysUtils.h"

#include <algorithm>
#include <cmath>

namespace vrex {

namespace {

// A double holds 15 significant digits reliably; a sum with more integer
// digits than that leaves room for the decimals still keeps the currency
// form (up to the 18 digits of the extended format) instead of turning into
// exponent notation.
int CurrencyPrecision(double Value, int Decimals)
{
    const double magnitude = std::fabs(Value);
    const int integerDigits = magnitude >= 1 ? int(std::floor(std::log10(magnitude))) + 1 : 1;
    return std::clamp(integerDigits + Decimals, 15, 18);
}

} // namespace

// ---------------------------------------------------------------------------
// TVrex_Total

TVrex_Total::TVrex_Total(TVrex_Field* AField) : FVrex(AField->GetVrex()), FValue(0), FField(AField)
{
    // Totals are made for a build, after the grouping: the level stays where it is.
    if (FField->FDisplay && FField->FDisplay->FLevel) FLevelIndex = FField->FDisplay->FLevel->Index();
}

TVrex_Total::~TVrex_Total() = default;

void TVrex_Total::Inc(TVrex_Level* BreakLevel)
{
    Inc(BreakLevel ? BreakLevel->Index() : -1);
}

void TVrex_Total::Inc(int BreakIndex)
{
    // The field's level lies outside the break level: its group goes on and
    // its value was added on the group's first record.
    if (FLevelIndex < BreakIndex) return;
    double amount = 0;
    if (FField->TotalAmount(amount)) FValue += amount;
}

void TVrex_Total::Reset()
{
    FValue = 0;
}

void TVrex_Total::GetDisplayText()
{
    if (!FField->FFormat.isEmpty()) {
        FDisplayText = FormatFloat(FField->FFormat, FValue);
        return;
    }
    TField* field = FField->GetDataSetField();
    if (field && field->InheritsFrom(QStringLiteral("TCurrencyField"))) {
        const int decimals = FormatSettings.CurrencyDecimals;
        FDisplayText = FloatToStrF(FValue, ffCurrency, CurrencyPrecision(FValue, decimals), decimals);
        return;
    }
    // A numeric field without a format shows its sum in the general form.
    FDisplayText = FloatToStr(FValue);
}

void TVrex_Total::ComputeWidth()
{
    GetDisplayText();
    FField->FWidth = std::max(FField->FWidth, FVrex->FCanvas->TextWidth(FDisplayText) + 2 * FVrex->FMargin);
}

// ---------------------------------------------------------------------------
// TVrex_Total_List

TVrex_Total* TVrex_Total_List::AddItem(TVrex_Field* AField)
{
    return Add(std::make_unique<TVrex_Total>(AField));
}

void TVrex_Total_List::Inc(TVrex_Level* BreakLevel)
{
    Inc(BreakLevel ? BreakLevel->Index() : -1);
}

void TVrex_Total_List::Inc(int BreakIndex)
{
    for (const auto& total : *this)
        total->Inc(BreakIndex);
}

void TVrex_Total_List::Reset(TVrex_Level* ALevel, TVrex_Level* BreakLevel)
{
    // The line of a level outside the break level keeps its sums.
    if (ALevel && BreakLevel && ALevel->Index() < BreakLevel->Index()) return;
    for (const auto& total : *this)
        total->Reset();
}

void TVrex_Total_List::GetDisplayText()
{
    for (const auto& total : *this)
        total->GetDisplayText();
}

void TVrex_Total_List::ComputeWidth()
{
    FVrex->FTotalCaptionWidth = std::max(FVrex->FTotalCaptionWidth, FVrex->FCanvas->TextWidth(FCaption));
    for (const auto& total : *this)
        total->ComputeWidth();
}

// ---------------------------------------------------------------------------
// Which fields each line sums

void TVrex_Display::BuildTotals(TVrex_Total_List* Totals)
{
    for (TVrex_Field* field : *FFields)
        if (field->CheckTotalized()) {
            field->GetVrex()->FHasTotals = true;
            Totals->AddItem(field);
        }
}

void TVrex_Level::BuildTotals()
{
    // The line's painters refer to the texts and caption of the totals freed here.
    FTotalPainters->FreeObjects();
    FTotals->FreeObjects();
    FTotals->FCaption = FLevelCode;

    if (FVrex->FGranTotal && FIsDetail)
        for (const auto& display : *FDisplays)
            display->BuildTotals(FVrex->FGrandTotals.get());

    // A level's line sums the detail levels inside it, never its own fields.
    const TVrex_Level_List& levels = *FVrex->FLevels;
    const int index = Index();
    if (!FHasTotals || index < 0 || index >= levels.Count() - 1) return;
    for (int i = index + 1; i < levels.Count(); ++i) {
        const TVrex_Level* inner = levels.GetItem(i);
        if (inner->FIsDetail)
            for (const auto& display : *inner->FDisplays)
                display->BuildTotals(FTotals.get());
    }
}

void TVrex::BuildTotals()
{
    FHasTotals = false;
    // The grand-total painters refer to the totals freed here.
    FGrandTotalPainters->FreeObjects();
    FGrandTotals->FreeObjects();
    for (const auto& level : *FLevels)
        level->BuildTotals();
}

// ---------------------------------------------------------------------------
// Feeding and zeroing

void TVrex::IncTotals(TVrex_Level* BreakLevel)
{
    if (!FHasTotals) return;
    // Every record passes here: the break level's index is found once.
    const int breakIndex = BreakLevel ? BreakLevel->Index() : -1;
    if (FGranTotal) FGrandTotals->Inc(breakIndex);
    for (const auto& level : *FLevels)
        level->FTotals->Inc(breakIndex);
}

void TVrex::ResetTotals(TVrex_Level* BreakLevel)
{
    if (!FHasTotals) return;
    // Without a break level a pass starts: the grand total too, and every line.
    if (!BreakLevel) {
        FGrandTotals->Reset(nullptr, nullptr);
        BreakLevel = FLevels->Count() > 0 ? FLevels->GetItem(0) : nullptr;
    }
    for (const auto& level : *FLevels)
        level->FTotals->Reset(level.get(), BreakLevel);
}

// ---------------------------------------------------------------------------
// Widths

void TVrex_Level_List::ComputeTotalWidth()
{
    if (Count() < 2) return;
    // The innermost level never prints a total line.
    for (int i = 0; i < Count() - 1; ++i) {
        TVrex_Level* level = GetItem(i);
        if (!level->FHasTotals) continue;
        level->FTotals->FCaption = level->FLevelCode;
        level->FTotals->ComputeWidth();
    }
}

} // namespace vrex
