// Queries and tables over database aliases: failures that leave the data set
// closed, tables by name and order, names that must not change the statement,
// and the demo's sample database with the demo's queries.
#include "DbSql.h"
#include "Graphics.h"
#include "dataset_checks.h"
#include "engine_fixtures.h"
#include "sampledb/SampleDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Each test gets a new fixture object and so its own biolife table; what one test does to the rows
// can't reach the next.
class SqlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The rows go in as 90030, 90010, 90020, which is sorted by none of the columns, so a test
        // can tell a real sort from insertion order. Two of the column names hold a space, and one
        // also parentheses, so a statement built from them works only if it quotes them.
        Db.MakeTable(
            QStringLiteral("biolife"),
            {{"Species No", "INTEGER"}, {"Common_Name", "VARCHAR(30)"}, {"Length (cm)", "FLOAT"}},
            {{90030, "Ember Grouper", 81.5}, {90010, "Comet Wrasse", 12.0}, {90020, "Velvet Ray", 40.25}});
    }
    // Gives back a closed table with its name and index fields already set. The name has to be set
    // before Open, because SetTableName raises on an open table. An empty Index asks for no order.
    std::unique_ptr<TTable> Table(const QString& Name, const QString& Index = {})
    {
        auto t = std::make_unique<TTable>(nullptr);
        t->SetDatabaseName(Db.Alias());
        t->SetTableName(Name);
        t->SetIndexFieldNames(Index);
        return t;
    }
    // A member of the fixture outlives the locals of a test body, so the data sets are gone before
    // the database their alias points to.
    EngineDb Db;
};

} // namespace

// Each data set here fails at another stage: parsing, finding the table, having any statement at
// all, finding the alias, finding the file. The expected text tells these stages apart, so a
// failure for the wrong reason doesn't pass.
TEST_F(SqlTest, FailuresLeaveTheDataSetClosed)
{
    auto badSql = Db.Query(QStringLiteral("SELEC * FROM biolife"));
    ExpectOpenFails(*badSql, QStringLiteral("syntax error"));
    auto noTable = Db.Query(QStringLiteral("SELECT * FROM nowhere"));
    ExpectOpenFails(*noTable, QStringLiteral("no such table"));
    // Reading the field definitions needs the statement as well, even with the data set closed, so
    // the same missing table must raise here too.
    EXPECT_THROW(noTable->FieldDefs()->Update(), EDatabaseError);
    auto empty = Db.Query(QString());
    ExpectOpenFails(*empty, QStringLiteral("No SQL statement available"));
    auto unknownTable = Table(QStringLiteral("nowhere"));
    ExpectOpenFails(*unknownTable, QStringLiteral("Table 'nowhere' does not exist"));

    TQuery unknownAlias(nullptr);
    unknownAlias.SetDatabaseName(QStringLiteral("NO_SUCH_ALIAS"));
    unknownAlias.SQL()->SetText(QStringLiteral("SELECT 1"));
    ExpectOpenFails(unknownAlias, QStringLiteral("NO_SUCH_ALIAS"));

    // A missing database file is an error, and no empty database appears in its place.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.sqlite"));
    // Registering an alias for a file that isn't there is accepted; the error belongs to the Open
    // that uses it.
    RegisterDatabaseAlias(QStringLiteral("SQLTEST_MISSING"), QStringLiteral("QSQLITE"), missing);
    TQuery onMissing(nullptr);
    onMissing.SetDatabaseName(QStringLiteral("SQLTEST_MISSING"));
    onMissing.SQL()->SetText(QStringLiteral("SELECT 1"));
    ExpectOpenFails(onMissing, QStringLiteral("does not exist"));
    // SQLite by default creates a missing file when it opens one, and SELECT 1 would then succeed
    // on the empty database. Checking the error alone would not show whether a file was left on
    // disk.
    EXPECT_FALSE(QFileInfo::exists(missing));

    // After a failure the same data set opens once its statement is right.
    badSql->SQL()->SetText(QStringLiteral("SELECT * FROM biolife"));
    // The object that failed at the top of the test is used again, with only its text changed, so
    // nothing of the failed attempt may stick to it.
    badSql->Open();
    EXPECT_EQ(badSql->RecordCount(), 3);
}

TEST_F(SqlTest, RecordCountIsTheNumberOfRowsTheWalkGives)
{
    // The count leaves out a final sort; whatever limits the rows must stay.
    const struct
    {
        // The cases put ORDER BY and LIMIT where a plain text search misreads them: in comments,
        // in a string holding a closing parenthesis, in a subquery, in a window function, in a
        // quoted column name. Cutting at the wrong ORDER BY would break the statement or lose its
        // LIMIT.
        const char* Sql;
        // biolife holds three rows, so for the statements that read it 3 means that no limit
        // applies and a smaller number that a LIMIT must be kept. "-- LIMIT 1" is a comment and
        // gives 3; "limit 1 offset 1" skips one row and gives 1.
        int Rows;
    } cases[] = {
        {"SELECT * FROM biolife ORDER BY Common_Name", 3},
        {"select * from biolife order by 2 desc;", 3},
        {"SELECT * FROM biolife ORDER BY Common_Name LIMIT 2", 2},
        {"SELECT * FROM biolife ORDER BY Common_Name limit 1 offset 1", 1},
        {"SELECT * FROM biolife ORDER BY Common_Name -- LIMIT 1", 3},
        {"SELECT * FROM biolife ORDER BY Common_Name /* LIMIT 1 */", 3},
        {"SELECT * FROM biolife WHERE Common_Name <> ') ORDER BY 1' ORDER BY 1 LIMIT 2", 2},
        {"SELECT * FROM (SELECT * FROM biolife ORDER BY 1 LIMIT 2) ORDER BY \"Length (cm)\"", 2},
        {"SELECT * FROM (SELECT * FROM biolife ORDER BY 1) AS b ORDER BY 2 LIMIT 1", 1},
        {"SELECT \"Species No\", rank() OVER (ORDER BY Common_Name) FROM biolife LIMIT 2", 2},
        {"SELECT Common_Name AS \"order\" FROM biolife ORDER BY \"order\" LIMIT 2", 2},
        {"SELECT 1 AS n UNION SELECT 2 ORDER BY n", 2},
        {"SELECT 1 AS n UNION SELECT 2 ORDER BY n LIMIT 1", 1},
    };
    for (const auto& c : cases) {
        TQuery q(nullptr);
        q.SetDatabaseName(Db.Alias());
        q.SQL()->SetText(QString::fromLatin1(c.Sql));
        q.Open();
        // The count is asked before the walk, so it can't be a by-product of having reached the
        // end. The walk below then starts at First and must arrive at the same number.
        EXPECT_EQ(q.RecordCount(), c.Rows) << c.Sql;
        int walked = 0;
        for (q.First(); !q.Eof(); q.Next())
            ++walked;
        EXPECT_EQ(walked, c.Rows) << c.Sql;
    }
}

TEST_F(SqlTest, TablesAreOrderedByIndexFieldNamesAndFoundWithoutFileExtension)
{
    // The table is called biolife in the database; the ".db" has to be dropped before it is looked
    // up.
    auto t = Table(QStringLiteral("biolife.db"), QStringLiteral("Species No"));
    t->Open();
    EXPECT_EQ(t->RecordCount(), 3);
    QStringList order;
    // The column is declared as "Species No" and asked for in lower case, so fields are found
    // without regard to case.
    for (t->First(); !t->Eof(); t->Next())
        order << t->FieldByName(QStringLiteral("species no"))->DisplayText();
    EXPECT_EQ(order, QStringList({"90010", "90020", "90030"}));
    EXPECT_EQ(t->FieldByName(QStringLiteral("Length (cm)"))->ClassName(), QStringLiteral("TFloatField"));
    EXPECT_THROW(t->SetTableName(QStringLiteral("other")), EDatabaseError); // not while open
    t->Close();

    // A semicolon separates the index fields and the space after it is not part of the name.
    // Length sorts first: 12.0 comes before 40.25 and 81.5, so the first record is the Comet
    // Wrasse.
    t->SetIndexFieldNames(QStringLiteral("Length (cm); Common_Name"));
    t->Open();
    EXPECT_EQ(t->FieldByName(QStringLiteral("Common_Name"))->AsString(), QStringLiteral("Comet Wrasse"));
    t->Close();

    // Field definitions are known before the table is opened.
    TStringList names;
    // The table was closed just above, so these names can't come from an open cursor. They keep
    // the order of the column declarations, not that of the index fields.
    t->GetFieldNames(&names);
    EXPECT_EQ(names.ToStringList(), QStringList({"Species No", "Common_Name", "Length (cm)"}));
}

TEST_F(SqlTest, TableAndIndexNamesCannotChangeTheStatement)
{
    // Put into a statement unquoted, the second name would give an empty result instead of an
    // error; the third carries its own quotes, to end a quoted name early. Each must be looked up
    // as one whole name and fail like any other unknown table.
    const QString hostile[] = {
        QStringLiteral("biolife; DROP TABLE biolife"),
        QStringLiteral("biolife WHERE 0"),
        QStringLiteral("\"biolife\" WHERE 0 --\""),
    };
    for (const QString& name : hostile) {
        auto t = Table(name);
        ExpectOpenFails(*t, QStringLiteral("does not exist"));
    }
    // As raw SQL, "1" would sort by the first column and "Common_Name DESC" would sort downwards,
    // both without an error. An entry must be the name of a field, so these are refused as not
    // found.
    for (const QString& index : {QStringLiteral("1"), QStringLiteral("Common_Name DESC"),
                                 QStringLiteral("(SELECT 1); DROP TABLE biolife")}) {
        auto t = Table(QStringLiteral("biolife"), index);
        ExpectOpenFails(*t, QStringLiteral("not found"));
    }
    auto t = Table(QStringLiteral("biolife"));
    t->Open();
    // Still three rows: none of the DROP TABLE texts above was run, and "WHERE 0" left nothing
    // behind.
    EXPECT_EQ(t->RecordCount(), 3);
}

// Builds the data sets as a form loader would, from class names and property names alone, without
// calling their own setters.
TEST_F(SqlTest, DataSetsAreStoredByTheirPublishedProperties)
{
    // FindClass looks classes up by name, so they have to be registered before the first lookup.
    RegisterDbClasses();
    TComponentFactory make = FindClass(QStringLiteral("TTable"));
    ASSERT_TRUE(make);
    // The factory's argument is the owner. With null there is none, and the unique_ptr alone
    // deletes the component.
    std::unique_ptr<TComponent> table(make(nullptr));
    SetStrProp(table.get(), QStringLiteral("DatabaseName"), Db.Alias());
    SetStrProp(table.get(), QStringLiteral("TableName"), QStringLiteral("biolife"));
    SetStrProp(table.get(), QStringLiteral("IndexFieldNames"), QStringLiteral("Species No"));
    // Active comes last because setting it opens the table, which needs the alias, name and index
    // fields set before.
    SetOrdProp(table.get(), QStringLiteral("Active"), 1);
    EXPECT_TRUE(static_cast<TDataSet*>(table.get())->Active());

    ASSERT_TRUE(FindClass(QStringLiteral("TQuery")));
    std::unique_ptr<TComponent> query(FindClass(QStringLiteral("TQuery"))(nullptr));
    TStringList sql;
    sql.Add(QStringLiteral("SELECT COUNT(*) AS N"));
    sql.Add(QStringLiteral("FROM biolife;"));
    SetObjectProp(query.get(), QStringLiteral("SQL"), &sql);
    SetStrProp(query.get(), QStringLiteral("DatabaseName"), Db.Alias());
    auto* q = static_cast<TQuery*>(query.get());
    q->Open();
    // The value of N is 3, the rows of biolife, while the result itself is a single record. The
    // two checks keep these numbers apart.
    EXPECT_EQ(q->FieldByName(QStringLiteral("N"))->AsInteger(), 3);
    EXPECT_EQ(q->RecordCount(), 1); // counted around a statement that ends in a semicolon
    for (const char* field :
         {"TIntegerField", "TCurrencyField", "TGraphicField", "TMemoField", "TDateTimeField"})
        EXPECT_TRUE(FindClass(QString::fromLatin1(field))) << field;
}

// ---------------------------------------------------------------------------
// The sample database

namespace {

// The sample database is built once for the whole suite and shared by its tests, so they must only
// read it. A test that needs other row counts makes its own file in its own directory.
class SampleDbTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Held by pointer so that TearDownTestSuite decides when it goes: deleting a QTemporaryDir
        // removes the directory together with the database in it.
        Dir = new QTemporaryDir;
        Path = Dir->filePath(QStringLiteral("DBDEMOS.sqlite"));
        MakeSampleDatabase(Path);
        RegisterDatabaseAlias(QStringLiteral("SAMPLETEST"), QStringLiteral("QSQLITE"), Path);
    }
    static void TearDownTestSuite()
    {
        delete Dir;
        Dir = nullptr;
    }
    // Gives back a closed query on the shared database; the caller opens it.
    static std::unique_ptr<TQuery> Query(const QString& Sql)
    {
        auto q = std::make_unique<TQuery>(nullptr);
        q->SetDatabaseName(QStringLiteral("SAMPLETEST"));
        q->SQL()->SetText(Sql);
        return q;
    }
    static inline QTemporaryDir* Dir = nullptr;
    static inline QString Path;
};

} // namespace

TEST_F(SampleDbTest, TablesHoldTheRowsTheOptionsAsk)
{
    const SampleDbOptions o;
    // Child tables multiply: 3 customers with 2 orders of 5 items each would make 30 items. The
    // expected numbers come from default options, so changing a default needs no change here. Some
    // names carry a .db or .dbf extension, to be found without it.
    const std::pair<const char*, int> tables[] = {
        {"customer", o.Customers},
        {"orders", o.Customers * o.OrdersPerCustomer},
        {"items", o.Customers * o.OrdersPerCustomer * o.ItemsPerOrder},
        {"parts", o.Parts},
        {"venues", o.Venues},
        {"events", o.Venues * o.EventsPerVenue},
        {"biolife.db", o.Fishes},
        {"clients.dbf", o.Clients},
        {"animals.dbf", o.Animals},
    };
    for (const auto& [name, rows] : tables) {
        TTable t(nullptr);
        t.SetDatabaseName(QStringLiteral("SAMPLETEST"));
        t.SetTableName(QString::fromLatin1(name));
        t.Open();
        EXPECT_EQ(t.RecordCount(), rows) << name;
    }
    // Grouping needs variety: several countries, several payment methods and terms.
    auto q = Query(QStringLiteral("SELECT COUNT(DISTINCT Country) AS C FROM customer"));
    q->Open();
    EXPECT_GE(q->FieldByName(QStringLiteral("C"))->AsInteger(), 5);
    // The assignment destroys the first query before the second one is opened.
    q = Query(
        QStringLiteral("SELECT COUNT(DISTINCT PaymentMethod) AS P, COUNT(DISTINCT Terms) AS T FROM orders"));
    q->Open();
    EXPECT_GE(q->FieldByName(QStringLiteral("P"))->AsInteger(), 3);
    EXPECT_GE(q->FieldByName(QStringLiteral("T"))->AsInteger(), 3);
}

TEST_F(SampleDbTest, TheDemoQueriesRunWithTheFieldClassesTheReportsNeed)
{
    const SampleDbOptions o;
    auto orderItems = Query(QStringLiteral(
        "SELECT c.Country, c.CustNo, c.Company, c.Addr1, c.City, c.Zip, o.OrderNo, o.SaleDate, o.ItemsTotal, "
        "o.AmountPaid, i.ItemNo, i.PartNo AS Partno, i.Qty, i.Discount, p.Description, p.ListPrice "
        "FROM orders o JOIN customer c ON c.CustNo = o.CustNo JOIN items i ON i.OrderNo = o.OrderNo "
        "JOIN parts p ON p.PartNo = i.PartNo ORDER BY c.Country, c.CustNo, o.OrderNo, i.ItemNo"));
    orderItems->Open();
    // The joins are inner ones, so an item whose order, customer or part were missing would drop
    // out, and a duplicate key would add rows. Only with every reference matching once is the
    // count that of the items table.
    EXPECT_EQ(orderItems->RecordCount(), o.Customers * o.OrdersPerCustomer * o.ItemsPerOrder);
    // The class of a field must survive the join and, for Partno, the renaming of the column in
    // the statement.
    const std::pair<const char*, const char*> classes[] = {
        {"Country", "TStringField"},      {"CustNo", "TIntegerField"},      {"SaleDate", "TDateTimeField"},
        {"ItemsTotal", "TCurrencyField"}, {"AmountPaid", "TCurrencyField"}, {"Partno", "TIntegerField"},
        {"Qty", "TIntegerField"},         {"Discount", "TFloatField"},      {"ListPrice", "TCurrencyField"},
    };
    for (const auto& [field, cls] : classes)
        EXPECT_EQ(orderItems->FieldByName(QString::fromLatin1(field))->ClassName(), QString::fromLatin1(cls))
            << field;

    auto events = Query(QStringLiteral(
        "SELECT v.VenueNo, v.Venue, v.Capacity, v.Venue_Map, e.Event_Date, e.Event_Time, e.Event_Name, "
        "e.Ticket_price, e.Event_Photo FROM events e JOIN venues v ON v.VenueNo = e.VenueNo ORDER BY 1, 2, "
        "5, 6"));
    events->Open();
    EXPECT_EQ(events->RecordCount(), o.Venues * o.EventsPerVenue);
    // SQLite has no date or time storage type of its own, so the difference between the two has to
    // come from the declared column type.
    EXPECT_EQ(events->FieldByName(QStringLiteral("Event_Date"))->DataType(), ftDate);
    EXPECT_EQ(events->FieldByName(QStringLiteral("Event_Time"))->DataType(), ftTime);
    TPicture map;
    map.Assign(events->FieldByName(QStringLiteral("Venue_Map")));
    // A width above zero shows that the blob was decoded into a picture and not just handed over.
    EXPECT_GT(map.Width(), 0);

    auto payments = Query(QStringLiteral("SELECT o.PaymentMethod, o.Terms, c.CustNo, c.Company, o.OrderNo, "
                                         "o.SaleDate, o.ItemsTotal FROM orders o JOIN customer c ON "
                                         "c.CustNo = o.CustNo ORDER BY 1, 2, 3, 5"));
    payments->Open();
    EXPECT_EQ(payments->RecordCount(), o.Customers * o.OrdersPerCustomer);
}

TEST_F(SampleDbTest, PicturesDecodeExceptTheTwoMadeToFail)
{
    // Every picture column, walked with the picture classes the reports use.
    struct Column
    {
        const char* Table;
        const char* Field;
        // One column is a plain blob field rather than a graphic one; assigning it to a picture
        // has to work all the same.
        const char* Class;
        int Empty;   // rows without a picture
        int Damaged; // rows whose data is no bitmap
    };
    const Column columns[] = {
        {"biolife", "Graphic", "TGraphicField", 0, 0},    {"clients", "IMAGE", "TGraphicField", 1, 0},
        {"animals", "BMP", "TBlobField", 0, 1},           {"venues", "Venue_Map", "TGraphicField", 0, 0},
        {"events", "Event_Photo", "TGraphicField", 0, 0},
    };
    for (const Column& c : columns) {
        TTable t(nullptr);
        t.SetDatabaseName(QStringLiteral("SAMPLETEST"));
        t.SetTableName(QString::fromLatin1(c.Table));
        t.Open();
        TField* f = t.FieldByName(QString::fromLatin1(c.Field));
        EXPECT_EQ(f->ClassName(), QString::fromLatin1(c.Class)) << c.Table;
        int empty = 0, damaged = 0, good = 0;
        // No First is needed, since Open leaves the table on its first record.
        for (; !t.Eof(); t.Next()) {
            // A new picture for each record: one kept from the record before could make an empty
            // field count as good.
            TPicture picture;
            try {
                picture.Assign(f);
                // Assigning a field without data raises nothing and leaves the picture without a
                // graphic. That is how an empty record differs from a damaged one, which raises.
                picture.Graphic() ? ++good : ++empty;
            } catch (const EInvalidGraphic&) {
                ++damaged;
            }
        }
        EXPECT_EQ(empty, c.Empty) << c.Table;
        EXPECT_EQ(damaged, c.Damaged) << c.Table;
        // The remaining records must all have decoded. For clients that is the record count less
        // one empty, for animals less one damaged.
        EXPECT_EQ(good, t.RecordCount() - c.Empty - c.Damaged) << c.Table;
    }
}

TEST_F(SampleDbTest, SameOptionsMakeTheSameFileAndCountsAreSettings)
{
    QTemporaryDir dir;
    const QString again = dir.filePath(QStringLiteral("again.sqlite"));
    MakeSampleDatabase(again);
    QFile a(Path), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The files must match byte for byte, so nothing that differs between runs, such as the time,
    // may enter the data. Comparing inside EXPECT_TRUE keeps a mismatch from printing both files.
    EXPECT_TRUE(a.readAll() == b.readAll());

    SampleDbOptions small;
    small.Customers = 3;
    small.OrdersPerCustomer = 2;
    small.ItemsPerOrder = 5;
    const QString smallPath = dir.filePath(QStringLiteral("small.sqlite"));
    MakeSampleDatabase(smallPath, small);
    MakeSampleDatabase(smallPath, small); // an existing file is replaced
    RegisterDatabaseAlias(QStringLiteral("SAMPLETEST_SMALL"), QStringLiteral("QSQLITE"), smallPath);
    TQuery q(nullptr);
    q.SetDatabaseName(QStringLiteral("SAMPLETEST_SMALL"));
    q.SQL()->SetText(QStringLiteral("SELECT * FROM items"));
    q.Open();
    // 3 customers x 2 orders x 5 items = 30. Had the second call added to the existing file, there
    // would be 60.
    EXPECT_EQ(q.RecordCount(), 30);

    // A path that cannot be written raises and leaves nothing behind.
    EXPECT_THROW(MakeSampleDatabase(dir.filePath(QStringLiteral("no/such/dir/x.sqlite"))), Exception);
}

TEST_F(SampleDbTest, DbdemosAliasFindsTheSampleDatabaseFromTheEnvironment)
{
    // encodeName turns the path into the bytes the file system uses, so a path with other than
    // ASCII characters also survives the environment.
    qputenv("VREX_DBDEMOS", QFile::encodeName(Path));
    TTable fishes(nullptr);
    fishes.SetDatabaseName(QStringLiteral("DBDEMOS"));
    fishes.SetTableName(QStringLiteral("biolife.db"));
    fishes.SetIndexFieldNames(QStringLiteral("Species No"));
    fishes.Open();
    // The variable is needed up to Open, which connects to the database. It is removed before the
    // checks so that later tests in this process don't see it.
    qunsetenv("VREX_DBDEMOS");
    EXPECT_EQ(fishes.RecordCount(), SampleDbOptions().Fishes);
    EXPECT_EQ(fishes.FieldByName(QStringLiteral("Length (cm)"))->Alignment(), taRightJustify);
}

// SQLite doesn't enforce the length in VARCHAR(n), so a text that is too long would be stored
// without an error. This test compares the longest stored text of each string column with the
// declared size.
TEST(SampleDbSizes, EveryTextFitsItsDeclaredColumnSize)
{
    // Many rows, so that every word list is used in every combination.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.sqlite"));
    SampleDbOptions options;
    options.Customers = 400;
    options.OrdersPerCustomer = 3;
    options.ItemsPerOrder = 1;
    options.Venues = 12;
    options.Fishes = 60;
    options.Clients = 60;
    options.Animals = 20;
    MakeSampleDatabase(path, options);
    RegisterDatabaseAlias(QStringLiteral("SAMPLETEST_SIZES"), QStringLiteral("QSQLITE"), path);
    TQuery tables(nullptr);
    tables.SetDatabaseName(QStringLiteral("SAMPLETEST_SIZES"));
    // sqlite_master is SQLite's own list of the schema, so a table added to the sample database is
    // checked without being named here.
    tables.SQL()->SetText(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    int checked = 0;
    for (tables.Open(); !tables.Eof(); tables.Next()) {
        const QString table = tables.Fields()->Fields(0)->AsString();
        TTable t(nullptr);
        t.SetDatabaseName(QStringLiteral("SAMPLETEST_SIZES"));
        t.SetTableName(table);
        // Reads the declared types and sizes without opening the table.
        t.FieldDefs()->Update();
        for (int i = 0; i < t.FieldDefs()->Count(); ++i) {
            const TFieldDef* def = t.FieldDefs()->Items(i);
            // Only string columns declare a length to hold; numbers, dates, memos and blobs are
            // passed over.
            if (def->DataType() != ftString) continue;
            EXPECT_GT(def->Size(), 0) << qPrintable(table) << "." << qPrintable(def->Name());
            TQuery longest(nullptr);
            longest.SetDatabaseName(QStringLiteral("SAMPLETEST_SIZES"));
            // Both names are quoted because column names may hold spaces and parentheses, as
            // "Length (cm)" does. LENGTH counts characters of a text, not bytes.
            longest.SQL()->SetText(
                QStringLiteral("SELECT MAX(LENGTH(\"%1\")) AS L FROM \"%2\"").arg(def->Name(), table));
            longest.Open();
            EXPECT_LE(longest.Fields()->Fields(0)->AsInteger(), def->Size())
                << qPrintable(table) << "." << qPrintable(def->Name());
            ++checked;
        }
    }
    // Without this the test would also pass if the loops found no table or no string column.
    EXPECT_GT(checked, 30); // the nine tables hold over thirty text columns
}

TEST_F(SqlTest, OneStatementPerDataSetWhateverTheQuotesAndCommentsHold)
{
    const struct
    {
        // A semicolon counts as the end of the statement only outside strings, quoted names in all
        // three styles and comments. In 'it''s; fine' the doubled quote stays inside the string,
        // so its semicolon is text. After a real end nothing but blanks or comments may follow;
        // even the lone 'text' is refused.
        const char* Sql;
        bool Opens;
    } cases[] = {
        {"SELECT 1 AS x; DELETE FROM biolife", false},
        {"SELECT 1 AS x; 'text'", false},
        {"SELECT 1 AS x;", true},
        {"SELECT 1 AS x -- the end; really\n/* ; */", true},
        {"SELECT ';' AS \"a;b\", [c;d], `e;f` FROM (SELECT 1 AS [c;d], 2 AS `e;f`) -- ;\n", true},
        {"SELECT 'it''s; fine' AS x /* ; DELETE FROM biolife */", true},
        // No escapes by backslash in SQLite: the quote ends at the second one.
        {"SELECT '\\'; DELETE FROM biolife; --' AS x", false},
    };
    for (const auto& c : cases) {
        auto q = Db.Query(QString::fromUtf8(c.Sql));
        try {
            q->Open();
            // Reached only if Open raised nothing. A failing EXPECT doesn't throw, so it can't end
            // up in the handler below.
            EXPECT_TRUE(c.Opens) << c.Sql;
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(c.Opens) << c.Sql << ": " << qPrintable(e.Message());
            // The message is compared only where a refusal is expected. A statement that should
            // have opened is already reported above with the error it raised.
            if (!c.Opens) {
                EXPECT_EQ(e.Message(),
                          QStringLiteral("Only one SQL statement is allowed in a data set's text"));
            }
        }
    }
    auto count = Db.Query(QStringLiteral("SELECT count(*) AS c FROM biolife"));
    count->Open();
    // All three rows are still there, so no DELETE was run from the refused texts, nor from the
    // one inside a comment.
    EXPECT_EQ(count->FieldByName(QStringLiteral("c"))->AsInteger(), 3);
}
