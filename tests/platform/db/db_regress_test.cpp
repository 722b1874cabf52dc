// Queries and stored data sets met in the field that once wrote files past a
// read-only connection, crashed Qt's SQLite driver, or lost the line of
// their error: each gives its error, and no file appears.
#include "DbSql.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "engine_fixtures.h"
#include "form_class.h"
#include "regress_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace vrex;

namespace {

// Feeds stored query and form texts to the platform over a small SQLite table and checks the
// outcome of each. Text loads a file and puts the test's own alias and a path inside the temporary
// directory Out in place of its marks. A statement that got past the checks and wrote would thus
// leave its file in Out, where ExpectNoFileWritten looks. That check means something only while
// nothing else puts files there.
class RegressQueries : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The first two values lie far outside every calendar, one on each side. 45000.5 is noon
        // on 15 March 2023, counted in days. The date test relies on the rows coming in this
        // order.
        Db.MakeTable(QStringLiteral("t"), {{"Name", "VARCHAR(20)"}, {"Saved", "DATETIME"}},
                     {{"Kauai", 1e300}, {"Ember", -1e300}, {"Comet", 45000.5}});
    }
    // The file's text with its alias and target path filled in.
    QString Text(const QString& Kind, const QString& Name) const
    {
        // A text without one of the marks passes through unchanged, so the same function serves
        // files that name no path.
        return QString::fromUtf8(RegressFile(Kind, Name))
            .replace(QStringLiteral("DBREGRESS"), Db.Alias())
            .replace(QStringLiteral("VACUUMPATH"), Target());
    }
    // Only a path: nothing creates the file here, and its presence after a test would mean that a
    // statement wrote it.
    QString Target() const { return Out.filePath(QStringLiteral("copy.sqlite")); }
    void ExpectNoFileWritten() const
    {
        EXPECT_TRUE(QDir(Out.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot));
    }
    EngineDb Db;
    QTemporaryDir Out;
};

} // namespace

TEST_F(RegressQueries, EveryFileHasItsCase)
{
    // A new query file needs its name here and a test that uses it. Six of these are run by the
    // refusal test below, and the one about dates has a test to itself.
    ExpectEveryFileCovered(QStringLiteral("query"),
                           {"attach_new_file.sql", "datetime_beyond_2_63_days.sql", "nul_after_parameter.sql",
                            "parameter_after_a_quote_in_a_comment.sql", "parameter_in_a_comment.sql",
                            "parameter_name_with_suffix.sql", "vacuum_into.sql"});
}

TEST_F(RegressQueries, StatementsThatWouldWriteOrCrashAreRefused)
{
    const struct
    {
        const char* File;
        const char* Message;
    } cases[] = {
        {"vacuum_into.sql", "Only statements that read are allowed"},
        {"attach_new_file.sql", "Not authorized."},
        {"nul_after_parameter.sql", "SQL text holds a NUL character"},
        // Names that SQLite and Qt read differently, found by fuzzing.
        {"parameter_name_with_suffix.sql", "Parameter :a(x:b) is read differently by Qt and SQLite"},
        {"parameter_in_a_comment.sql", "Parameter @max(Saved) is read differently by Qt and SQLite"},
        {"parameter_after_a_quote_in_a_comment.sql",
         "Parameter :amount is read differently by Qt and SQLite"},
    };
    // Text is called anew for each file, so each query gets the alias and path of this test.
    for (const auto& c : cases) {
        auto q = Db.Query(Text(QStringLiteral("query"), QString::fromLatin1(c.File)));
        try {
            q->Open();
            ADD_FAILURE() << c.File << ": no error";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromLatin1(c.Message)))
                << c.File << ": " << qPrintable(e.Message());
        }
        EXPECT_FALSE(q->Active());
        // Updating the field definitions is a second way to bring the text to the driver without
        // opening the data set, so it has to refuse the statement too.
        EXPECT_THROW(q->FieldDefs()->Update(), EDatabaseError) << c.File;
        // Checked inside the loop, after both ways have been tried, so that a file is noticed at
        // the case that wrote it.
        ExpectNoFileWritten();
    }
}

// A REAL far beyond every date in a DATETIME column shows as no date, at
// once and without undefined behaviour; an ordinary one as its date.
TEST_F(RegressQueries, DateTimeBeyondEveryDayShowsNoDate)
{
    auto q = Db.Query(Text(QStringLiteral("query"), QStringLiteral("datetime_beyond_2_63_days.sql")));
    q->Open();
    QStringList shown;
    for (; !q->Eof(); q->Next())
        shown << q->Fields()->Fields(0)->DisplayText();
    ASSERT_EQ(shown.size(), 3);
    // The two extreme values need only show the same text, whatever it is. The third has to differ
    // from it and contain its year.
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_NE(shown[2], shown[0]);
    EXPECT_TRUE(shown[2].contains(QStringLiteral("2023"))) << qPrintable(shown[2]);
}

TEST_F(RegressQueries, StoredFormsOpeningWhileLoadingNameTheirLine)
{
    const struct
    {
        const char* File;
        const char* Message;
    } cases[] = {
        {"vacuum_into_while_loading.txt", "Line 2: Only statements that read are allowed"},
        {"nul_after_parameter.txt", "Line 2: SQL text holds a NUL character"},
        {"open_fails_while_loading.txt", "Line 2: No such table: nowhere. Unable to execute statement."},
    };
    for (const auto& c : cases) {
        try {
            // The owner deletes the component if reading succeeds against expectation. Otherwise
            // the failed open has to arrive as EReadError, not as the EDatabaseError that a direct
            // Open throws.
            std::unique_ptr<TComponent> read(
                ReadComponentText(Text(QStringLiteral("form"), QString::fromLatin1(c.File)), nullptr));
            ADD_FAILURE() << c.File << ": no error";
        } catch (const EReadError& e) {
            // Compared from the start, since the line number has to come before the database's own
            // message.
            EXPECT_TRUE(e.Message().startsWith(QString::fromLatin1(c.Message)))
                << c.File << ": " << qPrintable(e.Message());
        }
        ExpectNoFileWritten();
    }
}

TEST_F(RegressQueries, ReadingStatementsStillRun)
{
    for (const char* sql : {"select * from t", "with x as (select 1 as n) select n from x",
                            "pragma table_info(t)", "explain select 1", "select :a, :a, :b_2 from t"}) {
        auto q = Db.Query(QString::fromUtf8(sql));
        EXPECT_NO_THROW(q->Open()) << sql;
    }
    ExpectNoFileWritten();
}
