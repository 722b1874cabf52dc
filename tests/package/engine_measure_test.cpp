// The measuring pass: the row grid, display and field widths, column x
// positions, row counts and the enlarged page, measured on real SQLite data
// sets with fixed metrics (chosen widths for some texts) and no printer.
#include "engine_build_support.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <new>

using namespace vrex;

namespace {

class MeasureTest : public EngineBuildTest
{
  protected:
    // One table "t" of the given text columns and rows; the report's data set.
    void MakeData(const QStringList& Columns, const EngineDb::Rows& Rows)
    {
        EngineDb::Columns cols;
        for (const QString& c : Columns)
            cols.push_back({c, QStringLiteral("VARCHAR(80)")});
        Db.MakeTable(QStringLiteral("t"), cols, Rows);
        Query = Db.Query(QStringLiteral("select * from t"));
        Vrex.SetDataSet(Query.get());
    }
    static void UseMetrics(int CharWidth, int Height, std::map<QString, int> Widths = {})
    {
        SetTextMetrics(std::make_unique<TTableMetrics>(CharWidth, Height, std::move(Widths)));
    }
    TVrex_Display* Display(int Level, int Index) const
    {
        return Vrex.FLevels->GetItem(Level)->FDisplays->GetItem(Index);
    }

    EngineDb Db;
    std::unique_ptr<TQuery> Query;
    TVrex Vrex{nullptr};
};

} // namespace

TEST_F(MeasureTest, GridFromTheLetterW)
{
    struct Case
    {
        int width, height, margin, rowHeight;
    };
    for (const Case c : {Case{13, 16, 3, 22}, Case{7, 11, 1, 13}, Case{12, 11, 3, 17}, Case{3, 10, 0, 10}}) {
        UseMetrics(c.width, c.height);
        Vrex.GetPrinterInfo();
        Vrex.Compute(false); // no data set and no level: the grid is measured all the same
        EXPECT_EQ(Vrex.FMargin, c.margin) << c.width;
        EXPECT_EQ(Vrex.FRowHeight, c.rowHeight) << c.width;
        EXPECT_EQ(Vrex.FCanvas, nullptr) << "the scratch canvas is freed";
    }
}

TEST_F(MeasureTest, DisplayOfLabelsAndValues)
{
    // Labels 40 and 55 wide with margins, values 60, 80 and 70, caption 30.
    UseMetrics(12, 11,
               {{"Block", 30}, {"La", 34}, {"Lb", 49}, {"va", 54}, {"vb", 74}, {"vc", 64}, {"Wide", 200}});
    MakeData({"a", "b", "c", "d"}, {{"va", "vb", "vc", "x"}});
    AddField(Vrex, {.Name = "a", .Display = "Block", .ShowCaption = true, .Caption = "La"});
    AddField(Vrex, {.Name = "b", .Display = "Block", .ShowCaption = true, .Caption = "Lb"});
    AddField(Vrex, {.Name = "c", .Display = "Block"});
    AddField(Vrex, {.Name = "d", .Caption = "Wide"}); // a caption wider than its data
    ASSERT_TRUE(Vrex.BuildReport());

    const TVrex_Display* block = Display(0, 0);
    EXPECT_EQ(block->FTitleWidth, 36);
    EXPECT_EQ(block->FLabelsWidth, 55);
    EXPECT_EQ(block->FMaxDataWidth, 80);
    EXPECT_EQ(block->FWidth, 135);
    EXPECT_EQ(block->FRows, 3);
    const TVrex_Display* wide = Display(0, 1);
    EXPECT_EQ(wide->FLabelsWidth, 0);
    EXPECT_EQ(wide->FWidth, 206);
    EXPECT_EQ(wide->xpos(), 138);
    EXPECT_EQ(Vrex.FDetailRows, 3);
}

TEST_F(MeasureTest, ColumnPositionsAcrossLevels)
{
    // Columns 100, 50 and 80 wide (by their captions), the third in a second level.
    UseMetrics(12, 11, {{"C1", 94}, {"C2", 44}, {"C3", 74}});
    MakeData({"a", "b", "c"}, {{"1", "2", "3"}});
    AddField(Vrex, {.Name = "a", .Level = "L1", .Caption = "C1"});
    TVrex_Field* b = AddField(Vrex, {.Name = "b", .Level = "L1", .Caption = "C2"});
    TVrex_Field* c = AddField(Vrex, {.Name = "c", .Level = "L2", .Caption = "C3"});
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(Display(0, 0)->xpos(), 0);
    EXPECT_EQ(Display(0, 1)->xpos(), 103);
    EXPECT_EQ(Display(1, 0)->xpos(), 156);
    EXPECT_EQ(b->xpos(), 103);
    EXPECT_EQ(c->xpos(), 156);
    EXPECT_EQ(Vrex.GetPageW(), 737) << "156 + 80 + 6 fits the page";
}

TEST_F(MeasureTest, HeaderRowsAndFieldPositions)
{
    UseMetrics(12, 11, {{"Head", 60}});
    MakeData({"h1", "h2", "d"}, {{"x", "y", "z"}});
    Vrex.FTitle->SetText(QStringLiteral("One\nTwo\nThree"));
    TVrex_Field* h1 = AddField(Vrex, {.Name = "h1", .Level = "H", .Display = "Head"});
    AddField(Vrex, {.Name = "h2", .Level = "H", .Display = "Head", .SpanRows = 1});
    TVrex_Field* d = AddField(Vrex, {.Name = "d", .Level = "D"});
    Vrex.SetHeadersCount(1);
    ASSERT_TRUE(Vrex.BuildReport());
    // 3 title lines + 4, plus the blank row and the block's 3 rows.
    EXPECT_EQ(Vrex.HeadRowsCount(), 11);
    EXPECT_EQ(Vrex.FFirstRow, 11);
    EXPECT_EQ(Vrex.FHeadTitleWidth, 60);
    EXPECT_EQ(h1->xpos(), 69); // the head's data column
    EXPECT_EQ(d->xpos(), 0);
    EXPECT_EQ(Vrex.FDetailRows, 1);
}

TEST_F(MeasureTest, NegativeSpanRowsCountAsNone)
{
    // A span below 0 from a stored form or code: rows are counted as if it were
    // 0 and the stored value stays.
    MakeData({"a", "b", "c"}, {{"1", "2", "3"}, {"4", "5", "6"}});
    AddField(Vrex, {.Name = "a", .Display = "Block", .SpanRows = 2});
    TVrex_Field* b = AddField(Vrex, {.Name = "b", .Display = "Block", .SpanRows = -3});
    TVrex_Field* c = AddField(Vrex, {.Name = "c", .Display = "Block", .SpanRows = -1000});
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(Display(0, 0)->FRows, 5);
    EXPECT_EQ(Vrex.FDetailRows, 5);
    EXPECT_EQ(b->FSpanRows, -3);
    EXPECT_EQ(b->RowSpan(), 0);
    EXPECT_EQ(c->RowSpan(), 0);
    EXPECT_EQ(Vrex.FPages->Count(), 1);
}

TEST_F(MeasureTest, PageSizeTable)
{
    // The needed width of one column captioned "Wide" is its caption + 4 margins.
    struct Case
    {
        const char* name;
        TPrinterOrientation orientation;
        int captionWidth;
        int pageW, pageH;
    };
    const Case cases[] = {
        {"fits: page as measured", poPortrait, 600, 737, 1056},
        {"equal to the page: no enlargement", poPortrait, 725, 737, 1056},
        {"portrait, 796 needed", poPortrait, 784, 796, 1141},
        // 1200 x 737/1056 formed in the extended format lies just below 837.5.
        {"landscape, 1200 needed", poLandscape, 1188, 1200, 837},
    };
    for (const Case& c : cases) {
        UseMetrics(12, 11, {{"Wide", c.captionWidth}});
        TVrex vrex(nullptr);
        EngineDb db;
        db.MakeTable("t", {{"a", "VARCHAR(10)"}}, {{"1"}});
        auto q = db.Query("select * from t");
        vrex.SetDataSet(q.get());
        AddField(vrex, {.Name = "a", .Caption = "Wide"});
        vrex.SetOrientation(c.orientation);
        vrex.BuildPreView();
        EXPECT_EQ(vrex.GetPageW(), c.pageW) << c.name;
        EXPECT_EQ(vrex.GetPageH(), c.pageH) << c.name;
        EXPECT_EQ(vrex.FPages->GetItem(0)->Width(), c.pageW) << c.name;
        EXPECT_EQ(vrex.FPrintW, c.orientation == poPortrait ? 737 : 1056) << "the printer's figures stay";
    }
}

TEST_F(MeasureTest, TallReportEnlargesThePage)
{
    // Landscape, RH 22, a head of 10 rows (6 title lines) and records of 6
    // rows: (10 + 2 + 24) x 22 = 792 > 737.
    UseMetrics(13, 16);
    MakeData({"a"}, {{"1"}});
    Vrex.FTitle->SetText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    AddField(Vrex, {.Name = "a", .SpanRows = 5});
    Vrex.SetOrientation(poLandscape);
    Vrex.BuildPreView();
    EXPECT_EQ(Vrex.HeadRowsCount(), 10);
    EXPECT_EQ(Vrex.FDetailRows, 6);
    EXPECT_EQ(Vrex.GetPageH(), 792);
    EXPECT_EQ(Vrex.GetPageW(), 1135);
}

TEST_F(MeasureTest, WideHeadEnlargesThePage)
{
    // A head block or title line wider than the page widens the page, so that
    // nothing of the head is clipped at its right edge.
    struct Case
    {
        const char* name;
        int captionWidth;
        QString title;
        int pageW;
    };
    const Case cases[] = {
        // 700 + 3 margins + the data column ("##" 24 + 6) + 2 margins.
        {"head block", 700, {}, 745},
        {"title line", 10, QString(70, u'T'), 846},
    };
    for (const Case& c : cases) {
        UseMetrics(12, 11, {{"Head", c.captionWidth}});
        TVrex vrex(nullptr);
        EngineDb db;
        db.MakeTable("t", {{"h", "VARCHAR(10)"}, {"d", "VARCHAR(10)"}}, {{"1", "2"}});
        auto q = db.Query("select * from t");
        vrex.SetDataSet(q.get());
        vrex.FTitle->SetText(c.title);
        AddField(vrex, {.Name = "h", .Level = "H", .Caption = "Head"});
        AddField(vrex, {.Name = "d", .Level = "D"});
        vrex.SetHeadersCount(1);
        vrex.BuildPreView();
        EXPECT_EQ(vrex.GetPageW(), c.pageW) << c.name;
        EXPECT_EQ(vrex.GetPageH(), int(Round((long double)c.pageW * (long double)(1056.0 / 737)))) << c.name;
        const TVrex_Display* head = vrex.FLevels->GetItem(0)->FDisplays->GetItem(0);
        EXPECT_LE(head->FRect.Right, vrex.GetPageW()) << c.name;
    }
}

TEST_F(MeasureTest, PictureWidthFromTheTestImage)
{
    // The test bitmap is 153 x 139: Round(22 x 153/139 x 3) - 3 = 70.
    UseMetrics(13, 16);
    Db.MakeTable("t", {{"pic", "BLOB"}, {"a", "VARCHAR(5)"}}, {{QVariant(QByteArray()), "x"}});
    Query = Db.Query("select * from t");
    Vrex.SetDataSet(Query.get());
    TVrex_Field* pic = AddField(Vrex, {.Name = "pic", .SpanRows = 2, .IsPicture = true});
    AddField(Vrex, {.Name = "a"});
    Vrex.BuildPreView();
    EXPECT_EQ(pic->FWidth, 70);

    // A real build over a record without a picture adds no width.
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(pic->FWidth, 0);
}

// The quotient of the picture's sides is held as a double and the product
// formed in extended precision: 89 / 30 as a double is a little above
// 2.9666..., so 15 x it is just above 44.5 and rounds to 45, less the margin.
TEST_F(MeasureTest, PictureWidthHoldsTheQuotientAsADouble)
{
    UseMetrics(12, 9); // margin 3, rows 15 high
    QBuffer bmp;
    bmp.open(QIODevice::WriteOnly);
    TBitmap(89, 30).SaveToStream(bmp);
    Db.MakeTable("t", {{"pic", "BLOB"}, {"a", "VARCHAR(5)"}}, {{QVariant(bmp.data()), "x"}});
    Query = Db.Query("select * from t");
    Vrex.SetDataSet(Query.get());
    TVrex_Field* pic = AddField(Vrex, {.Name = "pic", .IsPicture = true});
    AddField(Vrex, {.Name = "a"});
    ASSERT_TRUE(Vrex.BuildReport());
    ASSERT_EQ(Vrex.FRowHeight, 15);
    ASSERT_EQ(Vrex.FMargin, 3);
    EXPECT_EQ(pic->FWidth, 42);
}

// A picture field reads its blob through the field; a failure that is not
// the picture's own (here memory running out) passes on and ends the build,
// where an unreadable picture leaves the cell empty.
TEST_F(MeasureTest, OnlyThePicturesOwnErrorLeavesTheCellEmpty)
{
    struct TFailingBlobField : TBlobField
    {
        using TBlobField::TBlobField;
        bool OutOfMemory = false;
        void AssignTo(TPersistent* Dest) const override
        {
            if (OutOfMemory) throw std::bad_alloc();
            TBlobField::AssignTo(Dest);
        }
    };
    Db.MakeTable("t", {{"pic", "BLOB"}}, {{QVariant(QByteArray("BM this is no bitmap"))}});
    Query = Db.Query("select * from t");
    TFailingBlobField field(nullptr);
    field.SetFieldName(QStringLiteral("pic"));
    field.SetDataSet(Query.get());
    Vrex.SetDataSet(Query.get());
    AddField(Vrex, {.Name = "pic", .IsPicture = true});
    EXPECT_TRUE(Vrex.BuildReport()); // the unreadable picture: an empty cell
    field.OutOfMemory = true;
    EXPECT_THROW(Vrex.BuildReport(), std::bad_alloc);
    field.SetDataSet(nullptr);
}

TEST_F(MeasureTest, EmptyDataSetMeasuresOnlyCaptionsAndTotals)
{
    Db.MakeTable("t", {{"a", "VARCHAR(10)"}, {"n", "INTEGER"}, {"g", "VARCHAR(10)"}}, {});
    Query = Db.Query("select * from t");
    Vrex.SetDataSet(Query.get());
    AddField(Vrex, {.Name = "g", .Level = "G"});
    TVrex_Field* a = AddField(Vrex, {.Name = "a", .Level = "D", .Caption = "Name"});
    TVrex_Field* n = AddField(Vrex, {.Name = "n", .Level = "D", .Totalized = true, .Format = "0"});
    Vrex.FGranTotal = true;
    EXPECT_FALSE(Vrex.BuildReport());
    EXPECT_EQ(a->FWidth, 0);
    EXPECT_EQ(n->FWidth, 12 + 6) << "the zero total \"0\" with margins";
    EXPECT_EQ(a->FDisplay->FWidth, 4 * 12 + 6) << "the caption with margins";
    EXPECT_EQ(Vrex.FTotalCaptionWidth, 10 * 12) << "\"Gran Total\", no margins";
}

// Every level line is measured at every break of a level inside it, with the
// running sums of that moment: a running sum wider than any value and any
// sum the report prints still widens its column.
TEST_F(MeasureTest, RunningSumsOfOuterLinesWidenTheirColumns)
{
    EngineDb::Rows rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({"X", i, i <= 20 ? 5 : -5}); // the country's sum runs up to 100, then back to 0
    Db.MakeTable("t", {{"c", "VARCHAR(10)"}, {"o", "INTEGER"}, {"n", "INTEGER"}}, rows);
    Query = Db.Query("select * from t order by o");
    Vrex.SetDataSet(Query.get());
    UseMetrics(12, 11);
    AddField(Vrex, {.Name = "c", .Level = "C"});
    AddField(Vrex, {.Name = "o", .Level = "O"});
    TVrex_Field* n = AddField(Vrex, {.Name = "n", .Level = "D", .Totalized = true, .Format = "0"});
    Vrex.SetTotalsCount(2);
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(n->FWidth, 3 * 12 + 6) << "\"100\", the country's running sum at the 21st order, with margins";
}
