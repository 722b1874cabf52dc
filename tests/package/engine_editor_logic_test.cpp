// The editor's widget-free logic over a real SQLite data set: the merged
// value of several fields, the write-back by published name, the offered
// values, the free field names, adding and deleting fields, the
// one-field-at-a-time edit loop, and the general settings read from and
// written back to the component.
#include "Controls.h"
#include "QZ_PellionEditor.h"
#include "QZ_Pellion_State.h"
#include "Streaming.h"
#include "engine_fixtures.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// The routines under test take row numbers and a field collection, so no editor window is needed.
// The reading and writing visitors hand their value over in the globals Edit_String and Edit_Ord,
// which outlive a test, so each test sets or refills them before it checks them.
class EditorLogicTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db.MakeTable("orders",
                     {{"Country", "VARCHAR(20)"},
                      {"CustNo", "INTEGER"},
                      {"Company", "VARCHAR(30)"},
                      {"Amount", "DOUBLE"}},
                     {{"Italy", 1, "Rossi", 10.5}});
        // The query is left closed. Tests that need the data set's field objects, for binding or
        // for a display format, open it themselves.
        query = db.Query("select * from orders");
        vrex.SetDataSet(query.get());
    }

    // One field per (name, level code) pair, in order.
    void Fields(std::initializer_list<std::pair<const char*, const char*>> Specs)
    {
        for (const auto& [name, level] : Specs) {
            TVrex_Field* f = vrex.FFields->Add();
            f->SetFieldName(QString::fromLatin1(name));
            f->FLevelCode = QString::fromLatin1(level);
        }
    }
    TVrex_Field* F(int i) const { return vrex.FFields->GetItem(i); }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < vrex.FFields->Count(); ++i)
            names << F(i)->FFieldName;
        return names;
    }

    // Members are destroyed in reverse order: the component goes first, then the query it points
    // to, then the database the query reads. Keep this order of declaration.
    EngineDb db;
    std::unique_ptr<TQuery> query;
    TVrex vrex{nullptr};
};

TEST_F(EditorLogicTest, StringMergeGivesTheCommonValueOrTheMark)
{
    struct Case
    {
        const char* name;
        QStringList levels;
        QList<int> rows;
        QString expected;
    } cases[] = {
        {"one field", {"A", "B"}, {1}, "B"},
        {"a common value", {"A", "B", "A"}, {0, 2}, "A"},
        {"two values differ", {"A", "B", "A"}, {0, 1, 2}, ""},
        {"values differing only in case differ", {"Order", "order"}, {0, 1}, ""},
        {"a difference, then the first value again", {"A", "B", "A"}, {0, 1, 2}, ""},
        {"rows beyond the list are passed over", {"A", "A"}, {0, 1, 7}, "A"},
    };
    for (const Case& c : cases) {
        // The field list is rebuilt for each case, so row numbers count from the case's own first
        // level.
        vrex.FFields->Clear();
        for (const QString& level : c.levels)
            vrex.FFields->Add()->FLevelCode = level;
        // A value that no case expects, so a visit that delivers nothing shows up as a failure.
        Edit_String = QStringLiteral("before");
        // With A, B, A in rows 0 to 2, the second field turns the result into the empty mark, and
        // the third must not bring A back although it equals the first value. Row 7 of a two-field
        // list is skipped and does not count as a difference.
        VisitFields(c.rows, vrex.FFields.get(), &GetPropString, QStringLiteral("LevelCode"));
        EXPECT_EQ(Edit_String, c.expected) << c.name;
    }
}

TEST_F(EditorLogicTest, OrdinalMergeAndTheReaderRoutines)
{
    Fields({{"Country", "A"}, {"CustNo", "A"}, {"Company", "A"}});
    F(1)->FVisible = false;
    F(0)->FSpanRows = 2;
    F(2)->FSpanRows = 2;
    F(2)->FAlignment = taCenter;

    VisitFields({0, 2}, vrex.FFields.get(), &GetPropOrd, QStringLiteral("Visible"));
    EXPECT_EQ(Edit_Ord, 1);
    VisitFields({0, 1}, vrex.FFields.get(), &GetPropOrd, QStringLiteral("Visible"));
    // For ordinals the mark of differing values is -1, since 0 is a real value such as False.
    EXPECT_EQ(Edit_Ord, -1);
    VisitFields({0, 2}, vrex.FFields.get(), &GetPropOrd, QStringLiteral("SpanRows"));
    EXPECT_EQ(Edit_Ord, 2);
    VisitFields({2}, vrex.FFields.get(), &GetPropOrd, QStringLiteral("Alignment"));
    EXPECT_EQ(Edit_Ord, int(taCenter));

    // Caption is read through its reader, which fills an empty caption.
    VisitFields({1}, vrex.FFields.get(), &GetPropString, QStringLiteral("Caption"));
    // No caption was set on this field, so the reader supplies its field name. Reading the member
    // directly would give an empty text.
    EXPECT_EQ(Edit_String, "CustNo");

    // A property the field lacks (or of another kind) is skipped: nothing changes.
    Edit_String = QStringLiteral("kept");
    // Both globals get values the fields do not hold, so either visitor writing anything at all
    // would be noticed.
    Edit_Ord = 42;
    VisitFields({0, 1}, vrex.FFields.get(), &GetPropString, QStringLiteral("NoSuchProperty"));
    VisitFields({0, 1}, vrex.FFields.get(), &GetPropOrd, QStringLiteral("LevelCode"));
    VisitFields({0, 1}, vrex.FFields.get(), &GetPropString, QStringLiteral("Visible"));
    EXPECT_EQ(Edit_String, "kept");
    EXPECT_EQ(Edit_Ord, 42);
}

TEST_F(EditorLogicTest, WritingReachesTheVisitedFieldsOnlyThroughTheWriters)
{
    Fields({{"Country", "A"}, {"CustNo", "B"}, {"Amount", "C"}});
    // For writing, the globals work the other way round: the value is put there first and each
    // visited field takes it. Field 1 is not among the rows and keeps B.
    Edit_String = QStringLiteral("X");
    VisitFields({0, 2}, vrex.FFields.get(), &SetPropString, QStringLiteral("LevelCode"));
    EXPECT_EQ(F(0)->FLevelCode, "X");
    EXPECT_EQ(F(1)->FLevelCode, "B");
    EXPECT_EQ(F(2)->FLevelCode, "X");

    Edit_Ord = int(taRightJustify);
    VisitFields({1}, vrex.FFields.get(), &SetPropOrd, QStringLiteral("Alignment"));
    EXPECT_EQ(F(1)->FAlignment, taRightJustify);
    EXPECT_EQ(F(0)->FAlignment, taLeftJustify);

    // Format goes through its writer, which sets the data-set field's DisplayFormat.
    query->Open();
    // The format is passed on to the field object of the open query, which is why the query is
    // opened before this write.
    Edit_String = QStringLiteral("#,##0.00");
    VisitFields({2}, vrex.FFields.get(), &SetPropString, QStringLiteral("Format"));
    EXPECT_EQ(F(2)->FFormat, "#,##0.00");
    // Looking at the query's own field shows that the writer ran; setting the member alone would
    // satisfy just the check before this one.
    EXPECT_EQ(GetStrProp(query->FieldByName("Amount"), QStringLiteral("DisplayFormat")), "#,##0.00");
}

TEST_F(EditorLogicTest, OfferedValuesAndValueNames)
{
    // Levels chosen to hold a repeat, a repeat in other case and an empty text. Order covers the
    // third and the fifth field, so Order and Item remain, plus the empty text when it is asked
    // for.
    Fields({{"Country", "Order"}, {"CustNo", ""}, {"Company", "order"}, {"Amount", "Item"}, {"X", "Order"}});
    TStringList list;
    // An entry left from earlier use must vanish, as the routine replaces the list and does not
    // append to it.
    list.Add(QStringLiteral("stale"));
    LoadStringList(&list, false, vrex.FFields.get(), QStringLiteral("LevelCode"));
    EXPECT_EQ(list.ToStringList(), (QStringList{"Order", "Item"}));
    // With true the empty level is offered too, at the place of its first use, between Order and
    // Item.
    LoadStringList(&list, true, vrex.FFields.get(), QStringLiteral("LevelCode"));
    EXPECT_EQ(list.ToStringList(), (QStringList{"Order", "", "Item"}));

    TAlignmentToStrings(&list);
    EXPECT_EQ(list.ToStringList(), (QStringList{"taLeftJustify", "taRightJustify", "taCenter"}));
    BooleanToStrings(&list);
    EXPECT_EQ(list.ToStringList(), (QStringList{"False", "True"}));
}

TEST_F(EditorLogicTest, AvailableFieldsAllOrUnusedOnly)
{
    // The name custno differs from the column CustNo in case alone and still counts as using it.
    // Missing matches no column, so it neither appears in a list nor removes anything.
    Fields({{"custno", "A"}, {"Missing", "A"}});
    TStringList list;
    AvailableFields(&vrex, &list, true);
    EXPECT_EQ(list.ToStringList(), (QStringList{"Country", "CustNo", "Company", "Amount"}));
    AvailableFields(&vrex, &list, false);
    EXPECT_EQ(list.ToStringList(), (QStringList{"Country", "Company", "Amount"}));

    // Without a data set there are no names to offer, and the list must end up empty instead of
    // keeping its old entries.
    vrex.SetDataSet(nullptr);
    list.Add(QStringLiteral("stale"));
    AvailableFields(&vrex, &list, true);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(EditorLogicTest, AddFieldsBindsAndTakesDefaults)
{
    Fields({{"Country", "A"}});
    // A closed data set has no field objects to bind: the level default only.
    AddFields(&vrex, {"CustNo"}, {});
    EXPECT_EQ(F(1)->FLevelCode, "LevelName");
    // The member is checked directly because the Caption reader would fill in the field name and
    // hide that nothing was stored.
    EXPECT_EQ(F(1)->FCaption, "");
    // Deleting a field also takes it out of the collection, so the count of 3 below is Country
    // plus the two fields added next.
    delete F(1);

    query->Open();
    QList<TVrex_Field*> seen;
    // The callback receives each new field in the order of the names; the call above shows that it
    // may also be left empty.
    AddFields(&vrex, {"Company", "Amount"}, [&](TVrex_Field* f) { seen << f; });
    ASSERT_EQ(vrex.FFields->Count(), 3);
    EXPECT_EQ(Names(), (QStringList{"Country", "Company", "Amount"}));
    EXPECT_EQ(seen, (QList<TVrex_Field*>{F(1), F(2)}));
    EXPECT_EQ(F(2)->FLevelCode, "LevelName");
    EXPECT_EQ(F(2)->FCaption, "Amount");
    EXPECT_NE(F(2)->GetDataSetField(), nullptr);
}

TEST_F(EditorLogicTest, DeletingSeveralRowsFreesFromTheLastDown)
{
    Fields({{"A", "1"}, {"B", "1"}, {"C", "2"}, {"D", "2"}, {"E", "3"}});
    // Freeing a field moves the later ones down. If row 1 went first, D would move from row 3 to
    // row 2, and freeing row 3 would then hit E. Going from the last row down keeps the remaining
    // numbers valid, and row 9 does not exist and is skipped.
    DeleteFields(vrex.FFields.get(), {1, 3, 9});
    EXPECT_EQ(Names(), (QStringList{"A", "C", "E"}));
    DeleteFields(vrex.FFields.get(), {});
    EXPECT_EQ(Names(), (QStringList{"A", "C", "E"}));
    DeleteFields(vrex.FFields.get(), {0, 1, 2});
    EXPECT_EQ(vrex.FFields->Count(), 0);
}

TEST_F(EditorLogicTest, EditEachFieldWithSkipAndSkipAll)
{
    struct Case
    {
        const char* name;
        QList<int> answers; // one per field shown
        QStringList captions;
        // True as soon as one field has been written, even if a later answer is Skip All.
        bool changed;
        int shown;
    } cases[] = {
        {"OK on every field", {mrOk, mrOk, mrOk}, {"a!", "b!", "c!"}, true, 3},
        {"Skip on the second", {mrOk, mrCancel, mrOk}, {"a!", "b", "c!"}, true, 3},
        {"Skip All on the first", {mrAbort}, {"a", "b", "c"}, false, 1},
        {"OK, then Skip All", {mrOk, mrAbort}, {"a!", "b", "c"}, true, 2},
        {"the close box acts as Skip", {mrNone, mrNone, mrOk}, {"a", "b", "c!"}, true, 3},
    };
    for (const Case& c : cases) {
        vrex.FFields->Clear();
        Fields({{"Country", "A"}, {"CustNo", "A"}, {"Company", "A"}});
        F(0)->FCaption = QStringLiteral("a");
        F(1)->FCaption = QStringLiteral("b");
        F(2)->FCaption = QStringLiteral("c");
        QStringList shownTexts;
        int shown = 0;
        const bool changed = EditEachField({0, 1, 2}, vrex.FFields.get(), QStringLiteral("Caption"),
                                           [&](TVrex_Field*, QString& Text) {
                                               // Recorded before the mark is added, so the list
                                               // shows the text each field was offered with.
                                               shownTexts << Text;
                                               // The text is changed whatever the answer is, so a
                                               // caption without the mark proves that Skip and Skip
                                               // All discard the edited text.
                                               Text += u'!';
                                               // An extra call beyond the listed answers gets Skip
                                               // instead of reading past the list, and the count of
                                               // shown fields then reports it.
                                               return c.answers.value(shown++, mrCancel);
                                           });
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(shownTexts, (QStringList{"a", "b", "c"}).mid(0, c.shown)) << c.name;
        EXPECT_EQ((QStringList{F(0)->FCaption, F(1)->FCaption, F(2)->FCaption}), c.captions) << c.name;
    }
}

// Settings read and written back unchanged leave the stored form as it was,
// whatever odd values the component holds.
TEST_F(EditorLogicTest, GeneralSettingsRoundTripWithoutLoss)
{
    // Each case picks values that a careless round trip would alter. A height of -14 is 10.5
    // points at 96 dots per inch, so going through a whole size would turn it into -13 or -15.
    struct Case
    {
        const char* name;
        std::function<void(TVrex&)> setUp;
    } cases[] = {
        {"defaults: system colours, no title lines, an empty logo", [](TVrex&) {}},
        {"a font size of 0", [](TVrex& v) { v.FFont->SetHeight(0); }},
        {"a height no whole point size gives", [](TVrex& v) { v.FFont->SetHeight(-14); }},
        {"system colours set explicitly",
         [](TVrex& v) {
             // These are system colour constants. Turning them into the RGB values they currently
             // stand for would look the same on screen but change the stored text.
             v.FBkgCaptionsColor = clBtnFace;
             v.FFontDataColor = clInfoBk;
             v.FFontTotalColor = clNone;
         }},
        {"everything set",
         [](TVrex& v) {
             TStringList title;
             // The empty middle line has to survive, so the title must be carried as a list of
             // three lines with the blank one kept.
             title.SetText(QStringLiteral("First\n\nThird\n"));
             v.SetTitle(&title);
             v.FTitleDateTimeFormat = QStringLiteral("dd/mm/yyyy");
             v.SetOrientation(poLandscape);
             v.SetStyle(vrexEmptyStyle);
             v.FGranTotal = true;
             v.FGranTotalCaption = QStringLiteral("Grand");
             v.FFont->SetName(QStringLiteral("Verdana"));
             v.FFont->SetStyle(FontStyle(fsBold));
             v.FFont->SetColor(clRed);
             QImage image(4, 3, QImage::Format_RGB32);
             image.fill(Qt::blue);
             TBitmap bitmap;
             bitmap.SetImage(image);
             v.FLogo->SetGraphic(&bitmap);
             v.FBkgDataColor = 0x123456;
         }},
    };
    for (const Case& c : cases) {
        TVrex v(nullptr);
        v.SetName(QStringLiteral("Vrex1"));
        c.setUp(v);
        // Comparing the whole written text also catches a change to a property that the settings
        // do not cover.
        const QString before = WriteComponentText(&v);
        TGeneralSettings settings;
        LoadGeneralSettings(&v, settings);
        StoreGeneralSettings(&v, settings);
        EXPECT_EQ(WriteComponentText(&v), before) << c.name;
    }
    // The style in CurrentStyle is global and outlives this test, so it is put back after the case
    // that sets vrexEmptyStyle.
    CurrentStyle = vrexFilledStyle;
}

TEST_F(EditorLogicTest, GeneralSettingsWrittenBack)
{
    TGeneralSettings settings;
    LoadGeneralSettings(&vrex, settings);
    // Some settings are changed and the others stay as loaded, so the checks cover both the new
    // values and one colour that must come through untouched.
    settings.Title = QStringList{"One", "Two", "Three"};
    settings.Orientation = 1;
    settings.FontName = QStringLiteral("Courier New");
    settings.FontSize = 12;
    settings.Colors[gcFontLabel] = clRed;
    settings.Logo->Assign(nullptr);
    // Taken before storing, to show that a new size of 12 really reaches the height, which is what
    // the font keeps. An unchanged size must leave the height alone, as the round trip above
    // requires.
    const int height = vrex.FFont->Height();
    StoreGeneralSettings(&vrex, settings);
    EXPECT_EQ(vrex.FTitle->ToStringList(), settings.Title);
    EXPECT_EQ(vrex.GetOrientation(), poLandscape);
    EXPECT_EQ(vrex.FFont->Name(), "Courier New");
    EXPECT_EQ(vrex.FFont->Size(), 12);
    EXPECT_NE(vrex.FFont->Height(), height);
    EXPECT_EQ(vrex.FFontLabelColor, clRed);
    EXPECT_EQ(vrex.FFontTotalColor, settings.Colors[gcFontTotal]);
    // Assigning null empties the logo in the settings, and storing them must clear the component's
    // picture as well.
    EXPECT_EQ(vrex.FLogo->Graphic(), nullptr);
}

} // namespace
