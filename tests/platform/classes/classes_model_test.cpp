// The component model: assignment, ownership and removal notices, weak
// references, collections, string lists and the class registry.
#include "Classes.h"
#include "TypInfo.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Keeps a reference to another component and clears it on the removal notice.
class TWatcher : public TComponent
{
  public:
    using TComponent::TComponent;
    // Runs before the TComponent destructor, so the name can still be read.
    ~TWatcher() override { Log.push_back(QStringLiteral("free ") + Name()); }

    // Not owned. The pointer is cleared only if a removal notice reaches Notification, either
    // through FreeNotification or through a common owner.
    TComponent* Target = nullptr;
    std::vector<std::pair<TComponent*, TOperation>> Heard;
    // Shared by all watchers and kept from one test to the next, so a test that reads it must
    // clear it first.
    static inline QStringList Log;

    // Gives up the notice for the old target before the pointer is overwritten, as afterwards
    // nothing would know whom to withdraw from. Null just ends the watch.
    void SetTarget(TComponent* C)
    {
        if (Target) RemoveFreeNotification(Target);
        Target = C;
        if (C) FreeNotification(C);
    }

  protected:
    // C may be in the middle of its destruction, so it is only recorded and compared by address;
    // entries in Heard can point to freed components. Notices about other components are recorded
    // too but leave Target alone.
    void Notification(TComponent* C, TOperation Op) override
    {
        TComponent::Notification(C, Op);
        Heard.push_back({C, Op});
        if (Op == opRemove && C == Target) Target = nullptr;
    }
};

TEST(Assign, SourceOfAnotherKindOrNoneRaisesConvertError)
{
    TStringList lines;
    TCollection coll(TCollection::FactoryOf<TCollectionItem>(), QStringLiteral("TCollectionItem"));
    struct Case
    {
        TPersistent* Dest;
        const TPersistent* Source;
        const char* Message;
    } cases[] = {
        {&lines, nullptr, "Cannot assign a nil to a TStringList"},
        {&lines, &coll, "Cannot assign a TCollection to a TStringList"},
        {&coll, &lines, "Cannot assign a TStringList to a TCollection"},
        {&coll, nullptr, "Cannot assign a nil to a TCollection"},
    };
    for (const Case& c : cases) {
        try {
            c.Dest->Assign(c.Source);
            ADD_FAILURE() << c.Message;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
        }
    }
}

// A source that knows how to copy itself into a string list.
class TLinesSource : public TPersistent
{
  protected:
    // Answers for string lists only; for another destination the base class raises EConvertError,
    // as the collection at the end of the next test shows.
    void AssignTo(TPersistent* Dest) const override
    {
        if (auto* s = dynamic_cast<TStrings*>(Dest)) {
            s->Clear();
            s->Add(QStringLiteral("from source"));
            return;
        }
        TPersistent::AssignTo(Dest);
    }
};

TEST(Assign, FallsBackToTheSourcesAssignTo)
{
    TStringList lines;
    lines.Add(QStringLiteral("old"));
    TLinesSource source;
    // A string list cannot copy a TLinesSource by itself, so its Assign hands over to the source's
    // AssignTo, whose Clear removes the old line.
    lines.Assign(&source);
    EXPECT_EQ(lines.ToStringList(), QStringList{QStringLiteral("from source")});

    TStringList copy;
    copy.Assign(&lines);
    EXPECT_EQ(copy.ToStringList(), lines.ToStringList());
    TCollection coll(TCollection::FactoryOf<TCollectionItem>(), QStringLiteral("TCollectionItem"));
    EXPECT_THROW(coll.Assign(&source), EConvertError);
}

TEST(Component, OwnerFreesOwnedComponentsLastCreatedFirst)
{
    TWatcher::Log.clear();
    auto* owner = new TComponent(nullptr);
    for (const char* n : {"A", "B", "C"})
        (new TWatcher(owner))->SetName(QString::fromLatin1(n));
    auto* a = static_cast<TWatcher*>(owner->Components(0));
    new TWatcher(a); // a grandchild, freed with A
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->FindComponent(QStringLiteral("b")), owner->Components(1));
    EXPECT_EQ(owner->FindComponent(QString()), nullptr);
    EXPECT_THROW(owner->Components(3), EListError);
    delete owner;
    // The three children go from the last to the first. The unnamed grandchild comes after A,
    // because A's own destructor body logs before its base class frees what A owns.
    EXPECT_EQ(TWatcher::Log, (QStringList{"free C", "free B", "free A", "free "}));
}

TEST(Component, FreedComponentIsTakenOutOfItsOwnerAndSiblingsHearOfIt)
{
    TComponent form(nullptr);
    auto* watcher = new TWatcher(&form);
    auto* other = new TComponent(&form);
    watcher->Target = other; // no FreeNotification: the owner passes the notice on
    delete other;
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_EQ(watcher->Target, nullptr);
    // Calling back() on an empty vector is undefined, hence the ASSERT.
    ASSERT_FALSE(watcher->Heard.empty());
    EXPECT_EQ(watcher->Heard.back().second, opRemove);
}

TEST(Component, FreeNotificationAcrossOwnersIsTwoWay)
{
    // With different owners no common owner passes the notice on, and the pairing made by
    // SetTarget is the only way to hear of it.
    TComponent formA(nullptr), formB(nullptr);
    auto* watcher = new TWatcher(&formA);
    auto* target = new TComponent(&formB);
    watcher->SetTarget(target);
    delete target;
    EXPECT_EQ(watcher->Target, nullptr);

    // The watcher goes first: the target must not tell a freed component.
    auto* target2 = new TComponent(&formB);
    watcher->SetTarget(target2);
    delete watcher;
    delete target2; // would call into freed memory if the pairing were one-sided
    SUCCEED();
}

TEST(Component, ComponentRefBecomesNoneWhenTheComponentIsFreed)
{
    auto* c = new TComponent(nullptr);
    TComponentRef<TComponent> ref(c);
    TComponentRef<TComponent> copy = ref;
    {
        TComponentRef<TComponent> shortLived(c); // gone before c; must not be cleared later
    }
    EXPECT_EQ(copy.get(), c);
    delete c;
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);

    auto* d = new TComponent(nullptr);
    ref = d;
    ref = nullptr; // detached: freeing d leaves the reference alone
    delete d;
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Component, NamesAreUniqueAmongTheOwnersComponentsIgnoringCase)
{
    TComponent form(nullptr);
    auto* a = new TComponent(&form);
    auto* b = new TComponent(&form);
    a->SetName(QStringLiteral("Query1"));
    EXPECT_THROW(b->SetName(QStringLiteral("QUERY1")), EComponentError);
    EXPECT_NO_THROW(a->SetName(QStringLiteral("query1"))); // renaming itself
    // Names have to be identifiers: no digit in front and no space, while a leading underscore is
    // accepted.
    EXPECT_THROW(b->SetName(QStringLiteral("1st")), EComponentError);
    EXPECT_THROW(b->SetName(QStringLiteral("a b")), EComponentError);
    b->SetName(QStringLiteral("_Query2"));
    EXPECT_EQ(b->Name(), QStringLiteral("_Query2"));
}

TEST(Component, DesigningStateReachesChildren)
{
    TComponent form(nullptr);
    auto* child = new TComponent(&form);
    form.SetDesigning(true);
    EXPECT_TRUE(child->IsDesigning());
    EXPECT_TRUE((new TComponent(&form))->IsDesigning()); // inserted later
    // The second argument false keeps the change to form itself, so the child stays in the design
    // state it received before.
    form.SetDesigning(false, false);
    EXPECT_FALSE(form.IsDesigning());
    EXPECT_TRUE(child->IsDesigning());
}

// ---------------------------------------------------------------------------

class TNumberItem : public TCollectionItem
{
  public:
    using TCollectionItem::TCollectionItem;
    int Value = 0;
    // A collection copies its items through this method. Without the override the base class would
    // raise EConvertError, as the plain items in AssignWithItemsThatCannotCopyLeavesNoHalfItem do.
    void Assign(const TPersistent* Source) override
    {
        if (auto* s = dynamic_cast<const TNumberItem*>(Source)) {
            Value = s->Value;
            return;
        }
        TCollectionItem::Assign(Source);
    }
};

class TNumbers : public TCollection
{
  public:
    // The factory makes each item a TNumberItem, which is what the static casts in Add and Values
    // rely on.
    TNumbers() : TCollection(FactoryOf<TNumberItem>(), QStringLiteral("TNumberItem")) {}
    TNumberItem* Add(int V)
    {
        auto* item = static_cast<TNumberItem*>(TCollection::Add());
        item->Value = V;
        return item;
    }
    std::vector<int> Values() const
    {
        std::vector<int> v;
        for (int i = 0; i < Count(); ++i)
            v.push_back(static_cast<TNumberItem*>(Items(i))->Value);
        return v;
    }
    int Updates = 0;
    void Update(TCollectionItem*) override { ++Updates; }
};

TEST(Collection, AddDeleteAndMoveKeepTheOrder)
{
    TNumbers c;
    for (int v : {10, 20, 30, 40})
        c.Add(v);
    EXPECT_EQ(c.Items(2)->Index(), 2);
    // SetIndex moves the item so that it ends at the given index and the others close up: 10 goes
    // from 0 to 3, and then from 3 to 1, where it lands between 20 and 30.
    c.Items(0)->SetIndex(3);
    EXPECT_EQ(c.Values(), (std::vector<int>{20, 30, 40, 10}));
    c.Items(3)->SetIndex(1);
    EXPECT_EQ(c.Values(), (std::vector<int>{20, 10, 30, 40}));
    c.Delete(0);
    EXPECT_EQ(c.Values(), (std::vector<int>{10, 30, 40}));
    delete c.Items(1); // an item freed by itself leaves its collection
    EXPECT_EQ(c.Values(), (std::vector<int>{10, 40}));
    EXPECT_NE(c.Items(0)->ID(), c.Items(1)->ID());
    EXPECT_EQ(c.FindItemID(c.Items(1)->ID()), c.Items(1));
    c.Clear();
    EXPECT_EQ(c.Count(), 0);
}

TEST(Collection, IndexOutOfRangeRaisesListError)
{
    TNumbers c;
    for (int v : {1, 2, 3})
        c.Add(v);
    // With three items, 3 is the first index past the end. The message names the refused index.
    for (int bad : {5, 3, -1}) {
        try {
            c.Items(bad);
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_THROW(c.Delete(3), EListError);
    EXPECT_THROW(c.Items(0)->SetIndex(3), EListError);
    EXPECT_EQ(c.Values(), (std::vector<int>{1, 2, 3}));
}

TEST(Collection, UpdatesWaitForEndUpdateAndAssignCopiesItems)
{
    TNumbers c;
    c.BeginUpdate();
    c.Add(1);
    c.Add(2);
    EXPECT_EQ(c.Updates, 0);
    c.EndUpdate();
    // The two additions are merged into one notice.
    EXPECT_EQ(c.Updates, 1);

    TNumbers copy;
    copy.Add(99);
    copy.Assign(&c);
    EXPECT_EQ(copy.Values(), (std::vector<int>{1, 2}));
}

TEST(Collection, AssignWithItemsThatCannotCopyLeavesNoHalfItem)
{
    TCollection plain(TCollection::FactoryOf<TCollectionItem>(), QStringLiteral("TCollectionItem"));
    plain.Add();
    TCollection dest(TCollection::FactoryOf<TCollectionItem>(), QStringLiteral("TCollectionItem"));
    // The destination needs an item before it can copy into it; when that copy throws, the new
    // item must not stay behind, which leaves the count at 0.
    EXPECT_THROW(dest.Assign(&plain), EConvertError);
    EXPECT_EQ(dest.Count(), 0);
}

// ---------------------------------------------------------------------------

TEST(StringList, IndexOfIgnoresCase)
{
    TStringList s;
    s.SetText(QStringLiteral("Alpha\nbeta\nGAMMA"));
    EXPECT_EQ(s.IndexOf(QStringLiteral("gamma")), 2);
    EXPECT_EQ(s.IndexOf(QStringLiteral("BETA")), 1);
    EXPECT_EQ(s.IndexOf(QStringLiteral("delta")), -1);
}

// A line break ends a line and does not start a new one: a text with or without a final break has
// the same lines, a lone break is one empty line and an empty text has none. A carriage return
// followed by a line feed counts as one break.
TEST(StringList, TextSplitsOnEveryLineBreakAndEndsEachLine)
{
    struct Case
    {
        const char* Text;
        QStringList Lines;
    } cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\r\ntwo\rthree\nfour", {"one", "two", "three", "four"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const Case& c : cases) {
        TStringList s;
        s.Add(QStringLiteral("stale"));
        s.SetText(QString::fromLatin1(c.Text));
        EXPECT_EQ(s.ToStringList(), c.Lines) << c.Text;
    }
    TStringList s;
    s.Add(QStringLiteral("x"));
    s.Add(QString());
    // A break after each line keeps the empty last line visible: x brings the first break and the
    // empty line the second.
    EXPECT_EQ(s.Text(), QStringLiteral("x\n\n"));
}

TEST(StringList, EditsCheckTheirIndex)
{
    TStringList s;
    s.Add(QStringLiteral("b"));
    s.Insert(0, QStringLiteral("a"));
    s.Insert(2, QStringLiteral("c")); // at the end is allowed
    EXPECT_EQ(s.ToStringList(), (QStringList{"a", "b", "c"}));
    EXPECT_THROW(s.Insert(4, QStringLiteral("x")), EListError);
    EXPECT_THROW(s.Get(3), EListError);
    EXPECT_THROW(s.Put(-1, QStringLiteral("x")), EListError);
    EXPECT_THROW(s.Delete(3), EListError);
    s.Put(1, QStringLiteral("B"));
    s.Delete(0);
    EXPECT_EQ(s.ToStringList(), (QStringList{"B", "c"}));
    // A list added to itself must append just the two lines it held at the call; a loop that kept
    // asking for the current count would never end.
    s.AddStrings(&s);
    EXPECT_EQ(s.ToStringList(), (QStringList{"B", "c", "B", "c"}));
}

TEST(OwningList, GetObjectOfMinusOneIsNoneAndOtherIndexesAreChecked)
{
    TOwningList<TStringList> list;
    list.Add(std::make_unique<TStringList>());
    // IndexOf reports a missing line as -1, and here the same value stands for no object; other
    // negative indexes are errors.
    EXPECT_EQ(list.GetObject(-1), nullptr);
    EXPECT_NE(list.GetObject(0), nullptr);
    EXPECT_THROW(list.GetObject(1), EListError);
    EXPECT_THROW(list.GetObject(-2), EListError);
}

TEST(Registry, ClassesAreFoundByNameIgnoringCase)
{
    RegisterClass<TComponent>();
    // The registry returns a factory rather than an object; for an unknown name it is empty and
    // must be tested before the call.
    TComponentFactory f = FindClass(QStringLiteral("tcomponent"));
    ASSERT_TRUE(f);
    TComponent owner(nullptr);
    TComponent* c = f(&owner);
    EXPECT_EQ(c->Owner(), &owner);
    EXPECT_FALSE(FindClass(QStringLiteral("TNoSuchClass")));
}

} // namespace
