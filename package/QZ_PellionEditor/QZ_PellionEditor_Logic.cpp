// What the editor's dialogs do to the report fields and to the component,
// free of widgets: the merge of one property over the selected fields into
// the edited value and its write-back by published name through the property
// tables, the offered values, the data set's free field names, adding and
// deleting fields, the one-field-at-a-time edit loop, and the general
// settings read from and written to the component.
#include "QZ_PellionEditor.h"

#include "Controls.h"
#include "TypInfo.h"

namespace vrex {

// Shared scratch values of the property routines: the Get routines merge into them and the Set
// routines write them to the fields. They hold one edit at a time, so a second read before the
// write-back replaces the pending value.
QString Edit_String;
int32_t Edit_Ord = 0;

namespace {

// The property of the field's class by name, when it is of one of the kinds
// the routine handles; none otherwise, so the field is skipped.
const TPropInfo* StringProp(const TVrex_Field* Field, const QString& PropName)
{
    const TPropInfo* info = Field ? GetPropInfo(Field, PropName) : nullptr;
    return info && info->PropType->Kind == tkString ? info : nullptr;
}

const TPropInfo* OrdProp(const TVrex_Field* Field, const QString& PropName)
{
    const TPropInfo* info = Field ? GetPropInfo(Field, PropName) : nullptr;
    if (!info) return nullptr;
    const TTypeKind kind = info->PropType->Kind;
    // Only these two kinds pass, so a property of another kind is skipped on reading and on
    // writing alike.
    return kind == tkInteger || kind == tkEnumeration ? info : nullptr;
}

// Merges one field's value into the result of a pass. Values 2, 2, 5 with the mark -1 give 2, 2
// and then -1, and a later 2 differs from -1 and sets the mark again, so a mixed result stays
// mixed. A common value equal to Mark cannot be told from a mixed one.
template <class T> void Merge(bool& First, T& Edited, const T& Value, const T& Mark)
{
    if (First) {
        Edited = Value;
        First = false;
    } else if (Value != Edited) {
        Edited = Mark;
    }
}

} // namespace

// A field without a matching string property leaves First and Edit_String as they were. If no
// field in the pass matches, Edit_String still holds what an earlier edit put there.
void GetPropString(bool& First, TVrex_Field* Field, const QString& PropName)
{
    if (const TPropInfo* info = StringProp(Field, PropName))
        Merge(First, Edit_String, info->GetStr(Field), QString());
}

// The unnamed flag is not needed for writing; it gives the setters the same parameters as the
// getters, so VisitFields can run either.
void SetPropString(bool&, TVrex_Field* Field, const QString& PropName)
{
    if (const TPropInfo* info = StringProp(Field, PropName)) info->SetStr(Field, Edit_String);
}

void GetPropOrd(bool& First, TVrex_Field* Field, const QString& PropName)
{
    if (const TPropInfo* info = OrdProp(Field, PropName))
        Merge(First, Edit_Ord, int32_t(info->GetOrd(Field)), int32_t(-1));
}

void SetPropOrd(bool&, TVrex_Field* Field, const QString& PropName)
{
    // Writes Edit_Ord as it stands, the mixed mark -1 included, so the caller has to decide
    // beforehand whether there is a value to write.
    if (const TPropInfo* info = OrdProp(Field, PropName)) info->SetOrd(Field, Edit_Ord);
}

void VisitFields(const QList<int>& Rows, TVrex_Field_Collection* Fields, TPropRoutine Routine,
                 const QString& PropName)
{
    // The flag lives for the whole pass, which is what lets the getters tell the first matching
    // field from the later ones. Rows outside the collection are passed over.
    bool first = true;
    for (int row : Rows)
        if (row >= 0 && row < Fields->Count()) Routine(first, Fields->GetItem(row), PropName);
}

void LoadStringList(TStrings* Strings, bool IncludeEmpty, TVrex_Field_Collection* Fields,
                    const QString& PropName)
{
    Strings->Clear();
    for (int i = 0; i < Fields->Count(); ++i) {
        TVrex_Field* field = Fields->GetItem(i);
        const TPropInfo* info = StringProp(field, PropName);
        if (!info) continue;
        const QString value = info->GetStr(field);
        // A value is added at its first appearance only: "A", "", "A", "B" without IncludeEmpty
        // gives "A" and "B".
        if ((IncludeEmpty || !value.isEmpty()) && Strings->IndexOf(value) < 0) Strings->Add(value);
    }
}

void TAlignmentToStrings(TStrings* Strings)
{
    Strings->Clear();
    // Relies on the enumerators from taLeftJustify to taCenter being consecutive; the names are
    // added in ordinal order.
    for (int i = taLeftJustify; i <= taCenter; ++i)
        Strings->Add(GetEnumName(TypeInfoAlignment(), i));
}

void BooleanToStrings(TStrings* Strings)
{
    Strings->Clear();
    // The name for 0 goes in first, so an item's position equals its ordinal value.
    Strings->Add(GetEnumName(TypeInfoBoolean(), 0));
    Strings->Add(GetEnumName(TypeInfoBoolean(), 1));
}

void AvailableFields(TVrex* Vrex, TStrings* Strings, bool All)
{
    Strings->Clear();
    // Without a data set the list stays empty, whatever All says.
    if (!Vrex->FDataSet) return;
    Vrex->FDataSet->GetFieldNames(Strings);
    if (All) return;
    for (int i = 0; i < Vrex->FFields->Count(); ++i) {
        // When two report fields share one data set field, the first removes the name and the
        // second finds nothing, which the test on found allows for.
        const int found = Strings->IndexOf(Vrex->FFields->GetItem(i)->FFieldName);
        if (found >= 0) Strings->Delete(found);
    }
}

void AddFields(TVrex* Vrex, const QStringList& Names, const std::function<void(TVrex_Field*)>& OnAdded)
{
    for (const QString& name : Names) {
        TVrex_Field* field = Vrex->FFields->Add();
        // The callback runs before the name and the defaults are set, so it must not count on
        // either. An empty std::function would throw when called, hence the test.
        if (OnAdded) OnAdded(field);
        field->SetFieldName(name);
        // This comes after SetFieldName so that the data set field is looked up with the new name
        // in place.
        field->GetDefaultsFromField(field->GetDataSetField());
    }
}

void DeleteFields(TVrex_Field_Collection* Fields, const QList<int>& Rows)
{
    // Runs from the last row to the first, because each deletion is expected to shift the later
    // items down. With rows 1 and 3, deleting 3 first leaves 1 valid; the rows must therefore be
    // in ascending order. The signed index lets an empty list end the loop at once.
    for (qsizetype i = Rows.size() - 1; i >= 0; --i)
        if (Rows[i] >= 0 && Rows[i] < Fields->Count()) delete Fields->GetItem(Rows[i]);
}

bool EditEachField(const QList<int>& Rows, TVrex_Field_Collection* Fields, const QString& PropName,
                   const TAskFieldValue& Ask)
{
    bool changed = false;
    for (int row : Rows) {
        if (row < 0 || row >= Fields->Count()) continue;
        TVrex_Field* field = Fields->GetItem(row);
        // Reset for each field, so that GetPropString loads this field's own value instead of
        // merging it with the previous field's.
        bool first = true;
        GetPropString(first, field, PropName);
        // Ask edits a copy, which reaches Edit_String and the field only on mrOk.
        QString text = Edit_String;
        const int result = Ask(field, text);
        // mrOk writes and goes on, mrAbort ends the loop but keeps the fields already written, and
        // any other result skips just this field. The return value tells that at least one value
        // was confirmed, even if its text stayed the same.
        if (result == mrOk) {
            Edit_String = text;
            SetPropString(first, field, PropName);
            changed = true;
        } else if (result == mrAbort) {
            break;
        }
    }
    return changed;
}

// ---------------------------------------------------------------------------
// General settings

TGeneralSettings::TGeneralSettings() : Logo(std::make_unique<TPicture>()) {}
// unique_ptr needs the complete TPicture type wherever this destructor is defined, so the
// definition belongs in a file that has it.
TGeneralSettings::~TGeneralSettings() = default;

namespace {
// The component's colours in TGeneralColor order.
std::array<TColor*, 6> ColorStores(TVrex* Vrex)
{
    // Loading and storing both go through this one table, so their order cannot drift apart. The
    // pointers lead into the component and are valid only while it lives.
    return {&Vrex->FBkgCaptionsColor, &Vrex->FBkgDataColor,   &Vrex->FFontCaptionsColor,
            &Vrex->FFontDataColor,    &Vrex->FFontLabelColor, &Vrex->FFontTotalColor};
}
} // namespace

void LoadGeneralSettings(TVrex* Vrex, TGeneralSettings& Settings)
{
    Settings.Title = Vrex->FTitle->ToStringList();
    Settings.TitleDateTimeFormat = Vrex->FTitleDateTimeFormat;
    Settings.Orientation = int(Vrex->GetOrientation());
    Settings.Style = int(Vrex->FStyle);
    Settings.GranTotal = Vrex->FGranTotal;
    Settings.GranTotalCaption = Vrex->FGranTotalCaption;
    Settings.FontName = Vrex->FFont->Name();
    Settings.FontSize = Vrex->FFont->Size();
    Settings.Logo->Assign(Vrex->FLogo.get());
    const auto stores = ColorStores(Vrex);
    for (size_t i = 0; i < stores.size(); ++i)
        Settings.Colors[i] = *stores[i];
}

void StoreGeneralSettings(TVrex* Vrex, const TGeneralSettings& Settings)
{
    TStringList title;
    for (const QString& line : Settings.Title)
        title.Add(line);
    Vrex->SetTitle(&title);
    Vrex->FTitleDateTimeFormat = Settings.TitleDateTimeFormat;
    // Orientation and Style are plain ordinals here and are cast without a range check, so they
    // must be valid values of their enumerations.
    Vrex->SetOrientation(TPrinterOrientation(Settings.Orientation));
    Vrex->SetStyle(TVrex_ReportStyle(Settings.Style));
    Vrex->FGranTotal = Settings.GranTotal;
    Vrex->FGranTotalCaption = Settings.GranTotalCaption;
    Vrex->FFont->SetName(Settings.FontName);
    // An unchanged size is not written, so confirming the dialog without touching it does not set
    // the font's size anew.
    if (Settings.FontSize != Vrex->FFont->Size()) Vrex->FFont->SetSize(Settings.FontSize);
    Vrex->SetLogo(Settings.Logo.get());
    // The colours are written after the setters above, so the values in Settings are the ones that
    // remain.
    const auto stores = ColorStores(Vrex);
    for (size_t i = 0; i < stores.size(); ++i)
        *stores[i] = Settings.Colors[i];
}

} // namespace vrex
