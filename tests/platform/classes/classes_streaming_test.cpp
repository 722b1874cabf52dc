// The stored form: the text written for a small component tree, reading it
// back through the class registry, references, the loading state, and the
// broken forms that must fail cleanly with their line number.
#include "Classes.h"
#include "Streaming.h"
#include "TypInfo.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// --- fixture classes: one property of every kind the stored form knows -----

enum TMode
{
    // The order counts: the enumerators run from 0, and the name list in TypeInfoMode follows the
    // same order, so mdAuto, value 2, is the third name there.
    mdOff,
    mdOn,
    mdAuto
};

// Type info for TMode, made on the first call and kept in a static, so each later call hands out
// the same pointer. A new enumerator needs its name at the same position in the list, or values
// would be stored under a wrong name.
const TTypeInfo* TypeInfoMode()
{
    static const TTypeInfo* t = MakeEnumTypeInfo(QStringLiteral("TMode"), {"mdOff", "mdOn", "mdAuto"});
    return t;
}

// Two named colours; any other value is written as a number.
const TTypeInfo* TypeInfoShade()
{
    // Two functions, value to name and name to value, each returning false where it knows no
    // match. The map is static because the type info below is given its address rather than a
    // temporary.
    static const TIdentMap map{
        [](int64_t v, QString& s) {
            // An empty string stands for "no name" and makes the result false. So 0xFF gives
            // clRed, while 0x123456 gives no name and appears in the stored form as 1193046.
            s = v == 0xFF ? QStringLiteral("clRed") : v == 0 ? QStringLiteral("clBlack") : QString();
            return !s.isEmpty();
        },
        [](const QString& s, int64_t& v) {
            // Names match in any letter case. An unknown one such as clPurple returns false with v
            // untouched, and the reader reports it as an invalid property value.
            if (s.compare(u"clRed", Qt::CaseInsensitive) == 0)
                v = 0xFF;
            else if (s.compare(u"clBlack", Qt::CaseInsensitive) == 0)
                v = 0;
            else
                return false;
            return true;
        }};
    static const TTypeInfo* t = MakeIdentTypeInfo(QStringLiteral("TShade"), &map);
    return t;
}

const TTypeInfo* TypeInfoStyles()
{
    // Filled in by a lambda that runs once, since a set needs its kind and element names put
    // together by hand. Element n of EnumNames is bit n of the integer: 0b101 has bits 0 and 2 and
    // is written as [stBold, stUnderline].
    static const TTypeInfo t = [] {
        TTypeInfo s;
        s.Kind = tkSet;
        s.Name = QStringLiteral("TStyles");
        s.EnumNames = QStringList{"stBold", "stItalic", "stUnderline"};
        return s;
    }();
    return &t;
}

// A nested persistent object, written as dotted properties.
class TBox : public TPersistent
{
  public:
    VREX_PERSISTENT(TBox, TPersistent)
    QString Face = QStringLiteral("Arial");
    // A number is written even while it holds its default: the expected tree text has Box.Size =
    // 10 although MakeTree leaves Size alone.
    int Size = 10;
    int Styles = 0;
    QByteArray Data; // a defined binary property of a nested object
    // Copies all four fields, Data included, so a new field has to be added here as well. The
    // gadget's Box setter goes through this method, which changes the contents of the nested box
    // but leaves the object itself in place.
    void Assign(const TPersistent* Source) override
    {
        // The cast gives null for a null Source as well as for an object of another class, so both
        // go on to the inherited Assign.
        if (auto* b = dynamic_cast<const TBox*>(Source)) {
            Face = b->Face;
            Size = b->Size;
            Styles = b->Styles;
            Data = b->Data;
            return;
        }
        TPersistent::Assign(Source);
    }
    // One definition serves both directions: the first lambda takes the bytes read, the second
    // supplies the bytes to write, and the last argument says whether there is anything to write.
    // With Data empty no Box.Data line appears.
    void DefineProperties(TFiler* Filer) override
    {
        Filer->DefineBinaryProperty(
            QStringLiteral("Data"), [this](const QByteArray& b) { Data = b; }, [this] { return Data; },
            !Data.isEmpty());
    }
};

// The published properties of a box, chained to the inherited table. Styles is a plain int whose
// extra type info makes it appear as a set in brackets instead of a number. Data is not listed
// here, because DefineProperties handles it.
const TPropTable& TBox::StaticProps()
{
    static const TPropTable t(
        &TPersistent::StaticProps(),
        {
            PropStr<TBox>(
                "Face", [](const TBox* o) { return o->Face; },
                [](TBox* o, const QString& v) { o->Face = v; }),
            PropInt<TBox>(
                "Size", [](const TBox* o) { return o->Size; }, [](TBox* o, int v) { o->Size = v; }),
            PropInt<TBox>(
                "Styles", [](const TBox* o) { return o->Styles; }, [](TBox* o, int v) { o->Styles = v; },
                TypeInfoStyles()),
        });
    return t;
}

// The collection item of the fixture, with an enumeration, a string, a number and a reference to a
// component. A row left at its defaults is still stored as an item with Align and Width, but
// without Label and Source, since an empty string and a null reference are left out.
class TRow : public TCollectionItem
{
  public:
    VREX_PERSISTENT(TRow, TCollectionItem)
    using TCollectionItem::TCollectionItem;
    TAlignment Align = taLeftJustify;
    QString Label;
    int Width = 0;
    // Refers to a component that is owned elsewhere: in MakeTree the row points to PartA, which
    // the gadget owns.
    TComponentRef<TComponent> Source;
};

// The entries stand in the order in which they are written, so moving one changes the text that
// kTreeText expects.
const TPropTable& TRow::StaticProps()
{
    static const TPropTable t(
        &TCollectionItem::StaticProps(),
        {
            PropEnum<TRow, TAlignment>(
                "Align", TypeInfoAlignment(), [](const TRow* o) { return o->Align; },
                [](TRow* o, TAlignment v) { o->Align = v; }),
            PropStr<TRow>(
                "Label", [](const TRow* o) { return o->Label; },
                [](TRow* o, const QString& v) { o->Label = v; }),
            PropInt<TRow>(
                "Width", [](const TRow* o) { return o->Width; }, [](TRow* o, int v) { o->Width = v; }),
            PropObj<TRow, TComponent>(
                "Source", [](const TRow* o) { return o->Source.get(); },
                [](TRow* o, TComponent* v) { o->Source = v; }),
        });
    return t;
}

// A single list shared by all tests of the fixture. SetUp clears it, so that a test sees just the
// entries its own reads have added.
QStringList& Log() // what the setters and Loaded saw, in order
{
    static QStringList log;
    return log;
}

// Raised in the constructors of TGadget and TPart and lowered in their destructors, so it shows a
// leak as well as a component freed too early. Plain TComponent objects, which some tests use as
// owners, are not counted.
int& Live() // fixture components alive
{
    static int live = 0;
    return live;
}

// The main fixture component, with a property of each kind that the tests store. Its setters and
// Loaded leave a trace in Log, and its constructor and destructor keep Live in step.
class TGadget : public TComponent
{
  public:
    // Rows gets a factory for TRow, so that Add and the reader can create items of the right
    // class; this is what lets the tests cast Items(0) to TRow.
    VREX_PERSISTENT(TGadget, TComponent)
    explicit TGadget(TComponent* AOwner)
        : TComponent(AOwner), Rows(TCollection::FactoryOf<TRow>(), QStringLiteral("TRow"))
    {
        ++Live();
    }
    ~TGadget() override { --Live(); }

    int Count = 0;
    bool Enabled = false;
    TMode Mode = mdOff;
    QString Caption;
    // The default has a name, so an untouched gadget is stored with Shade = clRed.
    int Shade = 0xFF;
    double Ratio = 0;
    TBox Box;
    TCollection Rows;
    TStringList Lines;
    TComponentRef<TComponent> Buddy;

    // The setter the property table uses, so reading a form logs an entry, while tests that assign
    // the Caption field directly log nothing. The entry includes Name(), which shows that the
    // reader has set the name before the properties.
    void SetCaption(const QString& V)
    {
        Caption = V;
        Log() << QStringLiteral("%1 caption while %2").arg(Name(), IsLoading() ? "loading" : "idle");
    }
    // Logs the buddy's name at the moment of the call. If Loaded ran before references were
    // resolved, a forward reference would be logged as "none".
    void Loaded() override
    {
        TComponent::Loaded();
        Log() << QStringLiteral("%1 loaded, buddy %2").arg(Name(), Buddy ? Buddy->Name() : "none");
    }
};

// Nested objects are handled in two ways here. Box and Lines have setters that copy by Assign,
// while Rows has a getter alone, so a form fills the existing collection but cannot put another in
// its place. The const_cast is needed because getters take a const gadget yet must hand out nested
// objects that can be changed.
const TPropTable& TGadget::StaticProps()
{
    using G = TGadget;
    static const TPropTable t(
        &TComponent::StaticProps(),
        {
            PropInt<G>(
                "Count", [](const G* o) { return o->Count; }, [](G* o, int v) { o->Count = v; }),
            PropBool<G>(
                "Enabled", [](const G* o) { return o->Enabled; }, [](G* o, bool v) { o->Enabled = v; }),
            PropEnum<G, TMode>(
                "Mode", TypeInfoMode(), [](const G* o) { return o->Mode; },
                [](G* o, TMode v) { o->Mode = v; }),
            PropStr<G>(
                "Caption", [](const G* o) { return o->Caption; },
                [](G* o, const QString& v) { o->SetCaption(v); }),
            PropInt<G>(
                "Shade", [](const G* o) { return o->Shade; }, [](G* o, int v) { o->Shade = v; },
                TypeInfoShade()),
            PropFloat<G>(
                "Ratio", [](const G* o) { return o->Ratio; }, [](G* o, double v) { o->Ratio = v; }),
            PropObj<G, TBox>(
                "Box", [](const G* o) { return const_cast<TBox*>(&o->Box); },
                [](G* o, TBox* v) { o->Box.Assign(v); }),
            PropObj<G, TCollection>("Rows", [](const G* o) { return const_cast<TCollection*>(&o->Rows); }),
            PropObj<G, TStringList>(
                "Lines", [](const G* o) { return const_cast<TStringList*>(&o->Lines); },
                [](G* o, TStringList* v) { o->Lines.Assign(v); }),
            PropObj<G, TComponent>(
                "Buddy", [](const G* o) { return o->Buddy.get(); },
                [](G* o, TComponent* v) { o->Buddy = v; }),
        });
    return t;
}

// A small component for use as a child. Peer lets it refer to a sibling, to the form or to a
// component of its own, which the reference tests rely on.
class TPart : public TComponent
{
  public:
    VREX_PERSISTENT(TPart, TComponent)
    explicit TPart(TComponent* AOwner) : TComponent(AOwner) { ++Live(); }
    ~TPart() override { --Live(); }
    int Value = 0;
    TComponentRef<TComponent> Peer;
};

const TPropTable& TPart::StaticProps()
{
    static const TPropTable t(
        &TComponent::StaticProps(),
        {
            PropInt<TPart>(
                "Value", [](const TPart* o) { return o->Value; }, [](TPart* o, int v) { o->Value = v; }),
            PropObj<TPart, TComponent>(
                "Peer", [](const TPart* o) { return o->Peer.get(); },
                [](TPart* o, TComponent* v) { o->Peer = v; }),
        });
    return t;
}

// Registers the fixture classes, offers a sample tree, and checks after each test that no gadget
// or part is left alive.
class StoredForm : public ::testing::Test
{
  protected:
    // The reader finds classes by their stored name, so both must be registered before a form is
    // read. This runs before each test, which means the same classes are registered again and
    // again.
    void SetUp() override
    {
        RegisterClass<TGadget>();
        RegisterClass<TPart>();
        Log().clear();
    }
    // Runs after the locals of the test body are gone, so components held by a unique_ptr or on
    // the stack no longer count at this point.
    void TearDown() override { EXPECT_EQ(Live(), 0) << "a fixture component was not freed"; }

    // Main (a gadget with every kind of property) owning two parts, the
    // first of which refers forward to the second.
    static std::unique_ptr<TGadget> MakeTree()
    {
        // Just the root is held by a smart pointer. The parts are created with g as their owner
        // and are freed along with it, so the raw pointers below must not be deleted as well.
        auto g = std::make_unique<TGadget>(nullptr);
        g->SetName(QStringLiteral("Main"));
        g->SetTag(3);
        g->Count = -42;
        g->Enabled = true;
        g->Mode = mdAuto;
        // Assigned directly, not through SetCaption, to keep Log empty. The apostrophe is there to
        // be doubled in the stored text: 'It''s'.
        g->Caption = QStringLiteral("It's");
        g->Shade = 0x123456;
        // 0.1 has no exact binary form, so the expected text also shows that the writer picks a
        // short decimal and not a long tail of digits.
        g->Ratio = 0.1;
        g->Box.Face = QStringLiteral("Courier New");
        g->Box.Styles = 0b101;
        g->Box.Data = QByteArray::fromHex("00FF10");
        auto* a = new TPart(g.get());
        a->SetName(QStringLiteral("PartA"));
        a->Value = 1;
        auto* b = new TPart(g.get());
        b->SetName(QStringLiteral("PartB"));
        // PartB is created after PartA, so its block follows later in the text and this reference
        // points forward.
        a->Peer = b;
        auto* row = static_cast<TRow*>(g->Rows.Add());
        row->Align = taRightJustify;
        row->Label = QStringLiteral("CustNo");
        row->Width = 5;
        row->Source = a;
        // A second item left at its defaults, to show which of its properties are still written.
        g->Rows.Add();
        g->Lines.Add(QStringLiteral("Customers"));
        // An empty string within a list is kept and written as '', unlike an empty string
        // property, which is left out. Dropping it would change the number of lines.
        g->Lines.Add(QString());
        g->Buddy = b;
        return g;
    }
};

// The exact text for MakeTree, compared character by character. Inherited properties come first
// (Tag before Count), then the gadget's own in table order, then the child blocks. A closing
// bracket follows the last element on its line, as in 00FF10} and end>.
const char* const kTreeText = R"(object Main: TGadget
  Tag = 3
  Count = -42
  Enabled = True
  Mode = mdAuto
  Caption = 'It''s'
  Shade = 1193046
  Ratio = 0.1
  Box.Face = 'Courier New'
  Box.Size = 10
  Box.Styles = [stBold, stUnderline]
  Box.Data = {
    00FF10}
  Rows = <
    item
      Align = taRightJustify
      Label = 'CustNo'
      Width = 5
      Source = PartA
    end
    item
      Align = taLeftJustify
      Width = 0
    end>
  Lines.Strings = (
    'Customers'
    '')
  Buddy = PartB
  object PartA: TPart
    Value = 1
    Peer = PartB
  end
  object PartB: TPart
    Value = 0
  end
end
)";

TEST_F(StoredForm, WritesEveryKindOfPropertyInTableOrder)
{
    auto g = MakeTree();
    EXPECT_EQ(WriteComponentText(g.get()), QString::fromLatin1(kTreeText));
}

// Goes from text to tree and back to text, then checks single fields and references, because equal
// text alone would not show which objects the references point to.
TEST_F(StoredForm, ReadsBackWhatItWrote)
{
    // Read with no owner, so the caller must free the result; the unique_ptr also does so when an
    // assertion ends the test early.
    std::unique_ptr<TComponent> read(ReadComponentText(QString::fromLatin1(kTreeText), nullptr));
    auto* g = dynamic_cast<TGadget*>(read.get());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(WriteComponentText(g), QString::fromLatin1(kTreeText));
    EXPECT_EQ(g->Name(), QStringLiteral("Main"));
    EXPECT_EQ(g->Shade, 0x123456);
    EXPECT_EQ(g->Box.Data, QByteArray::fromHex("00FF10"));
    ASSERT_EQ(g->ComponentCount(), 2);
    auto* a = static_cast<TPart*>(g->Components(0));
    // References land on the components of this tree, forward ones included.
    EXPECT_EQ(a->Peer.get(), g->Components(1));
    EXPECT_EQ(g->Buddy.get(), g->Components(1));
    EXPECT_EQ(static_cast<TRow*>(g->Rows.Items(0))->Source.get(), a);
    EXPECT_FALSE(g->IsLoading());
    EXPECT_FALSE(a->IsLoading());
}

// Buddy names Inner before the block of Inner has been read, so it can be set only once that block
// exists. The expected log has both captions set while loading, then Loaded for the form ahead of
// its child, with the buddy already in place.
TEST_F(StoredForm, SettersRunWhileLoadingAndLoadedRunsAfterReferencesAreSet)
{
    const QString text = QStringLiteral("object Main: TGadget\n"
                                        "  Caption = 'x'\n"
                                        "  Buddy = Inner\n"
                                        "  object Inner: TGadget\n"
                                        "    Caption = 'y'\n"
                                        "  end\n"
                                        "end\n");
    std::unique_ptr<TComponent> read(ReadComponentText(text, nullptr));
    EXPECT_EQ(Log(), (QStringList{"Main caption while loading", "Inner caption while loading",
                                  "Main loaded, buddy Inner", "Inner loaded, buddy none"}));
}

TEST_F(StoredForm, StringsOfEveryKindSurviveTheRoundTrip)
{
    const QString cases[] = {
        QStringLiteral("'"),
        QStringLiteral("two\r\nlines\ttab"),
        QString::fromUtf8("Gr\u00fc\u00dfe \u20ac 1"),
        QString(150, u'x') + QStringLiteral("'end'"), // over several lines, joined by +
        QStringLiteral(" leading and trailing "),
    };
    // Each string is stored twice, as a property and as a line of a string list, so both ways of
    // writing a string are covered.
    for (const QString& s : cases) {
        TGadget g(nullptr);
        g.Caption = s;
        g.Lines.Add(s);
        const QString text = WriteComponentText(&g);
        // The cases include characters beyond ASCII, such as U+20AC, so this fails if the writer
        // puts one into the text as it is instead of in an encoded form.
        for (QChar c : text)
            ASSERT_TRUE(c.unicode() < 128) << "the form text is plain ASCII";
        std::unique_ptr<TComponent> read(ReadComponentText(text, nullptr));
        auto* r = static_cast<TGadget*>(read.get());
        EXPECT_EQ(r->Caption, s);
        EXPECT_EQ(r->Lines.ToStringList(), QStringList{s});
    }
}

TEST_F(StoredForm, EmptyThingsAreNotWritten)
{
    TGadget g(nullptr);
    // Face starts out as Arial, so it has to be cleared to be a case of an empty string.
    g.Box.Face.clear();
    const QString text = WriteComponentText(&g);
    // These are searched for anywhere in the text, so a class or property name containing one of
    // them, such as a new property with "Name" in it, would break the test too.
    for (const char* absent : {"Caption", "Box.Face", "Box.Data", "Lines", "Buddy", "Name"})
        EXPECT_FALSE(text.contains(QString::fromLatin1(absent))) << absent;
    // Not all empty or zero values are left out: an empty collection is written as <>, a zero as a
    // number, and a root without a name as its class alone, with no colon.
    EXPECT_TRUE(text.contains(QStringLiteral("  Rows = <>\n")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("object TGadget\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Shade = clRed\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  Ratio = 0\n")));
}

TEST_F(StoredForm, FloatsAndLongBinaryRoundTrip)
{
    // Very large, very small, negative and endless fractions. They are compared with exact
    // equality after reading, so the writer must give enough digits to restore the same double:
    // for 1.0 / 3 that can take 17.
    for (double v : {1e20, -2.5, 1.0 / 3, 5e-7}) {
        TGadget g(nullptr);
        g.Ratio = v;
        g.Box.Data = QByteArray(70, '\xAB');
        const QString text = WriteComponentText(&g);
        // Cuts out the Ratio line alone, since other lines contain the letter e and would spoil
        // the search for an exponent.
        const qsizetype at = text.indexOf(QStringLiteral("Ratio = "));
        const QString ratio = text.mid(at, text.indexOf(u'\n', at) - at);
        EXPECT_FALSE(ratio.contains(u'e')) << "plain decimal: " << ratio.toStdString();
        std::unique_ptr<TComponent> read(ReadComponentText(text, nullptr));
        EXPECT_EQ(static_cast<TGadget*>(read.get())->Ratio, v);
        EXPECT_EQ(static_cast<TGadget*>(read.get())->Box.Data, g.Box.Data);
    }
}

TEST_F(StoredForm, ReferencesResolveAmongTheRootsOwnersComponentsOrStayNone)
{
    // Stands in for an owner of several forms. The reader also looks for names among its
    // components, in any letter case, so SHARED finds Shared; a name found nowhere, such as Ghost,
    // leaves the reference null without an error.
    TComponent app(nullptr);
    auto* shared = new TPart(&app);
    shared->SetName(QStringLiteral("Shared"));
    std::unique_ptr<TComponent> a(
        ReadComponentText(QStringLiteral("object F: TGadget\n  Buddy = SHARED\nend\n"), &app));
    EXPECT_EQ(static_cast<TGadget*>(a.get())->Buddy.get(), shared);
    EXPECT_EQ(a->Owner(), &app);
    std::unique_ptr<TComponent> b(
        ReadComponentText(QStringLiteral("object G: TGadget\n  Buddy = Ghost\nend\n"), &app));
    EXPECT_EQ(static_cast<TGadget*>(b.get())->Buddy.get(), nullptr);
    // Both forms are held by a unique_ptr and also have app as owner, so they are freed while app
    // is still alive. The shared part goes last, after the form that refers to it.
    a.reset();
    b.reset();
    delete shared;
}

TEST_F(StoredForm, ReadingIntoAnExistingRootReplacesItsCollection)
{
    // The two rows added first must be gone after the read: the stored collection replaces the
    // items and does not add to them, so one row is left and not three. The root also takes over
    // the name from the text.
    TGadget root(nullptr);
    root.Rows.Add();
    root.Rows.Add();
    ReadComponentTextInto(QStringLiteral("object Form1: TGadget\n"
                                         "  Count = 9\n"
                                         "  Rows = <\n"
                                         "    item\n"
                                         "      Label = 'only'\n"
                                         "    end\n"
                                         "  >\n"
                                         "  object P: TPart\n"
                                         "  end\n"
                                         "end\n"),
                          &root);
    EXPECT_EQ(root.Name(), QStringLiteral("Form1"));
    EXPECT_EQ(root.Count, 9);
    ASSERT_EQ(root.Rows.Count(), 1);
    EXPECT_EQ(static_cast<TRow*>(root.Rows.Items(0))->Label, QStringLiteral("only"));
    EXPECT_EQ(root.ComponentCount(), 1);
    EXPECT_FALSE(root.IsLoading());
    // The class in the text must suit the object being read into; here the text says TPart and the
    // root is a TGadget.
    EXPECT_THROW(ReadComponentTextInto(QStringLiteral("object Form1: TPart\nend\n"), &root), EReadError);
}

// --- broken forms ---------------------------------------------------------

struct BrokenForm
{
    // Label for the trace, so that a failure in the loop shows which form caused it.
    const char* What;
    const char* Text;
    // Counted from 1 within Text, and compared with the start of the message.
    int Line;
    // A part of the message that must appear somewhere after the line, not the whole of it.
    const char* Says;
};

const BrokenForm kBroken[] = {
    {"unknown class of a child", "object M: TGadget\n  Count = 1\n  object X: TNoSuch\n  end\nend\n", 3,
     "Class TNoSuch not found"},
    {"unknown root class", "object M: TNoSuch\nend\n", 1, "Class TNoSuch not found"},
    {"unknown property", "object M: TGadget\n  Count = 1\n  Colour = 2\nend\n", 3,
     "Property Colour does not exist"},
    {"unknown nested property", "object M: TGadget\n  Box.Weight = 2\nend\n", 2,
     "Property Box.Weight does not exist"},
    {"unknown defined property", "object M: TGadget\n  Lines.Items = ('a')\nend\n", 2,
     "Property Lines.Items does not exist"},
    {"unknown property in an item",
     "object M: TGadget\n  Rows = <\n    item\n      Wide = 1\n    end>\nend\n", 4,
     "Property Wide does not exist"},
    {"string for an integer", "object M: TGadget\n  Count = 'ten'\nend\n", 2, "Invalid property value"},
    {"integer out of range", "object M: TGadget\n  Count = 99999999999\nend\n", 2, "Invalid property value"},
    {"unknown enumeration name", "object M: TGadget\n  Mode = mdSideways\nend\n", 2,
     "Invalid property value"},
    {"unknown colour name", "object M: TGadget\n  Shade = clPurple\nend\n", 2, "Invalid property value"},
    {"unknown set element", "object M: TGadget\n  Box.Styles = [stBold, stWide]\nend\n", 2,
     "Invalid property value"},
    {"number for a string", "object M: TGadget\n  Caption = 5\nend\n", 2, "Invalid property value"},
    {"collection for a string list", "object M: TGadget\n  Lines = <>\nend\n", 2, "Invalid property value"},
    {"reference into a collection", "object M: TGadget\n  Rows = M\nend\n", 2, "Property Rows is read-only"},
    {"bad number", "object M: TGadget\n  Count = 12ab\nend\n", 2, "Invalid number"},
    {"unterminated string", "object M: TGadget\n  Caption = 'abc\nend\n", 2, "Unterminated string"},
    {"odd binary digits", "object M: TGadget\n  Box.Data = {\n    ABC}\nend\n", 3, "Invalid binary value"},
    {"missing equals", "object M: TGadget\n  Count 5\nend\n", 2, "'=' expected"},
    {"truncated in a property", "object M: TGadget\n  Count =", 2, "Unexpected end of text"},
    {"missing end", "object M: TGadget\n  Count = 1\n  object P: TPart\n  end\n", 4,
     "Unexpected end of text"},
    {"truncated in a list", "object M: TGadget\n  Lines.Strings = (\n    'a'\n", 3, "Unexpected end of text"},
    {"truncated in a collection", "object M: TGadget\n  Rows = <\n    item\n", 3, "Unexpected end of text"},
    {"text after the end", "object M: TGadget\nend\nobject N: TGadget\nend\n", 3, "Text after the end"},
    {"duplicate child", "object M: TGadget\n  object P: TPart\n  end\n  object P: TPart\n  end\nend\n", 4,
     "A component named P already exists"},
    {"invalid child name", "object M: TGadget\n  object 9: TPart\n  end\nend\n", 2, "Class name expected"},
};

TEST_F(StoredForm, BrokenFormsFailWithTheirLineAndFreeWhatTheyCreated)
{
    // Owns whatever a read creates, so a component left behind by a failed read would show up in
    // its count. Being a plain TComponent, it does not add to Live itself.
    TComponent owner(nullptr);
    for (const BrokenForm& b : kBroken) {
        SCOPED_TRACE(b.What);
        try {
            // The delete matters just when no error is thrown: the result is then freed and the
            // failure is reported without a leak on top of it.
            delete ReadComponentText(QString::fromLatin1(b.Text), &owner);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line %1: ").arg(b.Line)))
                << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(b.Says))) << e.Message().toStdString();
        }
        EXPECT_EQ(owner.ComponentCount(), 0);
        EXPECT_EQ(Live(), 0);
    }
}

TEST_F(StoredForm, ReferenceOfTheWrongClassIsAReadError)
{
    // Rows items take any component, the gadget's Box only a TBox: a name
    // resolving to a component where a TBox is expected fails at its line.
    try {
        delete ReadComponentText(
            QStringLiteral("object M: TGadget\n  object P: TPart\n  end\n  Box = P\nend\n"), nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Line 4: "))) << e.Message().toStdString();
    }
}

TEST_F(StoredForm, FailedReadIntoAnExistingRootKeepsItAndFreesTheNewChildren)
{
    TGadget root(nullptr);
    // Has the name of a block in the text, so the reader fills this child instead of creating one.
    // That differs from the duplicate child among the broken forms, where one text has two blocks
    // with the same name.
    auto* kept = new TPart(&root);
    kept->SetName(QStringLiteral("Kept"));
    // The bad Width comes last on purpose: by then Kept has its new value, and Fresh, Deeper and a
    // row have been created, so there is something of each kind to keep or to free.
    EXPECT_THROW(ReadComponentTextInto(QStringLiteral("object R: TGadget\n"
                                                      "  object Kept: TPart\n"
                                                      "    Value = 4\n"
                                                      "  end\n"
                                                      "  object Fresh: TPart\n"
                                                      "    object Deeper: TPart\n"
                                                      "    end\n"
                                                      "  end\n"
                                                      "  Rows = <\n"
                                                      "    item\n"
                                                      "      Width = 'wide'\n"
                                                      "    end>\n"
                                                      "end\n"),
                                       &root),
                 EReadError);
    ASSERT_EQ(root.ComponentCount(), 1);
    EXPECT_EQ(root.Components(0), kept);
    EXPECT_EQ(kept->Value, 4); // read into the existing child; not undone
    EXPECT_EQ(root.Rows.Count(), 0) << "the half-read item is freed";
    EXPECT_FALSE(root.IsLoading());
    EXPECT_FALSE(kept->IsLoading());
    EXPECT_EQ(Live(), 2); // root and Kept
    // Deleting an owned child takes it out of its owner, so root does not free it a second time
    // when it goes out of scope.
    delete kept;
    EXPECT_EQ(Live(), 1);
}

} // namespace

// What the writer writes, the reader reads: a reference to a component of
// the form without a name is refused when writing (there is nothing to find
// it by), whichever component of the form owns it, and nothing of it is
// written inline.
TEST_F(StoredForm, AReferenceToAComponentWithoutANameIsRefusedWhenWriting)
{
    struct Case
    {
        const char* What;
        // Builds the faulty tree in a gadget that is already named Main, the name the messages
        // begin with.
        std::function<void(TGadget&)> Make;
        const char* Says;
    };
    const Case cases[] = {
        {"a part the form owns, its name cleared",
         [](TGadget& g) {
             // The name is cleared after the reference is set, so the check has to look at the
             // name as it is when the form is written.
             auto* p = new TPart(&g);
             p->SetName(QStringLiteral("PartA"));
             g.Buddy = p;
             p->SetName(QString());
         },
         "Main.Buddy refers to a component without a name"},
        {"a part the referring child owns",
         [](TGadget& g) {
             // The part without a name belongs to the child and not to the form, so a check of the
             // form's direct components alone would miss it.
             auto* child = new TPart(&g);
             child->SetName(QStringLiteral("Child"));
             child->Peer = new TPart(child);
         },
         "Child.Peer refers to a component without a name"},
        {"a named part of an unnamed one, which is not written",
         [](TGadget& g) {
             // The inner part has a name, but its owner has none. The message therefore names the
             // part and gives its owner as the cause.
             auto* nested = new TPart(new TPart(&g));
             nested->SetName(QStringLiteral("Nested"));
             g.Buddy = nested;
         },
         "Main.Buddy refers to Nested, whose owner has no name"},
        {"an item's reference", [](TGadget& g) { static_cast<TRow*>(g.Rows.Add())->Source = new TPart(&g); },
         "Main.Source refers to a component without a name"},
    };
    // Each case gets a fresh gadget, which frees the parts the case has added when the round ends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TGadget g(nullptr);
        g.SetName(QStringLiteral("Main"));
        c.Make(g);
        try {
            WriteComponentText(&g);
            ADD_FAILURE() << "written";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Says));
        }
    }
    // One of the program's own outside the form is no part of it.
    TPart outside(nullptr);
    // This target has no name either, but it is not owned by the form, so writing leaves the
    // property out instead of refusing. The gadget is declared after the target and is therefore
    // destroyed before it.
    TGadget g(nullptr);
    g.Buddy = &outside;
    EXPECT_FALSE(WriteComponentText(&g).contains(QStringLiteral("Buddy")));
}

// A child named like the form is a block of its own: a reference by that
// name is to the child, and the form reads back as it was written. A
// reference whose name finds another component (the form itself, named
// like its child; a part named like a component nearer the form) could not
// be read back, and is refused when writing.
TEST_F(StoredForm, AReferenceIsToTheComponentItsNameFinds)
{
    TGadget g(nullptr);
    g.SetName(QStringLiteral("Main"));
    auto* child = new TPart(&g);
    // The form and its child may share a name, since the form is not one of its own components.
    child->SetName(QStringLiteral("Main"));
    g.Buddy = child;
    const QString text = WriteComponentText(&g);
    std::unique_ptr<TComponent> read(ReadComponentText(text, nullptr));
    ASSERT_EQ(read->ComponentCount(), 1);
    EXPECT_EQ(static_cast<TGadget*>(read.get())->Buddy.get(), read->Components(0));
    EXPECT_EQ(WriteComponentText(read.get()), text);

    // Peer means the form, but its stored name, Main, would find the child on reading, so the
    // reference would change its target without notice.
    child->Peer = &g;
    EXPECT_THROW(WriteComponentText(&g), EWriteError);
    // Cleared so that the next write can fail just because of Buddy.
    child->Peer = nullptr;
    // Both this part and its owner have names, so the checks for missing names do not apply. What
    // stops the write is that Main finds the child, which is nearer the form, before this part.
    auto* nested = new TPart(child); // deeper, named like the child
    nested->SetName(QStringLiteral("Main"));
    g.Buddy = nested;
    try {
        WriteComponentText(&g);
        ADD_FAILURE() << "written";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Main.Buddy refers to Main, a name that finds another component"));
    }
}

// Given the file the text came from, every error names it before its line.
TEST_F(StoredForm, ErrorsNameTheFileTheFormCameFrom)
{
    // Used as a label ahead of the line in the message; the form's text itself is passed in
    // separately.
    const QString file = QStringLiteral("/forms/Unit1.dfm");
    try {
        delete ReadComponentText(QStringLiteral("object M: TGadget\n  Caption = 'x'\n"), nullptr, file);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("/forms/Unit1.dfm: Line 2: Unexpected end of text"));
    }
    TGadget root(nullptr);
    try {
        // Reading into an existing root takes the same file argument and must report it in the
        // same way. Comparing the start is enough here, as the wording for an unknown property is
        // checked among the broken forms.
        ReadComponentTextInto(QStringLiteral("object M: TGadget\n  Nothing = 1\nend\n"), &root, file);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("/forms/Unit1.dfm: Line 2: ")))
            << qPrintable(e.Message());
    }
}
