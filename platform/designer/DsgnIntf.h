// The form designer's interface, the part that component packages call:
// palette registration (RegisterComponents), component editors with verbs
// (RegisterComponentEditor, TComponentEditor) and property editors
// (RegisterPropertyEditor, TPropertyEditor, TStringProperty), and the
// designer's change notice (IFormDesigner::Modified).
//
// A package's units register while the package loads (Packages.h); the
// designer host then asks for an editor each time it needs one and frees it
// afterwards, so editors hold nothing between uses. Registrations stay for
// the life of the process, as the package's code does.
//
// Also here: the platform's checked class cast, As<T>, which raises
// EInvalidCast "Invalid class typecast" for an object of another class.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace vrex {

struct TPropInfo;
struct TTypeInfo;

class VREX_EXPORT EInvalidCast : public Exception // "Invalid class typecast"
{
  public:
    EInvalidCast();
};

// The checked cast of the platform ("Component as TVrex"): none gives none;
// an object whose class is neither T nor derived from it raises EInvalidCast.
template <class T> T* As(TPersistent* Obj)
{
    if (!Obj) return nullptr;
    if (!Obj->InheritsFrom(QString::fromLatin1(T::StaticClassName()))) throw EInvalidCast();
    return static_cast<T*>(Obj);
}

// A class as registration names it: its name and, for a component class, its
// virtual constructor.
struct VREX_EXPORT TPersistentClass
{
    QString ClassName;
    TComponentFactory Create; // empty for a class that is no component
};

template <class T> TPersistentClass ClassOf()
{
    TPersistentClass c{QString::fromLatin1(T::StaticClassName()), {}};
    if constexpr (std::is_base_of_v<TComponent, T>)
        c.Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
    return c;
}

// ---------------------------------------------------------------------------
// The designer, as editors see it.

class VREX_EXPORT IFormDesigner
{
  public:
    virtual ~IFormDesigner() = default;
    // The form was changed: the designer marks it to be saved.
    virtual void Modified() = 0;
};

// Editors hold the designer through a counted reference; a reference taken
// with GetDesigner is released when it goes out of scope, however that happens.
using TDesignerRef = std::shared_ptr<IFormDesigner>;

// ---------------------------------------------------------------------------
// Component editors: the designer's context menu on a component (the verbs)
// and its double-click (Edit).

class VREX_EXPORT TComponentEditor
{
  public:
    TComponentEditor(TComponent* AComponent, TDesignerRef ADesigner);
    TComponentEditor(const TComponentEditor&) = delete;
    TComponentEditor& operator=(const TComponentEditor&) = delete;
    virtual ~TComponentEditor();

    // The double-click: runs verb 0 when there is one.
    virtual void Edit();
    // Runs verb Index; the base has no verbs.
    virtual void ExecuteVerb(int Index) {}
    // The menu caption of verb Index; empty for an index without a verb.
    virtual QString GetVerb(int Index) { return {}; }
    virtual int GetVerbCount() { return 0; }

    TComponent* Component() const { return FComponent; }
    TDesignerRef GetDesigner() const { return FDesigner; }

  private:
    TComponent* FComponent; // on the designer's form, not owned
    TDesignerRef FDesigner;
};

// ---------------------------------------------------------------------------
// Property editors: one published property of the selected objects, as the
// object inspector shows and edits it.

enum TPropertyAttribute
{
    paValueList, // a drop-down of the names GetValues gives
    paSubProperties,
    paDialog,      // Edit opens a dialog
    paMultiSelect, // offered for several selected objects at once
    paAutoUpdate,
    paSortList, // the drop-down is sorted
    paReadOnly,
    paRevertable
};

// A set of attributes: {paValueList, paSortList}.
class VREX_EXPORT TPropertyAttributes
{
  public:
    TPropertyAttributes(std::initializer_list<TPropertyAttribute> Attributes = {})
    {
        for (TPropertyAttribute a : Attributes)
            FBits |= 1u << a;
    }
    bool Contains(TPropertyAttribute Attribute) const { return FBits & (1u << Attribute); }
    friend bool operator==(const TPropertyAttributes&, const TPropertyAttributes&) = default;

  private:
    unsigned FBits = 0;
};

using TGetStrProc = std::function<void(const QString&)>;

class VREX_EXPORT TPropertyEditor
{
  public:
    // Selection: the objects whose property Prop is edited, at least one;
    // Prop is an entry of the first one's property table.
    TPropertyEditor(TDesignerRef ADesigner, std::vector<TPersistent*> Selection, const TPropInfo* Prop);
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;
    virtual ~TPropertyEditor();

    virtual void Activate() {}
    // True when every selected object holds the same value.
    virtual bool AllEqual();
    virtual bool AutoFill() { return true; }
    virtual void Edit() {}
    virtual TPropertyAttributes GetAttributes();
    virtual int GetEditLimit() { return 255; }
    virtual QString GetName() const;
    // The value as the inspector shows it; the base knows no kind.
    virtual QString GetValue() { return QStringLiteral("(unknown)"); }
    // Gives each name of the drop-down to Proc, in the order to show them.
    virtual void GetValues(const TGetStrProc& Proc) {}
    virtual void Initialize() {}
    virtual void SetValue(const QString& Value) {}

    // The selected object Index; EListError out of range.
    TPersistent* GetComponent(int Index) const;
    int PropCount() const { return int(FSelection.size()); }
    const TPropInfo* GetPropInfo() const { return FProp; }
    TDesignerRef Designer() const { return FDesigner; }

  protected:
    // The string value of the first object, through the property's reader.
    QString GetStrValue() const;
    // Writes Value into every selected object through the property's writer,
    // then tells the designer.
    void SetStrValue(const QString& Value);

  private:
    TDesignerRef FDesigner;
    std::vector<TPersistent*> FSelection; // not owned
    const TPropInfo* FProp;
};

// The editor of a string property: its text, typed freely.
class VREX_EXPORT TStringProperty : public TPropertyEditor
{
  public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override { return {paMultiSelect, paRevertable}; }
    QString GetValue() override { return GetStrValue(); }
    void SetValue(const QString& Value) override { SetStrValue(Value); }
};

// ---------------------------------------------------------------------------
// Registration, as a package's units call it.

using TComponentEditorClass = std::function<std::unique_ptr<TComponentEditor>(TComponent*, TDesignerRef)>;
using TPropertyEditorClass = std::function<std::unique_ptr<TPropertyEditor>(
    TDesignerRef, std::vector<TPersistent*>, const TPropInfo*)>;

template <class E> TComponentEditorClass ComponentEditorOf()
{
    return [](TComponent* c, TDesignerRef d) -> std::unique_ptr<TComponentEditor> {
        return std::make_unique<E>(c, std::move(d));
    };
}
template <class E> TPropertyEditorClass PropertyEditorOf()
{
    return [](TDesignerRef d, std::vector<TPersistent*> s,
              const TPropInfo* p) -> std::unique_ptr<TPropertyEditor> {
        return std::make_unique<E>(std::move(d), std::move(s), p);
    };
}

// Puts Classes on the palette page Page, in the given order, and makes each
// component class known to the form reader.
VREX_EXPORT void RegisterComponents(const QString& Page, std::initializer_list<TPersistentClass> Classes);
// EditorClass serves components of ComponentClass and of its descendants.
VREX_EXPORT void RegisterComponentEditor(const TPersistentClass& ComponentClass,
                                         TComponentEditorClass EditorClass);
// EditorClass serves the property PropertyName (any, when empty) of type
// PropertyType on objects of ComponentClass and of its descendants.
VREX_EXPORT void RegisterPropertyEditor(const TTypeInfo* PropertyType, const TPersistentClass& ComponentClass,
                                        const QString& PropertyName, TPropertyEditorClass EditorClass);

// ---------------------------------------------------------------------------
// What the designer host asks.

struct VREX_EXPORT TPaletteEntry
{
    QString Page;
    TPersistentClass Class;
};
// Every registered class in registration order.
VREX_EXPORT const std::vector<TPaletteEntry>& PaletteEntries();
// The palette pages in the order they were first named.
VREX_EXPORT QStringList PalettePages();

// The editor registered last for the component's class or a class it derives
// from; a plain TComponentEditor (no verbs) when none is.
VREX_EXPORT std::unique_ptr<TComponentEditor> GetComponentEditor(TComponent* Component,
                                                                 TDesignerRef Designer);
// The editor of the published property PropName of the selection, judged by
// the first selected object: the registered editor that names the property
// wins over one for every property of its type, and of those the one
// registered last; a string property without one gets TStringProperty.
// None when the property is not published or is of another kind.
std::unique_ptr<TPropertyEditor> VREX_EXPORT GetPropertyEditor(TDesignerRef Designer,
                                                               const std::vector<TPersistent*>& Selection,
                                                               const QString& PropName);

} // namespace vrex
