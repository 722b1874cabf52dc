// The designer interface on classes of the test's own: which editor the
// designer gets for a component or a property, what the base editors do,
// the checked cast, and the loader's errors.
#include "DsgnIntf.h"
#include "Packages.h"
#include "TypInfo.h"
#include "designer_support.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {
// Checks the designer's registries against two small component classes and editors that identify
// themselves through the text they return. The fixture registers everything once for the whole
// suite, and each test then asks the palette, component editor or property editor lookup which
// entry it picks. The lookups work on the registered class and on its ancestors, so the derived
// gadget shows when a later or more specific registration takes over from the one it would
// inherit. The last two tests need no fixture: they check that the cast and the package loader
// report a bad argument by throwing.
class TGadget : public TComponent
{
  public:
    VREX_PERSISTENT(TGadget, TComponent)
    using TComponent::TComponent;
    QString FCaption;
    QString FHint;
    int FCount = 0;
    int FCaptionWrites = 0;
};

class TBigGadget : public TGadget
{
  public:
    VREX_PERSISTENT(TBigGadget, TGadget)
    using TGadget::TGadget;
};

// Editors that say who they are through their first verb.
template <int N> class TNamedEditor : public TComponentEditor
{
  public:
    using TComponentEditor::TComponentEditor;
    // Two verbs, so that a test of Edit can tell running the first verb from running them all.
    int GetVerbCount() override { return 2; }
    QString GetVerb(int Index) override { return QStringLiteral("editor %1 verb %2").arg(N).arg(Index); }
    void ExecuteVerb(int Index) override { Executed.push_back(Index); }
    // Each value of N has its own list, and it lives as long as the program, so a test must clear
    // it before counting.
    static inline std::vector<int> Executed;
};

template <int N> class TNamedProperty : public TStringProperty
{
  public:
    using TStringProperty::TStringProperty;
    // Ignores the stored text and returns the editor's number, so the value alone shows which
    // registration was chosen.
    QString GetValue() override { return QStringLiteral("property editor %1").arg(N); }
};

class TListOnlyProperty : public TStringProperty
{
  public:
    using TStringProperty::TStringProperty;
    // Leaves out the multiple-selection attribute on purpose: one selected object still gets this
    // editor, two get none.
    TPropertyAttributes GetAttributes() override { return {paValueList}; }
};
} // namespace

const TPropTable& TGadget::StaticProps()
{
    // Built on the first call and linked to the TComponent table, so inherited properties are
    // found through the same lookup.
    static const TPropTable t(&TComponent::StaticProps(),
                              {
                                  PropStr<TGadget>(
                                      "Caption", [](const TGadget* g) { return g->FCaption; },
                                      [](TGadget* g, const QString& v) {
                                          g->FCaption = v;
                                          ++g->FCaptionWrites;
                                      }),
                                  PropStr<TGadget>(
                                      "Hint", [](const TGadget* g) { return g->FHint; },
                                      [](TGadget* g, const QString& v) { g->FHint = v; }),
                                  PropInt<TGadget>(
                                      "Count", [](const TGadget* g) { return g->FCount; },
                                      [](TGadget* g, int v) { g->FCount = v; }),
                              });
    return t;
}

const TPropTable& TBigGadget::StaticProps()
{
    // The derived class publishes nothing of its own and shares its parent's table. Its Hint is
    // therefore the same property as TGadget's, and only the class given at registration tells
    // their editors apart.
    return TGadget::StaticProps();
}

class DesignerInterface : public ::testing::Test
{
  protected:
    // Runs once before the first test. The palette test expects exactly three entries in this
    // order, so another component registered here changes its result.
    static void SetUpTestSuite()
    {
        RegisterComponents("Gadgets", {ClassOf<TGadget>(), ClassOf<TBigGadget>()});
        RegisterComponents("More", {ClassOf<TBigGadget>()});
        RegisterComponentEditor(ClassOf<TGadget>(), ComponentEditorOf<TNamedEditor<1>>());
        // Both editors fit a TBigGadget, since it is also a TGadget. This one must come second,
        // because the last match wins.
        RegisterComponentEditor(ClassOf<TBigGadget>(), ComponentEditorOf<TNamedEditor<2>>());
        // By name for Caption, then by type for every string of the class: the name wins.
        RegisterPropertyEditor(TypeInfoString(), ClassOf<TGadget>(), "Caption",
                               PropertyEditorOf<TNamedProperty<1>>());
        RegisterPropertyEditor(TypeInfoString(), ClassOf<TGadget>(), "",
                               PropertyEditorOf<TNamedProperty<2>>());
        // Named for the derived class, this beats the editor that TGadget has for all its strings:
        // Hint of FBig gets the list-only editor, while Hint of FGadget keeps TNamedProperty<2>.
        RegisterPropertyEditor(TypeInfoString(), ClassOf<TBigGadget>(), "Hint",
                               PropertyEditorOf<TListOnlyProperty>());
    }

    // The fixture is built anew for each test, so the use count and the FModified counter start
    // fresh every time.
    std::shared_ptr<TRecordingDesigner> FDesigner = std::make_shared<TRecordingDesigner>();
    TGadget FGadget{nullptr};
    TBigGadget FBig{nullptr};
    TComponent FPlain{nullptr};
};

TEST_F(DesignerInterface, PaletteKeepsRegistrationOrderAndFeedsTheFormReader)
{
    std::vector<std::pair<QString, QString>> seen;
    for (const TPaletteEntry& e : PaletteEntries())
        seen.emplace_back(e.Page, e.Class.ClassName);
    const std::vector<std::pair<QString, QString>> expected{
        {"Gadgets", "TGadget"}, {"Gadgets", "TBigGadget"}, {"More", "TBigGadget"}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(PalettePages(), QStringList({"Gadgets", "More"}));
    // Must stop the test on failure, because the next line calls the result.
    ASSERT_TRUE(FindClass("TBigGadget"));
    // Created without an owner, so the unique_ptr is the only one to free it.
    std::unique_ptr<TComponent> made(FindClass("TBigGadget")(nullptr));
    EXPECT_EQ(made->ClassName(), "TBigGadget");
}

TEST_F(DesignerInterface, ComponentEditorIsTheLastRegisteredForTheClassOrAnAncestor)
{
    struct Case
    {
        const char* Name;
        TComponent* Component;
        QString FirstVerb;
    };
    const Case cases[] = {
        {"own class", &FGadget, "editor 1 verb 0"},
        {"derived class: registered later for it", &FBig, "editor 2 verb 0"},
        {"no editor: the base, without verbs", &FPlain, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TComponentEditor> editor = GetComponentEditor(c.Component, FDesigner);
        EXPECT_EQ(editor->Component(), c.Component);
        EXPECT_EQ(editor->GetDesigner(), FDesigner);
        EXPECT_EQ(editor->GetVerb(0), c.FirstVerb);
    }
    std::unique_ptr<TComponentEditor> plain = GetComponentEditor(&FPlain, FDesigner);
    EXPECT_EQ(plain->GetVerbCount(), 0);
    plain->Edit(); // nothing to run
    // Lets go of the designer now; an editor still alive here would show up in the use count
    // checked at the end.
    plain.reset();
    TNamedEditor<1>::Executed.clear();
    // The temporary editor is gone at the end of this statement, so it holds no reference to the
    // designer afterwards either.
    GetComponentEditor(&FGadget, FDesigner)->Edit(); // the base double-click runs verb 0
    EXPECT_EQ(TNamedEditor<1>::Executed, std::vector<int>{0});
    EXPECT_EQ(FDesigner.use_count(), 1); // every editor let go of the designer
}

TEST_F(DesignerInterface, PropertyEditorNamedForThePropertyWinsOverOneForItsType)
{
    struct Case
    {
        const char* Name;
        TPersistent* Object;
        QString Prop;
        QString Value; // empty: no editor
    };
    // Gives the fallback string editor a stored text to show in the case for Name.
    FPlain.SetName("Plain1");
    // The first case asks for "caption" although the property is published as "Caption": the
    // lookup ignores case.
    const Case cases[] = {
        {"named editor registered first", &FGadget, "caption", "property editor 1"},
        {"type editor for another string", &FGadget, "Hint", "property editor 2"},
        {"named editor of the derived class", &FBig, "Hint", ""}, // TListOnlyProperty shows the stored text
        {"no editor registered: the string editor", &FPlain, "Name", "Plain1"},
        {"integer property: none", &FGadget, "Count", "(none)"},
        {"unpublished: none", &FGadget, "Colour", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TPropertyEditor> editor = GetPropertyEditor(FDesigner, {c.Object}, c.Prop);
        // The text "(none)" is the table's mark for a null editor; any other value means that an
        // editor must exist.
        if (c.Value == "(none)") {
            EXPECT_EQ(editor, nullptr);
            continue;
        }
        // A failure here leaves the whole test, not just this case, because the lines below use
        // the editor.
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetValue(), c.Value);
        EXPECT_EQ(editor->GetComponent(0), c.Object);
    }
}

TEST_F(DesignerInterface, StringEditorWritesEverySelectedObjectThroughItsWriterAndTellsTheDesigner)
{
    TComponent a(nullptr), b(nullptr);
    // Only the first object gets a name, so the two values differ until the editor writes them.
    a.SetName("Same");
    std::unique_ptr<TPropertyEditor> editor = GetPropertyEditor(FDesigner, {&a, &b}, "Name");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetName(), "Name");
    EXPECT_EQ(editor->PropCount(), 2);
    EXPECT_FALSE(editor->AllEqual());
    EXPECT_EQ(editor->GetValue(), "Same"); // the first object's
    editor->SetValue("Other");
    EXPECT_EQ(a.Name(), "Other");
    EXPECT_EQ(b.Name(), "Other");
    EXPECT_TRUE(editor->AllEqual());
    // One SetValue counts as one modification, even though it wrote two objects.
    EXPECT_EQ(FDesigner->FModified, 1);
    // With two objects the valid indexes are 0 and 1, so 2 and -1 are the nearest ones outside on
    // either side.
    EXPECT_THROW(editor->GetComponent(2), EListError);
    EXPECT_THROW(editor->GetComponent(-1), EListError);

    // A value list without the multiple-selection attribute is not offered for two objects.
    TBigGadget other(nullptr);
    // The same property and editor with one object, then two: only the size of the selection makes
    // the second lookup return null. An empty selection gets no editor either.
    EXPECT_NE(GetPropertyEditor(FDesigner, {&FBig}, "Hint"), nullptr);
    EXPECT_EQ(GetPropertyEditor(FDesigner, {&FBig, &other}, "Hint"), nullptr);
    EXPECT_EQ(GetPropertyEditor(FDesigner, {}, "Hint"), nullptr);
}

TEST(CheckedCast, GivesTheObjectOfTheClassOrADescendantAndRefusesAnyOther)
{
    TBigGadget big(nullptr);
    TComponent plain(nullptr);
    EXPECT_EQ(As<TGadget>(&big), &big);
    EXPECT_EQ(As<TComponent>(&big), &big);
    // Null passes through as null and is not a cast error.
    EXPECT_EQ(As<TGadget>(nullptr), nullptr);
    try {
        // The result is dropped because only the exception matters; reaching the next line fails
        // the test.
        As<TGadget>(&plain);
        FAIL() << "no error";
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), "Invalid class typecast");
    }
}

TEST(PackageLoader, RefusesWhatIsNoPackage)
{
    struct Case
    {
        const char* Name;
        QString File;
        QString MessageEnd;
    };
    // The first file cannot be opened at all. The second is a real library that loads but carries
    // no package information, so the machine must have it where the loader finds it by its bare
    // name.
    const Case cases[] = {
        {"missing file", "/nonexistent/libNothing.so",
         "cannot open shared object file: No such file or directory"},
        {"a library without package information", "libz.so.1", "libz.so.1 is not a valid package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            LoadPackage(c.File);
            FAIL() << "loaded";
        } catch (const EPackageError& e) {
            // The message has the file on its first line and the reason after it, so the start and
            // the end are checked separately.
            EXPECT_TRUE(e.Message().startsWith("Can't load package " + c.File + ".\n")) << e.what();
            EXPECT_TRUE(e.Message().endsWith(c.MessageEnd)) << e.what();
        }
    }
    // A refused library must not stay in the list of loaded packages.
    EXPECT_TRUE(LoadedPackages().empty());
}
