// Published properties by name: tables in declaration order, enumeration
// names, kind checks and the errors of by-name access.
#include "Classes.h"
#include "TypInfo.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Publishes one property for each builder this file uses, so a by-name call can be tried against
// the right kind and a wrong one. The accessors work on these public fields directly, which lets a
// test set a property by name and check the plain member.
class TSample : public TComponent
{
  public:
    VREX_PERSISTENT(TSample, TComponent)
    using TComponent::TComponent;

    int Count = 0;
    bool Active = false;
    TAlignment Align = taLeftJustify;
    QString Caption;
    double Ratio = 0;
    TComponent* Link = nullptr;
    // Held by value, so the object lives exactly as long as the component. The published accessor
    // hands out its address and no setter is given, which is what makes the property read-only.
    TStringList Lines;
};

const TPropTable& TSample::StaticProps()
{
    // The function-local static is built on the first call and shared by every later one. Passing
    // TComponent's table as the parent is what brings in Name and Tag; the order of the list below
    // is the order in which All() reports the rest.
    static const TPropTable t(
        &TComponent::StaticProps(),
        {
            PropInt<TSample>(
                "Count", [](const TSample* o) { return o->Count; }, [](TSample* o, int v) { o->Count = v; }),
            PropBool<TSample>(
                "Active", [](const TSample* o) { return o->Active; },
                [](TSample* o, bool v) { o->Active = v; }),
            PropEnum<TSample, TAlignment>(
                "Align", TypeInfoAlignment(), [](const TSample* o) { return o->Align; },
                [](TSample* o, TAlignment v) { o->Align = v; }),
            PropStr<TSample>(
                "Caption", [](const TSample* o) { return o->Caption; },
                [](TSample* o, const QString& v) { o->Caption = v; }),
            PropFloat<TSample>(
                "Ratio", [](const TSample* o) { return o->Ratio; },
                [](TSample* o, double v) { o->Ratio = v; }),
            PropObj<TSample, TComponent>(
                "Link", [](const TSample* o) { return o->Link; },
                [](TSample* o, TComponent* v) { o->Link = v; }),
            PropObj<TSample, TStringList>(
                "Lines", [](const TSample* o) { return const_cast<TStringList*>(&o->Lines); }),
        });
    return t;
}

TEST(PropTable, ParentPropertiesComeFirstInDeclarationOrder)
{
    QStringList names;
    for (const TPropInfo& p : TSample::StaticProps().All())
        names << p.Name;
    EXPECT_EQ(names,
              (QStringList{"Name", "Tag", "Count", "Active", "Align", "Caption", "Ratio", "Link", "Lines"}));
    // A class can publish nothing and still have a table. The error cases below rely on this when
    // they ask a TStringList for Text.
    EXPECT_TRUE(TStringList::StaticProps().All().empty());
    // The lookup ignores letter case but yields the entry with its declared spelling. A missing
    // name gives a null pointer here, while the Get and Set functions raise an error for it.
    EXPECT_EQ(TSample::StaticProps().Find(QStringLiteral("CAPTION"))->Name, QStringLiteral("Caption"));
    EXPECT_EQ(TSample::StaticProps().Find(QStringLiteral("Missing")), nullptr);
}

TEST(PropAccess, ReadsAndWritesThroughTheAccessors)
{
    TSample s(nullptr);
    SetOrdProp(&s, QStringLiteral("count"), 7);
    SetOrdProp(&s, QStringLiteral("Tag"), -3);
    SetStrProp(&s, QStringLiteral("Caption"), QStringLiteral("Hello"));
    SetStrProp(&s, QStringLiteral("Name"), QStringLiteral("Sample1"));
    SetFloatProp(&s, QStringLiteral("Ratio"), 0.25);
    // Enumeration values are given as names, matched without regard to case, and are read back
    // below in their declared spelling.
    SetEnumProp(&s, QStringLiteral("Align"), QStringLiteral("TACENTER"));
    // A Boolean property is handled as an enumeration with the names False and True, so the
    // enumeration calls work on it as well.
    SetEnumProp(&s, QStringLiteral("Active"), QStringLiteral("true"));
    EXPECT_EQ(s.Count, 7);
    EXPECT_EQ(s.Tag(), -3);
    EXPECT_EQ(s.Name(), QStringLiteral("Sample1"));
    EXPECT_EQ(GetStrProp(&s, QStringLiteral("Caption")), QStringLiteral("Hello"));
    EXPECT_EQ(GetFloatProp(&s, QStringLiteral("Ratio")), 0.25);
    // The ordinal call reads an enumeration property too: the name written above comes back as the
    // number of taCenter.
    EXPECT_EQ(GetOrdProp(&s, QStringLiteral("Align")), int64_t(taCenter));
    EXPECT_EQ(GetEnumProp(&s, QStringLiteral("Align")), QStringLiteral("taCenter"));
    EXPECT_EQ(GetEnumProp(&s, QStringLiteral("Active")), QStringLiteral("True"));
    EXPECT_EQ(GetObjectProp(&s, QStringLiteral("Lines")), &s.Lines);
    EXPECT_TRUE(IsPublishedProp(&s, QStringLiteral("ratio")));
    EXPECT_FALSE(IsPublishedProp(&s, QStringLiteral("Width")));

    TComponent other(nullptr);
    SetObjectProp(&s, QStringLiteral("Link"), &other);
    EXPECT_EQ(s.Link, &other);
    TStringList notAComponent;
    // The class of the object is checked before the setter runs. The setter takes a TComponent*,
    // so a string list must not reach it, and Link still points to the earlier object afterwards.
    EXPECT_THROW(SetObjectProp(&s, QStringLiteral("Link"), &notAComponent), EConvertError);
    EXPECT_EQ(s.Link, &other);
}

TEST(PropAccess, UnknownNamesAndWrongKindsRaisePropertyError)
{
    TSample s(nullptr);
    TStringList lines;
    // Each case pairs one failing call with its exact message. The type named in a kind error is
    // that of the property, not the one the caller wanted: reading Count as a string reports
    // Integer.
    struct Case
    {
        std::function<void()> Call;
        const char* Message;
    } cases[] = {
        {[&] { GetOrdProp(&s, QStringLiteral("Width")); }, "Property Width does not exist"},
        {[&] { SetStrProp(&s, QStringLiteral("Width"), QString()); }, "Property Width does not exist"},
        {[&] { GetStrProp(&lines, QStringLiteral("Text")); }, "Property Text does not exist"},
        {[&] { GetStrProp(&s, QStringLiteral("Count")); }, "Invalid property type: Integer"},
        {[&] { SetOrdProp(&s, QStringLiteral("Caption"), 1); }, "Invalid property type: string"},
        {[&] { GetFloatProp(&s, QStringLiteral("Active")); }, "Invalid property type: Boolean"},
        {[&] { GetObjectProp(&s, QStringLiteral("Ratio")); }, "Invalid property type: Double"},
        {[&] { GetEnumProp(&s, QStringLiteral("Count")); }, "Invalid property type: Integer"},
        {[&] { SetEnumProp(&s, QStringLiteral("Align"), QStringLiteral("taMiddle")); },
         "Invalid property element: taMiddle"},
        {[&] { SetObjectProp(&s, QStringLiteral("Lines"), &lines); }, "Property Lines is read-only"},
    };
    // The failure is recorded if a call returns normally. An exception of another class is not
    // caught here and fails the test as well.
    for (const Case& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << c.Message;
        } catch (const EPropertyError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
        }
    }
}

TEST(EnumNames, ByOrdinalAndByNameIgnoringCase)
{
    const TTypeInfo* b = TypeInfoBoolean();
    EXPECT_EQ(b->Kind, tkEnumeration);
    EXPECT_EQ(GetEnumName(b, 0), QStringLiteral("False"));
    EXPECT_EQ(GetEnumName(b, 1), QStringLiteral("True"));
    // An ordinal outside the range, above or below, gives an empty name and no error.
    EXPECT_EQ(GetEnumName(b, 2), QString());
    EXPECT_EQ(GetEnumName(b, -1), QString());
    EXPECT_EQ(GetEnumValue(TypeInfoAlignment(), QStringLiteral("tarightjustify")), 1);
    // The whole name has to match: taLeft is just the beginning of taLeftJustify and gives -1, the
    // result for an unknown name.
    EXPECT_EQ(GetEnumValue(TypeInfoAlignment(), QStringLiteral("taLeft")), -1);
    // Ordinals follow the position in the list, so mdOne is 0 and mdTwo is 1.
    const TTypeInfo* e = MakeEnumTypeInfo(QStringLiteral("TMode"), {"mdOne", "mdTwo"});
    EXPECT_EQ(GetEnumValue(e, QStringLiteral("MDTWO")), 1);
    // Asking twice for the same class name gives the same pointer, so class type infos can be
    // compared by address.
    EXPECT_EQ(ClassTypeInfo(QStringLiteral("TFont")), ClassTypeInfo(QStringLiteral("TFont")));
    EXPECT_EQ(ClassTypeInfo(QStringLiteral("TFont"))->Kind, tkClass);
}

// A collection held by a component, named after it in the designer.
class TRows : public TCollection
{
  public:
    explicit TRows(TPersistent* Owner)
        : TCollection(FactoryOf<TCollectionItem>(), QStringLiteral("TCollectionItem")), FOwner(Owner)
    {
    }
    // The name path is built by going up through this owner, and a null owner ends the climb.
    TPersistent* GetOwner() const override { return FOwner; }

  private:
    TPersistent* FOwner;
};

class THolder : public TComponent
{
  public:
    VREX_PERSISTENT(THolder, TComponent)
    using TComponent::TComponent;
    // The TComponent base is constructed before this member, so the collection can take the
    // pointer to its holder. The initializer also runs for the inherited constructors.
    TRows Rows{this};
};

const TPropTable& THolder::StaticProps()
{
    static const TPropTable t(
        &TComponent::StaticProps(),
        {PropObj<THolder, TRows>("Rows", [](const THolder* o) { return const_cast<TRows*>(&o->Rows); })});
    return t;
}

TEST(NamePath, CollectionAndItemsAreNamedAfterTheirComponent)
{
    THolder h(nullptr);
    h.SetName(QStringLiteral("Vrex1"));
    h.Rows.Add();
    h.Rows.Add();
    // The path joins the owner's name and the name of the property that publishes the collection.
    // Items add their zero-based index, so the second of the two rows is [1].
    EXPECT_EQ(h.Rows.GetNamePath(), QStringLiteral("Vrex1.Rows"));
    EXPECT_EQ(h.Rows.Items(1)->GetNamePath(), QStringLiteral("Vrex1.Rows[1]"));
    TRows loose(nullptr);
    // Without an owner the class name stands in for the path. TRows has no VREX_PERSISTENT of its
    // own, and the name given is that of its base.
    EXPECT_EQ(loose.GetNamePath(), QStringLiteral("TCollection"));
}

} // namespace
