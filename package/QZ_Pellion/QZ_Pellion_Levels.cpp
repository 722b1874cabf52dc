// Grouping: the flat field collection becomes the shape of the report, an
// ordered list of levels (groupings), each with its displays (a head block or
// a column), each stacking its visible fields. Rebuilt at the start of every
// build; the break-level search runs once per record of each pass.
#include "QZ_Pellion_State.h"

namespace vrex {

namespace {

// The display key of a field: its DisplayCode, else its caption (never empty
// for an enabled field, since its name is not).
QString DisplayKey(TVrex_Field* Field)
{
    return Field->FDisplayCode.isEmpty() ? Field->GetCaption() : Field->FDisplayCode;
}

// The first enabled field after index From; none past the last item.
TVrex_Field* NextEnabled(const TVrex_Field_Collection& Fields, int From)
{
    for (int i = From + 1; i < Fields.Count(); ++i)
        if (Fields.GetItem(i)->Enabled()) return Fields.GetItem(i);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

TVrex_Display* TVrex_Display_List::AddItem()
{
    TVrex_Display* display = Add(std::make_unique<TVrex_Display>());
    display->SetLevel(FLevel);
    return display;
}

TVrex_Level* TVrex_Level_List::AddItem()
{
    return Add(std::make_unique<TVrex_Level>(FVrex));
}

TVrex_Level* TVrex_Level_List::GetBreakLevel() const
{
    for (const auto& level : *this)
        if (level->GetIsChanged()) return level.get();
    return Count() > 0 ? GetItem(Count() - 1) : nullptr;
}

// ---------------------------------------------------------------------------

TVrex_Display::TVrex_Display()
{
    FFields = std::make_unique<TVrex_Field_List>();
    FFields->SetDisplay(this);
}

TVrex_Display::~TVrex_Display() = default;

TVrex* TVrex_Display::Vrex() const
{
    return FLevel ? FLevel->FVrex : nullptr;
}

bool TVrex_Display::GetShowRowCaptions() const
{
    for (TVrex_Field* field : *FFields)
        if (field->FShowCaption) return true;
    return false;
}

// ---------------------------------------------------------------------------

TVrex_Level::TVrex_Level(TVrex* AVrex) : FVrex(AVrex)
{
    FFields = std::make_unique<TVrex_Field_List>();
    FDisplays = std::make_unique<TVrex_Display_List>();
    FDisplays->SetLevel(this);
    FPainters = std::make_unique<TVrex_Painter_List>();
    FTotals = std::make_unique<TVrex_Total_List>();
    FTotals->FVrex = AVrex;
    FTotalPainters = std::make_unique<TVrex_Painter_List>();
}

TVrex_Level::~TVrex_Level()
{
    FFields.reset();
    FTotals.reset();
    FDisplays.reset();
    FPainters.reset();
    FTotalPainters.reset();
}

int TVrex_Level::Index() const
{
    return FVrex && FVrex->FLevels ? FVrex->FLevels->IndexOf(this) : -1;
}

bool TVrex_Level::GetIsChanged() const
{
    for (TVrex_Field* field : *FFields)
        if (field->GetIsChanged()) return true;
    return false;
}

// ---------------------------------------------------------------------------

int TVrex_Field::GetRow() const
{
    if (!FDisplay) return 0;
    int row = 0;
    for (TVrex_Field* field : *FDisplay->FFields) {
        if (field == this) break;
        row += 1 + field->RowSpan();
    }
    return row;
}

// ---------------------------------------------------------------------------

void TVrex::LoadLevels()
{
    FFields->ResetDataSetFields();
    // The page-head and grand-total painters refer to captions and totals of
    // the grouping about to be freed: they go with it.
    FreeGrouping();
    // Display links of the previous grouping point to displays just freed.
    for (int i = 0; i < FFields->Count(); ++i)
        FFields->GetItem(i)->FDisplay = nullptr;

    TVrex_Field* current = NextEnabled(*FFields, -1);
    auto next = [this](TVrex_Field* f) { return NextEnabled(*FFields, f->Index()); };

    while (current) {
        TVrex_Level* level = FLevels->AddItem();
        level->FLevelCode = current->FLevelCode;
        // Taken right after appending, so both marks count kept levels only.
        const int index = level->Index();
        level->FIsDetail = index > FHeadersCount - 1;
        level->FHasTotals = index < FTotalsCount;

        while (current && current->FLevelCode == level->FLevelCode) {
            TVrex_Display* display = level->FDisplays->AddItem();
            QString key = DisplayKey(current);
            display->FCaption = key;
            while (current && current->FLevelCode == level->FLevelCode && DisplayKey(current) == key) {
                level->FFields->Add(current);
                if (current->FVisible) {
                    display->FFields->Add(current);
                    current->FDisplay = display;
                    // A visible field without DisplayCode closes its display.
                    key = current->FDisplayCode;
                }
                current = next(current);
            }
            if (display->FFields->Count() == 0) level->FDisplays->Remove(display);
        }
        if (level->FDisplays->Count() == 0) FLevels->Remove(level);
    }
}

} // namespace vrex
