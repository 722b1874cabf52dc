// Property tables and by-name property access over them.
#include "TypInfo.h"

#include <deque>
#include <map>
#include <mutex>

namespace vrex {

// ---------------------------------------------------------------------------
// Type descriptions

namespace {

// Builds type descriptions and property tables, and turns a property name into a call of the
// matching accessor. A class's StaticProps() makes its table on the first call, from the parent's
// table and the class's own entries. The by-name getters and setters find the entry through
// GetPropInfo; RequireKind checks its kind, and the setters also pass Writable, before an accessor
// runs. Descriptions made at run time share one locked store, the fixed ones are function-local
// statics, so callers may keep the plain pointers.
TTypeInfo MakeType(TTypeKind Kind, const QString& Name, const QStringList& Names = {})
{
    TTypeInfo t;
    t.Kind = Kind;
    t.Name = Name;
    t.EnumNames = Names;
    return t;
}

// Descriptions made at run time live here for the life of the process; a
// deque never moves what it holds.
struct TTypeStore
{
    // Guards Types and Classes together. Keep() does not take it, so the caller must hold it
    // already; locking again inside Keep() would block on this non-recursive mutex.
    std::mutex Lock;
    std::deque<TTypeInfo> Types;
    // Index by exact class name into Types; it owns nothing.
    std::map<QString, const TTypeInfo*> Classes;

    const TTypeInfo* Keep(TTypeInfo t)
    {
        Types.push_back(std::move(t));
        return &Types.back();
    }
};

TTypeStore& Store()
{
    // Made on first use, so a static initialiser in another source file can ask for a description
    // before this file's own statics would have run.
    static TTypeStore store;
    return store;
}

} // namespace

const TTypeInfo* TypeInfoInteger()
{
    static const TTypeInfo t = MakeType(tkInteger, QStringLiteral("Integer"));
    return &t;
}

const TTypeInfo* TypeInfoBoolean()
{
    // The position in the list is the ordinal: False is 0 and True is 1, the same numbers
    // PropBool's getter returns.
    static const TTypeInfo t =
        MakeType(tkEnumeration, QStringLiteral("Boolean"), {QStringLiteral("False"), QStringLiteral("True")});
    return &t;
}

const TTypeInfo* TypeInfoString()
{
    static const TTypeInfo t = MakeType(tkString, QStringLiteral("string"));
    return &t;
}

const TTypeInfo* TypeInfoDouble()
{
    static const TTypeInfo t = MakeType(tkFloat, QStringLiteral("Double"));
    return &t;
}

const TTypeInfo* TypeInfoAlignment()
{
    // The names must stay in the order of the TAlignment values, because GetEnumName and
    // GetEnumValue translate purely by position.
    static const TTypeInfo t = MakeType(
        tkEnumeration, QStringLiteral("TAlignment"),
        {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"), QStringLiteral("taCenter")});
    return &t;
}

// Each call adds a new description, even for a Name used before, so a caller should call once and
// keep the pointer.
const TTypeInfo* MakeEnumTypeInfo(const QString& Name, const QStringList& Names)
{
    TTypeStore& s = Store();
    std::lock_guard guard(s.Lock);
    return s.Keep(MakeType(tkEnumeration, Name, Names));
}

// Only the pointer to Idents is stored; the map must live as long as the description, that is
// until the process ends.
const TTypeInfo* MakeIdentTypeInfo(const QString& Name, const TIdentMap* Idents)
{
    TTypeStore& s = Store();
    std::lock_guard guard(s.Lock);
    TTypeInfo t = MakeType(tkInteger, Name);
    t.Idents = Idents;
    return s.Keep(std::move(t));
}

// Returns the same pointer for the same name. Lookup and insertion happen under one lock, so two
// threads asking for a new class cannot both add it.
const TTypeInfo* ClassTypeInfo(const QString& ClassName)
{
    TTypeStore& s = Store();
    std::lock_guard guard(s.Lock);
    auto it = s.Classes.find(ClassName);
    if (it != s.Classes.end()) return it->second;
    const TTypeInfo* t = s.Keep(MakeType(tkClass, ClassName));
    s.Classes.emplace(ClassName, t);
    return t;
}

// ---------------------------------------------------------------------------
// Tables

TPropTable::TPropTable(const TPropTable* Parent, std::vector<TPropInfo> Own)
{
    // The parent's entries are copied, so Find() and All() need no walk up the class chain. With
    // Name and Tag from TComponent, the first entry of a direct descendant gets index 2.
    if (Parent) FAll = Parent->FAll;
    for (TPropInfo& p : Own)
        FAll.push_back(std::move(p));
}

// A linear search in which the first match wins, so an inherited entry comes before one of the
// same name in Own. The pointer stays valid as long as the table, which does not change after
// construction.
const TPropInfo* TPropTable::Find(const QString& Name) const
{
    for (const TPropInfo& p : FAll)
        if (p.Name.compare(Name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const TPropTable& TPersistent::StaticProps()
{
    static const TPropTable t(nullptr, {});
    return t;
}

const TPropTable& TComponent::StaticProps()
{
    static const TPropTable t(
        &TPersistent::StaticProps(),
        {
            PropStr<TComponent>(
                QStringLiteral("Name"), [](const TComponent* o) { return o->Name(); },
                [](TComponent* o, const QString& v) { o->SetName(v); }),
            WithDefault(PropInt<TComponent>(
                            QStringLiteral("Tag"), [](const TComponent* o) { return o->Tag(); },
                            [](TComponent* o, int v) { o->SetTag(v); }),
                        0),
        });
    return t;
}

const TPropTable& TCollectionItem::StaticProps()
{
    static const TPropTable t(&TPersistent::StaticProps(), {});
    return t;
}

const TPropTable& TCollection::StaticProps()
{
    static const TPropTable t(&TPersistent::StaticProps(), {});
    return t;
}

const TPropTable& TStrings::StaticProps()
{
    static const TPropTable t(&TPersistent::StaticProps(), {});
    return t;
}

const TPropTable& TStringList::StaticProps()
{
    static const TPropTable t(&TStrings::StaticProps(), {});
    return t;
}

// ---------------------------------------------------------------------------
// Access by name

namespace {

// Turns the null of GetPropInfo into an exception, so a null Instance is reported like an unknown
// property.
const TPropInfo& Require(const TPersistent* Instance, const QString& PropName)
{
    const TPropInfo* p = GetPropInfo(Instance, PropName);
    if (!p) throw EPropertyError(QStringLiteral("Property %1 does not exist").arg(PropName));
    return *p;
}

// Boolean counts too, since its kind is tkEnumeration. These are the kinds served by GetOrd and
// SetOrd.
bool IsOrdinal(TTypeKind Kind)
{
    return Kind == tkInteger || Kind == tkEnumeration || Kind == tkSet;
}

// The property PropName of Instance, when its kind passes Accept and it has
// the accessor the caller needs.
template <class Accept>
const TPropInfo& RequireKind(const TPersistent* Instance, const QString& PropName, Accept accept)
{
    const TPropInfo& p = Require(Instance, PropName);
    // The builders fill just the accessors of the entry's own kind, so this check keeps callers
    // from invoking an empty std::function. Without a PropType the message names the property
    // instead of the type.
    if (!p.PropType || !accept(p.PropType->Kind))
        throw EPropertyError(
            QStringLiteral("Invalid property type: %1").arg(p.PropType ? p.PropType->Name : PropName));
    return p;
}

// Hands the setter back so that check and call fit in one expression. PropObj without a Set, for
// example, leaves SetObj empty and ends here.
template <class Setter> const Setter& Writable(const Setter& Set, const TPropInfo& p)
{
    if (!Set) throw EPropertyError(QStringLiteral("Property %1 is read-only").arg(p.Name));
    return Set;
}

} // namespace

const TPropInfo* GetPropInfo(const TPersistent* Instance, const QString& PropName)
{
    return Instance ? Instance->Props().Find(PropName) : nullptr;
}

bool IsPublishedProp(const TPersistent* Instance, const QString& PropName)
{
    return GetPropInfo(Instance, PropName) != nullptr;
}

int64_t GetOrdProp(const TPersistent* Instance, const QString& PropName)
{
    return RequireKind(Instance, PropName, IsOrdinal).GetOrd(Instance);
}

void SetOrdProp(TPersistent* Instance, const QString& PropName, int64_t Value)
{
    const TPropInfo& p = RequireKind(Instance, PropName, IsOrdinal);
    Writable(p.SetOrd, p)(Instance, Value);
}

QString GetStrProp(const TPersistent* Instance, const QString& PropName)
{
    return RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkString; }).GetStr(Instance);
}

void SetStrProp(TPersistent* Instance, const QString& PropName, const QString& Value)
{
    const TPropInfo& p = RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkString; });
    Writable(p.SetStr, p)(Instance, Value);
}

double GetFloatProp(const TPersistent* Instance, const QString& PropName)
{
    return RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkFloat; }).GetFloat(Instance);
}

void SetFloatProp(TPersistent* Instance, const QString& PropName, double Value)
{
    const TPropInfo& p = RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkFloat; });
    Writable(p.SetFloat, p)(Instance, Value);
}

TPersistent* GetObjectProp(const TPersistent* Instance, const QString& PropName)
{
    return RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkClass; }).GetObj(Instance);
}

void SetObjectProp(TPersistent* Instance, const QString& PropName, TPersistent* Value)
{
    const TPropInfo& p = RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkClass; });
    // A null Value is passed on. PropObj's setter raises EConvertError for an object of another
    // class before it casts.
    Writable(p.SetObj, p)(Instance, Value);
}

QString GetEnumProp(const TPersistent* Instance, const QString& PropName)
{
    const TPropInfo& p = RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkEnumeration; });
    // Only enumerations get here, so a Boolean holding 1 gives "True", while an integer property
    // has already raised an error.
    return GetEnumName(p.PropType, int(p.GetOrd(Instance)));
}

void SetEnumProp(TPersistent* Instance, const QString& PropName, const QString& Value)
{
    const TPropInfo& p = RequireKind(Instance, PropName, [](TTypeKind k) { return k == tkEnumeration; });
    // The name is resolved before the setter is checked: "tacenter" becomes 2 for TAlignment, and
    // an unknown name raises an error without touching the instance.
    const int v = GetEnumValue(p.PropType, Value);
    if (v < 0) throw EPropertyError(QStringLiteral("Invalid property element: %1").arg(Value));
    Writable(p.SetOrd, p)(Instance, v);
}

QString GetEnumName(const TTypeInfo* Type, int Value)
{
    // The range check covers ordinals that have no name: for Boolean, 2 gives an empty string.
    if (!Type || Value < 0 || Value >= Type->EnumNames.size()) return QString();
    return Type->EnumNames[Value];
}

int GetEnumValue(const TTypeInfo* Type, const QString& Name)
{
    if (!Type) return -1;
    for (qsizetype i = 0; i < Type->EnumNames.size(); ++i)
        if (Type->EnumNames[i].compare(Name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

} // namespace vrex
