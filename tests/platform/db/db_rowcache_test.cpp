// The rows a data set keeps of its first walk: a walk again reads them
// instead of running the statement again, with the same values of the same
// types; beyond the budget the statement runs again for the rest; closing
// drops them.
#include "DbRowCache.h"
#include "DbSql.h"
#include "engine_fixtures.h"

#include <QByteArray>
#include <QDate>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

using namespace vrex;

namespace {

// A query that counts how its source is reached.
class TCountingQuery : public TQuery
{
  public:
    using TQuery::TQuery;
    int Firsts = 0;
    int Nexts = 0;
    int Counts = 0;

  protected:
    bool InternalFirst() override
    {
        ++Firsts;
        return TQuery::InternalFirst();
    }
    bool InternalNext() override
    {
        ++Nexts;
        return TQuery::InternalNext();
    }
    int InternalRecordCount() override
    {
        ++Counts;
        return TQuery::InternalRecordCount();
    }
};

// Every field's value and display text of every record, one walk from First.
// A field whose display serial stayed from one record to the next must show
// the same text: a report keeps its text then instead of making it again.
QStringList Walk(TDataSet& DataSet)
{
    QStringList out;
    std::vector<uint64_t> serials;
    QStringList previous;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
        QStringList row;
        int i = 0;
        for (TField* f : *DataSet.Fields()) {
            row << QStringLiteral("%1:%2:%3")
                       .arg(f->IsNull() ? QStringLiteral("null") : QString::fromLatin1(f->Value().typeName()),
                            f->DisplayText(), QString::fromLatin1(f->AsBytes().toHex()));
            if (size_t(i) < serials.size() && serials[size_t(i)] == f->DisplaySerial())
                EXPECT_EQ(row.last(), previous[i])
                    << f->FieldName().toStdString() << " changed with its serial kept";
            if (size_t(i) >= serials.size()) serials.resize(size_t(i) + 1);
            serials[size_t(i)] = f->DisplaySerial();
            ++i;
        }
        previous = row;
        out << row.join(u'|');
    }
    return out;
}

class RowCacheTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Repeated values (Kind) and every kind of value: integers and reals of
        // every size, Latin-1 and other text, short and long, null, blob.
        Db.MakeTable(QStringLiteral("v"),
                     {{"Id", "INTEGER"},
                      {"Kind", "VARCHAR(10)"},
                      {"Price", "FLOAT"},
                      {"Name", "VARCHAR(20)"},
                      {"Data", "BLOB"}},
                     {{1, "a", 1.5, "Bolt", QByteArray("\x01\x02", 2)},
                      {200, "a", 1.5, QStringLiteral("Gr\u00fc\u00dfe \u20ac"), QVariant()},
                      {-70000, "b", QVariant(), QVariant(), QByteArray()},
                      {Q_INT64_C(5000000000), "b", 0.1, "", QByteArray("x")},
                      {5, "b", 1e300, QString(300, u'n'), QByteArray("x")},
                      {6, "c", 0.0, QString(300, QChar(0x20ac)), QVariant()}});
    }
    EngineDb Db;
};

} // namespace

TEST_F(RowCacheTest, AWalkAgainReadsTheKeptRowsWithTheSameValues)
{
    // random() tells rows read again from a statement run again.
    TCountingQuery q(nullptr);
    q.SetDatabaseName(Db.Alias());
    q.SQL()->SetText(QStringLiteral("SELECT *, random() AS R FROM v ORDER BY rowid"));
    const RowCacheBudgetScope unlimited(size_t(1) << 30);
    q.Open();
    const QStringList first = Walk(q);
    ASSERT_EQ(first.size(), 6);
    const int firsts = q.Firsts, nexts = q.Nexts;
    EXPECT_EQ(Walk(q), first);
    EXPECT_EQ(Walk(q), first);
    EXPECT_EQ(q.Firsts, firsts) << "the statement did not run again";
    EXPECT_EQ(q.Nexts, nexts);
    EXPECT_EQ(q.RecordCount(), 6);
    EXPECT_EQ(q.Counts, 0) << "counted from the kept rows";
    // A new display format is a new text for the same value.
    auto* price = dynamic_cast<TNumericField*>(q.FieldByName(QStringLiteral("Price")));
    ASSERT_NE(price, nullptr);
    const uint64_t serial = price->DisplaySerial();
    price->SetDisplayFormat(QStringLiteral("0.000"));
    EXPECT_NE(price->DisplaySerial(), serial);

    // Without kept rows the same walk runs the statement again.
    q.Close();
    const RowCacheBudgetScope none(0);
    q.Open();
    const QStringList live = Walk(q);
    ASSERT_EQ(live.size(), 6);
    EXPECT_NE(live, first) << "a new run after Close";
    const QStringList again = Walk(q);
    EXPECT_GT(q.Firsts, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(again[i].section(u'|', 0, 4), first[i].section(u'|', 0, 4)) << i;
}

TEST_F(RowCacheTest, BeyondTheBudgetTheRestIsKeptInAFileAndTheSourceRunsOnce)
{
    const RowCacheBudgetScope none(0);
    auto reference = Db.Query(QStringLiteral("SELECT * FROM v ORDER BY rowid"));
    reference->Open();
    const QStringList expected = Walk(*reference);
    reference->Close();

    // Budgets for one row, a few rows and all of them; counted before the first walk or not.
    for (const size_t budget : {size_t(100), size_t(300), size_t(4) << 20})
        for (const bool counted : {false, true}) {
            const RowCacheBudgetScope scope(budget);
            TCountingQuery q(nullptr);
            q.SetDatabaseName(Db.Alias());
            q.SQL()->SetText(QStringLiteral("SELECT * FROM v ORDER BY rowid"));
            q.Open();
            EXPECT_EQ(q.Firsts, 1) << budget;
            if (counted) {
                EXPECT_EQ(q.RecordCount(), 6) << budget;
                EXPECT_EQ(q.FieldByName(QStringLiteral("Id"))->AsInteger(), 1)
                    << "counting stays on the record";
            }
            EXPECT_EQ(Walk(q), expected) << budget;
            EXPECT_EQ(Walk(q), expected) << budget;
            EXPECT_EQ(q.Firsts, 1) << budget << ": the statement ran again";
            EXPECT_EQ(q.Counts, 0) << budget << ": the source was asked for the count";
            // A walk broken off and started again, and one past the end.
            q.First();
            q.Next();
            q.First();
            EXPECT_EQ(q.FieldByName(QStringLiteral("Id"))->AsInteger(), 1);
            for (int i = 0; i < 7; ++i)
                q.Next();
            EXPECT_TRUE(q.Eof());
            EXPECT_EQ(q.FieldByName(QStringLiteral("Id"))->AsInteger(), 6) << "the last record's values stay";
        }
    // Without kept rows the source runs again for each walk.
    TCountingQuery live(nullptr);
    live.SetDatabaseName(Db.Alias());
    live.SQL()->SetText(QStringLiteral("SELECT * FROM v ORDER BY rowid"));
    live.Open();
    EXPECT_EQ(Walk(live), expected);
    EXPECT_EQ(Walk(live), expected) << "the walk that let the source go runs it again";
}

TEST(RowCacheRows, RowsBeyondTheBudgetComeBackFromTheFileWithTheirValues)
{
    // Values of every kind, other values (dates, blobs) too, over blocks of the file.
    const QVariant values[] = {QVariant(QDate(2024, 2, 29)),
                               QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 7), Qt::UTC)),
                               QVariant(QTime(12, 30)),
                               QVariant(QByteArray("\x00\xff", 2)),
                               QVariant(QMetaType::fromType<QDate>()),
                               QVariant(true),
                               QVariant(QStringLiteral("Gr\u00fc\u00dfe")),
                               QVariant(qlonglong(-5000000000))};
    constexpr int kRows = 30000;
    TRowCache rows(4096);
    size_t memory = 0;
    for (int row = 0; row < kRows; ++row) {
        if (row == 1000) memory = rows.Bytes();
        rows.BeginRow();
        rows.Put(0, QVariant(qlonglong(row)));
        rows.Put(1, values[row % std::size(values)]);
        rows.Put(2, QVariant(QString(row % 300, u'x')));
        ASSERT_TRUE(rows.EndRow()) << row;
    }
    rows.SetComplete();
    EXPECT_TRUE(rows.Complete());
    EXPECT_EQ(rows.Bytes(), memory) << "the memory grew beyond the budget";
    EXPECT_GT(rows.FileBytes(), size_t(2) << 20) << "the rows went into more than one block of the file";
    for (int walk = 0; walk < 2; ++walk) {
        rows.Rewind();
        for (int row = 0; row < kRows; ++row) {
            ASSERT_TRUE(rows.ReadRow()) << row;
            ASSERT_EQ(rows.Value(0).toLongLong(), row);
            const QVariant& expected = values[row % std::size(values)];
            ASSERT_EQ(rows.Value(1), expected) << row;
            ASSERT_EQ(rows.Value(1).metaType(), expected.metaType()) << row;
            ASSERT_EQ(rows.Value(1).isNull(), expected.isNull()) << row;
            ASSERT_EQ(rows.Value(2).toString().size(), row % 300) << row;
        }
        EXPECT_FALSE(rows.ReadRow());
    }
}

TEST_F(RowCacheTest, CountingBeforeTheWalkReadsTheRowsOnce)
{
    TCountingQuery q(nullptr);
    q.SetDatabaseName(Db.Alias());
    q.SQL()->SetText(QStringLiteral("SELECT *, random() AS R FROM v ORDER BY rowid"));
    q.Open();
    q.Next(); // counted from the second record
    const QString second = q.FieldByName(QStringLiteral("R"))->AsString();
    EXPECT_EQ(q.RecordCount(), 6);
    EXPECT_EQ(q.Counts, 0);
    EXPECT_EQ(q.FieldByName(QStringLiteral("R"))->AsString(), second);
    auto walkOn = [&] {
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("R"))->AsString();
        return out;
    };
    const QStringList rest = walkOn();
    EXPECT_EQ(rest.size(), 5);
    EXPECT_EQ(rest.first(), second);
    q.First();
    EXPECT_EQ(walkOn().mid(1), rest) << "a walk again reads the same rows";
    EXPECT_EQ(q.Firsts, 1) << "the statement ran once";
}

TEST_F(RowCacheTest, ShortTextsBeyondTheSharedOnesArePackedInTheRows)
{
    // More distinct short texts than are shared, each also seen again, and
    // texts around the longest shared length.
    auto q = Db.Query(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 20000) "
                       "SELECT x, 't' || (x % 17000) AS t, substr(printf('%0100d', x), 1, 60 + x % 10) AS w "
                       "FROM n ORDER BY x"));
    q->Open();
    QStringList first;
    for (q->First(); !q->Eof(); q->Next())
        first << q->FieldByName(QStringLiteral("t"))->AsString() + u'|' +
                     q->FieldByName(QStringLiteral("w"))->AsString();
    ASSERT_EQ(first.size(), 20000);
    QStringList again;
    for (q->First(); !q->Eof(); q->Next())
        again << q->FieldByName(QStringLiteral("t"))->AsString() + u'|' +
                     q->FieldByName(QStringLiteral("w"))->AsString();
    EXPECT_EQ(again, first);
    EXPECT_EQ(first[19999],
              QStringLiteral("t3000|") + QStringLiteral("%1").arg(20000, 100, 10, QChar(u'0')).left(60));
}

TEST(RowCacheRows, ANullOfAnyTypeIsKeptNull)
{
    // A driver gives a null of the column's own type; a null number is no zero.
    const QVariant values[] = {QVariant(QMetaType::fromType<qlonglong>()),
                               QVariant(QMetaType::fromType<double>()),
                               QVariant(QMetaType::fromType<QString>()),
                               QVariant(QMetaType::fromType<QDate>()),
                               QVariant(qlonglong(0)),
                               QVariant(0.0),
                               QVariant(QString())};
    TRowCache rows(size_t(1) << 20);
    for (int row = 0; row < 2; ++row) {
        rows.BeginRow();
        for (int i = 0; i < int(std::size(values)); ++i)
            rows.Put(i, values[i]);
        ASSERT_TRUE(rows.EndRow());
    }
    rows.Rewind();
    for (int row = 0; row < 2; ++row) {
        ASSERT_TRUE(rows.ReadRow());
        for (int i = 0; i < int(std::size(values)); ++i) {
            EXPECT_EQ(rows.Value(i).isNull(), values[i].isNull()) << row << " " << i;
            EXPECT_EQ(rows.Value(i).metaType(), values[i].metaType()) << row << " " << i;
        }
    }
}

TEST_F(RowCacheTest, AStatementOfManyColumnsIsKeptWhole)
{
    QStringList columns;
    for (int i = 0; i < 300; ++i)
        columns << QStringLiteral("Id * %1 AS c%1").arg(i);
    auto q = Db.Query(QStringLiteral("SELECT %1 FROM v ORDER BY rowid").arg(columns.join(u',')));
    q->Open();
    const QStringList first = Walk(*q);
    ASSERT_EQ(first.size(), 6);
    EXPECT_EQ(Walk(*q), first);
    EXPECT_EQ(q->FieldByName(QStringLiteral("c299"))->AsInteger(), 6 * 299);
}
