// Queries and tables over PostgreSQL (the QPSQL driver) on the test server
// of scripts/postgres-server.sh: several data sets open at once on one
// alias with their record counts, the server's column types as field
// classes, and the failures that leave a data set closed. Skips, saying
// why, where no server can be reached.
#include "DbSql.h"
#include "dataset_checks.h"
#include "pg_fixtures.h"

#include <gtest/gtest.h>

using namespace vrex;

// Failures show the text, not its code units.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}

namespace {

// Runs the platform's queries and tables against a live server and compares what they give with
// tables each test makes itself. Exec prepares the server side on the setup connection, while
// Query and the TTable objects go through a registered alias, so the rows under test reach the
// data sets by the platform's own path. SetUp has to register PGTEST before a test body opens
// anything by that name. The tables stay on the server after a test, so a test that makes one
// drops it first. Tests that need a broken or distinguishable connection copy the working alias
// and register the copy under a name of its own.
class PgSqlTest : public ::testing::Test
{
  protected:
    // An empty reason means that the server can be reached. The alias is registered anew before
    // each test, so that Query's default alias can be resolved.
    void SetUp() override
    {
        const QString reason = PgServer::SkipReason();
        if (!reason.isEmpty()) VREX_MISSING_SERVICE(reason.toStdString());
        RegisterDatabaseAlias(QStringLiteral("PGTEST"), PgServer::Alias());
    }
    // Runs each statement on the test's own connection.
    static void Exec(const QStringList& Statements)
    {
        // A failed statement is reported with its text and the server's error. ASSERT_TRUE leaves
        // only this function, so the later statements are not run, but the calling test goes on.
        QSqlQuery q(PgServer::Setup());
        for (const QString& s : Statements)
            ASSERT_TRUE(q.exec(s)) << qPrintable(s) << ": " << qPrintable(q.lastError().text());
    }
    // Gives back a closed query that the caller owns. Nothing reaches the server from here: a bad
    // alias or a bad text shows only when the test calls Open, which is what the failure tests
    // rely on.
    static std::unique_ptr<TQuery> Query(const QString& Sql, const QString& Alias = QStringLiteral("PGTEST"))
    {
        auto q = std::make_unique<TQuery>(nullptr);
        q->SetDatabaseName(Alias);
        q->SQL()->SetText(Sql);
        return q;
    }
};

} // namespace

TEST_F(PgSqlTest, DataSetsOpenAtOnceOnOneAliasKeepTheirCursorsThroughCounts)
{
    // 500 rows, from 1 and 'n1' to 500 and 'n500'. The even total gives exactly 250 odd numbers,
    // so the counts expected below tell the data sets apart.
    Exec({QStringLiteral("DROP TABLE IF EXISTS vrex_numbers"),
          QStringLiteral("CREATE TABLE vrex_numbers (n integer PRIMARY KEY, name varchar(10))"),
          QStringLiteral("INSERT INTO vrex_numbers SELECT g, 'n' || g FROM generate_series(1, 500) g")});
    auto all = Query(QStringLiteral("SELECT n, name FROM vrex_numbers ORDER BY n"));
    auto odd = Query(QStringLiteral("SELECT n FROM vrex_numbers WHERE n % 2 = 1 ORDER BY n DESC"));
    TTable table(nullptr);
    table.SetDatabaseName(QStringLiteral("PGTEST"));
    table.SetTableName(QStringLiteral("vrex_numbers"));
    // The order is by text, not by number: 'n1' is followed by 'n10', where the order of n would
    // give 'n2'. The checks on the table's first two records rest on this.
    table.SetIndexFieldNames(QStringLiteral("name"));
    all->Open();
    // Moves to the record with n = 2 before the other data sets open. A count or an open that put
    // this cursor back to the start would make the loop's first comparison fail.
    all->Next();
    odd->Open();
    table.Open();
    // Counting each, in turn, between moves of the others.
    EXPECT_EQ(all->RecordCount(), 500);
    odd->Next();
    EXPECT_EQ(odd->RecordCount(), 250);
    EXPECT_EQ(table.RecordCount(), 500);
    int walked = 0;
    // Starts on n = 2 and ends after n = 500, which makes 499 steps. The other query stands on its
    // second of 250 records, so it reaches its end about halfway through, and the check on Eof
    // keeps it from being moved further.
    for (int expected = 2; !all->Eof(); all->Next(), ++expected, ++walked) {
        ASSERT_EQ(all->FieldByName(QStringLiteral("n"))->AsInteger(), expected);
        if (!odd->Eof()) odd->Next();
    }
    EXPECT_EQ(walked, 499);
    EXPECT_TRUE(odd->Eof());
    // The table was opened and counted but never moved, so it must still be on its first record
    // after the other two have been walked to their ends.
    EXPECT_EQ(table.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("n1"));
    table.Next();
    EXPECT_EQ(table.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("n10"));
    // Open again after closing: the connections handed back serve the next opens.
    all->Close();
    // The query was left at its end. Opening it again must start from the first record, n = 1, and
    // not from the old position.
    all->Open();
    EXPECT_EQ(all->RecordCount(), 500);
    EXPECT_EQ(all->FieldByName(QStringLiteral("n"))->AsInteger(), 1);
}

TEST_F(PgSqlTest, ServerColumnTypesGiveTheFieldClassesOfTheDeclaredTypes)
{
    // The DO block makes the two domains only where they are missing, since CREATE DOMAIN has no
    // IF NOT EXISTS. Its lock belongs to the transaction, so the server lets it go when the
    // transaction ends. The last insert names no values and no column has a default, which gives
    // the row of nulls.
    Exec(
        {QStringLiteral("DROP TABLE IF EXISTS vrex_types"),
         // Under the lock that scripts/pg-load-sampledb.sh holds while it makes the same domains.
         QStringLiteral("DO $$ BEGIN PERFORM pg_advisory_xact_lock(740315); IF NOT EXISTS (SELECT 1 FROM "
                        "pg_type WHERE typname = 'memo') THEN CREATE "
                        "DOMAIN memo AS text; END IF; IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = "
                        "'graphic') THEN CREATE DOMAIN graphic AS bytea; END IF; END $$"),
         QStringLiteral("CREATE TABLE vrex_types (s smallint, i integer, b bigint, n numeric(10,2), m money, "
                        "r real, d double precision, t text, v varchar(12), c char(3), dt date, tm time, "
                        "ts timestamp, y bytea, ok boolean, notes memo, pic graphic)"),
         QStringLiteral("INSERT INTO vrex_types VALUES (-7, 123456, 9000000000, 1234.56, -1234.5, 0.5, "
                        "94207.80000000005, 'long text', 'varying', 'ab', '2024-03-15', '10:30:15', "
                        "'2024-03-15 10:30:15', '\\x0102', true, 'a memo', '\\x0304')"),
         QStringLiteral("INSERT INTO vrex_types DEFAULT VALUES")});
    struct Case
    {
        const char* Column;
        // For the domains the class follows the domain's name, not the type beneath it: bytea
        // gives TBlobField but graphic, a domain over bytea, gives TGraphicField. In the same way
        // text gives TStringField and memo gives TMemoField.
        const char* Class;
        // The declared length of a string column: 12 for varchar(12), 3 for char(3). It is 0 for
        // the others, including text, which declares no length, and numeric(10,2).
        int Size;
        // Null leaves the text unchecked, as for money, dates and times, whose values are compared
        // as numbers further down. The server pads char(3), hence 'ab' with a space after it.
        const char* Text; // DisplayText of the first row
        // Compared for each column, unlike Text. Binary and memo fields show a mark even when
        // null, and only the case of its letters tells it from a filled one: '(Blob)' against
        // '(BLOB)'.
        const char* NullText;
    };
    const Case cases[] = {
        {"s", "TSmallintField", 0, "-7", ""},
        {"i", "TIntegerField", 0, "123456", ""},
        {"b", "TLargeintField", 0, "9000000000", ""},
        {"n", "TBCDField", 0, "1234.56", ""},
        {"m", "TCurrencyField", 0, nullptr, ""},
        {"r", "TFloatField", 0, "0.5", ""},
        {"d", "TFloatField", 0, "94207.8", ""},
        {"t", "TStringField", 0, "long text", ""},
        {"v", "TStringField", 12, "varying", ""},
        {"c", "TStringField", 3, "ab ", ""},
        {"dt", "TDateField", 0, nullptr, ""},
        {"tm", "TTimeField", 0, nullptr, ""},
        {"ts", "TDateTimeField", 0, nullptr, ""},
        {"y", "TBlobField", 0, "(BLOB)", "(Blob)"},
        {"ok", "TBooleanField", 0, "True", ""},
        {"notes", "TMemoField", 0, "(MEMO)", "(Memo)"},
        {"pic", "TGraphicField", 0, "(GRAPHIC)", "(Graphic)"},
    };
    // The same through a query (result columns traced to the table) and a table.
    auto query = Query(QStringLiteral("SELECT * FROM vrex_types ORDER BY i NULLS LAST"));
    TTable table(nullptr);
    table.SetDatabaseName(QStringLiteral("PGTEST"));
    table.SetTableName(QStringLiteral("vrex_types"));
    // PostgreSQL sorts nulls last in ascending order, so the table too begins with the filled row
    // and has the row of nulls second, as the loop below expects.
    table.SetIndexFieldNames(QStringLiteral("i"));
    // The casts give both pointers one type, which a braced list in a range-for needs.
    for (TDataSet* ds : {static_cast<TDataSet*>(query.get()), static_cast<TDataSet*>(&table)}) {
        ds->Open();
        for (const Case& c : cases) {
            const TField* f = ds->FieldByName(QString::fromLatin1(c.Column));
            EXPECT_EQ(f->ClassName(), QString::fromLatin1(c.Class)) << c.Column;
            EXPECT_EQ(f->Size(), c.Size) << c.Column;
            if (c.Text) EXPECT_EQ(f->DisplayText(), QString::fromLatin1(c.Text)) << c.Column;
        }
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("m"))->AsFloat(), -1234.5);
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("n"))->AsFloat(), 1234.56);
        // A date counts whole days and a time is a fraction of a day, so their sum is the
        // timestamp: 10:30:15 is 37815 of 86400 seconds, about 0.43767.
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("ts"))->AsDateTime(),
                         EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 15, 0));
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("tm"))->AsDateTime(), EncodeTime(10, 30, 15, 0));
        EXPECT_DOUBLE_EQ(ds->FieldByName(QStringLiteral("dt"))->AsDateTime(), EncodeDate(2024, 3, 15));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("y"))->AsBytes(), QByteArray("\x01\x02", 2));
        // The row of nulls, and again in a walk from the kept rows.
        for (const bool again : {false, true}) {
            // In the first pass the cursor is still on the filled row and Next reads the second
            // one. In the second pass First goes back, so that Next comes to the same row again.
            if (again) ds->First();
            ds->Next();
            for (const Case& c : cases) {
                const TField* f = ds->FieldByName(QString::fromLatin1(c.Column));
                EXPECT_TRUE(f->IsNull()) << c.Column << (again ? " walked again" : "");
                EXPECT_EQ(f->DisplayText(), QString::fromLatin1(c.NullText)) << c.Column;
            }
        }
        ds->Close();
    }
    // An expression column takes its result's type.
    auto expression =
        Query(QStringLiteral("SELECT i * 2 AS twice, sum(m) AS total FROM vrex_types GROUP BY i"));
    // Grouping by i gives two rows in no fixed order, so only the classes are checked. Doubling an
    // integer stays an integer, and the sum of money is money.
    expression->Open();
    EXPECT_EQ(expression->FieldByName(QStringLiteral("twice"))->ClassName(), QStringLiteral("TIntegerField"));
    EXPECT_EQ(expression->FieldByName(QStringLiteral("total"))->ClassName(),
              QStringLiteral("TCurrencyField"));
}

TEST_F(PgSqlTest, FailuresGiveTheDriversMessageAndLeaveTheDataSetClosed)
{
    // Each copy spoils one setting of the working alias: the port, the database name or the
    // driver. They are registered under names of their own, so PGTEST itself stays usable for the
    // last check.
    TDatabaseAlias down = PgServer::Alias();
    down.Port = 1; // nothing listens there
    RegisterDatabaseAlias(QStringLiteral("PGTEST_DOWN"), down);
    TDatabaseAlias unknown = PgServer::Alias();
    unknown.DatabaseName = QStringLiteral("vrex_no_such_database");
    RegisterDatabaseAlias(QStringLiteral("PGTEST_UNKNOWN"), unknown);
    TDatabaseAlias driver = PgServer::Alias();
    driver.Driver = QStringLiteral("QNOSUCHDRIVER");
    RegisterDatabaseAlias(QStringLiteral("PGTEST_DRIVER"), driver);
    // The table is left empty: the queries need only its column list, and the final count must be
    // 0.
    Exec({QStringLiteral("DROP TABLE IF EXISTS vrex_small"),
          QStringLiteral("CREATE TABLE vrex_small (a integer)")});

    // The pairs own their queries, which therefore live until the test ends. The second member is
    // text that the error must give, mostly the name at fault, so that a failure for another
    // reason does not pass.
    const std::pair<std::unique_ptr<TQuery>, const char*> queries[] = {
        {Query(QStringLiteral("SELECT 1"), QStringLiteral("PGTEST_DOWN")), "Connection refused"},
        {Query(QStringLiteral("SELECT 1"), QStringLiteral("PGTEST_UNKNOWN")), "vrex_no_such_database"},
        {Query(QStringLiteral("SELECT 1"), QStringLiteral("PGTEST_DRIVER")),
         "Database driver 'QNOSUCHDRIVER' is not available: Driver not loaded"},
        {Query(QStringLiteral("SELECT * FROM vrex_nowhere")), "vrex_nowhere"},
        {Query(QStringLiteral("SELECT nothing FROM vrex_small")), "nothing"},
    };
    for (const auto& [query, needle] : queries)
        ExpectOpenFails(*query, QString::fromLatin1(needle));
    TTable missing(nullptr);
    missing.SetDatabaseName(QStringLiteral("PGTEST"));
    missing.SetTableName(QStringLiteral("vrex_nowhere"));
    // For a missing table TTable gives a sentence of the platform's own, where the query above is
    // only expected to name the table.
    ExpectOpenFails(missing, QStringLiteral("Table 'vrex_nowhere' does not exist"));
    // Here the table exists and only its index column does not, so the error has to name the
    // column.
    TTable badIndex(nullptr);
    badIndex.SetDatabaseName(QStringLiteral("PGTEST"));
    badIndex.SetTableName(QStringLiteral("vrex_small"));
    badIndex.SetIndexFieldNames(QStringLiteral("nothing"));
    ExpectOpenFails(badIndex, QStringLiteral("nothing"));
    // After the failures the alias still serves.
    auto fine = Query(QStringLiteral("SELECT count(*) AS c FROM vrex_small"));
    // An aggregate without GROUP BY gives one row even over an empty table, so there is a record
    // to read the 0 from.
    fine->Open();
    EXPECT_EQ(fine->FieldByName(QStringLiteral("c"))->AsInteger(), 0);
}

TEST_F(PgSqlTest, AConnectionTheServerEndsFailsOnceAndIsOpenedAgain)
{
    TDatabaseAlias alias = PgServer::Alias();
    // The server lists this name for each connection of the alias. The statement below can then
    // end these connections alone and leave the one it runs on, as well as those of PGTEST.
    alias.ConnectOptions += QStringLiteral(";application_name=vrex_goes_away");
    RegisterDatabaseAlias(QStringLiteral("PGTEST_AWAY"), alias);
    auto q = Query(QStringLiteral("SELECT 1 AS one"), QStringLiteral("PGTEST_AWAY"));
    // Opening, counting and closing makes the alias connect before the server ends its
    // connections. Without this there would be nothing to end.
    q->Open();
    EXPECT_EQ(q->RecordCount(), 1);
    q->Close();
    Exec({QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
                         "'vrex_goes_away'")});
    // An open that finds a connection gone says so, the data set closed (the
    // shared connection and the cursor's each fail once); a later one connects again.
    bool failed = false;
    // Stops at the first open that succeeds. With two connections to fail once each, the third
    // attempt should succeed, and the fourth is one to spare.
    for (int attempt = 0; attempt < 4 && !q->Active(); ++attempt) {
        try {
            q->Open();
        } catch (const EDatabaseError& e) {
            failed = true;
            EXPECT_FALSE(q->Active());
            // Matched without regard to case, so that the server's words still count when the
            // message begins them with a capital.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("terminating connection"), Qt::CaseInsensitive))
                << qPrintable(e.Message());
        }
    }
    // Without this the test would also pass if no connection had been ended and the first open had
    // simply worked.
    EXPECT_TRUE(failed);
    ASSERT_TRUE(q->Active());
    EXPECT_EQ(q->FieldByName(QStringLiteral("one"))->AsInteger(), 1);
    EXPECT_EQ(q->RecordCount(), 1);
}

TEST_F(PgSqlTest, AQueryThatWouldWriteIsRefusedByTheServer)
{
    // Exactly one row, so that the final count tells what happened: 0 would mean that the DELETE
    // ran, 2 that the INSERT did.
    Exec({QStringLiteral("DROP TABLE IF EXISTS vrex_kept"),
          QStringLiteral("CREATE TABLE vrex_kept (n integer)"),
          QStringLiteral("INSERT INTO vrex_kept VALUES (1)")});
    // RETURNING makes the first two give rows like a SELECT, so having a result is no sign that a
    // text only reads.
    const QString writes[] = {
        QStringLiteral("DELETE FROM vrex_kept RETURNING n"),
        QStringLiteral("INSERT INTO vrex_kept VALUES (2) RETURNING n"),
        QStringLiteral("CREATE TABLE vrex_made AS SELECT 1 AS n"),
    };
    for (const QString& sql : writes) {
        auto q = Query(sql);
        EXPECT_THROW(q->Open(), EDatabaseError) << qPrintable(sql);
        EXPECT_FALSE(q->Active());
    }
    auto count = Query(QStringLiteral("SELECT n FROM vrex_kept"));
    count->Open();
    EXPECT_EQ(count->RecordCount(), 1);
}

TEST_F(PgSqlTest, NoTextOfAQueryWritesNorReachesTheNextQueryOnItsConnection)
{
    // The second table is dropped and not made again: the last check takes its absence as proof
    // that none of the texts created it.
    Exec({QStringLiteral("DROP TABLE IF EXISTS vrex_ro_kept"),
          QStringLiteral("DROP TABLE IF EXISTS vrex_ro_made"),
          QStringLiteral("CREATE TABLE vrex_ro_kept (n integer)"),
          QStringLiteral("INSERT INTO vrex_ro_kept VALUES (1)")});
    // One alias and one data set after the other, so every text runs on the same pooled connection.
    const struct
    {
        const char* Sql;
        // Semicolons alone decide nothing. A second statement is refused, but empty ones and a
        // comment after the first are not, nor are semicolons inside literals, dollar quotes,
        // quoted names or comments. In the E'' text the backslash escapes the quote, so the DELETE
        // is part of the string.
        bool Opens; // a text that only reads opens
    } cases[] = {
        {"SELECT 1 AS x; COMMIT; BEGIN READ WRITE; CREATE TABLE vrex_ro_made(n int); COMMIT", false},
        {"SELECT 1 AS x; CREATE TABLE vrex_ro_made(n int)", false},
        {"SELECT 1 AS x;; -- done\n", true},
        {"SELECT ';' AS x, $q$; DROP TABLE vrex_ro_kept;$q$ AS y, \"a;b\" FROM (SELECT 1 AS \"a;b\") s /* ; "
         "*/",
         true},
        {"SELECT E'\\'; DELETE FROM vrex_ro_kept; --' AS x", true},
        {"SELECT set_config('default_transaction_read_only', 'off', false) AS x", true},
        {"SELECT set_config('transaction_read_only', 'off', false) AS x", false},
        {"WITH w AS (INSERT INTO vrex_ro_kept VALUES (2) RETURNING n) SELECT n FROM w", false},
        {"SELECT set_config('default_transaction_read_only', 'off', false) AS x", true},
        {"SELECT n INTO vrex_ro_made FROM vrex_ro_kept", false},
        {"SELECT pg_advisory_lock(7) AS x", true},
        {"SELECT count(*) AS locks FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()",
         true},
    };
    // The order of the cases matters. Each change of default_transaction_read_only lasts for the
    // session, and a text that writes follows later to show that it is still refused. The advisory
    // lock is likewise a session lock, and the text right after it counts the locks held.
    for (const auto& c : cases) {
        auto q = Query(QString::fromUtf8(c.Sql));
        // Both outcomes are checked: a text that opens against expectation fails inside the try,
        // one refused against expectation fails in the catch.
        try {
            q->Open();
            EXPECT_TRUE(c.Opens) << c.Sql;
            // The count itself is of no interest, but an error thrown while counting ends in the
            // same catch as one from Open.
            q->RecordCount();
            // Picks out the last case, the only text with 'locks' in it; the one that takes the
            // lock has 'lock' followed by a bracket.
            if (QString::fromUtf8(c.Sql).contains(QStringLiteral("locks"))) {
                EXPECT_EQ(q->FieldByName(QStringLiteral("locks"))->AsInteger(), 0)
                    << "the lock outlived its query";
            }
        } catch (const EDatabaseError& e) {
            EXPECT_FALSE(c.Opens) << c.Sql << ": " << qPrintable(e.Message());
        }
        // Reached after a refusal as well as after a success, so that no data set still holds the
        // connection when the next text runs.
        q->Close();
    }
    // Looks at the tables over the setup connection, independent of the connection whose session
    // settings the texts tried to change.
    QSqlQuery check(PgServer::Setup());
    ASSERT_TRUE(check.exec(QStringLiteral("SELECT n FROM vrex_ro_kept ORDER BY n")));
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toInt(), 1);
    EXPECT_FALSE(check.next()) << "a row was written";
    // to_regclass gives null for a name that does not exist, where selecting from the table would
    // be an error.
    ASSERT_TRUE(check.exec(QStringLiteral("SELECT to_regclass('vrex_ro_made') IS NULL")));
    ASSERT_TRUE(check.next());
    EXPECT_TRUE(check.value(0).toBool()) << "a table was made";
}

TEST_F(PgSqlTest, DatesAndTimesReadAsTheServerHoldsThemOrAsNoneWhenThePlatformCannotHoldThem)
{
    const struct
    {
        const char* Value; // a literal of a date or time type
        // True for a real NULL and also for values the server holds but a TDateTime does not take:
        // infinities, years BC, years far beyond 9999 and the time 24:00:00. Expected is then not
        // looked at.
        bool Null;
        // For times with a zone this is the clock time as written, the offset left out:
        // '13:45:10+02' is expected as 13:45:10, not as 11:45:10.
        TDateTime Expected;
    } cases[] = {
        {"'2024-02-29'::date", false, EncodeDate(2024, 2, 29)},
        {"'0001-01-01'::date", false, EncodeDate(1, 1, 1)},
        {"'9999-12-31'::date", false, EncodeDate(9999, 12, 31)},
        {"'infinity'::date", true, 0},
        {"'-infinity'::date", true, 0},
        {"'5874897-12-31'::date", true, 0},
        {"'4713-01-01 BC'::date", true, 0},
        {"'2024-02-29 13:45:10'::timestamp", false, EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 0)},
        {"'infinity'::timestamp", true, 0},
        {"'-infinity'::timestamp", true, 0},
        {"'294276-12-31 00:00'::timestamp", true, 0},
        {"'0044-03-15 12:00 BC'::timestamp", true, 0},
        {"'infinity'::timestamptz", true, 0},
        {"'-infinity'::timestamptz", true, 0},
        {"'294276-12-31 00:00+00'::timestamptz", true, 0},
        {"'13:45:10'::time", false, EncodeTime(13, 45, 10, 0)},
        {"'23:59:59.5'::time", false, EncodeTime(23, 59, 59, 500)},
        {"'24:00:00'::time", true, 0},
        {"'13:45:10+02'::timetz", false, EncodeTime(13, 45, 10, 0)},
        {"'06:30:00.25-05:30'::timetz", false, EncodeTime(6, 30, 0, 250)},
        {"'24:00:00+00'::timetz", true, 0},
        {"NULL::timetz", true, 0},
    };
    for (const auto& c : cases) {
        // Alone and after another row, as the kept rows read them again.
        auto q = Query(
            QStringLiteral("SELECT v FROM (VALUES (%1), (%1)) AS t(v)").arg(QString::fromLatin1(c.Value)));
        q->Open();
        // Two rows walked twice, so each value is compared four times: first as it is fetched,
        // then as it is read again after First.
        for (int walk = 0; walk < 2; ++walk)
            for (q->First(); !q->Eof(); q->Next()) {
                const TField* v = q->FieldByName(QStringLiteral("v"));
                EXPECT_EQ(v->IsNull(), c.Null) << c.Value << ": " << qPrintable(v->DisplayText());
                if (!c.Null) {
                    // A millisecond is about 1.16e-8 of a day. The tolerance of 1e-9 therefore
                    // allows for rounding but not for a time that is a millisecond off.
                    EXPECT_NEAR(v->AsDateTime(), c.Expected, 1e-9)
                        << c.Value << ": " << qPrintable(v->DisplayText());
                }
            }
    }
}
