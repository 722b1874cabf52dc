// The build driver: pages recorded from real SQLite data sets with fixed
// metrics (M = 3, RH = 17) and no printer (page 737 x 1056), compared as the
// texts the pages hold ("x,y text"), plus the finally steps on every way out.
#include "engine_build_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// A real SQLite query whose InternalNext fails at the given call, as a
// database that goes away in the middle of a build would.
class TFailingQuery : public TQuery
{
  public:
    TFailingQuery(int FailAt) : TQuery(nullptr), FFailAt(FailAt) {}

  protected:
    bool InternalNext() override
    {
        if (++FCalls == FFailAt) throw EDatabaseError(QStringLiteral("disk I/O error"));
        return TQuery::InternalNext();
    }

  private:
    int FFailAt;
    int FCalls = 0;
};

class BuildTest : public EngineBuildTest
{
  protected:
    // The orders of the worked example: Payment, Customer, OrderNo, Amount.
    void MakeOrders()
    {
        Db.MakeTable("orders",
                     {{"Payment", "VARCHAR(10)"},
                      {"Customer", "INTEGER"},
                      {"OrderNo", "INTEGER"},
                      {"Amount", "INTEGER"}},
                     {{"Cash", 1, 10, 5}, {"Cash", 1, 11, 6}, {"Cash", 2, 12, 7}, {"Credit", 3, 13, 8}});
    }
    // Levels Payment (head), Customer and Order (columns); Amount totalized.
    void OrdersReport(TVrex& V, TDataSet* DataSet, int Headers = 1, int Totals = 2)
    {
        V.SetDataSet(DataSet);
        AddField(V, {.Name = "Payment", .Level = "Payment"});
        AddField(V, {.Name = "Customer", .Level = "Customer"});
        AddField(V, {.Name = "OrderNo", .Level = "Order"});
        AddField(V, {.Name = "Amount", .Level = "Order", .Alignment = taRightJustify, .Totalized = true});
        V.SetHeadersCount(Headers);
        V.SetTotalsCount(Totals);
        V.FGranTotal = true;
    }
    // The texts of the page body (below the caption row), without the page number.
    static QStringList BodyTexts(const TVrex& V, int Page)
    {
        QStringList body;
        const QRegularExpression point(QStringLiteral("^(\\d+),(\\d+) (.*)$"));
        for (const QString& text : PageTexts(V, Page)) {
            const auto m = point.match(text);
            if (m.captured(2).toInt() >= V.FFirstRow * V.FRowHeight && !m.captured(3).startsWith("Page "))
                body << text;
        }
        return body;
    }
    // The value the page head shows for the header field at x = 96.
    static QString HeadValue(const TVrex& V, int Page)
    {
        const QStringList texts = PageTexts(V, Page).filter(QRegularExpression("^96,54 "));
        return texts.isEmpty() ? QString() : texts.first().mid(6);
    }

    EngineDb Db;
};

} // namespace

TEST_F(BuildTest, WorkedExample)
{
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex v(nullptr);
    OrdersReport(v, q.get());
    ASSERT_TRUE(v.BuildReport());
    ASSERT_EQ(v.FPages->Count(), 2);
    EXPECT_EQ(v.FFirstRow, 7); // row y = 7 * 17 = 119

    // Page 1 under the head "Cash": customer 1 (two orders), its total, an
    // empty row, customer 2, its total, then the total of Cash.
    EXPECT_EQ(HeadValue(v, 0), "Cash");
    EXPECT_EQ(BodyTexts(v, 0), QStringList({"3,122 1", "108,122 10", "273,122 5", // F
                                            "108,139 11", "273,139 6",        // F+1: the Customer cell empty
                                            "273,156 11", "282,156 Customer", // F+2
                                            "3,190 2", "108,190 12", "273,190 7", // F+4
                                            "273,207 7", "282,207 Customer",      // F+5
                                            "273,224 18", "282,224 Payment"}));   // F+6
    // Page 2 under "Credit": customer 3, its total, Credit's, the grand total.
    EXPECT_EQ(HeadValue(v, 1), "Credit");
    EXPECT_EQ(BodyTexts(v, 1),
              QStringList({"3,122 3", "108,122 13", "273,122 8", "273,139 8", "282,139 Customer", "273,156 8",
                           "282,156 Payment", "273,173 26", "282,173 Gran Total"}));
    EXPECT_EQ(v.FCanvas, nullptr);
}

TEST_F(BuildTest, TotalLinesThatDoNotFitOpenAPage)
{
    // A printable height of 800 dots: 248 units, 14 rows, FLastRow = F + 5.
    TPrinterFigures figures;
    figures.PageHeight = 800;
    SetPrinterPort(std::make_unique<TRecordingPrinterPort>(figures, QStringList{"Small"}));
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex v(nullptr);
    OrdersReport(v, q.get());
    ASSERT_TRUE(v.BuildReport());
    ASSERT_EQ(v.FLastRow, v.FFirstRow + 5);
    ASSERT_EQ(v.FPages->Count(), 3);
    EXPECT_EQ(BodyTexts(v, 0),
              QStringList({"3,122 1", "108,122 10", "273,122 5", "108,139 11", "273,139 6", "273,156 11",
                           "282,156 Customer", "3,190 2", "108,190 12", "273,190 7"}));
    // The totals of customer 2 and of Cash under a head that still shows Cash.
    EXPECT_EQ(HeadValue(v, 1), "Cash");
    EXPECT_EQ(BodyTexts(v, 1),
              QStringList({"273,122 7", "282,122 Customer", "273,139 18", "282,139 Payment"}));
    EXPECT_EQ(HeadValue(v, 2), "Credit");
    EXPECT_EQ(BodyTexts(v, 2),
              QStringList({"3,122 3", "108,122 13", "273,122 8", "273,139 8", "282,139 Customer", "273,156 8",
                           "282,156 Payment", "273,173 26", "282,173 Gran Total"}));
}

TEST_F(BuildTest, EndOfReportPlacement)
{
    // Customers 1 (orders 10, 11) and 2 (order 12); where the customer's total
    // and the grand total stand, in rows after the last record's row.
    Db.MakeTable("o", {{"Customer", "INTEGER"}, {"OrderNo", "INTEGER"}, {"Amount", "INTEGER"}},
                 {{1, 10, 5}, {1, 11, 6}, {2, 12, 7}});
    struct Case
    {
        const char* name;
        int headers, totals;
        QStringList afterLast; // "rows text" after the row of order 12
    };
    const Case cases[] = {
        {"columns only: the grand total follows the outer total line", 0, 1, {"1 Customer", "2 Gran Total"}},
        {"columns only, no total lines: one empty block before it", 0, 0, {"2 Gran Total"}},
        {"with a header level: directly after the last record", 1, 0, {"1 Gran Total"}},
    };
    for (const Case& c : cases) {
        auto q = Db.Query("select * from o");
        TVrex v(nullptr);
        v.SetDataSet(q.get());
        AddField(v, {.Name = "Customer", .Level = "Customer"});
        AddField(v, {.Name = "OrderNo", .Level = "Order"});
        AddField(v, {.Name = "Amount", .Level = "Order", .Totalized = true});
        v.SetHeadersCount(c.headers);
        v.SetTotalsCount(c.totals);
        v.FGranTotal = true;
        ASSERT_TRUE(v.BuildReport()) << c.name;
        const int last = v.FPages->Count() - 1;
        QStringList after;
        int lastRow = -1;
        for (const QString& text : PageTexts(v, last)) {
            const int y = text.section(u' ', 0, 0).section(u',', 1).toInt();
            const QString what = text.section(u' ', 1);
            if (what == "12")
                lastRow = y / 17;
            else if (lastRow >= 0 && (what == "Customer" || what == "Gran Total"))
                after << QStringLiteral("%1 %2").arg(y / 17 - lastRow).arg(what);
        }
        EXPECT_EQ(after, c.afterLast) << c.name;
    }
}

TEST_F(BuildTest, OpenStateIsRestored)
{
    // Closed stays closed; open stays open, left at its end; empty or not.
    struct Case
    {
        const char* name;
        const char* sql;
        bool open;
        bool pages;
    };
    MakeOrders();
    const Case cases[] = {
        {"closed", "select * from orders", false, true},
        {"open, left at the end", "select * from orders", true, true},
        {"empty, closed", "select * from orders where 0", false, false},
        {"empty, open", "select * from orders where 0", true, false},
    };
    for (const Case& c : cases) {
        auto q = Db.Query(c.sql);
        if (c.open) q->Open();
        TVrex v(nullptr);
        OrdersReport(v, q.get());
        EXPECT_EQ(v.BuildReport(), c.pages) << c.name;
        EXPECT_EQ(v.FPages->Count() > 0, c.pages) << c.name;
        EXPECT_EQ(q->Active(), c.open) << c.name;
        if (c.open) {
            EXPECT_TRUE(q->Eof()) << c.name;
        }
        EXPECT_FALSE(q->ControlsDisabled()) << c.name;
        EXPECT_EQ(ProgressForm, nullptr) << c.name;
        EXPECT_EQ(v.FCanvas, nullptr) << c.name;
    }
}

TEST_F(BuildTest, NothingToBuildKeepsEarlierPages)
{
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex v(nullptr);
    OrdersReport(v, q.get());
    ASSERT_TRUE(v.BuildReport());
    const TVrex_Page* earlier = v.FPages->GetItem(0);

    DesignPreview = true;
    v.SetDataSet(nullptr);
    EXPECT_FALSE(v.BuildReport()) << "no data set";
    EXPECT_FALSE(DesignPreview);
    EXPECT_EQ(v.FPages->GetItem(0), earlier);

    // A data set that has none of the report's fields gives no level.
    auto other = Db.Query("select Amount as Other from orders");
    v.SetDataSet(other.get());
    EXPECT_FALSE(v.BuildReport()) << "no level";
    EXPECT_EQ(v.FPages->Count(), 2);
    EXPECT_FALSE(other->Active()) << "not even opened";
}

TEST_F(BuildTest, HeaderLevelsOnlyPrintOnePagePerRecord)
{
    MakeOrders();
    auto q = Db.Query("select Payment from orders");
    TVrex v(nullptr);
    v.SetDataSet(q.get());
    AddField(v, {.Name = "Payment", .Level = "Payment"});
    v.SetHeadersCount(1);
    ASSERT_TRUE(v.BuildReport());
    EXPECT_EQ(v.FDetailRows, 0);
    // Every record breaks at a header level, equal values or not.
    ASSERT_EQ(v.FPages->Count(), 4);
    EXPECT_EQ(HeadValue(v, 0), "Cash");
    EXPECT_EQ(HeadValue(v, 1), "Cash");
    EXPECT_EQ(HeadValue(v, 3), "Credit");
}

TEST_F(BuildTest, ColumnsOnlyBreakPagesByTheCarriage)
{
    // No title, no header: the body runs from row 5 to row 60 with room for
    // blocks at rows 5 .. 59, 55 records a page.
    EngineDb::Rows rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({i});
    Db.MakeTable("n", {{"No", "INTEGER"}}, rows);
    auto q = Db.Query("select * from n");
    TVrex v(nullptr);
    v.SetDataSet(q.get());
    AddField(v, {.Name = "No"});
    ASSERT_TRUE(v.BuildReport());
    ASSERT_EQ(v.FPages->Count(), 2);
    EXPECT_EQ(BodyTexts(v, 0).size(), 55);
    EXPECT_EQ(BodyTexts(v, 0).last(), "3,1006 55");
    EXPECT_EQ(BodyTexts(v, 1), QStringList({"3,88 56", "3,105 57", "3,122 58", "3,139 59", "3,156 60"}));
    for (int p = 0; p < 2; ++p) {
        const QStringList texts = PageTexts(v, p);
        EXPECT_TRUE(texts.contains(QStringLiteral("368,1040 Page %1").arg(p + 1)));
        EXPECT_TRUE(texts.contains("734,3 10.30 Fri 15 March 2024"));
    }
}

TEST_F(BuildTest, NegativeSpanRowsBuildAsNoSpan)
{
    // Negative spans in the head and in the band: the build ends and records
    // what spans of 0 record.
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex spans(nullptr), plain(nullptr);
    OrdersReport(spans, q.get());
    OrdersReport(plain, q.get());
    // OrderNo and Amount share one display, the negative span above the other field.
    for (TVrex* v : {&spans, &plain}) {
        v->FFields->GetItem(2)->FDisplayCode = "Order";
        v->FFields->GetItem(3)->FDisplayCode = "Order";
    }
    spans.FFields->GetItem(0)->FSpanRows = -40;
    spans.FFields->GetItem(2)->FSpanRows = -2;
    spans.FFields->GetItem(3)->FSpanRows = -1;
    ASSERT_TRUE(spans.BuildReport());
    ASSERT_TRUE(plain.BuildReport());
    ASSERT_EQ(spans.FPages->Count(), plain.FPages->Count());
    for (int p = 0; p < plain.FPages->Count(); ++p)
        EXPECT_EQ(PageLines(spans, p), PageLines(plain, p)) << p;
    EXPECT_EQ(spans.FFields->GetItem(0)->FSpanRows, -40) << "the stored value stays";
}

TEST_F(BuildTest, CarriageMovesAndBreaksPages)
{
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex v(nullptr);
    OrdersReport(v, q.get());
    v.BuildPreView(); // F = 7, FLastRow = 60, one-row blocks
    ASSERT_EQ(v.FFirstRow, 7);
    ASSERT_EQ(v.FLastRow, 60);
    struct Case
    {
        const char* name;
        int detailRows, row;
        int carriage, newPages;
    };
    const Case cases[] = {
        {"inside the body", 1, 30, 30, 0},
        {"the last row a block may start on", 1, 59, 59, 0},
        {"one row further: a new page", 1, 60, 7, 1},
        {"a block taller than the body, at the top", 100, 7, 7, 0},
        // Each further block of that size goes on a page of its own.
        {"a block taller than the body, further down", 100, 8, 7, 1},
    };
    for (const Case& c : cases) {
        v.NewPage();
        v.FDetailRows = c.detailRows;
        const int pages = v.FPages->Count();
        v.SetCarriage(c.row);
        EXPECT_EQ(v.FCarriage, c.carriage) << c.name;
        EXPECT_EQ(v.FPages->Count() - pages, c.newPages) << c.name;
    }
    // Oversized blocks one after another: one page each, and it ends.
    v.NewPage();
    const int pages = v.FPages->Count();
    for (int i = 0; i < 5; ++i)
        v.IncCarriage(v.FDetailRows);
    EXPECT_EQ(v.FPages->Count() - pages, 5);
    v.FCanvas.reset();
}

TEST_F(BuildTest, FailureEndsTheRecordingAndRestoresState)
{
    MakeOrders();
    struct Case
    {
        const char* name;
        // The InternalNext call that fails: opening and the recording pass's
        // First call it too; the measuring pass's First finds the cursor on
        // its first record still.
        int failAt;
        int pages;
    };
    // The recording pass reads the records again from the query's cursor.
    const RowCacheBudgetScope noRowsKept(0);
    const Case cases[] = {
        {"in the measuring pass", 2, 0},
        {"in the recording pass, on page 1", 7, 1},
        {"in the recording pass, on page 2", 10, 2},
    };
    for (const Case& c : cases) {
        TFailingQuery q(c.failAt);
        q.SetDatabaseName(Db.Alias());
        q.SQL()->SetText("select * from orders");
        TVrex v(nullptr);
        OrdersReport(v, &q);
        try {
            v.BuildReport();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "disk I/O error") << c.name;
        }
        EXPECT_EQ(ProgressForm, nullptr) << c.name;
        EXPECT_FALSE(q.Active()) << c.name;
        EXPECT_FALSE(q.ControlsDisabled()) << c.name;
        EXPECT_EQ(v.FCanvas, nullptr) << c.name << ": the page being recorded is completed";
        ASSERT_EQ(v.FPages->Count(), c.pages) << c.name;
        for (int p = 0; p < c.pages; ++p)
            EXPECT_TRUE(PageTexts(v, p).contains(QStringLiteral("368,1040 Page %1").arg(p + 1))) << c.name;

        // As the preview does on its way out; the next build starts clean.
        v.FPages->FreeObjects();
        auto good = Db.Query("select * from orders");
        v.SetDataSet(good.get());
        EXPECT_TRUE(v.BuildReport()) << c.name;
        EXPECT_EQ(v.FPages->Count(), 2) << c.name;
    }
}

TEST_F(BuildTest, LayoutPreviewPage)
{
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex v(nullptr);
    OrdersReport(v, q.get());
    DesignPreview = false;
    v.BuildPreView();
    EXPECT_TRUE(DesignPreview);
    EXPECT_FALSE(q->Active()) << "no record is read";
    EXPECT_EQ(v.FCanvas, nullptr);
    ASSERT_EQ(v.FPages->Count(), 1);
    // The head shows the test value, one band shows every detail level; after
    // the band's block the total lines (zero) of the outermost break, each
    // moved on before it, and the grand total.
    EXPECT_EQ(HeadValue(v, 0), "##");
    EXPECT_EQ(BodyTexts(v, 0),
              QStringList({"3,122 ##", "108,122 ##", "273,122 ##", "273,156 0", "282,156 Customer",
                           "273,173 0", "282,173 Payment", "273,190 0", "282,190 Gran Total"}));

    // Without a level the page holds only the page head.
    TVrex empty(nullptr);
    empty.FTitle->SetText("Title");
    empty.BuildPreView();
    ASSERT_EQ(empty.FPages->Count(), 1);
    EXPECT_EQ(PageTexts(empty, 0),
              QStringList({"734,3 10.30 Fri 15 March 2024", "368,20 Title", "368,1040 Page 1"}));
}

TEST_F(BuildTest, DateTextsFollowTheFormatOfEachBuild)
{
    // A date seen before (not on the record just before) shows the text made
    // then, a null date none; the next build, with another format, makes them anew.
    Db.MakeTable("sales", {{"OrderNo", "INTEGER"}, {"SaleDate", "DATETIME"}},
                 {{1, "2024-03-15 10:30:00"},
                  {2, "2024-03-16 00:00:00"},
                  {3, "2024-03-15 10:30:00"},
                  {4, QVariant()},
                  {5, "2024-03-16 00:00:00"}});
    auto q = Db.Query("select * from sales order by OrderNo");
    TVrex v(nullptr);
    v.SetDataSet(q.get());
    AddField(v, {.Name = "OrderNo", .Level = "Sale"});
    TVrex_Field* date = AddField(v, {.Name = "SaleDate", .Level = "Sale", .Format = "dd-mm-yyyy"});
    auto dates = [&] {
        QStringList texts;
        for (const QString& text : BodyTexts(v, 0))
            if (text.section(u' ', 1).size() != 1) texts << text.section(u' ', 1);
        return texts;
    };
    ASSERT_TRUE(v.BuildReport());
    EXPECT_EQ(dates(), QStringList({"15-03-2024", "16-03-2024", "15-03-2024", "", "16-03-2024"}));

    date->SetFormat(QStringLiteral("yyyy hh:nn"));
    ASSERT_TRUE(v.BuildReport());
    EXPECT_EQ(dates(), QStringList({"2024 10:30", "2024 00:00", "2024 10:30", "", "2024 00:00"}));
}

TEST_F(BuildTest, NumberTextsFollowTheFormatOfEachBuild)
{
    // A build shows a number seen before in the text made then; the next
    // build, with another format or other format settings, makes them anew.
    MakeOrders();
    auto q = Db.Query("select * from orders");
    TVrex v(nullptr);
    OrdersReport(v, q.get());
    TVrex_Field* amount = v.FFields->GetItem(3);
    auto amounts = [&] {
        QStringList texts;
        for (const QString& text : BodyTexts(v, 0))
            if (text.startsWith(u"273,")) texts << text.section(u' ', 1);
        return texts;
    };
    amount->SetFormat(QStringLiteral("0.0"));
    ASSERT_TRUE(v.BuildReport());
    EXPECT_EQ(amounts(), QStringList({"5.0", "6.0", "11.0", "7.0", "7.0", "18.0"}));

    amount->SetFormat(QStringLiteral("0.00"));
    const TFormatSettings before = FormatSettings;
    FormatSettings.DecimalSeparator = u',';
    ASSERT_TRUE(v.BuildReport());
    FormatSettings = before;
    EXPECT_EQ(amounts(), QStringList({"5,00", "6,00", "11,00", "7,00", "7,00", "18,00"}));
}
