// Page layout: the painters of the page head, the caption row, a record band
// and the total lines, and the hit rects, on a report measured with fixed
// metrics (chosen widths) and no printer: M = 3, RH = 17, page 737 x 1056.
#include "engine_build_support.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

QString RectText(const TRect& R)
{
    return QStringLiteral("%1,%2-%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
}

// A header level H with one display "Head" of c1 (no caption) and c2 (caption
// "C2"), and a detail level D with the display "D1" of the right-aligned,
// totalized a and the display "D2" of b (left) and c (centred), both with
// their captions. Widths: head caption 60 and data 120 (label 40), D1 80,
// D2 100 with labels of 40. Two title lines, a 40 x 20 logo, a grand total.
class LayoutTest : public EngineBuildTest
{
  protected:
    void SetUp() override
    {
        EngineBuildTest::SetUp();
        SetTextMetrics(std::make_unique<TTableMetrics>(12, 11,
                                                       std::map<QString, int>{{"Head", 60},
                                                                              {"C2", 34},
                                                                              {"hv1", 74},
                                                                              {"hv2", 20},
                                                                              {"D1", 74},
                                                                              {"va", 20},
                                                                              {"D2", 40},
                                                                              {"Lb", 34},
                                                                              {"Lc", 34},
                                                                              {"vb", 54},
                                                                              {"vc", 30}}));
        Db.MakeTable("t",
                     {{"c1", "VARCHAR(10)"},
                      {"c2", "VARCHAR(10)"},
                      {"a", "INTEGER"},
                      {"b", "VARCHAR(10)"},
                      {"c", "VARCHAR(10)"}},
                     {{"hv1", "hv2", 7, "vb", "vc"}});
        Query = Db.Query("select * from t");
        Vrex.SetDataSet(Query.get());
        Vrex.FTitle->SetText(QStringLiteral("First\nSecond"));
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::red);
        TBitmap bitmap;
        bitmap.SetImage(logo);
        Vrex.FLogo->SetGraphic(&bitmap);
        AddField(Vrex, {.Name = "c1", .Level = "H", .Display = "Head"});
        AddField(Vrex, {.Name = "c2", .Level = "H", .Display = "Head", .ShowCaption = true, .Caption = "C2"});
        AddField(Vrex, {.Name = "a",
                        .Level = "D",
                        .Alignment = taRightJustify,
                        .Totalized = true,
                        .Caption = "D1",
                        .Format = "0"});
        AddField(Vrex, {.Name = "b", .Level = "D", .Display = "D2", .ShowCaption = true, .Caption = "Lb"});
        AddField(Vrex, {.Name = "c",
                        .Level = "D",
                        .Display = "D2",
                        .ShowCaption = true,
                        .Alignment = taCenter,
                        .Caption = "Lc"});
        Vrex.SetHeadersCount(1);
        Vrex.FGranTotal = true;
    }
    TVrex_Level* Level(int I) const { return Vrex.FLevels->GetItem(I); }
    TVrex_Field* Field(int I) const { return Vrex.FFields->GetItem(I); }

    EngineDb Db;
    std::unique_ptr<TQuery> Query;
    TVrex Vrex{nullptr};
};

} // namespace

TEST_F(LayoutTest, WorkedExamplePage)
{
    ASSERT_TRUE(Vrex.BuildReport());
    ASSERT_EQ(Vrex.FPages->Count(), 1);
    EXPECT_EQ(Vrex.FHeadTitleWidth, 60);
    EXPECT_EQ(Vrex.FHeadDataWidth, 120);
    EXPECT_EQ(Vrex.FDetailRows, 2);
    EXPECT_EQ(Vrex.FFirstRow, 9);
    EXPECT_EQ(Vrex.FLastRow, 60);
    EXPECT_EQ(Vrex.FDetailWidth, 186);

    const QString font = QStringLiteral(" font=Arial/-11 ");
    const QStringList expected = {
        // Row 0: the logo one row high (drawn RH + 1 high) and the date-time.
        "image 0,0-36,18 40x20",
        "text 734,3 ta=2 color=$000000" + font + "\"10.30 Fri 15 March 2024\"",
        // Rows 1 and 2: the title lines.
        "text 368,20 ta=6 color=$000000" + font + "\"First\"",
        "text 368,37 ta=6 color=$000000" + font + "\"Second\"",
        // Rows 4 and 5: the header block; its fields show the values copied
        // before the page was opened.
        "fill 0,69-66,83 color=$800000",
        "text 3,71 ta=0 color=$FFFFFF" + font + "\"Head\"",
        "fill 69,69-189,100 color=$00FFFF",
        "text 112,71 ta=0 color=$000000" + font + "\"hv1\"",
        "text 72,88 ta=0 color=$0000FF" + font + "\"C2\"",
        "text 112,88 ta=0 color=$000000" + font + "\"hv2\"",
        // Row 8: the caption row.
        "fill 0,137-80,151 color=$800000",
        "text 40,139 ta=6 color=$FFFFFF" + font + "\"D1\"",
        "fill 83,137-183,151 color=$800000",
        "text 133,139 ta=6 color=$FFFFFF" + font + "\"D2\"",
        // Row 61: the page number (1056 div 17 = 62 rows).
        "text 368,1040 ta=6 color=$000000" + font + "\"Page 1\"",
        // The band of the first record at row 9, moved by 153.
        "fill 0,154-80,185 color=$00FFFF",
        "text 77,156 ta=2 color=$000000" + font + "\"7\"",
        "fill 83,154-183,185 color=$00FFFF",
        "text 86,156 ta=0 color=$0000FF" + font + "\"Lb\"",
        "text 126,156 ta=0 color=$000000" + font + "\"vb\"",
        "text 86,173 ta=0 color=$0000FF" + font + "\"Lc\"",
        "text 153,173 ta=6 color=$000000" + font + "\"vc\"",
        // The grand total directly after the band (there is a header level):
        // a's total where a's value stands, then the caption right of the columns.
        "text 77,190 ta=2 color=$FF0000" + font + "\"7\"",
        "text 189,190 ta=0 color=$FF0000" + font + "\"Gran Total\"",
    };
    EXPECT_EQ(PageLines(Vrex, 0), expected);
}

TEST_F(LayoutTest, HitRects)
{
    ASSERT_TRUE(Vrex.BuildReport());
    struct Case
    {
        const char* name;
        TRect rect;
        QString expected;
    };
    const TVrex_Display* head = Level(0)->FDisplays->GetItem(0);
    const TVrex_Display* d1 = Level(1)->FDisplays->GetItem(0);
    const TVrex_Display* d2 = Level(1)->FDisplays->GetItem(1);
    const Case cases[] = {
        {"header display", head->FRect, "0,68-189,102"},
        {"c1", Field(0)->FRect, "69,68-189,85"},
        {"c2", Field(1)->FRect, "69,85-189,102"},
        {"header level, with the row above", Level(0)->FRect, "0,51-189,102"},
        {"D1, from the caption row", d1->FRect, "0,-17-80,34"},
        {"D2", d2->FRect, "83,-17-183,34"},
        {"a", Field(2)->FRect, "0,0-80,17"},
        {"b", Field(3)->FRect, "83,0-183,17"},
        {"c", Field(4)->FRect, "83,17-183,34"},
        {"detail level", Level(1)->FRect, "0,-34-183,34"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectText(c.rect), c.expected) << c.name;
}

TEST_F(LayoutTest, ItemAtPoint)
{
    ASSERT_TRUE(Vrex.BuildReport());
    struct Case
    {
        const char* name;
        int x, y;
        TVrex_HitItem expected;
    };
    // Detail rects are moved down by FFirstRow x RH = 153, where the layout
    // page paints the band.
    const Case cases[] = {
        {"inside c1", 100, 70, Field(0)},
        {"left and top edge of c2", 69, 85, Field(1)},
        {"caption cell of the head block", 10, 70, Level(0)->FDisplays->GetItem(0)},
        {"the row above the block", 10, 55, Level(0)},
        {"right edge of the head block", 189, 70, std::monostate()},
        {"inside a", 40, 160, Field(2)},
        {"bottom edge of c is outside", 100, 153 + 34, std::monostate()},
        {"D2's caption row", 100, 140, Level(1)->FDisplays->GetItem(1)},
        {"between the columns: the level", 81, 140, Level(1)},
        {"the detail level's top row", 10, 120, Level(1)},
        {"far outside", 600, 900, std::monostate()},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Vrex.ItemAtPoint(c.x, c.y) == c.expected) << c.name;
}

TEST_F(LayoutTest, HeadVariants)
{
    // The caption row and the first body row by title lines and header levels.
    struct Case
    {
        const char* name;
        QString title;
        int headers;
        int captionTop; // top of the caption cells
        int firstRow;
    };
    const Case cases[] = {
        {"no title, no header level: as with one line", {}, 0, 4 * 17 + 1, 5},
        {"one title line, no header level", "T", 0, 4 * 17 + 1, 5},
        {"three title lines, no header level", "T\nU\nV", 0, 6 * 17 + 1, 7},
        {"two header levels: a blank row above each", "T", 2, 8 * 17 + 1, 9},
    };
    for (const Case& c : cases) {
        TVrex vrex(nullptr);
        vrex.SetDataSet(Query.get());
        vrex.FTitle->SetText(c.title);
        AddField(vrex, {.Name = "c1", .Level = "H1"});
        AddField(vrex, {.Name = "c2", .Level = "H2"});
        AddField(vrex, {.Name = "b", .Level = "D"});
        vrex.SetHeadersCount(c.headers);
        vrex.BuildPreView();
        EXPECT_EQ(vrex.FFirstRow, c.firstRow) << c.name;
        EXPECT_EQ(vrex.FFirstRow, vrex.HeadRowsCount()) << c.name;
        // The last caption cell is the detail level's.
        TVrex_Level* detail = vrex.FLevels->GetItem(vrex.FLevels->Count() - 1);
        ASSERT_TRUE(detail->FIsDetail) << c.name;
        EXPECT_EQ(detail->FDisplays->GetItem(0)->FRect.Top + vrex.FFirstRow * 17, c.captionTop - 1) << c.name;
        const QStringList lines = PageLines(vrex, 0);
        EXPECT_TRUE(lines.filter(QStringLiteral("fill 0,%1-").arg(c.captionTop)).size() == 1) << c.name;
    }
}

TEST_F(LayoutTest, EmptyStyleLeavesDataBackgroundsEmpty)
{
    Vrex.SetStyle(vrexEmptyStyle);
    ASSERT_TRUE(Vrex.BuildReport());
    // Only the three caption cells are filled, all with the caption colour.
    const QStringList fills = PageLines(Vrex, 0).filter(QRegularExpression("^fill "));
    EXPECT_EQ(fills.size(), 3);
    for (const QString& fill : fills)
        EXPECT_TRUE(fill.endsWith("color=$800000")) << fill.toStdString();
}

TEST_F(LayoutTest, SpannedFieldStandsOnItsLastRow)
{
    // b spans two rows: its label and value on the band's second row; c follows on the third.
    Field(3)->FSpanRows = 1;
    ASSERT_TRUE(Vrex.BuildReport());
    EXPECT_EQ(Vrex.FDetailRows, 3);
    EXPECT_EQ(RectText(Field(3)->FRect), "83,0-183,34");
    EXPECT_EQ(RectText(Field(4)->FRect), "83,34-183,51");
    const QStringList texts = PageTexts(Vrex, 0);
    EXPECT_TRUE(texts.contains("126,173 vb"));
    EXPECT_TRUE(texts.contains("153,190 vc"));
    // D1 has one row, yet its background is as high as the band.
    EXPECT_TRUE(PageLines(Vrex, 0).contains("fill 0,154-80,202 color=$00FFFF"));
}
