// The metafile page: recording, the dump, replay scaled into an image, and
// the metafile files.
#include "Graphics.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Each test records drawing calls into a metafile, then checks either the text dump of its records
// or the pixels of a replay into an image. The records reach the page when the recording canvas is
// destroyed, so the tests close an inner scope, or return from RecordPage, before they read the
// page. The fixture installs fixed text metrics for the duration of a test, which makes the
// expected text box a matter of counting characters.
struct Metafiles : ::testing::Test
{
    void SetUp() override { SetTextMetrics(std::make_unique<TFixedTextMetrics>(12, 11, 9)); }
    void TearDown() override { SetTextMetrics(nullptr); }
};

// An 80 x 40 page: a navy cell with a white caption, a red text, a copied block.
void RecordPage(TMetafile& Page)
{
    Page.SetWidth(80);
    Page.SetHeight(40);
    // Being a local, the canvas ends with this function, and that is what hands the four records
    // to Page. Callers can read them as soon as the call returns.
    TMetafileCanvas canvas(&Page, 0);
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetHeight(-11);
    canvas.Brush().SetColor(clNavy);
    canvas.FillRect(Rect(0, 0, 40, 17));
    // Without this the text records would be opaque and carry a bk= colour in the dump, as the
    // test that leaves the mode alone shows.
    canvas.SetBkMode(TRANSPARENT);
    canvas.Font().SetColor(clWhite);
    // The alignment belongs to the canvas state and is stored with each text: this one is dumped
    // as ta=6, TA_RIGHT below as ta=2.
    canvas.SetTextAlign(TA_CENTER);
    canvas.TextOut(20, 3, QStringLiteral("Ab"));
    canvas.Font().SetColor(clRed);
    canvas.SetTextAlign(TA_RIGHT);
    canvas.TextOut(77, 20, QStringLiteral("Page \"1\""));
    // The bitmap is destroyed before the canvas and long before a replay, so the image record has
    // to hold pixels of its own.
    TBitmap block(10, 10);
    block.Canvas().Brush().SetColor(clLime);
    block.Canvas().FillRect(Rect(0, 0, 10, 10));
    canvas.BitBlt(60, 0, 10, 10, &block, 0, 0);
}

QColor At(const QImage& Image, int X, int Y)
{
    return Image.pixelColor(X, Y);
}

} // namespace

TEST_F(Metafiles, RecordingIsHandedOverWhenTheCanvasEnds)
{
    TMetafile page;
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 5, 5));
        EXPECT_EQ(page.RecordCount(), 0); // still recording
    }
    EXPECT_EQ(page.RecordCount(), 1);
    {
        TMetafileCanvas canvas(&page, 0); // a new recording replaces the old one
        canvas.Brush().SetColor(clBlue);
        canvas.FillRect(Rect(1, 1, 2, 2));
        canvas.FillRect(Rect(3, 3, 4, 4));
        // The old single record stays readable until the new canvas ends, although two fills have
        // been drawn by now.
        EXPECT_EQ(page.RecordCount(), 1);
    }
    // Colours are dumped as blue, green, red: clBlue reads $FF0000, and clRed would read $0000FF.
    EXPECT_EQ(page.Dump(), QStringLiteral("fill 1,1-2,2 color=$FF0000\nfill 3,3-4,4 color=$FF0000\n"));
}

TEST_F(Metafiles, DumpListsEveryRecord)
{
    TMetafile page;
    RecordPage(page);
    // The order is the drawing order. Font, brush and alignment changes make no records; their
    // values at the time of drawing are part of the fill or text line. Quotes inside a text are
    // escaped.
    EXPECT_EQ(page.Dump(), QStringLiteral("fill 0,0-40,17 color=$800000\n"
                                          "text 20,3 ta=6 color=$FFFFFF font=Arial/-11 \"Ab\"\n"
                                          "text 77,20 ta=2 color=$0000FF font=Arial/-11 \"Page \\\"1\\\"\"\n"
                                          "image 60,0-70,10 10x10\n"));
    EXPECT_EQ(page.RecordCount(), 4);
    EXPECT_FALSE(page.Empty());
}

TEST_F(Metafiles, OpaqueTextAndStylesInTheDump)
{
    TMetafile page;
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.Font().SetStyle(FontStyle(fsBold) | FontStyle(fsUnderline));
        canvas.Font().SetColor(clWindowText); // resolved when recorded
        canvas.Brush().SetColor(clYellow);
        // Neither height nor background mode was set, so the line also pins the defaults: height
        // -11 and an opaque background in the brush colour. Bold and underline show as BU.
        canvas.TextOut(1, 2, QStringLiteral("x"));
    }
    EXPECT_EQ(page.Dump(),
              QStringLiteral("text 1,2 ta=0 bk=$00FFFF color=$000000 font=Arial/-11/BU \"x\"\n"));
}

TEST_F(Metafiles, CopiesShareRecordsAndCompareEqual)
{
    TMetafile a, b;
    RecordPage(a);
    RecordPage(b);
    // The two pages were recorded separately, so equality here goes by the content of the records.
    EXPECT_TRUE(a.SameRecords(b));
    TMetafile c;
    c.Assign(&a);
    EXPECT_TRUE(c.SameRecords(a));
    EXPECT_EQ(c.Width(), 80);
    {
        TMetafileCanvas canvas(&b, 0);
        canvas.TextOut(0, 0, QStringLiteral("other"));
    }
    EXPECT_FALSE(a.SameRecords(b));
    EXPECT_TRUE(c.SameRecords(a)); // the copy kept its own records
}

TEST_F(Metafiles, ReplayScalesIntoTheTargetRect)
{
    TMetafile page;
    RecordPage(page);
    QImage image(300, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(&painter);
        // The 80 x 40 page fills 160 x 80 pixels, so page (x, y) lands at (20 + 2x, 2y). The
        // block's left edge 60 gives 140, and its last pixel column is 159.
        canvas.StretchDraw(Rect(20, 0, 180, 80), &page); // twice the size
    }
    const QColor navy(0, 0, 128), lime(0, 255, 0);
    EXPECT_EQ(At(image, 20, 0), navy);
    EXPECT_EQ(At(image, 99, 33), navy);  // (39, 16) of the page
    EXPECT_NE(At(image, 100, 10), navy); // x 40 is outside the fill
    EXPECT_NE(At(image, 20, 34), navy);  // y 17 is outside the fill
    EXPECT_EQ(At(image, 140, 0), lime);  // the copied block at (60, 0)
    EXPECT_EQ(At(image, 159, 19), lime);
    EXPECT_NE(At(image, 160, 10), lime);
    EXPECT_EQ(At(image, 250, 100), QColor(Qt::white)); // outside the target
    // Some red text right-aligned on x 77, inside the text box 77 - 96 .. 77.
    bool red = false;
    // The text has eight characters of width 12, hence the 96. The rows are page y 20 to 40
    // doubled. Loose limits on red and green let blended glyph edges pass without counting the
    // white background as red.
    for (int y = 40; y < 80 && !red; ++y)
        for (int x = 20 + 2 * (77 - 96); x < 20 + 2 * 77; ++x)
            if (At(image, x, y).red() > 200 && At(image, x, y).green() < 80) red = true;
    EXPECT_TRUE(red);
}

TEST_F(Metafiles, PageOnAPageBecomesAnImageRecord)
{
    TMetafile inner;
    RecordPage(inner);
    TMetafile outer;
    {
        TMetafileCanvas canvas(&outer, 0);
        canvas.StretchDraw(Rect(0, 0, 40, 20), &inner);
    }
    // The inner page's four records are not copied one by one. They become one picture of the
    // inner page's own size, 80x40, placed in the smaller target.
    EXPECT_EQ(outer.Dump(), QStringLiteral("image 0,0-40,20 80x40\n"));
}
