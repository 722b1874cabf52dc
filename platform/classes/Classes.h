// The component model of the platform layer: persistent objects with
// assignment, components with an owner, names and removal notices,
// collections of items, string lists and the owning lists behind every
// _List class of the engine.
//
// Ownership: a component frees the components it owns when it is destroyed;
// a collection frees its items; an owning list frees its objects. A reference
// to a component that is not owned is cleared through the removal notice
// (FreeNotification / Notification with opRemove).
#pragma once

#include "VrexGlobal.h"

#include "SysUtils.h" // Exception, EConvertError

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace vrex {

// Placement of a value in its cell, shared by data-set fields and report fields.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TFiler;
class TPropTable;
class TComponent;
class TCollection;

class VREX_EXPORT EListError : public Exception // "List index out of bounds (%d)"
{
public:
    using Exception::Exception;
    static EListError IndexOutOfBounds(int index);
};

class VREX_EXPORT EComponentError : public Exception // duplicate or invalid component names
{
public:
    using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Class identity and published properties. Every class with published
// properties declares VREX_PERSISTENT(ThisClass, ParentClass) in its public
// section and defines its table in its source with VREX_PROPERTIES
// (see TypInfo.h). The table of a class holds its own properties after those
// of its parent, in declaration order.

#define VREX_PERSISTENT(Class, Parent)                                                                       \
    static const char* StaticClassName() { return #Class; }                                                  \
    QString ClassName() const override { return QStringLiteral(#Class); }                                    \
    bool InheritsFrom(const QString& name) const override                                                    \
    {                                                                                                        \
        return name == QLatin1String(#Class) || Parent::InheritsFrom(name);                                  \
    }                                                                                                        \
    static const TPropTable& StaticProps();                                                                  \
    const TPropTable& Props() const override { return StaticProps(); }

class VREX_EXPORT TPersistent
{
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;
    virtual ~TPersistent();

    static const char* StaticClassName() { return "TPersistent"; }
    virtual QString ClassName() const { return QStringLiteral("TPersistent"); }
    // True when this object's class is `name` or derives from it.
    virtual bool InheritsFrom(const QString& name) const { return name == QLatin1String("TPersistent"); }
    static const TPropTable& StaticProps();
    virtual const TPropTable& Props() const { return StaticProps(); }

    // Copies Source into this object. The default asks Source->AssignTo;
    // a source of another kind raises EConvertError "Cannot assign a %s to a %s"
    // (source class name, or "nil" for none, then this class name).
    virtual void Assign(const TPersistent* Source);
    // The object that holds this one (a collection's component, say); none by default.
    virtual TPersistent* GetOwner() const { return nullptr; }
    virtual QString GetNamePath() const;
    // Streaming hook for data that is not a published property (a string
    // list's lines, a picture's data).
    virtual void DefineProperties(TFiler* Filer) {}

protected:
    virtual void AssignTo(TPersistent* Dest) const;
};

// ---------------------------------------------------------------------------

enum TOperation { opInsert, opRemove };

class TComponentRefBase;

enum TComponentStateFlag : unsigned {
    csLoading = 1u << 0,
    csReading = 1u << 1,
    csWriting = 1u << 2,
    csDestroying = 1u << 3,
    csDesigning = 1u << 4,
};
using TComponentState = unsigned;

class VREX_EXPORT TComponent : public TPersistent
{
public:
    VREX_PERSISTENT(TComponent, TPersistent)

    // The platform's virtual constructor: an owned component is freed by its owner.
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override; // notifies every component that asked, then frees what it owns

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return int(FComponents.size()); }
    TComponent* Components(int Index) const; // creation order; EListError out of range
    TComponent* FindComponent(const QString& AName) const; // case-insensitive; none when absent

    const QString& Name() const { return FName; }
    void SetName(const QString& NewName); // EComponentError for a duplicate among the owner's components
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }
    // Where the form designer shows a component that is not a control; the
    // stored form keeps it as Left and Top, written when either is not 0.
    int DesignLeft() const { return FDesignLeft; }
    int DesignTop() const { return FDesignTop; }
    void SetDesignPosition(int Left, int Top);
    void DefineProperties(TFiler* Filer) override;

    TComponentState ComponentState() const { return FComponentState; }
    bool IsLoading() const { return FComponentState & csLoading; }
    bool IsDesigning() const { return FComponentState & csDesigning; }
    void SetDesigning(bool Value, bool SetChildren = true);

    // Asks for Notification(this, opRemove) on AComponent when this component is freed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Loading state, set by the form reader around the reading of a component.
    void BeginLoading();
    virtual void Loaded(); // clears csLoading; called once the whole form is read

    QString GetNamePath() const override { return FName; }

protected:
    // Called on this component's owner and on everyone that asked for it when
    // AComponent is inserted or removed. Override to clear references.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

private:
    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);

    friend class TComponentRefBase;
    TComponent* FOwner = nullptr;
    mutable std::vector<TComponentRefBase*> FRefs; // cleared by the destructor
    std::vector<TComponent*> FComponents;  // owned, in creation order
    std::vector<TComponent*> FFreeNotifies; // told when this one is freed
    QString FName;
    int FTag = 0;
    int FDesignLeft = 0; // designer units
    int FDesignTop = 0;
    TComponentState FComponentState = 0;
};

// A reference to a component that becomes none when that component is freed,
// for holders that are not components themselves (a report field's cached
// data-set field). The destructor of TComponent clears every such reference.
class VREX_EXPORT TComponentRefBase
{
public:
    TComponentRefBase() = default;
    TComponentRefBase(const TComponentRefBase& o) { Attach(o.FTarget); }
    TComponentRefBase& operator=(const TComponentRefBase& o)
    {
        if (this != &o)
            Attach(o.FTarget);
        return *this;
    }
    ~TComponentRefBase() { Attach(nullptr); }

protected:
    void Attach(TComponent* Target)
    {
        if (FTarget == Target)
            return;
        if (FTarget)
            std::erase(FTarget->FRefs, this);
        FTarget = Target;
        if (FTarget)
            FTarget->FRefs.push_back(this);
    }
    TComponent* FTarget = nullptr;

private:
    friend class TComponent;
    void Cleared() { FTarget = nullptr; } // the component is being freed
};

template <class T> class TComponentRef : public TComponentRefBase
{
public:
    TComponentRef() = default;
    TComponentRef(T* Target) { Attach(Target); }
    TComponentRef& operator=(T* Target)
    {
        Attach(Target);
        return *this;
    }
    T* get() const { return static_cast<T*>(FTarget); }
    T* operator->() const { return get(); }
    operator T*() const { return get(); }
};

// ---------------------------------------------------------------------------

class VREX_EXPORT TCollectionItem : public TPersistent
{
public:
    VREX_PERSISTENT(TCollectionItem, TPersistent)

    // The platform's virtual constructor: the new item appends itself to Collection.
    explicit TCollectionItem(TCollection* Collection);
    ~TCollectionItem() override; // takes the item out of its collection

    TCollection* Collection() const { return FCollection; }
    int Index() const; // -1 without a collection
    void SetIndex(int Value); // moves the item; the collection is told through Update
    int ID() const { return FID; }
    virtual QString GetDisplayName() const; // the class name by default
    QString GetNamePath() const override;

protected:
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    int FID = 0;
};

class VREX_EXPORT TCollection : public TPersistent
{
public:
    VREX_PERSISTENT(TCollection, TPersistent)

    using ItemFactory = std::function<TCollectionItem*(TCollection*)>;
    TCollection(ItemFactory Factory, const QString& ItemClassName);
    // Items created through T's constructor T(TCollection*).
    template <class T> static ItemFactory FactoryOf()
    {
        return [](TCollection* c) -> TCollectionItem* { return new T(c); };
    }
    ~TCollection() override; // frees every item

    TCollectionItem* Add(); // a new item of the item class at the end
    void Clear();           // frees every item
    void Delete(int Index); // frees one item; EListError out of range
    int Count() const { return int(FItems.size()); }
    // EListError "List index out of bounds (%d)".
    TCollectionItem* Items(int Index) const
    {
        if (Index < 0 || Index >= int(FItems.size())) ThrowIndexOutOfBounds(Index);
        return FItems[size_t(Index)];
    }
    const QString& ItemClassName() const { return FItemClassName; }
    TCollectionItem* FindItemID(int ID) const;

    void BeginUpdate();
    void EndUpdate();
    // Called after a change of an item (Item) or of the whole list (none).
    virtual void Update(TCollectionItem* Item) {}
    void Assign(const TPersistent* Source) override; // items copied by their own Assign
    QString GetNamePath() const override;

protected:
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);
    void MoveItem(int From, int To);

    ItemFactory FFactory;
    QString FItemClassName;
    std::vector<TCollectionItem*> FItems; // owned
    [[noreturn]] static void ThrowIndexOutOfBounds(int Index);
    int FNextID = 0;
    int FUpdateCount = 0;
};

// ---------------------------------------------------------------------------

class VREX_EXPORT TStrings : public TPersistent
{
public:
    VREX_PERSISTENT(TStrings, TPersistent)

    virtual int Count() const = 0;
    virtual QString Get(int Index) const = 0; // EListError out of range
    virtual void Put(int Index, const QString& S) = 0;
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    QString operator[](int Index) const { return Get(Index); }
    int Add(const QString& S); // index of the new line
    void AddStrings(const TStrings* Strings);
    int IndexOf(const QString& S) const; // ignoring letter case; -1 when absent
    QString Text() const;                // every line followed by a line break
    void SetText(const QString& Value);
    QStringList ToStringList() const;
    void Assign(const TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override; // the lines as "Strings"
};

class VREX_EXPORT TStringList : public TStrings
{
public:
    VREX_PERSISTENT(TStringList, TStrings)

    TStringList() = default;
    int Count() const override { return int(FList.size()); }
    QString Get(int Index) const override;
    void Put(int Index, const QString& S) override;
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override { FList.clear(); }

private:
    QStringList FList;
};

// ---------------------------------------------------------------------------
// The owning list behind every _List class: items kept as unique_ptr, freed
// in index order by FreeObjects and by the destructor.

template <class T> class TOwningList
{
public:
    TOwningList() = default;
    TOwningList(const TOwningList&) = delete;
    TOwningList& operator=(const TOwningList&) = delete;
    virtual ~TOwningList() { FreeObjects(); }

    int Count() const { return int(FItems.size()); }
    // The item at Index; none for -1; EListError for any other index out of range.
    T* GetObject(int Index) const
    {
        if (Index == -1)
            return nullptr;
        Check(Index);
        return FItems[size_t(Index)].get();
    }
    T* GetItem(int Index) const { return GetObject(Index); }
    T* Add(std::unique_ptr<T> Item)
    {
        FItems.push_back(std::move(Item));
        return FItems.back().get();
    }
    // Stores Item at Index and hands the one it held back to the caller, unfreed.
    std::unique_ptr<T> PutObject(int Index, std::unique_ptr<T> Item)
    {
        Check(Index);
        std::swap(FItems[size_t(Index)], Item);
        return Item;
    }
    // Takes the item out of the list and frees it.
    void Remove(T* Item)
    {
        for (auto it = FItems.begin(); it != FItems.end(); ++it)
            if (it->get() == Item) {
                FItems.erase(it);
                return;
            }
    }
    int IndexOf(const T* Item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == Item)
                return int(i);
        return -1;
    }
    // Frees every item from first to last, then empties the list.
    void FreeObjects()
    {
        for (auto& item : FItems)
            item.reset();
        FItems.clear();
    }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    void Check(int Index) const
    {
        if (Index < 0 || Index >= int(FItems.size()))
            throw EListError::IndexOutOfBounds(Index);
    }
    std::vector<std::unique_ptr<T>> FItems;
};

// A list of references that owns nothing (the TList of the platform).
template <class T> class TRefList
{
public:
    int Count() const { return int(FItems.size()); }
    T* GetItem(int Index) const
    {
        if (Index == -1)
            return nullptr;
        if (Index < 0 || Index >= int(FItems.size()))
            throw EListError::IndexOutOfBounds(Index);
        return FItems[size_t(Index)];
    }
    void SetItem(int Index, T* Item)
    {
        if (Index < 0 || Index >= int(FItems.size()))
            throw EListError::IndexOutOfBounds(Index);
        FItems[size_t(Index)] = Item;
    }
    int Add(T* Item)
    {
        FItems.push_back(Item);
        return int(FItems.size()) - 1;
    }
    int IndexOf(const T* Item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == Item)
                return int(i);
        return -1;
    }
    void Remove(const T* Item)
    {
        int i = IndexOf(Item);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
    }
    void Clear() { FItems.clear(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<T*> FItems;
};

// ---------------------------------------------------------------------------
// Class registry for the form reader: a component class is created by name
// through its virtual constructor.

using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;
VREX_EXPORT void RegisterClass(const QString& ClassName, TComponentFactory Factory);
template <class T> void RegisterClass()
{
    RegisterClass(QString::fromLatin1(T::StaticClassName()), [](TComponent* o) -> TComponent* { return new T(o); });
}
// The factory of a registered class; empty when the class is not registered.
VREX_EXPORT TComponentFactory FindClass(const QString& ClassName);

} // namespace vrex
