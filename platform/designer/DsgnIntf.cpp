// The designer's registries and the base editors. Registration happens while
// packages load, lookups whenever the designer host needs an editor; both
// are rare, so the registries are plain vectors searched from the end
// (the last registration wins, as in the platform).
#include "DsgnIntf.h"

#include "TypInfo.h"

namespace vrex {

// Keeps one process-wide registry of palette classes, component editors and property editors, and
// builds editors from it on request. Packages fill its vectors through the Register functions; the
// lookups match an object's class with InheritsFrom, call the stored factory and hand the new
// editor to the caller. Without a match they fall back to the plain component editor or, for
// string properties, to TStringProperty. A string editor reads and writes by property name on
// objects it does not own, and a write ends with the designer's Modified.
EInvalidCast::EInvalidCast() : Exception(QStringLiteral("Invalid class typecast")) {}

namespace {
struct TComponentEditorEntry
{
    QString ClassName;
    TComponentEditorClass EditorClass;
};

struct TPropertyEditorEntry
{
    const TTypeInfo* PropertyType;
    QString ClassName;
    // Empty matches every property of PropertyType; otherwise the name is compared without regard
    // to case.
    QString PropertyName;
    TPropertyEditorClass EditorClass;
};

struct TDesignRegistry
{
    std::vector<TPaletteEntry> Palette;
    std::vector<TComponentEditorEntry> ComponentEditors;
    std::vector<TPropertyEditorEntry> PropertyEditors;
};

TDesignRegistry& Registry()
{
    // Built on the first call, so a registration that runs during static initialisation still
    // finds it ready.
    static TDesignRegistry registry;
    return registry;
}

// The same type: one description, or two of the same kind and name (a
// package's own copy of a shared type description).
bool SameType(const TTypeInfo* A, const TTypeInfo* B)
{
    // Two nulls count as equal through the pointer test; one null against a description does not,
    // and the names are read only when both exist.
    return A == B || (A && B && A->Kind == B->Kind && A->Name.compare(B->Name, Qt::CaseInsensitive) == 0);
}
} // namespace

// ---------------------------------------------------------------------------

TComponentEditor::TComponentEditor(TComponent* AComponent, TDesignerRef ADesigner)
    : FComponent(AComponent), FDesigner(std::move(ADesigner))
{
}

TComponentEditor::~TComponentEditor() = default;

void TComponentEditor::Edit()
{
    // Both calls are virtual, so a derived editor that supplies verbs gets its first one here;
    // with the base count of 0 nothing happens.
    if (GetVerbCount() > 0) ExecuteVerb(0);
}

// ---------------------------------------------------------------------------

TPropertyEditor::TPropertyEditor(TDesignerRef ADesigner, std::vector<TPersistent*> Selection,
                                 const TPropInfo* Prop)
    : FDesigner(std::move(ADesigner)), FSelection(std::move(Selection)), FProp(Prop)
{
}

TPropertyEditor::~TPropertyEditor() = default;

bool TPropertyEditor::AllEqual()
{
    return FSelection.size() == 1;
}

TPropertyAttributes TPropertyEditor::GetAttributes()
{
    // These are enum positions 3 and 7, so the set holds 8 + 128 = 136. Without paMultiSelect,
    // GetPropertyEditor gives no editor for more than one object.
    return {paMultiSelect, paRevertable};
}

QString TPropertyEditor::GetName() const
{
    return FProp->Name;
}

TPersistent* TPropertyEditor::GetComponent(int Index) const
{
    // With three objects 0 to 2 pass, while -1 and 3 raise.
    if (Index < 0 || Index >= int(FSelection.size())) throw EListError::IndexOutOfBounds(Index);
    return FSelection[size_t(Index)];
}

QString TPropertyEditor::GetStrValue() const
{
    return GetStrProp(FSelection.front(), FProp->Name);
}

void TPropertyEditor::SetStrValue(const QString& Value)
{
    // Each object is written by property name, since FProp belongs to the first object's table and
    // the others may be of other classes. Modified comes once, after the last write, and needs a
    // designer that is not null.
    for (TPersistent* object : FSelection)
        SetStrProp(object, FProp->Name, Value);
    FDesigner->Modified();
}

bool TStringProperty::AllEqual()
{
    // The first object is the reference, so the loop starts at 1 and a single object is equal
    // without a comparison.
    const QString first = GetStrValue();
    for (int i = 1; i < PropCount(); ++i)
        if (GetStrProp(GetComponent(i), GetName()) != first) return false;
    return true;
}

// ---------------------------------------------------------------------------

void RegisterComponents(const QString& Page, std::initializer_list<TPersistentClass> Classes)
{
    for (const TPersistentClass& c : Classes) {
        Registry().Palette.push_back({Page, c});
        if (c.Create) RegisterClass(c.ClassName, c.Create);
    }
}

void RegisterComponentEditor(const TPersistentClass& ComponentClass, TComponentEditorClass EditorClass)
{
    Registry().ComponentEditors.push_back({ComponentClass.ClassName, std::move(EditorClass)});
}

void RegisterPropertyEditor(const TTypeInfo* PropertyType, const TPersistentClass& ComponentClass,
                            const QString& PropertyName, TPropertyEditorClass EditorClass)
{
    Registry().PropertyEditors.push_back(
        {PropertyType, ComponentClass.ClassName, PropertyName, std::move(EditorClass)});
}

const std::vector<TPaletteEntry>& PaletteEntries()
{
    // This is the live vector: a later RegisterComponents may reallocate it, so keep no iterator
    // or element reference across a package load.
    return Registry().Palette;
}

QStringList PalettePages()
{
    QStringList pages;
    for (const TPaletteEntry& e : Registry().Palette)
        if (!pages.contains(e.Page)) pages << e.Page;
    return pages;
}

std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component, TDesignerRef Designer)
{
    const auto& editors = Registry().ComponentEditors;
    // The latest registration wins even over one for a closer class: with TSpeedButton registered
    // first and TControl last, a speed button gets the TControl editor.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it)
        if (Component->InheritsFrom(it->ClassName)) return it->EditorClass(Component, std::move(Designer));
    return std::make_unique<TComponentEditor>(Component, std::move(Designer));
}

std::unique_ptr<TPropertyEditor>
GetPropertyEditor(TDesignerRef Designer, const std::vector<TPersistent*>& Selection, const QString& PropName)
{
    if (Selection.empty()) return nullptr;
    const TPropInfo* prop = vrex::GetPropInfo(Selection.front(), PropName);
    if (!prop) return nullptr;
    // Entries run from oldest to newest. If A names the property, B names none and C names it
    // again, A is taken, B is passed over and C replaces A.
    const TPropertyEditorEntry* best = nullptr;
    for (const TPropertyEditorEntry& e : Registry().PropertyEditors) {
        if (!SameType(e.PropertyType, prop->PropType) || !Selection.front()->InheritsFrom(e.ClassName))
            continue;
        if (!e.PropertyName.isEmpty() && e.PropertyName.compare(prop->Name, Qt::CaseInsensitive) != 0)
            continue;
        // A later entry wins unless the one found names the property and it does not.
        if (!best || !e.PropertyName.isEmpty() || best->PropertyName.isEmpty()) best = &e;
    }
    // Attributes can be asked only of an instance, so the editor is built before the check for
    // several objects and destroyed again if it fails.
    std::unique_ptr<TPropertyEditor> editor;
    if (best)
        editor = best->EditorClass(Designer, Selection, prop);
    else if (prop->PropType && prop->PropType->Kind == tkString)
        editor = std::make_unique<TStringProperty>(Designer, Selection, prop);
    // Several objects at once only for an editor that can edit them together.
    if (editor && Selection.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect)) return nullptr;
    return editor;
}

} // namespace vrex
