// Run-time type information: one table of published properties per class,
// in declaration order. The stored form (Streaming), the editor's property
// dialogs and the engine's by-name accesses ("DisplayFormat") all read these
// tables, so a property's name, kind and accessors are its interface.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vrex {

// tkSet: the ordinal is a bit set, bit n standing for EnumNames[n]; the
// stored form writes it as [fsBold, fsItalic].
enum TTypeKind { tkUnknown, tkInteger, tkEnumeration, tkFloat, tkString, tkClass, tkSet };

// Maps an integer property to identifiers in the stored form (the colour names).
struct VREX_EXPORT TIdentMap
{
    std::function<bool(int64_t, QString&)> IntToIdent;
    std::function<bool(const QString&, int64_t&)> IdentToInt;
};

struct VREX_EXPORT TTypeInfo
{
    TTypeKind Kind = tkUnknown;
    QString Name;          // "Integer", "Boolean", "TAlignment", "TColor", "string", "TFont", ...
    QStringList EnumNames; // tkEnumeration: the value names by ordinal
    const TIdentMap* Idents = nullptr; // tkInteger with names (TColor)
};

// Shared type descriptions.
VREX_EXPORT const TTypeInfo* TypeInfoInteger();
VREX_EXPORT const TTypeInfo* TypeInfoBoolean(); // tkEnumeration False=0, True=1
VREX_EXPORT const TTypeInfo* TypeInfoString();
VREX_EXPORT const TTypeInfo* TypeInfoDouble();
VREX_EXPORT const TTypeInfo* TypeInfoAlignment(); // taLeftJustify=0, taRightJustify=1, taCenter=2
// A named enumeration, made once and kept for the life of the process.
VREX_EXPORT const TTypeInfo* MakeEnumTypeInfo(const QString& Name, const QStringList& Names);
VREX_EXPORT const TTypeInfo* MakeIdentTypeInfo(const QString& Name, const TIdentMap* Idents);
// A class-typed property; ClassName is the declared class ("TDataSet", "TFont").
VREX_EXPORT const TTypeInfo* ClassTypeInfo(const QString& ClassName);

struct VREX_EXPORT TPropInfo
{
    QString Name;
    const TTypeInfo* PropType = nullptr;
    // Ordinal kinds (integer, enumeration, Boolean):
    std::function<int64_t(const TPersistent*)> GetOrd;
    std::function<void(TPersistent*, int64_t)> SetOrd;
    // tkString:
    std::function<QString(const TPersistent*)> GetStr;
    std::function<void(TPersistent*, const QString&)> SetStr;
    // tkFloat:
    std::function<double(const TPersistent*)> GetFloat;
    std::function<void(TPersistent*, double)> SetFloat;
    // tkClass: the object (owned nested object, or a reference to a component).
    // SetObj is empty for a read-only object property (a collection).
    std::function<TPersistent*(const TPersistent*)> GetObj;
    std::function<void(TPersistent*, TPersistent*)> SetObj;
    // The stored form leaves out an ordinal equal to its default (Tag = 0),
    // and a property that is not stored at all (a font's Size, which its
    // Height already holds).
    std::optional<int64_t> Default;
    bool Stored = true;
};

// P with a default value, or not stored.
inline TPropInfo WithDefault(TPropInfo P, int64_t Value)
{
    P.Default = Value;
    return P;
}
inline TPropInfo NotStored(TPropInfo P)
{
    P.Stored = false;
    return P;
}

class VREX_EXPORT TPropTable
{
public:
    TPropTable(const TPropTable* Parent, std::vector<TPropInfo> Own);
    // Every published property, the parent's first, in declaration order.
    const std::vector<TPropInfo>& All() const { return FAll; }
    // Ignoring letter case, as the platform does; none when absent.
    const TPropInfo* Find(const QString& Name) const;

private:
    std::vector<TPropInfo> FAll;
};

// Builders of property entries, used inside a class's StaticProps() (a member
// function, so the accessors may reach private fields):
//   const TPropTable& TFoo::StaticProps() {
//       static const TPropTable t(&TComponent::StaticProps(), {
//           PropInt<TFoo>("Count", [](const TFoo* o) { return o->FCount; },
//                                  [](TFoo* o, int v) { o->SetCount(v); }),
//       });
//       return t;
//   }
template <class C>
TPropInfo PropInt(const QString& Name, std::function<int(const C*)> Get, std::function<void(C*, int)> Set,
                  const TTypeInfo* Type = nullptr)
{
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type ? Type : TypeInfoInteger();
    p.GetOrd = [Get](const TPersistent* o) { return int64_t(Get(static_cast<const C*>(o))); };
    p.SetOrd = [Set](TPersistent* o, int64_t v) { Set(static_cast<C*>(o), int(v)); };
    return p;
}
template <class C>
TPropInfo PropBool(const QString& Name, std::function<bool(const C*)> Get, std::function<void(C*, bool)> Set)
{
    TPropInfo p;
    p.Name = Name;
    p.PropType = TypeInfoBoolean();
    p.GetOrd = [Get](const TPersistent* o) { return int64_t(Get(static_cast<const C*>(o)) ? 1 : 0); };
    p.SetOrd = [Set](TPersistent* o, int64_t v) { Set(static_cast<C*>(o), v != 0); };
    return p;
}
template <class C, class E>
TPropInfo PropEnum(const QString& Name, const TTypeInfo* Type, std::function<E(const C*)> Get,
                   std::function<void(C*, E)> Set)
{
    TPropInfo p;
    p.Name = Name;
    p.PropType = Type;
    p.GetOrd = [Get](const TPersistent* o) { return int64_t(Get(static_cast<const C*>(o))); };
    p.SetOrd = [Set](TPersistent* o, int64_t v) { Set(static_cast<C*>(o), E(v)); };
    return p;
}
template <class C>
TPropInfo PropStr(const QString& Name, std::function<QString(const C*)> Get,
                  std::function<void(C*, const QString&)> Set)
{
    TPropInfo p;
    p.Name = Name;
    p.PropType = TypeInfoString();
    p.GetStr = [Get](const TPersistent* o) { return Get(static_cast<const C*>(o)); };
    p.SetStr = [Set](TPersistent* o, const QString& v) { Set(static_cast<C*>(o), v); };
    return p;
}
template <class C>
TPropInfo PropFloat(const QString& Name, std::function<double(const C*)> Get, std::function<void(C*, double)> Set)
{
    TPropInfo p;
    p.Name = Name;
    p.PropType = TypeInfoDouble();
    p.GetFloat = [Get](const TPersistent* o) { return Get(static_cast<const C*>(o)); };
    p.SetFloat = [Set](TPersistent* o, double v) { Set(static_cast<C*>(o), v); };
    return p;
}
// An object property: an owned nested object (Set copies into it) or a
// reference to another component (Set stores it); Set may be empty.
template <class C, class O>
TPropInfo PropObj(const QString& Name, std::function<O*(const C*)> Get, std::function<void(C*, O*)> Set = {})
{
    TPropInfo p;
    p.Name = Name;
    p.PropType = ClassTypeInfo(QString::fromLatin1(O::StaticClassName()));
    p.GetObj = [Get](const TPersistent* o) -> TPersistent* { return Get(static_cast<const C*>(o)); };
    if (Set)
        p.SetObj = [Set](TPersistent* o, TPersistent* v) {
            if (v && !v->InheritsFrom(QString::fromLatin1(O::StaticClassName())))
                throw EConvertError(QStringLiteral("Invalid property value"));
            Set(static_cast<C*>(o), static_cast<O*>(v));
        };
    return p;
}

// ---------------------------------------------------------------------------
// Access by name, as the platform offers it. An unknown property raises
// EPropertyError "Property %s does not exist"; a kind mismatch raises
// EPropertyError "Invalid property type: %s".

class VREX_EXPORT EPropertyError : public Exception
{
public:
    using Exception::Exception;
};

VREX_EXPORT const TPropInfo* GetPropInfo(const TPersistent* Instance,
                                         const QString& PropName); // none when absent
VREX_EXPORT bool IsPublishedProp(const TPersistent* Instance, const QString& PropName);
VREX_EXPORT int64_t GetOrdProp(const TPersistent* Instance, const QString& PropName);
VREX_EXPORT void SetOrdProp(TPersistent* Instance, const QString& PropName, int64_t Value);
VREX_EXPORT QString GetStrProp(const TPersistent* Instance, const QString& PropName);
VREX_EXPORT void SetStrProp(TPersistent* Instance, const QString& PropName, const QString& Value);
VREX_EXPORT double GetFloatProp(const TPersistent* Instance, const QString& PropName);
VREX_EXPORT void SetFloatProp(TPersistent* Instance, const QString& PropName, double Value);
VREX_EXPORT TPersistent* GetObjectProp(const TPersistent* Instance, const QString& PropName);
VREX_EXPORT void SetObjectProp(TPersistent* Instance, const QString& PropName, TPersistent* Value);
// An enumeration property by value name ("taCenter"; "True").
VREX_EXPORT QString GetEnumProp(const TPersistent* Instance, const QString& PropName);
VREX_EXPORT void SetEnumProp(TPersistent* Instance, const QString& PropName, const QString& Value);

VREX_EXPORT QString GetEnumName(const TTypeInfo* Type, int Value); // empty for an ordinal out of range
VREX_EXPORT int GetEnumValue(const TTypeInfo* Type,
                             const QString& Name); // ignoring letter case; -1 when absent

} // namespace vrex
