// Grouping of the report fields into levels and displays, the row offsets of
// fields in a display, the break level of each record, and FieldFound, over
// real SQLite data sets.
#include "QZ_Pellion_State.h"
#include "engine_fixtures.h"

#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Cases fill this aggregate by position and may stop early: {"Size", "", "Data"} leaves the
// caption empty and the field visible. A new member in the middle would silently shift the values
// of the tables below.
struct FieldSpec
{
    QString name;
    QString level;
    QString displayCode;
    QString caption;
    bool visible = true;
};

// The shape of the grouping, one level after another:
//   "<code> <H|D>[T]: <caption>(<field>,...) ... /<fields of the level>"
QString Shape(const TVrex& Vrex)
{
    // A report without levels gives an empty string, and an empty level code leaves the text
    // starting with the space before "D" or "H".
    QStringList levels;
    for (const auto& level : *Vrex.FLevels) {
        QString s =
            level->FLevelCode + (level->FIsDetail ? " D" : " H") + (level->FHasTotals ? "T" : "") + ":";
        for (const auto& display : *level->FDisplays) {
            QStringList names;
            for (TVrex_Field* f : *display->FFields)
                names << f->FFieldName;
            s += " " + display->FCaption + "(" + names.join(',') + ")";
        }
        // The count is taken from the level's own field list, so it includes invisible fields that
        // stand in no display: "X(Name) X(Weight) /3" has one such field.
        s += QStringLiteral(" /%1").arg(level->FFields->Count());
        levels << s;
    }
    return levels.join(" | ");
}

// The table has columns but no rows, because these tests turn on field names, codes and visibility
// and never on values.
class Grouping : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db.MakeTable("t",
                     {{"Name", "VARCHAR(10)"},
                      {"Image", "BLOB"},
                      {"Size", "INTEGER"},
                      {"Weight", "FLOAT"},
                      {"Area", "FLOAT"},
                      {"VenueNo", "INTEGER"},
                      {"Venue", "VARCHAR(10)"},
                      {"Capacity", "INTEGER"},
                      {"Map", "BLOB"}},
                     {});
        vrex = new TVrex(&form);
        vrex->SetDataSet(db.OwnedQuery("select * from t", &form));
    }

    // Appends to the fields already there and does not group them. A test clears the list first
    // where it needs a fresh start, and calls LoadLevels afterwards.
    void AddFields(const std::vector<FieldSpec>& Specs)
    {
        for (const FieldSpec& s : Specs) {
            TVrex_Field* f = vrex->FFields->Add();
            f->SetFieldName(s.name);
            f->FLevelCode = s.level;
            f->FDisplayCode = s.displayCode;
            f->FCaption = s.caption;
            f->FVisible = s.visible;
        }
    }

    // Members are destroyed in reverse order, so the form, which is given as owner of the report
    // and the query, goes while the database object still exists. Keep db declared before form.
    EngineDb db;
    TComponent form{nullptr};
    TVrex* vrex = nullptr;
};

} // namespace

TEST_F(Grouping, ShapeOfTheReport)
{
    struct Case
    {
        const char* name;
        std::vector<FieldSpec> fields;
        // Both counts run from the first kept level. With A, B and C kept, headers 1 and totals 2
        // give "A HT", "B DT" and "C D". A headers count above the number of levels makes them all
        // headers and leaves no detail level.
        int headers = 0;
        int totals = 0;
        QString expected;
    };
    // A display's key is the display code, or the caption when there is no code; with both empty
    // the display shows the field name. Neighbouring fields of one level share a display while the
    // key stays the same, so the codes X, Y, X give two displays X even when the Y field is
    // invisible and gets none.
    const Case cases[] = {
        {"empty level code; displays by caption, then one shared code",
         {{"Name", "", "", "Name"},
          {"Image", "", "", "Image"},
          {"Size", "", "Data"},
          {"Weight", "", "Data"},
          {"Area", "", "Data"}},
         0,
         0,
         " D: Name(Name) Image(Image) Data(Size,Weight,Area) /5"},
        {"level codes differing in letter case",
         {{"Name", "Order"}, {"Size", "order"}},
         0,
         0,
         "Order D: Name(Name) /1 | order D: Size(Size) /1"},
        {"an invisible field stays in its display's run and in the level",
         {{"VenueNo", "Venue", "Venue", "", false},
          {"Venue", "Venue", "Venue"},
          {"Capacity", "Venue", "Venue"},
          {"Map", "Venue", "", "Map"}},
         0,
         0,
         "Venue D: Venue(Venue,Capacity) Map(Map) /4"},
        {"an invisible field with another code splits a run into two displays of one caption",
         {{"Name", "L", "X"}, {"Size", "L", "Y", "", false}, {"Weight", "L", "X"}},
         0,
         0,
         "L D: X(Name) X(Weight) /3"},
        {"an invisible field's key opens a display that a visible field of that key fills",
         {{"Name", "L", "X"}, {"Size", "L", "", "Sz", false}, {"Weight", "L", "", "Sz"}},
         0,
         0,
         "L D: X(Name) Sz(Weight) /3"},
        {"a field without code joins when its caption is the running key, and closes the display",
         {{"Name", "L", "Cap"}, {"Size", "L", "", "Cap"}, {"Weight", "L", "", "Cap"}},
         0,
         0,
         "L D: Cap(Name,Size) Cap(Weight) /3"},
        {"a level of invisible fields is dropped and the next one takes its place",
         {{"Name", "A", "", "", false}, {"Size", "B"}, {"Weight", "C"}},
         1,
         0,
         "B H: Size(Size) /1 | C D: Weight(Weight) /1"},
        {"runs separated only by fields the data set lacks form one level",
         {{"Name", "A"}, {"Missing", "X"}, {"Size", "A"}},
         0,
         0,
         "A D: Name(Name) Size(Size) /2"},
        {"header and total marks by position among the kept levels",
         {{"Name", "A"}, {"Size", "B"}, {"Weight", "C"}},
         1,
         2,
         "A HT: Name(Name) /1 | B DT: Size(Size) /1 | C D: Weight(Weight) /1"},
        {"headers count reaching every kept level",
         {{"Name", "A"}, {"Missing", "X"}, {"Size", "B"}},
         3,
         0,
         "A H: Name(Name) /1 | B H: Size(Size) /1"},
        {"no field that the data set has", {{"Missing", "A"}, {"Other", "B"}}, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One report serves all the cases, so the fields of the case before must go and both
        // counts must be set anew, even to 0, before the levels are loaded.
        vrex->FFields->Clear();
        AddFields(c.fields);
        vrex->SetHeadersCount(c.headers);
        vrex->SetTotalsCount(c.totals);
        vrex->LoadLevels();
        EXPECT_EQ(Shape(*vrex), c.expected);
    }
}

TEST_F(Grouping, FieldsKnowTheirDisplaysAndRegroupingForgetsOldOnes)
{
    AddFields({{"Name", "A", "D"}, {"Size", "A", "D", "", false}, {"Weight", "A", "D"}});
    vrex->LoadLevels();
    ASSERT_EQ(vrex->FLevels->Count(), 1);
    // This pointer belongs to the first grouping and is not used after the second LoadLevels
    // below.
    TVrex_Display* display = vrex->FLevels->GetItem(0)->FDisplays->GetItem(0);
    EXPECT_EQ(vrex->FFields->GetItem(0)->FDisplay, display);
    EXPECT_EQ(vrex->FFields->GetItem(1)->FDisplay, nullptr);
    EXPECT_EQ(display->FLevel, vrex->FLevels->GetItem(0));
    EXPECT_EQ(display->Vrex(), vrex);
    EXPECT_EQ(display->FFields->FDisplay, display);

    // Name had a display in the first grouping. Regrouping has to reset that link, or the hidden
    // field would still point to a display of the old grouping.
    vrex->FFields->GetItem(0)->FVisible = false;
    vrex->LoadLevels();
    EXPECT_EQ(vrex->FFields->GetItem(0)->FDisplay, nullptr);
    EXPECT_EQ(Shape(*vrex), "A D: D(Weight) /3");

    // With no data set no field can be matched, so the result is the same as for fields the data
    // set lacks: no level at all.
    vrex->SetDataSet(nullptr);
    vrex->LoadLevels();
    EXPECT_EQ(vrex->FLevels->Count(), 0);
}

TEST_F(Grouping, RowOffsetsCountSpannedRows)
{
    AddFields({{"Name", "A", "D"}, {"Size", "A", "D"}, {"Weight", "A", "D"}});
    // FSpanRows counts the rows beyond the first. Name with 2 takes rows 0 to 2, so Size starts at
    // 0 + 1 + 2 = 3 and Weight at 4.
    vrex->FFields->GetItem(0)->FSpanRows = 2;
    vrex->LoadLevels();
    EXPECT_EQ(vrex->FFields->GetItem(0)->GetRow(), 0);
    EXPECT_EQ(vrex->FFields->GetItem(1)->GetRow(), 3);
    EXPECT_EQ(vrex->FFields->GetItem(2)->GetRow(), 4);
    // A negative SpanRows counts as none, as the measuring pass counts it.
    vrex->FFields->GetItem(0)->FSpanRows = -3;
    // GetRow works from the current spans, without a new LoadLevels. Taken as it stands, -3 would
    // put Size at 1 - 3 = -2, above its display.
    EXPECT_EQ(vrex->FFields->GetItem(1)->GetRow(), 1);
}

TEST(LevelLists, EmptyAndDetachedObjects)
{
    TVrex v(nullptr);
    EXPECT_EQ(v.FLevels->GetBreakLevel(), nullptr);
    // Index -1 is answered with null while other indexes outside the list throw, as 0 does on this
    // empty one. The -1 that Index() gives for a level outside the list can therefore be passed on
    // to GetItem.
    EXPECT_EQ(v.FLevels->GetItem(-1), nullptr);
    EXPECT_THROW(v.FLevels->GetItem(0), EListError);
    // This level is built with a report but never added to its list. Its displays and totals must
    // still know their owners, and a change query must work without any fields.
    TVrex_Level detached(&v);
    EXPECT_EQ(detached.Index(), -1);
    EXPECT_TRUE(detached.FIsDetail);
    EXPECT_FALSE(detached.GetIsChanged());
    EXPECT_EQ(detached.FDisplays->FLevel, &detached);
    EXPECT_EQ(detached.FTotals->FVrex, &v);
    // A display without a level has no way to a report, so both calls have to cope with the
    // missing link.
    TVrex_Display display;
    EXPECT_EQ(display.Vrex(), nullptr);
    EXPECT_FALSE(display.GetShowRowCaptions());
}

// ---------------------------------------------------------------------------
// Records: the break level that NewRecord reports

class Records : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        db.MakeTable("orders",
                     {{"Country", "VARCHAR(10)"},
                      {"Secret", "INTEGER"},
                      {"Customer", "VARCHAR(10)"},
                      {"OrderNo", "INTEGER"}},
                     {{"US", 1, "Alpha", 10},
                      {"US", 1, "Alpha", 10},  // the same texts in every level
                      {"US", 2, "Alpha", 11},  // only the invisible field of the outer level differs
                      {"US", 2, "Beta", 12},   // the customer changes
                      {"US", 2, "Beta", 13}}); // only the order changes
        // The query names no order, so the expected breaks rest on the rows coming back as they
        // were inserted.
        query = db.OwnedQuery("select * from orders", &form);
        vrex = new TVrex(&form);
        vrex->SetDataSet(query);
        // The first element spells out std::pair to fix the element type of the list; the plain
        // braces after it convert to that type.
        for (auto [name, level] : {std::pair{"Country", "Country"},
                                   {"Secret", "Country"},
                                   {"Customer", "Customer"},
                                   {"OrderNo", "Order"}}) {
            TVrex_Field* f = vrex->FFields->Add();
            f->SetFieldName(name);
            f->FLevelCode = level;
        }
        // Index 1 is Secret. It is hidden before the grouping, so it counts in the Country level
        // but gets no display.
        vrex->FFields->GetItem(1)->FVisible = false;
        vrex->LoadLevels();
        query->Open();
    }

    // A null level becomes the text "none", so a missing break level shows up as a difference in
    // the list instead of a crash.
    QString LevelName(TVrex_Level* Level) const { return Level ? Level->FLevelCode : QString("none"); }

    EngineDb db;
    TComponent form{nullptr};
    TQuery* query = nullptr;
    TVrex* vrex = nullptr;
};

TEST_F(Records, BreakLevelOfEachRecord)
{
    ASSERT_EQ(
        Shape(*vrex),
        "Country D: Country(Country) /2 | Customer D: Customer(Customer) /1 | Order D: OrderNo(OrderNo) /1");
    QStringList breaks{LevelName(vrex->NewRecord(true))};
    // Nothing here calls Next: NewRecord(false) itself moves to the following record. Five records
    // give six entries, one from the first call and five from the loop, the last of them at the
    // end of the data.
    while (!query->Eof()) {
        // The current values must be kept before NewRecord loads the next ones, since a break is
        // found by comparing the two. From row 3 to row 4 Alpha against Beta gives Customer.
        vrex->FFields->SetOldValue();
        breaks << LevelName(vrex->NewRecord(false));
    }
    // First record: the first level; then the last level when nothing changed,
    // the outer level for its invisible field, and the first level at the end.
    EXPECT_EQ(breaks, (QStringList{"Country", "Order", "Country", "Customer", "Order", "Country"}));
    // Nothing is loaded at the end: the fields keep the last record.
    EXPECT_EQ(vrex->FFields->GetItem(3)->FValue, "13");
}

TEST_F(Records, FieldFoundSeesOnlyDisplayedFieldsOfTheLastGrouping)
{
    // FieldFound takes fields of the data set, not report fields; the grouping links the two.
    TField* country = query->FindField("Country");
    TField* secret = query->FindField("Secret");
    EXPECT_TRUE(vrex->FieldFound(country));
    EXPECT_FALSE(vrex->FieldFound(secret)); // invisible: in the level, not in a display
    EXPECT_FALSE(vrex->FieldFound(nullptr));

    TVrex fresh(nullptr);
    fresh.SetDataSet(query);
    EXPECT_FALSE(fresh.FieldFound(country)); // not grouped yet
}

// A report field freed after the grouping must never be reached through it.
TEST_F(Records, FreeingAReportFieldDropsTheGrouping)
{
    // This is the data set's field, which outlives the report field deleted below, so it can be
    // looked up again afterwards.
    TField* country = query->FindField("Country");
    ASSERT_TRUE(vrex->FieldFound(country));
    vrex->FFields->Delete(0);
    // Deleting a single field empties the whole grouping, not just the level that field was in.
    EXPECT_EQ(vrex->FLevels->Count(), 0);
    EXPECT_FALSE(vrex->FieldFound(country));

    vrex->LoadLevels(); // the next grouping sees the fields as they now are
    // The invisible field left alone in its level makes no level.
    EXPECT_EQ(Shape(*vrex), "Customer D: Customer(Customer) /1 | Order D: OrderNo(OrderNo) /1");
}
