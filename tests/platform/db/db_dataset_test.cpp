// Data sets and fields over real SQLite files made by the test: walking,
// field classes from declared types, display texts, created against
// persistent fields, field names and definitions, pictures from blobs.
#include "DbSql.h"
#include "Graphics.h"
#include "TypInfo.h"
#include "engine_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <limits>

using namespace vrex;

namespace {

// Makes a real encoded bitmap in memory, so the picture test can recognise the result by its width
// and height. The buffer writes straight into the returned array.
QByteArray BmpData(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return data;
}

// A component that forgets a field when it is freed, as report components do.
class Holder : public TComponent
{
  public:
    using TComponent::TComponent;
    TField* Field = nullptr;

  protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        // Compares addresses and does not look into the component, which is on its way out.
        // Without this reset, Field would be left pointing to freed memory once the data set
        // closes.
        if (Operation == opRemove && AComponent == Field) Field = nullptr;
    }
};

// Each test gets a new fixture object and so its own customer table. The three rows are inserted
// in ascending CustNo order, and tests that depend on the order still ask for it in the statement.
class DataSetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Db.MakeTable(
            QStringLiteral("customer"),
            {{"CustNo", "INTEGER"}, {"Company", "VARCHAR(30)"}, {"Country", "VARCHAR(20)"}},
            {{1221, "Kite Works", "Fiji"}, {1231, "Pebble Co", "Malta"}, {1351, "Dune Ltd", "Chile"}});
    }
    // Being a member, it outlives the queries that test bodies hold in local variables.
    EngineDb Db;
};

} // namespace

TEST_F(DataSetTest, WalksEveryRecordOnceAndAgainAfterFirst)
{
    auto q = Db.Query(QStringLiteral("SELECT * FROM customer ORDER BY CustNo"));
    EXPECT_FALSE(q->Active());
    // A closed data set reports its end, so a loop on Eof does nothing instead of failing.
    EXPECT_TRUE(q->Eof());
    q->Open();
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->RecordCount(), 3);
    // Two passes, as a report build makes them: the second starts with First.
    for (int pass = 0; pass < 2; ++pass) {
        QStringList seen;
        for (q->First(); !q->Eof(); q->Next())
            seen << q->FieldByName(QStringLiteral("Company"))->DisplayText();
        EXPECT_EQ(seen, QStringList({"Kite Works", "Pebble Co", "Dune Ltd"})) << "pass " << pass;
    }
    // At the end the fields keep the last record's values; Next stays at the end.
    q->Next();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->FieldByName(QStringLiteral("CustNo"))->AsInteger(), 1351);
    q->SetActive(false);
    EXPECT_FALSE(q->Active());
    // Moving and counting need an open cursor and raise an error without one, unlike Eof, which
    // can be asked at any time.
    EXPECT_THROW(q->First(), EDatabaseError);
    EXPECT_THROW(q->RecordCount(), EDatabaseError);
}

TEST_F(DataSetTest, EmptyResultIsAtEndAtOnce)
{
    auto q = Db.Query(QStringLiteral("SELECT * FROM customer WHERE CustNo < 0"));
    q->Open();
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(q->RecordCount(), 0);
    // The fields come from the columns of the statement, so they exist even without a single
    // record. Their display text is then empty, as for a null value.
    EXPECT_EQ(q->FieldCount(), 3);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Company"))->DisplayText(), QString());
}

TEST(DataSetFieldClasses, FollowDeclaredTypes)
{
    // Type is compared twice below, on the field object and on its definition, so the two ways of
    // deriving it cannot drift apart.
    struct Case
    {
        const char* Declared;
        const char* ClassName;
        TFieldType Type;
        TAlignment Alignment;
    };
    // The position in this list is also the column number in the table and the index of the field,
    // so cases can be added anywhere without further changes.
    const Case cases[] = {
        {"INTEGER", "TIntegerField", ftInteger, taRightJustify},
        {"int", "TIntegerField", ftInteger, taRightJustify},
        {"SMALLINT", "TSmallintField", ftSmallint, taRightJustify},
        {"AUTOINC", "TAutoIncField", ftAutoInc, taRightJustify},
        {"BIGINT", "TLargeintField", ftLargeint, taRightJustify},
        {"REAL", "TFloatField", ftFloat, taRightJustify},
        {"DOUBLE PRECISION", "TFloatField", ftFloat, taRightJustify},
        {"Currency", "TCurrencyField", ftCurrency, taRightJustify},
        {"MONEY", "TCurrencyField", ftCurrency, taRightJustify},
        {"NUMERIC(10,2)", "TBCDField", ftBCD, taRightJustify},
        {"BOOLEAN", "TBooleanField", ftBoolean, taLeftJustify},
        {"DATE", "TDateField", ftDate, taLeftJustify},
        {"TIME", "TTimeField", ftTime, taLeftJustify},
        {"DATETIME", "TDateTimeField", ftDateTime, taLeftJustify},
        {"TIMESTAMP", "TDateTimeField", ftDateTime, taLeftJustify},
        {"BLOB", "TBlobField", ftBlob, taLeftJustify},
        {"GRAPHIC", "TGraphicField", ftGraphic, taLeftJustify},
        {"MEMO", "TMemoField", ftMemo, taLeftJustify},
        {"VARCHAR(25)", "TStringField", ftString, taLeftJustify},
        {"DATETEXT", "TStringField", ftString, taLeftJustify}, // the leading word decides, not a prefix
        {"", "TStringField", ftString, taLeftJustify},
    };
    EngineDb db;
    EngineDb::Columns columns;
    QVariantList row;
    for (size_t i = 0; i < std::size(cases); ++i) {
        columns.push_back({QStringLiteral("c%1").arg(i), QString::fromLatin1(cases[i].Declared)});
        // The only row holds nulls, so there is no value to take a type from and the declaration
        // alone has to decide.
        row << QVariant();
    }
    db.MakeTable(QStringLiteral("t"), columns, {row});
    // The second statement reaches the same columns through an alias and a condition, and the
    // declared types must come through that as well.
    for (const char* sql : {"SELECT * FROM t", "SELECT t.* FROM t AS t WHERE 1 = 1"}) {
        auto q = db.Query(QString::fromLatin1(sql));
        q->Open();
        ASSERT_EQ(q->FieldCount(), int(std::size(cases)));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const TField* f = q->Fields()->Fields(int(i));
            EXPECT_EQ(f->ClassName(), QString::fromLatin1(cases[i].ClassName)) << cases[i].Declared;
            EXPECT_EQ(f->DataType(), cases[i].Type) << cases[i].Declared;
            EXPECT_EQ(f->Alignment(), cases[i].Alignment) << cases[i].Declared;
            EXPECT_EQ(q->FieldDefs()->Items(int(i))->DataType(), cases[i].Type) << cases[i].Declared;
        }
    }
    // The length in brackets comes back through the second argument. Spaces around the brackets
    // and lower case make no difference: "varchar ( 25 )" gives ftString and 25.
    int size = 0;
    EXPECT_EQ(FieldTypeFromDeclaredType(QStringLiteral("varchar ( 25 )"), &size), ftString);
    EXPECT_EQ(size, 25);
}

TEST(DataSetFieldClasses, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    EngineDb db;
    db.MakeTable(QStringLiteral("t"), {{"Price", "CURRENCY"}}, {{2.5}, {4.0}});
    // SQLite reports no declared type for an expression, so the CURRENCY of Price does not carry
    // over to its sum. Total becomes ftFloat from its value, 2.5 + 4.0 = 6.5.
    auto q = db.Query(QStringLiteral("SELECT SUM(Price) AS Total, COUNT(*) AS N, 'x' AS Label FROM t"));
    // Known before opening too, as a layout preview needs them.
    q->FieldDefs()->Update();
    ASSERT_EQ(q->FieldDefs()->Count(), 3);
    EXPECT_EQ(q->FieldDefs()->Find(QStringLiteral("total"))->DataType(), ftFloat);
    q->Open();
    // These checks ask for a numeric ancestor, which leaves the exact numeric class open.
    EXPECT_TRUE(q->FieldByName(QStringLiteral("Total"))->InheritsFrom(QStringLiteral("TNumericField")));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Total"))->AsFloat(), 6.5);
    EXPECT_TRUE(q->FieldByName(QStringLiteral("N"))->InheritsFrom(QStringLiteral("TNumericField")));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Label"))->ClassName(), QStringLiteral("TStringField"));
}

TEST(DataSetFieldClasses, RepeatedColumnNamesStayApart)
{
    EngineDb db;
    db.MakeTable(QStringLiteral("a"), {{"CustNo", "INTEGER"}}, {{7}});
    // The table is joined with itself, so both columns are called CustNo. The second gets the
    // suffix _1, which keeps each of them reachable by name.
    auto q = db.Query(QStringLiteral("SELECT a.CustNo, b.CustNo FROM a, a AS b"));
    q->Open();
    QStringList names;
    for (TField* f : *q->Fields())
        names << f->FieldName();
    EXPECT_EQ(names, QStringList({"CustNo", "CustNo_1"}));
}

TEST(DataSetDisplayText, FormatsByClassAndDisplayFormat)
{
    // In DisplayFormat a null pointer and an empty string differ: null expects the property to be
    // missing, while "" sets an empty format and so expects the default text of the class.
    struct Case
    {
        const char* Declared;
        QVariant Value;
        const char* DisplayFormat; // none: the field has no such property
        const char* Expected;
        double AsFloat;
    };
    // Some rows need working out. -0.125 takes the part of the format after the semicolon and
    // rounds to (0.13). A date as a number counts days with the time as a fraction, so 18:00 turns
    // 45366 into 45366.75. Blob classes show a caption in capitals when they hold data and in
    // mixed case when null. Text that is no date gives an empty text and 0.
    const Case cases[] = {
        {"INTEGER", 1234, "", "1234", 1234},
        {"INTEGER", 1234, "#,##0.00", "1,234.00", 1234},
        {"FLOAT", 1234.5, "", "1234.5", 1234.5},
        {"FLOAT", 1234.5, "#,##0.00", "1,234.50", 1234.5},
        {"FLOAT", -0.125, "0.00;(0.00)", "(0.13)", -0.125},
        {"CURRENCY", 1234.5, "", "$1,234.50", 1234.5},
        {"CURRENCY", 1234.5, "#,##0.0", "1,234.5", 1234.5},
        {"NUMERIC", 12.25, "", "12.25", 12.25},
        {"INTEGER", QVariant(), "#,##0", "", 0},
        {"CURRENCY", QVariant(), "", "", 0},
        {"DATE", "2024-03-15", "", "3/15/2024", 45366},
        {"DATE", "2024-03-15", "dd-mm-yyyy", "15-03-2024", 45366},
        {"DATETIME", "2024-03-15 00:00:00", "", "3/15/2024", 45366},
        {"DATETIME", "2024-03-15T18:00:00", "", "3/15/2024 6:00:00 PM", 45366.75},
        {"TIME", "06:00:00", "hh.nn", "06.00", 0.25},
        {"DATE", "not a date", "", "", 0},
        {"DATE", QVariant(), "dd", "", 0},
        {"BOOLEAN", 1, nullptr, "True", 1},
        {"BOOLEAN", 0, nullptr, "False", 0},
        {"VARCHAR(10)", "Kite", nullptr, "Kite", 0},
        {"VARCHAR(10)", QVariant(), nullptr, "", 0},
        {"MEMO", "long text", nullptr, "(MEMO)", 0},
        {"BLOB", QByteArray("\x01\x02", 2), nullptr, "(BLOB)", 0},
        {"GRAPHIC", QByteArray("\x01\x02", 2), nullptr, "(GRAPHIC)", 0},
        {"GRAPHIC", QVariant(), nullptr, "(Graphic)", 0},
        {"MEMO", QVariant(), nullptr, "(Memo)", 0},
        {"BLOB", QVariant(), nullptr, "(Blob)", 0},
        {"FLOAT", 94207.80000000005, "", "94207.8", 94207.80000000005},
    };
    EngineDb db;
    EngineDb::Columns columns;
    QVariantList row;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // One column for each case, all in a single row, so one query covers the whole list and
        // field i belongs to case i.
        columns.push_back({QStringLiteral("c%1").arg(i), QString::fromLatin1(cases[i].Declared)});
        row << cases[i].Value;
    }
    db.MakeTable(QStringLiteral("t"), columns, {row});
    auto q = db.Query(QStringLiteral("SELECT * FROM t"));
    q->Open();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TField* f = q->Fields()->Fields(int(i));
        const QString what = QStringLiteral("%1 %2").arg(QString::fromLatin1(c.Declared), c.Value.toString());
        if (c.DisplayFormat) {
            // An assertion, because the next line writes the property by name and would raise an
            // error if it were missing.
            ASSERT_NE(GetPropInfo(f, QStringLiteral("DisplayFormat")), nullptr) << qPrintable(what);
            SetStrProp(f, QStringLiteral("DisplayFormat"), QString::fromLatin1(c.DisplayFormat));
        } else {
            EXPECT_EQ(GetPropInfo(f, QStringLiteral("DisplayFormat")), nullptr) << qPrintable(what);
        }
        EXPECT_EQ(f->DisplayText(), QString::fromLatin1(c.Expected)) << qPrintable(what);
        // Text and blob fields are left out of this comparison, so the 0 in their cases is just a
        // filler.
        if (f->InheritsFrom(QStringLiteral("TNumericField")) ||
            f->InheritsFrom(QStringLiteral("TDateTimeField")) || f->DataType() == ftBoolean) {
            EXPECT_DOUBLE_EQ(f->AsFloat(), c.AsFloat) << qPrintable(what);
        }
    }
    // The display format changes only the display text.
    TField* price = q->Fields()->Fields(6);
    // Field 6 is the CURRENCY case with the format "#,##0.0", which displays as 1,234.5. A case
    // inserted before it would shift this index.
    EXPECT_EQ(price->AsString(), QStringLiteral("1234.5"));
}

TEST_F(DataSetTest, CreatedFieldsAreFreedOnCloseAndTheirHoldersTold)
{
    auto q = Db.Query(QStringLiteral("SELECT * FROM customer"));
    EXPECT_TRUE(q->DefaultFields());
    EXPECT_EQ(q->FindField(QStringLiteral("CustNo")), nullptr); // closed: no field objects yet
    q->Open();
    EXPECT_TRUE(q->DefaultFields());
    TField* custNo = q->FindField(QStringLiteral("custno")); // letter case does not matter
    ASSERT_NE(custNo, nullptr);
    EXPECT_EQ(custNo->FieldName(), QStringLiteral("CustNo"));
    EXPECT_EQ(custNo->FullName(), QStringLiteral("CustNo"));
    EXPECT_EQ(custNo->DisplayLabel(), QStringLiteral("CustNo"));
    EXPECT_EQ(custNo->DataSet(), q.get());
    EXPECT_EQ(custNo->Index(), 0);
    EXPECT_TRUE(custNo->Visible());
    EXPECT_EQ(q->FindField(QStringLiteral("Nope")), nullptr);
    try {
        q->FieldByName(QStringLiteral("Nope"));
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Nope' not found"));
    }

    // Two ways of watching the same field: the reference clears itself, and the holder has to be
    // told through Notification.
    TComponentRef<TField> ref(custNo);
    Holder holder(nullptr);
    holder.Field = custNo;
    // Registers the holder with the field. This has to come before Close, since that is when the
    // field is freed and its watchers are called.
    custNo->FreeNotification(&holder);
    q->Close();
    // From here custNo points to a freed object, so the checks look at the two watchers and leave
    // the pointer itself alone.
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(holder.Field, nullptr);
    EXPECT_EQ(q->FieldCount(), 0);
    // Opening again makes new field objects, so a field has to be looked up anew after each open.
    q->Open();
    EXPECT_NE(q->FindField(QStringLiteral("CustNo")), nullptr);
}

TEST_F(DataSetTest, PersistentFieldsLiveAcrossCloseAndLimitTheFields)
{
    // Owns the query and the fields, which is why the fields can outlast both a close and the
    // query itself.
    TComponent form(nullptr);
    TQuery* q = Db.OwnedQuery(QStringLiteral("SELECT * FROM customer ORDER BY CustNo"), &form);
    auto* custNo = new TIntegerField(&form);
    custNo->SetName(QStringLiteral("Query1CustNo"));
    custNo->SetFieldName(QStringLiteral("CUSTNO")); // matched to the column ignoring case
    custNo->SetDisplayLabel(QStringLiteral("Customer"));
    SetStrProp(custNo, QStringLiteral("DisplayFormat"), QStringLiteral("#,##0"));
    // Attaches the field through its published property; SetDataSet does the same further down.
    SetObjectProp(custNo, QStringLiteral("DataSet"), q);
    ASSERT_EQ(custNo->DataSet(), q);

    // One attached field is enough to turn default fields off, even before the first open.
    EXPECT_FALSE(q->DefaultFields());
    EXPECT_EQ(q->FindField(QStringLiteral("CustNo")), custNo); // found while closed
    // Their definitions are read on demand, as a layout preview asks for the data type.
    EXPECT_EQ(q->FieldDefs()->Find(QStringLiteral("Company"))->DataType(), ftString);
    q->Open();
    EXPECT_FALSE(q->DefaultFields());
    // The statement selects three columns, but no field is created beside the persistent one, so
    // Company cannot be found although its definition can.
    EXPECT_EQ(q->FieldCount(), 1);
    EXPECT_EQ(q->FindField(QStringLiteral("Company")), nullptr);
    EXPECT_EQ(custNo->DisplayText(), QStringLiteral("1,221"));
    EXPECT_EQ(custNo->DisplayLabel(), QStringLiteral("Customer"));
    EXPECT_THROW(custNo->SetDataSet(nullptr), EDatabaseError); // not while open
    q->Close();
    EXPECT_EQ(q->FindField(QStringLiteral("CustNo")), custNo);
    // The field object stays but its value does not: the 1221 it held while open is gone after the
    // close.
    EXPECT_TRUE(custNo->IsNull());

    // A persistent field the source lacks: the open fails and leaves the data set closed.
    auto* missing = new TStringField(&form);
    // This field is attached after custNo, which does have a column. The failed open must
    // therefore also undo a binding that could be made.
    missing->SetFieldName(QStringLiteral("Region"));
    missing->SetDataSet(q);
    try {
        q->Open();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Region' not found"));
    }
    EXPECT_FALSE(q->Active());
    // An index left from the failed attempt would point into a cursor that no longer exists.
    EXPECT_EQ(custNo->FieldNo(), -1); // not left bound to the failed cursor
    delete missing;                   // a freed field leaves its data set
    EXPECT_EQ(q->FieldCount(), 1);
    q->Open();
    EXPECT_TRUE(q->Active());
    delete q; // a freed data set leaves its fields detached
    // custNo belongs to the form and is still alive here; its pointer to the deleted query has
    // been cleared.
    EXPECT_EQ(custNo->DataSet(), nullptr);
}

TEST_F(DataSetTest, FieldNamesAndDefinitionsOpenOrClosed)
{
    auto q = Db.Query(QStringLiteral("SELECT Country, CustNo FROM customer"));
    TStringList names;
    // Left in the list on purpose: GetFieldNames has to replace the contents, not add to them.
    names.Add(QStringLiteral("stale"));
    q->GetFieldNames(&names); // closed: from the field definitions
    EXPECT_EQ(names.ToStringList(), QStringList({"Country", "CustNo"}));
    EXPECT_FALSE(q->Active());
    // The index follows the SELECT list, where CustNo comes second, and not the column order of
    // the table.
    EXPECT_EQ(q->FieldDefs()->IndexOf(QStringLiteral("custno")), 1);
    EXPECT_EQ(q->FieldDefs()->Find(QStringLiteral("CustNo"))->DataType(), ftInteger);
    // The size is the length in the declared VARCHAR(20).
    EXPECT_EQ(q->FieldDefs()->Find(QStringLiteral("Country"))->Size(), 20);
    try {
        // Find on the definitions raises an error for an unknown name, whereas FindField on the
        // data set returns null.
        q->FieldDefs()->Find(QStringLiteral("Company"));
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field 'Company' not found"));
    }
    q->Open();
    q->GetFieldNames(&names); // open: from the field objects
    EXPECT_EQ(names.ToStringList(), QStringList({"Country", "CustNo"}));
}

TEST_F(DataSetTest, ControlsDisabledNestAndActiveWaitsForTheFormToLoad)
{
    auto q = Db.Query(QStringLiteral("SELECT * FROM customer"));
    q->DisableControls();
    q->DisableControls();
    q->EnableControls();
    // The calls are counted: after two disables and one enable the controls are still disabled,
    // and the second enable releases them.
    EXPECT_TRUE(q->ControlsDisabled());
    q->EnableControls();
    EXPECT_FALSE(q->ControlsDisabled());

    // While the component is loading, setting Active is just remembered, because the properties it
    // depends on may not have been read yet. Loaded then carries out the open.
    q->BeginLoading();
    SetOrdProp(q.get(), QStringLiteral("Active"), 1);
    EXPECT_FALSE(q->Active());
    EXPECT_EQ(GetOrdProp(q.get(), QStringLiteral("Active")), 1); // written back as it was read
    q->Loaded();
    EXPECT_TRUE(q->Active());
}

TEST(DataSetBlobPicture, LoadsBitmapDataAndEmptiesOnNull)
{
    EngineDb db;
    // The three records stand for the three outcomes: a readable bitmap, a null, and bytes that
    // begin like a bitmap but are none.
    db.MakeTable(QStringLiteral("pics"), {{"Id", "INTEGER"}, {"Img", "GRAPHIC"}},
                 {{1, BmpData(12, 7)}, {2, QVariant()}, {3, QByteArray("BM no bitmap")}});
    auto q = db.Query(QStringLiteral("SELECT Img FROM pics ORDER BY Id"));
    q->Open();
    TField* img = q->FieldByName(QStringLiteral("Img"));
    ASSERT_TRUE(img->InheritsFrom(QStringLiteral("TBlobField")));
    TPicture picture;
    picture.Assign(img);
    EXPECT_EQ(picture.Width(), 12);
    EXPECT_EQ(picture.Height(), 7);
    q->Next(); // NULL: an empty picture
    picture.Assign(img);
    EXPECT_EQ(picture.Graphic(), nullptr);
    // The null has emptied the picture, so it is filled again from the first record. Without that,
    // the check after the failed load could not show that the old contents survive.
    q->First();
    picture.Assign(img);
    q->Next();
    q->Next(); // no bitmap: an error, and the picture keeps what it held
    EXPECT_THROW(picture.Assign(img), EInvalidGraphic);
    EXPECT_EQ(picture.Width(), 12);
    // Any other destination is refused as the platform refuses it.
    TStringList list;
    EXPECT_THROW(list.Assign(img), EConvertError);
}

namespace {

// Rows whose values repeat from one to the next and change type within a
// column that has none declared, with nulls, non-ASCII text and blobs.
EngineDb::Rows MixedRows()
{
    // Written as UTF-8 bytes, so the text does not depend on the encoding the compiler assumes for
    // the source.
    const QString accents = QString::fromUtf8("K\xc3\xaft\xc3\xa9 \xe2\x82\xac");
    return {
        {1, "Kite", 2.5, QByteArray("\x01\x02", 2), "text", "2024-03-15"},
        {1, "Kite", 2.5, QByteArray("\x01\x02", 2), 7, "2024-03-15"},
        {2, accents, QVariant(), QVariant(), 2.5, "not a date"},
        {2, accents, QVariant(), QVariant(), QVariant(), "not a date"},
        {QVariant(), "", -0.0, QByteArray(""), QByteArray("\x00\xff", 2), QVariant()},
        {3, QVariant(), 0.0, QByteArray("\x03", 1), "Kite", "2024-03-16"},
        {3, QVariant(), 0.0, QByteArray("\x03", 1), "Kite", "2024-03-16"},
    };
}

} // namespace

TEST(DataSetRecords, ValuesAreThoseTheDriverGivesOnEveryRecord)
{
    EngineDb db;
    db.MakeTable(QStringLiteral("m"),
                 {{"Id", "INTEGER"},
                  {"Name", "VARCHAR(20)"},
                  {"Price", "FLOAT"},
                  {"Data", "BLOB"},
                  {"Any", ""},
                  {"Day", "DATE"}},
                 MixedRows());
    // Ordering by rowid keeps the order of insertion, which the list of expected days relies on.
    const QString sql = QStringLiteral("SELECT * FROM m ORDER BY rowid");
    // A second connection to the same file, used through plain Qt, gives the reference values. Its
    // own name keeps it apart from other connections.
    QSqlDatabase check =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("records_check"));
    check.setDatabaseName(db.Path());
    ASSERT_TRUE(check.open());
    {
        auto q = db.Query(sql);
        q->Open();
        TField* day = q->FieldByName(QStringLiteral("Day"));
        static_cast<TDateTimeField*>(day)->SetDisplayFormat(QStringLiteral("dd-mm-yyyy"));
        // Rows 2 and 3 hold text that is no date and row 4 holds a null. All three must show
        // nothing, and the loop below expects IsNull for them as well.
        const QStringList days = {"15-03-2024", "15-03-2024", "", "", "", "16-03-2024", "16-03-2024"};
        // The second pass reads the records again after the end was reached and must give the same
        // values as the first.
        for (int pass = 0; pass < 2; ++pass) {
            QSqlQuery expected(check);
            expected.setForwardOnly(true);
            ASSERT_TRUE(expected.exec(sql));
            int row = 0;
            for (q->First(); !q->Eof(); q->Next(), ++row) {
                ASSERT_TRUE(expected.next()) << "row " << row;
                // Covers the first five columns. Day is left out and checked through its display
                // text and IsNull instead.
                for (int i = 0; i < 5; ++i) {
                    const QVariant want = expected.value(i);
                    const QVariant got = q->Fields()->Fields(i)->Value();
                    const std::string what = "pass " + std::to_string(pass) + " row " + std::to_string(row) +
                                             " column " + std::to_string(i);
                    // Type and null state are compared separately because QVariant's equality can
                    // convert between numeric types, so 7 and 7.0 would count as equal.
                    EXPECT_EQ(got.typeId(), want.typeId()) << what;
                    EXPECT_EQ(got.isNull(), want.isNull()) << what;
                    EXPECT_EQ(got, want) << what;
                }
                EXPECT_EQ(day->DisplayText(), days[row]) << "row " << row;
                EXPECT_EQ(day->IsNull(), days[row].isEmpty()) << "row " << row;
            }
            EXPECT_FALSE(expected.next());
            EXPECT_EQ(row, 7);
        }
        EXPECT_EQ(q->FieldByName(QStringLiteral("Id"))->AsInteger(), 3); // the last record stays
    }
    check.close();
    // Qt wants no handle or query left on a connection when it is removed. The queries ended with
    // the block above, and this assignment drops the last handle.
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("records_check"));
}

TEST(DataSetRecords, DisplayTextFollowsFormatAndSettingsWhileTheValueStays)
{
    // FormatSettings is global and shared with other tests. It is put back further down, so
    // nothing between the change and that line may leave the test early, as a failed ASSERT would.
    const TFormatSettings saved = FormatSettings;
    EngineDb db;
    db.MakeTable(QStringLiteral("p"), {{"Price", "FLOAT"}, {"Day", "DATE"}},
                 {{1234.5, "2024-03-15"}, {1234.5, "2024-03-15"}, {99.0, "2024-03-15"}});
    auto q = db.Query(QStringLiteral("SELECT * FROM p ORDER BY rowid"));
    q->Open();
    auto* price = static_cast<TFloatField*>(q->FieldByName(QStringLiteral("Price")));
    TField* day = q->FieldByName(QStringLiteral("Day"));
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1234.5"));
    price->SetDisplayFormat(QStringLiteral("#,##0.00"));
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1,234.50"));
    // The value does not change with this step, but the format set before it must still apply.
    q->Next(); // the same value
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1,234.50"));
    FormatSettings.ThousandSeparator = u'.';
    FormatSettings.DecimalSeparator = u',';
    FormatSettings.ShortMonthNames[2] = QStringLiteral("mar");
    // Neither the value nor the format has changed since the last call, just the global
    // separators. A text kept from that call would be wrong here.
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1.234,50"));
    SetStrProp(day, QStringLiteral("DisplayFormat"), QStringLiteral("d mmm"));
    // The month names are indexed from zero, so entry 2 is March, and mmm takes the changed name.
    EXPECT_EQ(day->DisplayText(), QStringLiteral("15 mar"));
    FormatSettings = saved;
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1,234.50"));
    EXPECT_EQ(day->DisplayText(), QStringLiteral("15 Mar"));
    price->SetDisplayFormat(QString());
    // With no display format, the currency flag selects the default text, adding the sign, the
    // separators and two decimals. AsFloat is not affected.
    price->SetCurrency(true);
    EXPECT_EQ(price->DisplayText(), QStringLiteral("$1,234.50"));
    q->Next();
    EXPECT_EQ(price->DisplayText(), QStringLiteral("$99.00"));
    EXPECT_EQ(price->AsFloat(), 99.0);
    // Open again: the first record's value, whatever the one before was.
    q->Close();
    q->Open();
    // The close freed the created fields, so the old pointer cannot be used. The new field has
    // neither the format nor the currency flag, hence the plain 1234.5.
    price = static_cast<TFloatField*>(q->FieldByName(QStringLiteral("Price")));
    EXPECT_EQ(price->DisplayText(), QStringLiteral("1234.5"));
}

TEST(DataSetRecords, AFailedStepIsAnErrorAndStaysOne)
{
    EngineDb db;
    db.MakeTable(QStringLiteral("v"), {{"Id", "INTEGER"}, {"V", "INTEGER"}},
                 {{1, -5}, {2, QVariant(qlonglong(std::numeric_limits<qint64>::min()))}, {3, 4}});
    // abs() of the smallest integer overflows: the second record cannot be read.
    // Counting first, which reads ahead, leaves the failure to the walk.
    for (const bool counted : {false, true}) {
        auto q = db.Query(QStringLiteral("SELECT Id, abs(V) AS A FROM v"));
        q->Open();
        if (counted) {
            // The count includes the record that cannot be read, and asking for it raises no error
            // by itself.
            EXPECT_EQ(q->RecordCount(), 3);
        }
        // The first record is unharmed by the reading ahead: abs(-5) is 5 whether or not the
        // records were counted.
        EXPECT_EQ(q->FieldByName(QStringLiteral("A"))->AsInteger(), 5);
        // The second attempt shows that the failure lasts: Next neither skips to the third record
        // nor turns the error into a normal end.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                q->Next();
                ADD_FAILURE() << "no error, attempt " << attempt << ", counted " << counted;
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("overflow"), Qt::CaseInsensitive))
                    << qPrintable(e.Message());
            }
        }
        EXPECT_EQ(q->FieldByName(QStringLiteral("Id"))->AsInteger(), 1); // the record read last stays
        q->First();                                                      // running again starts over
        EXPECT_FALSE(q->Eof());
        EXPECT_EQ(q->FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
    }
}

TEST(DataSetRecords, FirstOnTheFirstRecordKeepsItAndAfterMovingRunsAgain)
{
    // With no budget for kept rows, going back has to run the statement again, which is what this
    // test observes. The object is declared first so that its setting covers the whole test.
    const RowCacheBudgetScope noRowsKept(0);
    EngineDb db;
    db.MakeTable(QStringLiteral("v"), {{"Id", "INTEGER"}}, {{1}, {2}});
    // random() tells a statement run again from one that was not.
    auto q = db.Query(QStringLiteral("SELECT Id, random() AS R FROM v ORDER BY Id"));
    q->Open();
    TField* id = q->FieldByName(QStringLiteral("Id"));
    TField* r = q->FieldByName(QStringLiteral("R"));
    const int64_t first = r->AsInteger();
    // The cursor is already on the first record, so neither call runs the statement, and the
    // random number stays the same.
    q->First();
    q->First();
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(id->AsInteger(), 1);
    EXPECT_EQ(r->AsInteger(), first);
    q->Next();
    EXPECT_EQ(id->AsInteger(), 2);
    q->First();
    ASSERT_FALSE(q->Eof());
    EXPECT_EQ(id->AsInteger(), 1);
    // A different number proves a new run; two equal 64-bit random values are too unlikely to
    // matter.
    EXPECT_NE(r->AsInteger(), first);
    q->Next();
    // The first step goes to record 2 and this one passes it, so the next First starts from the
    // end and not from a record.
    q->Next();
    EXPECT_TRUE(q->Eof());
    q->First();
    EXPECT_FALSE(q->Eof());
    EXPECT_EQ(id->AsInteger(), 1);
}

TEST(DataSetRecords, FirstOnAnEmptyResultStaysAtItsEnd)
{
    EngineDb db;
    db.MakeTable(QStringLiteral("v"), {{"Id", "INTEGER"}}, {});
    auto q = db.Query(QStringLiteral("SELECT Id FROM v"));
    q->Open();
    EXPECT_TRUE(q->Eof());
    // With no record to return to, First must not clear the end state, or a loop on Eof would read
    // a record that does not exist.
    q->First();
    EXPECT_TRUE(q->Eof());
    q->Next();
    EXPECT_TRUE(q->Eof());
}
