// The report definition: the component's defaults, setters and clamps, the
// report fields' binding to a real SQLite data set, their checks and values,
// the level runs of the collection, and LoadFromDataSet.
#include "QZ_Pellion_State.h"
#include "engine_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// The name goes through SetFieldName, so with an open data set the field is bound at once. The
// level code is written straight into the field, after Add, with no setter involved. The
// collection keeps the field, so callers use the returned pointer without deleting it.
TVrex_Field* AddField(TVrex& Vrex, const QString& FieldName, const QString& LevelCode = {})
{
    TVrex_Field* f = Vrex.FFields->Add();
    f->SetFieldName(FieldName);
    f->FLevelCode = LevelCode;
    return f;
}

// Gives the codes in collection order with duplicates kept, so one list comparison checks both the
// content and the order of the fields.
QStringList LevelCodes(const TVrex& Vrex)
{
    QStringList codes;
    for (int i = 0; i < Vrex.FFields->Count(); ++i)
        codes << Vrex.FFields->GetItem(i)->FLevelCode;
    return codes;
}

} // namespace

// ---------------------------------------------------------------------------
// Component

TEST(VrexComponent, DefaultsAfterConstruction)
{
    TVrex v(nullptr);
    EXPECT_EQ(v.FHeadersCount, 0);
    EXPECT_EQ(v.FTotalsCount, 0);
    EXPECT_EQ(v.GetOrientation(), poPortrait);
    EXPECT_EQ(v.FStyle, vrexFilledStyle);
    EXPECT_FALSE(v.FGranTotal);
    EXPECT_EQ(v.FFont->Name(), "Arial");
    EXPECT_EQ(v.FGranTotalCaption, "Gran Total");
    EXPECT_EQ(v.FTitleDateTimeFormat, "hh.mm ddd dd mmmm yyyy");
    EXPECT_EQ(v.FBkgCaptionsColor, 0x800000);
    EXPECT_EQ(v.FBkgDataColor, 0x00FFFF);
    EXPECT_EQ(v.FFontCaptionsColor, 0xFFFFFF);
    EXPECT_EQ(v.FFontDataColor, 0);
    EXPECT_EQ(v.FFontTotalColor, 0xFF0000);
    EXPECT_EQ(v.FFontLabelColor, 0x0000FF);
    EXPECT_EQ(v.TitleText(), "");
    EXPECT_EQ(v.GetPageH(), 0);
    EXPECT_EQ(v.GetPageW(), 0);
    EXPECT_EQ(v.FDataSet, nullptr);
    EXPECT_EQ(v.FFields->Count(), 0);
    EXPECT_EQ(v.FFields->FVrex, &v);
    EXPECT_EQ(v.FFields->GetOwner(), &v);
    EXPECT_EQ(v.FLevels->FVrex, &v);
    EXPECT_EQ(v.FGrandTotals->FVrex, &v);
    EXPECT_EQ(v.FPages->Count(), 0);
    EXPECT_EQ(v.FLogo->Graphic(), nullptr);
    EXPECT_EQ(v.FTitle->Count(), 0);
}

// The upper limit is the number of level runs for headers and one less for totals. The codes A, A,
// B, C form three runs, so a value of 7 becomes 3 headers or 2 totals. Negative values rise to 0,
// but without fields the totals limit is -1, and that limit wins over the 0: both 0 and 5 end as
// -1.
TEST(VrexComponent, CountClampsAgainstLevelRuns)
{
    struct Case
    {
        const char* name;
        QStringList codes;
        bool headers; // else totals
        int value;
        int expected;
    };
    const Case cases[] = {
        {"totals without fields is -1", {}, false, 0, -1},
        {"totals without fields, any value", {}, false, 5, -1},
        {"headers without fields", {}, true, 3, 0},
        {"headers above the runs", {"A", "A", "B", "C"}, true, 7, 3},
        {"totals above the runs", {"A", "A", "B", "C"}, false, 7, 2},
        {"negative headers", {"A", "A", "B", "C"}, true, -4, 0},
        {"negative totals", {"A", "A", "B", "C"}, false, -4, 0},
        {"headers within range", {"A", "A", "B", "C"}, true, 2, 2},
        {"runs, not distinct codes", {"A", "B", "A"}, true, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh component for each case, with its fields added before the setter is called,
        // because the clamp works on the runs present at that moment.
        TVrex v(nullptr);
        for (const QString& code : c.codes)
            AddField(v, "F", code);
        if (c.headers)
            v.SetHeadersCount(c.value);
        else
            v.SetTotalsCount(c.value);
        EXPECT_EQ(c.headers ? v.FHeadersCount : v.FTotalsCount, c.expected);
    }
}

// The clamp runs only inside the setters. After the two deletions one field, and so one run, is
// left, yet the counts stay at 3 and 2. Code that reads the counts can't rely on them being within
// LevelsCount().
TEST(VrexComponent, CountsAreNotAdjustedWhenFieldsChangeLater)
{
    TVrex v(nullptr);
    for (const char* code : {"A", "B", "C"})
        AddField(v, "F", code);
    v.SetHeadersCount(3);
    v.SetTotalsCount(2);
    // Deleting from the back keeps the lower indexes valid: B is still at index 1 once C is gone.
    v.FFields->Delete(2);
    v.FFields->Delete(1);
    EXPECT_EQ(v.FHeadersCount, 3);
    EXPECT_EQ(v.FTotalsCount, 2);
}

// FStyle belongs to each component, while CurrentStyle is one global that SetStyle also writes.
// The last call on either component decides the global, and the other component's own FStyle no
// longer matches it.
TEST(VrexComponent, StyleIsSharedByEveryComponent)
{
    TVrex a(nullptr), b(nullptr);
    a.SetStyle(vrexEmptyStyle);
    EXPECT_EQ(CurrentStyle, vrexEmptyStyle);
    EXPECT_EQ(b.FStyle, vrexFilledStyle);
    b.SetStyle(vrexFilledStyle);
    EXPECT_EQ(CurrentStyle, vrexFilledStyle);
    EXPECT_EQ(a.FStyle, vrexEmptyStyle);
}

// The blank follows the last line too, so a title with text ends in a blank, and an empty line
// still contributes its own: "" and "x" give " " plus "x ".
TEST(VrexComponent, TitleTextJoinsLinesEachFollowedByABlank)
{
    const std::pair<QStringList, QString> cases[] = {
        {{}, ""},
        {{"Customers"}, "Customers "},
        {{"Customers", "by country"}, "Customers by country "},
        {{"", "x"}, " x "},
    };
    for (const auto& [lines, expected] : cases) {
        TVrex v(nullptr);
        for (const QString& l : lines)
            v.FTitle->Add(l);
        EXPECT_EQ(v.TitleText(), expected);
    }
}

// Each source is changed after the setter has run. The component's value must stay as it was at
// the time of the call, which shows that it holds a copy and not the caller's object.
TEST(VrexComponent, SettersCopyTheirSource)
{
    TVrex v(nullptr);
    TStringList title;
    title.Add("One");
    v.SetTitle(&title);
    title.Add("Two");
    EXPECT_EQ(v.FTitle->Count(), 1);

    TFont font;
    font.SetName("Courier");
    v.SetFont(&font);
    font.SetName("Times");
    EXPECT_EQ(v.FFont->Name(), "Courier");

    TPicture logo;
    TBitmap bmp(4, 2);
    logo.SetGraphic(&bmp);
    v.SetLogo(&logo);
    logo.SetGraphic(nullptr);
    ASSERT_NE(v.FLogo->Graphic(), nullptr);
    EXPECT_EQ(v.FLogo->Width(), 4);

    // A missing font or title raises the conversion error and changes nothing;
    // a missing logo empties the logo.
    EXPECT_THROW(v.SetFont(nullptr), EConvertError);
    EXPECT_EQ(v.FFont->Name(), "Courier");
    EXPECT_THROW(v.SetTitle(nullptr), EConvertError);
    EXPECT_EQ(v.FTitle->Count(), 1);
    v.SetLogo(nullptr);
    EXPECT_EQ(v.FLogo->Graphic(), nullptr);
}

// ---------------------------------------------------------------------------
// Level runs of the collection

TEST(VrexFieldCollection, LevelRunsCountConsecutiveEqualCodes)
{
    // An empty collection has no runs, and asking for the code of run 0 gives an empty string
    // instead of raising an error.
    TVrex v(nullptr);
    EXPECT_EQ(v.FFields->LevelsCount(), 0);
    EXPECT_EQ(v.FFields->LevelCode(0), "");

    // A code that returns after another one starts a new run: A, A, B, A gives the run indexes 0,
    // 0, 1, 2, so three runs from two distinct codes.
    for (const char* code : {"A", "A", "B", "A"})
        AddField(v, "F", code);
    EXPECT_EQ(v.FFields->LevelsCount(), 3);
    std::vector<int> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(v.FFields->GetItem(i)->LevelIndex());
    EXPECT_EQ(runs, (std::vector<int>{0, 0, 1, 2}));
    // LevelCode takes a run index, not a field index. Run 1 is B, although the field at index 1
    // has the code A. An index past the last run, here 3, gives an empty string.
    EXPECT_EQ(v.FFields->LevelCode(1), "B");
    EXPECT_EQ(v.FFields->LevelCode(2), "A");
    EXPECT_EQ(v.FFields->LevelCode(3), "");

    TVrex w(nullptr);
    AddField(w, "F", "Order");
    AddField(w, "F", "order");
    EXPECT_EQ(w.FFields->LevelsCount(), 2); // letter case counts
}

// The icon follows from the field's run index, compared with both counts. With 1 header and 2
// totals, run 0 lies in both ranges and gets 3, run 1 only in the totals and gets 2, and run 2 in
// neither and gets 0. Fields of the same run share an icon.
TEST(VrexFieldCollection, IconsMarkHeaderAndTotalRuns)
{
    TVrex v(nullptr);
    for (const char* code : {"R0", "R1", "R1", "R2"})
        AddField(v, "F", code);
    v.SetHeadersCount(1);
    v.SetTotalsCount(2);
    std::vector<int> icons;
    for (int i = 0; i < 4; ++i)
        icons.push_back(v.FFields->GetItem(i)->ImageIndex());
    EXPECT_EQ(icons, (std::vector<int>{3, 2, 2, 0}));

    // Now run 1 lies in the header range only, which gives the remaining icon, 1.
    v.SetHeadersCount(2);
    v.SetTotalsCount(0);
    EXPECT_EQ(v.FFields->GetItem(1)->ImageIndex(), 1);
}

// Moving past either end does nothing and raises no error. Each move shifts the indexes, so the
// field is looked up anew every time: A, B, C becomes A, C, B when index 2 goes up, then C, A, B
// when index 0 goes down.
TEST(VrexFieldCollection, MoveUpAndDownStopAtTheEnds)
{
    TVrex v(nullptr);
    for (const char* code : {"A", "B", "C"})
        AddField(v, "F", code);
    v.FFields->GetItem(0)->MoveUp();
    v.FFields->GetItem(2)->MoveDown();
    EXPECT_EQ(LevelCodes(v), (QStringList{"A", "B", "C"}));
    v.FFields->GetItem(2)->MoveUp();
    EXPECT_EQ(LevelCodes(v), (QStringList{"A", "C", "B"}));
    v.FFields->GetItem(0)->MoveDown();
    EXPECT_EQ(LevelCodes(v), (QStringList{"C", "A", "B"}));
}

TEST(VrexFieldCollection, SetItemIsRefusedAndChangesNothing)
{
    TVrex v(nullptr);
    AddField(v, "First", "A");
    TVrex_Field* other = AddField(v, "Second", "B");
    EXPECT_THROW(v.FFields->SetItem(0, other), EConvertError);
    EXPECT_EQ(v.FFields->GetItem(0)->FFieldName, "First");
    // An index outside the collection raises an error; callers can't test for a null result here.
    EXPECT_THROW(v.FFields->GetItem(5), EListError);
}

// ---------------------------------------------------------------------------
// Binding to a real data set

class FieldBinding : public ::testing::Test
{
  protected:
    // The three records are chosen for the value checks: the company differs between records 1 and
    // 2 only in letter case and is equal in records 2 and 3, while the photo is a bitmap, then
    // bytes that are no picture, then null. The query is left closed, so each test decides when
    // the fields come into being.
    void SetUp() override
    {
        // The width of 3 is what the value test later expects from the loaded picture.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        image.save(&buf, "BMP");
        db.MakeTable("customer",
                     {{"CustNo", "INTEGER"},
                      {"Company", "VARCHAR(30)"},
                      {"Amount", "CURRENCY"},
                      {"Notes", "MEMO"},
                      {"Photo", "BLOB"}},
                     {{1001, "Kauai Dive", 10.5, "first", bmp},
                      {1002, "kauai dive", 20.25, "second", QByteArray("no picture")},
                      {1003, "kauai dive", 30.0, "third", QVariant()}});
        query = db.OwnedQuery("select * from customer", &form);
        vrex = new TVrex(&form);
        vrex->SetDataSet(query);
    }

    // Members are destroyed in reverse order, so form goes before db and takes the components it
    // owns with it while the database still exists. Swapping the two declarations would reverse
    // that.
    EngineDb db;
    TComponent form{nullptr};
    // Both pointers refer to objects created with form as their owner; the fixture itself doesn't
    // delete them.
    TQuery* query = nullptr;
    TVrex* vrex = nullptr;
};

// The lookup ignores letter case, and on a match the data set's spelling replaces the typed one:
// "custno" is stored as "CustNo". Without a match the name stays as typed, the link is null, and
// the display name is still that name.
TEST_F(FieldBinding, SetFieldNameTakesTheDataSetsSpelling)
{
    query->Open();
    TVrex_Field* f = vrex->FFields->Add();
    f->SetFieldName("custno");
    EXPECT_EQ(f->FDataSetField.get(), query->FindField("CustNo"));
    EXPECT_EQ(f->FFieldName, "CustNo");

    f->SetFieldName("NoSuchField");
    EXPECT_EQ(f->FFieldName, "NoSuchField");
    EXPECT_EQ(f->GetDataSetField(), nullptr);
    EXPECT_EQ(f->GetDisplayName(), "NoSuchField");
}

TEST_F(FieldBinding, ClosedDataSetBindsOnlyWithPersistentFields)
{
    TVrex_Field* f = vrex->FFields->Add();
    f->SetFieldName("Company");
    // Naming a field on a closed data set isn't an error. The name is kept, and GetDataSetField
    // looks it up again on a later call, so the same definition is bound once the query has been
    // opened.
    EXPECT_EQ(f->GetDataSetField(), nullptr);
    query->Open();
    EXPECT_EQ(f->GetDataSetField(), query->FindField("Company"));
    query->Close();

    TField* persistent = CreateFieldOfType(ftInteger, &form);
    persistent->SetFieldName("CustNo");
    // A persistent field exists without the query being open, so SetFieldName can bind to it
    // immediately and take over its spelling.
    persistent->SetDataSet(query);
    TVrex_Field* g = vrex->FFields->Add();
    g->SetFieldName("CUSTNO");
    EXPECT_EQ(g->FDataSetField.get(), persistent);
    EXPECT_EQ(g->FFieldName, "CustNo");
}

// Between BeginLoading and Loaded, SetFieldName neither binds nor corrects the spelling, even
// though the query is open and has a matching field. The link is made later by GetDataSetField,
// which finds "Company" from the stored "company".
TEST_F(FieldBinding, WhileLoadingOnlyTheNameIsStored)
{
    query->Open();
    vrex->BeginLoading();
    TVrex_Field* f = vrex->FFields->Add();
    f->SetFieldName("company");
    EXPECT_EQ(f->FDataSetField.get(), nullptr);
    EXPECT_EQ(f->FFieldName, "company");
    vrex->Loaded();
    query->Close();
    EXPECT_EQ(f->GetDataSetField(), nullptr); // closed, no persistent fields
    query->Open();
    EXPECT_EQ(f->GetDataSetField(), query->FindField("Company"));
}

// A build opens a closed data set and closes it again, which frees the fields
// it created; the cached link must not outlive them.
TEST_F(FieldBinding, CachedFieldIsDroppedWhenTheDataSetFreesIt)
{
    query->Open();
    TVrex_Field* f = vrex->FFields->Add();
    f->SetFieldName("Company");
    ASSERT_NE(f->FDataSetField.get(), nullptr);
    query->Close();
    EXPECT_EQ(f->FDataSetField.get(), nullptr);
    EXPECT_EQ(f->GetDataSetField(), nullptr);
    f->SetValue(); // nothing bound: keeps its texts
    EXPECT_EQ(f->FValue, "");
    // Reopening creates new field objects. SetValue finds the new one by name, so the definition
    // needs no second SetFieldName.
    query->Open();
    f->SetValue();
    EXPECT_EQ(f->FValue, "Kauai Dive");
}

TEST_F(FieldBinding, FreedDataSetIsForgotten)
{
    TVrex_Field* f = AddField(*vrex, "Company", "A");
    query->Open();
    ASSERT_NE(f->GetDataSetField(), nullptr);
    // From here on the query member points to a freed object and must not be used. The component
    // has cleared its own pointer, so the calls below behave as they do without a data set: no
    // field, not enabled, no levels.
    delete query;
    EXPECT_EQ(vrex->FDataSet, nullptr);
    EXPECT_EQ(f->GetDataSetField(), nullptr);
    EXPECT_FALSE(f->Enabled());
    vrex->LoadLevels();
    EXPECT_EQ(vrex->FLevels->Count(), 0);
}

// The first read of an empty caption stores what it finds, and later reads return that. A bound
// field takes the display label, an unbound one its field name, so "Firm" survives a change to
// "Other", and "Company" survives the query being opened.
TEST_F(FieldBinding, CaptionFallbackIsTakenOnce)
{
    query->Open();
    query->FindField("Company")->SetDisplayLabel("Firm");
    TVrex_Field* bound = AddField(*vrex, "Company");
    EXPECT_EQ(bound->GetCaption(), "Firm");
    query->FindField("Company")->SetDisplayLabel("Other");
    EXPECT_EQ(bound->GetCaption(), "Firm");
    query->Close();

    TVrex_Field* unbound = AddField(*vrex, "Company");
    EXPECT_EQ(unbound->GetCaption(), "Company");
    query->Open();
    // Closing freed the earlier field object together with its label, so the label has to be set
    // again on the new one.
    query->FindField("Company")->SetDisplayLabel("Firm");
    EXPECT_EQ(unbound->GetCaption(), "Company");

    unbound->FCaption = ""; // an emptied caption is filled again at the next read
    EXPECT_EQ(unbound->GetCaption(), "Firm");
}

// SetFormat stores the text in every case shown, and passes it on when the bound field has a
// display format: 10.5 with "#,##0.000" shows as "10.500". On the string field it has no visible
// effect, and an empty format clears the field's own.
TEST_F(FieldBinding, FormatIsPushedIntoTheDisplayFormat)
{
    query->Open();
    TVrex_Field* text = AddField(*vrex, "Company");
    text->SetFormat("0.00");
    EXPECT_EQ(text->FFormat, "0.00");
    EXPECT_EQ(query->FindField("Company")->DisplayText(), "Kauai Dive");

    TVrex_Field* amount = AddField(*vrex, "Amount");
    amount->SetFormat("#,##0.000");
    EXPECT_EQ(GetStrProp(query->FindField("Amount"), "DisplayFormat"), "#,##0.000");
    EXPECT_EQ(query->FindField("Amount")->DisplayText(), "10.500");
    amount->SetFormat("");
    EXPECT_EQ(GetStrProp(query->FindField("Amount"), "DisplayFormat"), "");

    // Unbound: only stored.
    query->Close();
    TVrex_Field* later = AddField(*vrex, "CustNo");
    later->SetFormat("0000");
    EXPECT_EQ(later->FFormat, "0000");
}

// Each check needs both the flag and a suitable field. Notes is the case that separates the modes:
// as a picture it passes in a real build and fails in a layout build.
TEST_F(FieldBinding, PictureAndTotalChecksDependOnTheMode)
{
    struct Case
    {
        const char* field;
        bool picture; // the flag set: IsPicture, else Totalized
        bool real;    // a real build: by the bound field's class
        bool design;  // a layout build: by the field definition's type
    };
    const Case cases[] = {
        {"Company", false, false, false}, {"CustNo", false, true, true},   {"Amount", false, true, true},
        {"Notes", true, true, false}, // a memo is a blob field, but ftMemo is no picture type
        {"Photo", true, true, true},      {"Company", true, false, false},
    };
    query->Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.picture ? " picture" : " total"));
        TVrex_Field* f = AddField(*vrex, c.field);
        (c.picture ? f->FIsPicture : f->FTotalized) = true;
        // One pointer to member selects the check, so both kinds of case go through the same three
        // expectations.
        bool (TVrex_Field::*check)() = c.picture ? &TVrex_Field::CheckPicture : &TVrex_Field::CheckTotalized;
        DesignPreview = false;
        EXPECT_EQ((f->*check)(), c.real);
        DesignPreview = true;
        EXPECT_EQ((f->*check)(), c.design);
        (c.picture ? f->FIsPicture : f->FTotalized) = false;
        // DesignPreview is still true here; with the flag off, the suitable type alone isn't
        // enough.
        EXPECT_FALSE((f->*check)());
    }
    // DesignPreview is global, so leaving it set would switch the tests that follow to layout
    // mode.
    DesignPreview = false;
}

TEST_F(FieldBinding, EnabledAndDataTypeAskTheDataSet)
{
    TVrex_Field* f = AddField(*vrex, "company");
    EXPECT_TRUE(f->Enabled()); // closed: by the field definitions, any letter case
    EXPECT_EQ(f->DataType(), ftString);
    // An unknown name makes the field disabled and its type ftUnknown, without an error. The next
    // line reads it at index 1 because AddField appended it after "company".
    EXPECT_FALSE(AddField(*vrex, "Nothing")->Enabled());
    EXPECT_EQ(vrex->FFields->GetItem(1)->DataType(), ftUnknown);

    // A persistent field the source does not define: listed, but without a definition.
    TField* extra = CreateFieldOfType(ftInteger, &form);
    extra->SetFieldName("Extra");
    extra->SetDataSet(query);
    TVrex_Field* e = AddField(*vrex, "Extra");
    EXPECT_TRUE(e->Enabled());
    // Enabled is satisfied by the field list, but DataType needs the definition and raises an
    // error when a listed field has none. Being enabled therefore doesn't guarantee that DataType
    // can be called.
    EXPECT_THROW(e->DataType(), EDatabaseError);

    TVrex lone(nullptr);
    TVrex_Field* g = AddField(lone, "Company");
    EXPECT_FALSE(g->Enabled());
    EXPECT_EQ(g->DataType(), ftUnknown);
    EXPECT_EQ(g->GetDataSetField(), nullptr);
}

TEST_F(FieldBinding, DefaultsFromAField)
{
    TVrex_Field* none = AddField(*vrex, "X", "Old");
    // A null field replaces only the level code, "Old" becoming "LevelName"; the name and the
    // caption stay as they are.
    none->GetDefaultsFromField(nullptr);
    EXPECT_EQ(none->FLevelCode, "LevelName");
    EXPECT_EQ(none->FFieldName, "X");
    EXPECT_EQ(none->FCaption, "");

    query->Open();
    TField* amount = query->FindField("Amount");
    amount->SetDisplayLabel("Paid");
    amount->SetVisible(false);
    SetStrProp(amount, "DisplayFormat", "0.0");
    TVrex_Field* f = vrex->FFields->Add();
    // Here the definition has no name beforehand: the link, name, caption, alignment, visibility
    // and format are all taken from the given field.
    f->GetDefaultsFromField(amount);
    EXPECT_EQ(f->FLevelCode, "LevelName");
    EXPECT_EQ(f->FDataSetField.get(), amount);
    EXPECT_EQ(f->FFieldName, "Amount");
    EXPECT_EQ(f->FCaption, "Paid");
    EXPECT_EQ(f->FAlignment, taRightJustify);
    EXPECT_FALSE(f->FVisible);
    EXPECT_EQ(f->FFormat, "0.0");
}

// For each record SetValue reads the current values, GetIsChanged compares them with the old ones,
// and SetOldValue then makes them the old ones before the next record. Calling SetOldValue before
// the comparison would hide every change. The comparison respects letter case: "Kauai Dive" to
// "kauai dive" is a change, and the equal third record is not.
TEST_F(FieldBinding, ValuesOfConsecutiveRecords)
{
    query->Open();
    TVrex_Field* company = AddField(*vrex, "Company");
    TVrex_Field* photo = AddField(*vrex, "Photo");
    photo->FIsPicture = true;

    vrex->FFields->SetValue(); // record 1: a bitmap
    EXPECT_EQ(company->FValue, "Kauai Dive");
    ASSERT_NE(photo->FPicture->Graphic(), nullptr);
    EXPECT_EQ(photo->FPicture->Width(), 3);
    vrex->FFields->SetOldValue();
    EXPECT_EQ(photo->FOldPicture->Width(), 3);
    EXPECT_FALSE(company->GetIsChanged());

    query->Next(); // record 2: differs only in letter case; a blob that is no picture
    vrex->FFields->SetValue();
    EXPECT_TRUE(company->GetIsChanged());
    // Bytes that can't be read as a picture leave it empty instead of raising an error, so the
    // picture of record 1 doesn't carry over.
    EXPECT_EQ(photo->FPicture->Graphic(), nullptr);
    EXPECT_FALSE(photo->GetIsChanged()); // pictures take no part
    vrex->FFields->SetOldValue();
    EXPECT_EQ(photo->FOldPicture->Graphic(), nullptr);

    query->Next(); // record 3: same text, null picture
    vrex->FFields->SetValue();
    EXPECT_FALSE(company->GetIsChanged());

    photo->Preliminary();
    EXPECT_EQ(photo->FValue, "");
    EXPECT_EQ(photo->FOldValue, "");
    EXPECT_EQ(photo->FWidth, 0);
}

// The query stays closed: test values need no record. A picture field gets the test image as both
// current and old picture with empty texts, and a text field gets "##" for both values.
TEST_F(FieldBinding, TestValuesOfALayoutBuild)
{
    DesignPreview = true;
    TVrex_Field* photo = AddField(*vrex, "Photo");
    photo->FIsPicture = true;
    TVrex_Field* company = AddField(*vrex, "Company");
    vrex->FFields->SetTestValue();
    EXPECT_EQ(photo->FValue, "");
    EXPECT_EQ(photo->FOldValue, "");
    for (TPicture* p : {photo->FPicture.get(), photo->FOldPicture.get()}) {
        ASSERT_NE(p->Graphic(), nullptr);
        EXPECT_EQ(p->Width(), 153);
        EXPECT_EQ(p->Height(), 139);
    }
    EXPECT_NE(photo->FPicture->Graphic(), photo->FOldPicture->Graphic()); // each its own copy
    EXPECT_EQ(company->FValue, "##");
    EXPECT_EQ(company->FOldValue, "##");
    DesignPreview = false;

    TBitmap test;
    test.LoadFromResourceName("TESTIMAGE");
    // Qt reports a color count only for images with a palette, so this also checks that loading
    // the resource keeps it indexed.
    EXPECT_EQ(test.Image().colorCount(), 16);
}

// ---------------------------------------------------------------------------
// LoadFromDataSet

TEST_F(FieldBinding, LoadFromAnOpenDataSet)
{
    // The existing field and header count are there to be replaced: loading discards the old
    // definition and resets the counts.
    AddField(*vrex, "Old", "X");
    vrex->SetHeadersCount(1);
    query->Open();
    query->FindField("Amount")->SetDisplayLabel("Paid");
    vrex->LoadFromDataSet();
    // An assertion that stops the test, because the loop below would raise an error at the first
    // missing index.
    ASSERT_EQ(vrex->FFields->Count(), 5);
    const QStringList names{"CustNo", "Company", "Amount", "Notes", "Photo"};
    for (int i = 0; i < 5; ++i) {
        TVrex_Field* f = vrex->FFields->GetItem(i);
        EXPECT_EQ(f->FFieldName, names[i]);
        EXPECT_EQ(f->FDataSetField.get(), query->FindField(names[i]));
        EXPECT_EQ(f->FLevelCode, "LevelName");
    }
    EXPECT_EQ(vrex->FFields->GetItem(2)->FCaption, "Paid");
    EXPECT_EQ(vrex->FFields->GetItem(0)->FAlignment, taRightJustify);
    EXPECT_EQ(vrex->FHeadersCount, 0);
    EXPECT_EQ(vrex->FTotalsCount, 0);
}

// Loading from a closed data set doesn't open it. Only the names come from the definitions; with
// no field object to ask, the caption and format stay empty and Amount is left-aligned, where the
// open query would give right alignment.
TEST_F(FieldBinding, LoadFromAClosedDataSetTakesTheDefinitions)
{
    vrex->LoadFromDataSet();
    ASSERT_EQ(vrex->FFields->Count(), 5);
    TVrex_Field* f = vrex->FFields->GetItem(2);
    EXPECT_EQ(f->FFieldName, "Amount");
    EXPECT_EQ(f->FDataSetField.get(), nullptr);
    EXPECT_EQ(f->FLevelCode, "LevelName");
    EXPECT_EQ(f->FCaption, "");
    EXPECT_EQ(f->FAlignment, taLeftJustify);
    EXPECT_TRUE(f->FVisible);
    EXPECT_EQ(f->FFormat, "");
    EXPECT_FALSE(query->Active());
}

// A data set that cannot tell its fields must not cost the report its definition.
TEST_F(FieldBinding, LoadFromAFailingDataSetKeepsTheDefinition)
{
    AddField(*vrex, "CustNo", "A");
    AddField(*vrex, "Company", "B");
    vrex->SetHeadersCount(1);
    vrex->SetTotalsCount(1);
    // The table doesn't exist, so the error comes while the fields are being determined. Both
    // codes and both counts must survive it, which means the old definition may be cleared only
    // after that step has succeeded.
    TQuery* broken = db.OwnedQuery("select * from nosuchtable", &form);
    vrex->SetDataSet(broken);
    EXPECT_THROW(vrex->LoadFromDataSet(), EDatabaseError);
    EXPECT_EQ(LevelCodes(*vrex), (QStringList{"A", "B"}));
    EXPECT_EQ(vrex->FHeadersCount, 1);
    EXPECT_EQ(vrex->FTotalsCount, 1);

    vrex->SetDataSet(nullptr);
    vrex->LoadFromDataSet(); // without a data set nothing happens
    EXPECT_EQ(vrex->FFields->Count(), 2);
}

// Unlike a failing data set, one that opens without columns is a valid answer: the old field is
// removed. The totals count becomes -1, the limit for a collection without runs, whereas loading
// five fields with the same level code gives one run and a count of 0.
TEST_F(FieldBinding, LoadFromADataSetWithoutFieldsLeavesNoField)
{
    AddField(*vrex, "CustNo", "A");
    TQuery* empty = db.OwnedQuery("pragma foreign_keys = 0", &form); // a statement without columns
    vrex->SetDataSet(empty);
    vrex->LoadFromDataSet();
    EXPECT_EQ(vrex->FFields->Count(), 0);
    EXPECT_EQ(vrex->FHeadersCount, 0);
    EXPECT_EQ(vrex->FTotalsCount, -1);
}
