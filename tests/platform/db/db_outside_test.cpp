// What other programs do to a SQLite database while reports read it, done by
// the sqlite3 program itself: a table changed between two opens, a write
// while a data set stays open, a writer killed in the middle of its
// transaction; and how a failure of the driver reads.
#include "DbSql.h"
#include "dataset_checks.h"
#include "engine_fixtures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

class OutsideTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            GTEST_SKIP() << "no sqlite3 program";
        Db.MakeTable(QStringLiteral("items"), {{"n", "INTEGER"}, {"name", "VARCHAR(20)"}},
                     {{1, "one"}, {2, "two"}, {3, "three"}});
    }
    // Runs Sql with the sqlite3 program on the database; its exit code, its
    // error output in Error.
    int Sqlite3(const QString& Sql, QString* Error = nullptr)
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), Db.Path(), Sql});
        p.waitForFinished(30000);
        if (Error) *Error = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    EngineDb Db;
};

// The values of column Name on every record, from the current one on.
QStringList Walk(TDataSet& DataSet, const QString& Name)
{
    QStringList values;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next())
        values << DataSet.FieldByName(Name)->AsString();
    return values;
}

} // namespace

TEST_F(OutsideTest, ATableAnotherProgramChangesBetweenTwoOpensIsReadAsItIsNow)
{
    auto all = Db.Query(QStringLiteral("SELECT * FROM items ORDER BY 1"));
    all->Open();
    EXPECT_EQ(all->FieldCount(), 2);
    all->Close();
    ASSERT_EQ(Sqlite3(QStringLiteral("ALTER TABLE items ADD COLUMN a TEXT DEFAULT 'x';"
                                     "ALTER TABLE items ADD COLUMN b INTEGER DEFAULT 7;"
                                     "ALTER TABLE items ADD COLUMN c REAL DEFAULT 0.5;")),
              0);
    all->Open();
    ASSERT_EQ(all->FieldCount(), 5);
    EXPECT_EQ(all->FieldByName(QStringLiteral("b"))->AsInteger(), 7);
    EXPECT_EQ(Walk(*all, QStringLiteral("a")), QStringList({"x", "x", "x"}));
    all->Close();
    // A column dropped, and the table made again with other columns.
    ASSERT_EQ(Sqlite3(QStringLiteral("DROP TABLE items; CREATE TABLE items (k TEXT); "
                                     "INSERT INTO items VALUES ('only');")),
              0);
    all->Open();
    ASSERT_EQ(all->FieldCount(), 1);
    EXPECT_EQ(Walk(*all, QStringLiteral("k")), QStringList({"only"}));
    TTable table(nullptr);
    table.SetDatabaseName(Db.Alias());
    table.SetTableName(QStringLiteral("items"));
    table.Open();
    EXPECT_EQ(table.FieldCount(), 1);
}

TEST_F(OutsideTest, AnotherProgramWritesWhileADataSetStaysOpen)
{
    auto open = Db.Query(QStringLiteral("SELECT n, name FROM items ORDER BY n"));
    open->Open();
    open->Next();
    EXPECT_EQ(open->FieldByName(QStringLiteral("n"))->AsInteger(), 2);
    QString error;
    EXPECT_EQ(Sqlite3(QStringLiteral("INSERT INTO items VALUES (4, 'four');"), &error), 0)
        << qPrintable(error);
    // The open data set walks the rows it read; the next open sees the write.
    EXPECT_EQ(Walk(*open, QStringLiteral("name")), QStringList({"one", "two", "three"}));
    EXPECT_EQ(open->RecordCount(), 3);
    open->Close();
    open->Open();
    EXPECT_EQ(Walk(*open, QStringLiteral("name")), QStringList({"one", "two", "three", "four"}));
    // Beyond the kept rows the walk still holds the database only while it reads.
    const size_t budget = RowCacheBudget();
    SetRowCacheBudget(0);
    auto live = Db.Query(QStringLiteral("SELECT n FROM items ORDER BY n"));
    live->Open();
    SetRowCacheBudget(budget);
    EXPECT_EQ(Walk(*live, QStringLiteral("n")), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Sqlite3(QStringLiteral("DELETE FROM items WHERE n = 4;"), &error), 0) << qPrintable(error);
    EXPECT_EQ(Walk(*live, QStringLiteral("n")), QStringList({"1", "2", "3"}));
}

TEST_F(OutsideTest, AWriterKilledInItsTransactionIsNamedAsSuch)
{
    // Enough rows that a one-page cache writes the changed pages to the file
    // before the transaction ends, so that its journal is needed to undo them.
    ASSERT_EQ(
        Sqlite3(QStringLiteral("WITH RECURSIVE g(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM g "
                               "WHERE i < 3000) INSERT INTO items SELECT i, printf('%0200d', i) FROM g;")),
        0);
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {Db.Path()});
    ASSERT_TRUE(writer.waitForStarted());
    writer.write("PRAGMA cache_size = 1;\nBEGIN;\nUPDATE items SET name = name || 'x';\nSELECT 'updated';\n");
    ASSERT_TRUE(writer.waitForReadyRead(30000));
    writer.kill();
    writer.waitForFinished();
    ASSERT_TRUE(QFile::exists(Db.Path() + QStringLiteral("-journal")));
    auto q = Db.Query(QStringLiteral("SELECT count(*) AS c FROM items"));
    ExpectOpenFails(*q, QStringLiteral("holds an unfinished transaction of another program"));
    ExpectOpenFails(*q, QStringLiteral("opening it once with write access"));
    // Once recovered, the database reads again, without the killed writer's changes.
    ASSERT_EQ(Sqlite3(QStringLiteral("SELECT count(*) FROM items;")), 0);
    q->Open();
    EXPECT_EQ(q->FieldByName(QStringLiteral("c"))->AsInteger(), 3000);
}

TEST_F(OutsideTest, TheDriversTextFollowsThePlatformsMessageAsASentenceOfItsOwn)
{
    // The database locked by a writer that holds its lock.
    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {Db.Path()});
    ASSERT_TRUE(writer.waitForStarted());
    writer.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    ASSERT_TRUE(writer.waitForReadyRead(30000));
    auto q = Db.Query(QStringLiteral("SELECT n FROM items"));
    try {
        q->Open();
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Database is locked. Unable to execute statement."));
    }
    writer.kill();
    writer.waitForFinished();
    auto bad = Db.Query(QStringLiteral("SELECT missing FROM items"));
    ExpectOpenFails(*bad, QStringLiteral("No such column: missing. Unable to execute statement."));
}
