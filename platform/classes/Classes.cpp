// The component model: assignment, ownership with removal notices,
// collections, string lists and the class registry of the form reader.
#include "Classes.h"

#include "Streaming.h"
#include "TypInfo.h"

#include <QHash>
#include <algorithm>
#include <limits>

namespace vrex {

// Keeps component trees and collections consistent while their members come and go, and copies and
// streams their contents. A component joins its owner's list on construction and leaves it on
// destruction; Notification carries the news down the tree, and free notifications carry it to
// components elsewhere. Collection items join and leave in the same way, and their changes end in
// Update unless an update block is open. String lists build their shared operations on a few
// virtual ones such as Get and Insert, and the class registry is one table for the whole process.
EListError EListError::IndexOutOfBounds(int index)
{
    return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// ---------------------------------------------------------------------------
// TPersistent

TPersistent::~TPersistent() = default;

// The fallback for a target that does not know the source's class: the source gets its turn
// through AssignTo, whose base version throws. A pair that neither side supports therefore ends in
// EConvertError instead of a silent no-op.
void TPersistent::Assign(const TPersistent* Source)
{
    if (!Source) throw EConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
    Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(ClassName(), Dest->ClassName()));
}

QString TPersistent::GetNamePath() const
{
    return ClassName();
}

// ---------------------------------------------------------------------------
// TComponent

namespace {

bool IsValidIdent(const QString& S)
{
    if (S.isEmpty()) return false;
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // Only ASCII letters, digits and the underscore pass, and a digit may not come first:
        // "Field1" is valid, "1Field" is not.
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FComponentState |= csDestroying;
    // Everyone that asked is told; both sides of each pairing are taken out
    // first, so an override that skips the inherited Notification leaves no
    // pointer to this component behind.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        std::erase(other->FFreeNotifies, this);
        // By now only the TComponent part of this object is left, so a handler may compare the
        // pointer but must not use it as its derived class.
        other->Notification(this, opRemove);
    }
    TComponent* owner = FOwner;
    if (owner) {
        // Taken out of the list before the owner is told, so the owner's Notification does not
        // pass the notice on to this dying component.
        std::erase(owner->FComponents, this);
        owner->Notification(this, opRemove);
    }
    for (TComponentRefBase* ref : FRefs)
        ref->Cleared();
    FRefs.clear();
    // Last created first; each child takes itself out of FComponents.
    while (!FComponents.empty()) {
        TComponent* child = FComponents.back();
        // The child's destructor calls Notification on this object. Overrides in derived classes
        // no longer run at this point; the base version tells the children still left.
        delete child;
    }
    FOwner = nullptr;
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= int(FComponents.size())) throw EListError::IndexOutOfBounds(Index);
    return FComponents[size_t(Index)];
}

TComponent* TComponent::FindComponent(const QString& AName) const
{
    // Unnamed components have an empty name too, so without this test an empty search would find
    // the first of them.
    if (AName.isEmpty()) return nullptr;
    for (TComponent* c : FComponents)
        if (c->FName.compare(AName, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

void TComponent::SetName(const QString& NewName)
{
    if (NewName == FName) return;
    if (!NewName.isEmpty() && !IsValidIdent(NewName))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(NewName));
    if (FOwner) {
        TComponent* other = FOwner->FindComponent(NewName);
        // Finding itself is allowed, so a change of letter case alone, "Edit1" to "edit1", goes
        // through.
        if (other && other != this)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(NewName));
    }
    FName = NewName;
}

void TComponent::SetDesigning(bool Value, bool SetChildren)
{
    if (Value)
        FComponentState |= csDesigning;
    else
        FComponentState &= ~unsigned(csDesigning);
    if (SetChildren)
        for (TComponent* c : FComponents)
            c->SetDesigning(Value, true);
}

// The link is stored on both sides, so whichever component dies first can tell the other and
// remove itself from its list. Asking twice adds nothing, and the notice comes once.
void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this) return;
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
}

// Drops both halves of the link. Without a link it does nothing, which lets Notification call it
// for any removed component.
void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent) return;
    std::erase(FFreeNotifies, AComponent);
    std::erase(AComponent->FFreeNotifies, this);
}

void TComponent::BeginLoading()
{
    FComponentState |= csLoading;
}

void TComponent::Loaded()
{
    FComponentState &= ~unsigned(csLoading);
}

void TComponent::SetDesignPosition(int Left, int Top)
{
    FDesignLeft = Left;
    FDesignTop = Top;
}

namespace {

// A designer coordinate from the stored form; EConvertError beyond 32 bits.
int ReadDesignCoordinate(TReader& Reader)
{
    const int64_t v = Reader.ReadInteger();
    // Checked while still 64 bits wide, since narrowing would turn 4294967297 into 1 without
    // notice.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("Invalid property value"));
    return int(v);
}

} // namespace

void TComponent::DefineProperties(TFiler* Filer)
{
    // One flag serves both coordinates: at Left 0 and Top 40 both count as set, and at 0, 0
    // neither does.
    const bool placed = FDesignLeft != 0 || FDesignTop != 0;
    Filer->DefineProperty(
        QStringLiteral("Left"), [this](TReader& R) { FDesignLeft = ReadDesignCoordinate(R); },
        [this](TWriter& W) { W.WriteInteger(FDesignLeft); }, placed);
    Filer->DefineProperty(
        QStringLiteral("Top"), [this](TReader& R) { FDesignTop = ReadDesignCoordinate(R); },
        [this](TWriter& W) { W.WriteInteger(FDesignTop); }, placed);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
    // Owned components hear of their siblings' removal through their owner.
    // A copy, since a handler may free components.
    const std::vector<TComponent*> children = FComponents;
    // Each child is looked up in the live list before it is called. With children A, B and C, if
    // C's handler frees B, the copy still holds B's pointer, but the lookup fails and the walk
    // goes on to A.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (std::find(FComponents.begin(), FComponents.end(), *it) != FComponents.end())
            (*it)->Notification(AComponent, Operation);
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    // Only turns the flag on; a component entering an owner that is not designing keeps the state
    // it has.
    if (FComponentState & csDesigning) AComponent->SetDesigning(true);
    // When this comes from the TComponent constructor, the derived constructors of the new
    // component have not run yet, so a handler must not rely on its derived members.
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // Sent while the component is still in the list, so, unlike on destruction, it hears of its
    // own removal too.
    Notification(AComponent, opRemove);
    std::erase(FComponents, AComponent);
    AComponent->FOwner = nullptr;
}

// ---------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* Collection)
{
    if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem()
{
    if (FCollection) FCollection->RemoveItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection) return -1;
    const auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : int(it - items.begin());
}

void TCollectionItem::SetIndex(int Value)
{
    const int current = Index();
    // An item without a collection has index -1 and is left alone; a target position out of range
    // throws in MoveItem.
    if (current >= 0 && current != Value) FCollection->MoveItem(current, Value);
}

QString TCollectionItem::GetDisplayName() const
{
    return ClassName();
}

QString TCollectionItem::GetNamePath() const
{
    if (!FCollection) return ClassName();
    return QStringLiteral("%1[%2]").arg(FCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool AllItems)
{
    // A null argument to Update stands for the whole collection. A change inside an update block
    // is not remembered by item: EndUpdate reports it as a change of everything.
    if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

// ---------------------------------------------------------------------------
// TCollection

TCollection::TCollection(ItemFactory Factory, const QString& ItemClassName)
    : FFactory(std::move(Factory)), FItemClassName(ItemClassName)
{
}

TCollection::~TCollection()
{
    // Clear raises the count to 2 and lowers it back to 1, so it never reaches 0.
    FUpdateCount = 1; // no Update calls while the collection goes away
    Clear();
}

TCollectionItem* TCollection::Add()
{
    TCollectionItem* item = FFactory(this); // the item appends itself
    Changed();
    return item;
}

void TCollection::Clear()
{
    if (FItems.empty()) return;
    BeginUpdate();
    // The item's destructor removes it from FItems through RemoveItem, which is what ends this
    // loop.
    while (!FItems.empty())
        delete FItems.back();
    EndUpdate();
}

void TCollection::Delete(int Index)
{
    delete Items(Index);
}

void TCollection::ThrowIndexOutOfBounds(int Index)
{
    throw EListError::IndexOutOfBounds(Index);
}

TCollectionItem* TCollection::FindItemID(int ID) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == ID) return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++FUpdateCount;
}

void TCollection::EndUpdate()
{
    // Blocks nest: after two BeginUpdate calls the first EndUpdate goes from 2 to 1 in silence and
    // the second reports. A surplus call is ignored.
    if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
}

void TCollection::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear would otherwise empty the source before it is copied.
    if (source == this) return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* from : source->FItems) {
            TCollectionItem* item = FFactory(this);
            try {
                item->Assign(from);
            } catch (...) {
                delete item; // no item is left half copied
                throw;
            }
        }
    } catch (...) {
        // Closes the block before the exception passes on, or Update would stay blocked for good.
        // The old items are gone by then, and those fully copied remain.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TCollection::GetNamePath() const
{
    const TPersistent* owner = GetOwner();
    if (!owner) return ClassName();
    const QString ownerPath = owner->GetNamePath();
    if (ownerPath.isEmpty()) return ClassName();
    // Looks for the owner's property that holds this very collection, to give a path such as
    // "Owner.Property"; an item adds its index to it. If no property matches, the owner's path
    // stands alone.
    for (const TPropInfo& p : owner->Props().All())
        if (p.PropType && p.PropType->Kind == tkClass && p.GetObj && p.GetObj(owner) == this)
            return ownerPath + u'.' + p.Name;
    return ownerPath;
}

void TCollection::Changed()
{
    if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item)
{
    FItems.push_back(Item);
    Item->FCollection = this;
    // IDs are handed out in rising order and not reused: delete the item with ID 2 and the next
    // one still gets 3. Moving an item changes its index but not its ID.
    Item->FID = FNextID++;
}

void TCollection::RemoveItem(TCollectionItem* Item)
{
    std::erase(FItems, Item);
    Item->FCollection = nullptr;
    Changed();
}

void TCollection::MoveItem(int From, int To)
{
    if (To < 0 || To >= int(FItems.size())) throw EListError::IndexOutOfBounds(To);
    TCollectionItem* item = FItems[size_t(From)];
    FItems.erase(FItems.begin() + From);
    // To is the final position, counted after the removal: moving 0 to 2 in A, B, C, D leaves B,
    // C, D and then gives B, C, A, D.
    FItems.insert(FItems.begin() + To, item);
    Changed();
}

// ---------------------------------------------------------------------------
// TStrings

int TStrings::Add(const QString& S)
{
    const int index = Count();
    Insert(index, S);
    return index;
}

void TStrings::AddStrings(const TStrings* Strings)
{
    if (!Strings) return;
    const int n = Strings->Count(); // fixed first: adding a list to itself doubles it once
    for (int i = 0; i < n; ++i)
        Add(Strings->Get(i));
}

int TStrings::IndexOf(const QString& S) const
{
    for (int i = 0; i < Count(); ++i)
        if (Get(i).compare(S, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Every string gets a line break, the last one too, so a list with one empty string gives a single
// break while an empty list gives an empty text.
QString TStrings::Text() const
{
    QString result;
    for (int i = 0; i < Count(); ++i) {
        result += Get(i);
        result += u'\n';
    }
    return result;
}

void TStrings::SetText(const QString& Value)
{
    Clear();
    qsizetype start = 0;
    const qsizetype n = Value.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && Value[end] != u'\r' && Value[end] != u'\n')
            ++end;
        Add(Value.mid(start, end - start));
        // Takes CR LF as one break; a lone CR or LF also ends a line. "a\r\n\nb\n" gives "a", an
        // empty string and "b", with nothing added for the final break.
        if (end < n && Value[end] == u'\r' && end + 1 < n && Value[end + 1] == u'\n') ++end;
        start = end + 1;
    }
}

QStringList TStrings::ToStringList() const
{
    QStringList result;
    result.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        result.append(Get(i));
    return result;
}

void TStrings::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TStrings*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this) return;
    Clear();
    AddStrings(source);
}

void TStrings::DefineProperties(TFiler* Filer)
{
    Filer->DefineProperty(
        QStringLiteral("Strings"),
        [this](TReader& Reader) {
            Reader.ReadListBegin();
            // Stored strings replace what the list held instead of being added to it.
            Clear();
            while (!Reader.EndOfList())
                Add(Reader.ReadString());
            Reader.ReadListEnd();
        },
        [this](TWriter& Writer) {
            Writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                Writer.WriteString(Get(i));
            Writer.WriteListEnd();
        },
        Count() > 0);
}

// ---------------------------------------------------------------------------
// TStringList

QString TStringList::Get(int Index) const
{
    if (Index < 0 || Index >= FList.size()) throw EListError::IndexOutOfBounds(Index);
    return FList[Index];
}

void TStringList::Put(int Index, const QString& S)
{
    if (Index < 0 || Index >= FList.size()) throw EListError::IndexOutOfBounds(Index);
    FList[Index] = S;
}

void TStringList::Insert(int Index, const QString& S)
{
    // Unlike the other calls, this one accepts an index equal to the size, since Add appends by
    // inserting at Count.
    if (Index < 0 || Index > FList.size()) throw EListError::IndexOutOfBounds(Index);
    FList.insert(Index, S);
}

void TStringList::Delete(int Index)
{
    if (Index < 0 || Index >= FList.size()) throw EListError::IndexOutOfBounds(Index);
    FList.removeAt(Index);
}

// ---------------------------------------------------------------------------
// Class registry, keyed by the class name in lower case (names are found
// ignoring letter case).

namespace {

QHash<QString, TComponentFactory>& Registry()
{
    // Created on first use, so a registration made while other static objects are being
    // initialised already finds the table ready.
    static QHash<QString, TComponentFactory> registry;
    return registry;
}

} // namespace

void RegisterClass(const QString& ClassName, TComponentFactory Factory)
{
    // Registering a name again, in whatever letter case, replaces the earlier factory.
    Registry().insert(ClassName.toLower(), std::move(Factory));
}

TComponentFactory FindClass(const QString& ClassName)
{
    // An unknown name gives a default-constructed factory and no exception, so the caller has to
    // test the result.
    return Registry().value(ClassName.toLower());
}

} // namespace vrex
