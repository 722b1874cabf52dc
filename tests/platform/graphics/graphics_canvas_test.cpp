// Drawing on a painter: fill edges, text placement by alignment flags, the
// off-screen bitmap and its copy, stretched graphics.
#include "Graphics.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

using namespace vrex;

namespace {

// A white image with a canvas on it; fixed metrics: every character 12 wide, 11 high.
struct ImageCanvas : ::testing::Test
{
    QImage image{100, 60, QImage::Format_RGB32};
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<TCanvas> canvas;

    void SetUp() override
    {
        SetTextMetrics(std::make_unique<TFixedTextMetrics>(12, 11, 9));
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        canvas = std::make_unique<TCanvas>(painter.get());
    }
    void TearDown() override { SetTextMetrics(nullptr); }
    QImage Finish()
    {
        canvas.reset();
        painter.reset();
        return image;
    }
};

// The smallest rect holding every pixel of Color.
QRect Extent(const QImage& Image, QColor Color)
{
    QRect r;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (Image.pixelColor(x, y) == Color) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

TEST_F(ImageCanvas, FillRectExcludesRightAndBottomEdges)
{
    canvas->Brush().SetColor(clNavy);
    canvas->FillRect(Rect(10, 5, 30, 25));
    canvas->Brush().SetColor(clRed);
    canvas->FillRect(Rect(40, 5, 40, 25)); // zero wide: nothing
    canvas->Brush().SetStyle(bsClear);
    canvas->FillRect(Rect(50, 5, 60, 25)); // clear brush: nothing
    const QImage out = Finish();
    EXPECT_EQ(Extent(out, QColor(0, 0, 128)), QRect(QPoint(10, 5), QPoint(29, 24)));
    EXPECT_TRUE(Extent(out, QColor(255, 0, 0)).isNull());
}

// The box of opaque text shows where the text was placed.
TEST_F(ImageCanvas, TextOutPlacesTheBoxByAlignment)
{
    struct Case
    {
        int Align;
        QRect Box; // "AB": 24 x 11
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, QRect(50, 20, 24, 11)},
        {TA_RIGHT | TA_TOP, QRect(26, 20, 24, 11)},
        {TA_CENTER | TA_TOP, QRect(38, 20, 24, 11)},
        {TA_LEFT | TA_BASELINE, QRect(50, 11, 24, 11)}, // ascent 9
        {TA_LEFT | TA_BOTTOM, QRect(50, 9, 24, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Align);
        image.fill(Qt::white);
        canvas->Font().SetColor(clLime);
        canvas->Brush().SetColor(clLime); // glyphs and box in one colour
        canvas->SetBkMode(OPAQUE);
        canvas->SetTextAlign(c.Align);
        canvas->TextOut(50, 20, QStringLiteral("AB"));
        EXPECT_EQ(Extent(image, QColor(0, 255, 0)), c.Box);
    }
    canvas->SetBkMode(TRANSPARENT);
    EXPECT_EQ(canvas->GetTextAlign(), TA_LEFT | TA_BOTTOM);
    EXPECT_EQ(canvas->GetBkMode(), TRANSPARENT);
}

TEST_F(ImageCanvas, MeasuresThroughTheProvider)
{
    EXPECT_EQ(canvas->TextWidth(QStringLiteral("W")), 12);
    EXPECT_EQ(canvas->TextWidth(QStringLiteral("Page 1")), 72);
    EXPECT_EQ(canvas->TextHeight(QStringLiteral("W")), 11);
    SetTextMetrics(nullptr);
    canvas->Font().SetName(QStringLiteral("Arial"));
    canvas->Font().SetHeight(-11);
    const int w = canvas->TextWidth(QStringLiteral("W"));
    EXPECT_GT(w, 5);
    EXPECT_LT(w, 15);
    EXPECT_GE(canvas->TextHeight(QStringLiteral("W")), 11);
    EXPECT_GT(canvas->TextWidth(QStringLiteral("WW")), w);
}

// The default provider remembers fonts and widths; every answer must still
// be the one Qt gives for the font as it is now, also when one font object
// changes between measures or two fonts take turns.
TEST(DefaultMetrics, AnswersFollowTheFontAsItIsNow)
{
    SetTextMetrics(nullptr);
    TFont changing, other;
    changing.SetName(QStringLiteral("Arial"));
    other.SetName(QStringLiteral("DejaVu Serif"));
    other.SetHeight(-20);
    const std::function<void()> steps[] = {
        [] {},
        [&] { changing.SetHeight(-30); },
        [&] { changing.SetStyle(FontStyle(fsBold)); },
        [&] { changing.SetName(QStringLiteral("DejaVu Sans Mono")); },
        [&] { changing.SetHeight(24); }, // a cell height
        [&] { changing.SetPitch(fpFixed); },
    };
    const QString texts[] = {QStringLiteral("W"), QStringLiteral("Page 1"), QStringLiteral("AVA To"),
                             QString(), QStringLiteral("1,234.50")};
    const TTextMetrics& metrics = TextMetrics();
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        for (const TFont* font : {&changing, &other, &changing}) {
            const QFontMetricsF qt(font->ToQFont());
            for (const QString& text : texts) {
                SCOPED_TRACE(QStringLiteral("step %1 %2 \"%3\"").arg(i).arg(font->Key(), text).toStdString());
                EXPECT_EQ(metrics.TextWidth(*font, text), qCeil(qt.horizontalAdvance(text)));
                EXPECT_EQ(metrics.TextHeight(*font, text), qCeil(qt.height()));
                EXPECT_EQ(metrics.Ascent(*font), qt.ascent());
            }
        }
    }
}

// Texts of digits and number punctuation are measured by adding up their
// characters' advances where the font allows it; the result must be the
// shaped width for every such text, in fonts with and without kerning, at
// sizes where hinting rounds the advances.
TEST(DefaultMetrics, NumberTextsMeasureAsShaped)
{
    SetTextMetrics(nullptr);
    const TTextMetrics& metrics = TextMetrics();
    const QString chars = QStringLiteral("0123456789 .,-+()/:%");
    std::mt19937 random(7);
    for (const char* name : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "Verdana", "Arial"})
        for (int height : {-8, -11, -13, 16, -40}) {
            TFont font;
            font.SetName(QString::fromLatin1(name));
            font.SetHeight(height);
            const QFontMetricsF qt(font.ToQFont());
            for (int i = 0; i < 400; ++i) {
                QString text;
                const int length = 1 + int(random() % 16);
                for (int j = 0; j < length; ++j)
                    text += chars.at(int(random() % chars.size()));
                // A letter among them leaves the plain characters' path.
                if (i % 10 == 0) text.insert(int(random() % (text.size() + 1)), QChar(u"AVTfi"[i % 5]));
                SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(font.Key(), text).toStdString());
                ASSERT_EQ(metrics.TextWidth(font, text), qCeil(qt.horizontalAdvance(text)));
            }
        }
}

TEST_F(ImageCanvas, TransparentTextLeavesTheBackground)
{
    canvas->Brush().SetColor(clRed);
    canvas->SetBkMode(TRANSPARENT);
    canvas->Font().SetColor(clBlack);
    canvas->TextOut(10, 10, QStringLiteral("Hello"));
    const QImage out = Finish();
    EXPECT_TRUE(Extent(out, QColor(255, 0, 0)).isNull());
}

TEST_F(ImageCanvas, BitmapCanvasAndBitBlt)
{
    TBitmap bitmap(20, 10);
    bitmap.Canvas().Brush().SetColor(clBlue);
    bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
    bitmap.Canvas().Brush().SetColor(clYellow);
    bitmap.Canvas().FillRect(Rect(10, 0, 20, 10));
    EXPECT_EQ(bitmap.Image().pixelColor(9, 9), QColor(0, 0, 255));
    EXPECT_EQ(bitmap.Image().pixelColor(10, 0), QColor(255, 255, 0));

    canvas->BitBlt(30, 40, 20, 10, &bitmap, 0, 0);
    canvas->BitBlt(60, 40, 5, 5, &bitmap, 8, 0); // a part: 2 blue, 3 yellow columns
    const QImage out = Finish();
    EXPECT_EQ(Extent(out, QColor(0, 0, 255)), QRect(30, 40, 10, 10) | QRect(60, 40, 2, 5));
    EXPECT_EQ(Extent(out, QColor(255, 255, 0)), QRect(40, 40, 10, 10) | QRect(62, 40, 3, 5));
}

TEST_F(ImageCanvas, StretchDrawScalesAGraphicIntoTheRect)
{
    TBitmap bitmap(2, 1);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(0, 0, 1, 1));
    canvas->StretchDraw(Rect(10, 10, 50, 30), &bitmap);
    canvas->StretchDraw(Rect(0, 0, 10, 10), nullptr); // nothing, no failure
    TBitmap empty;
    canvas->StretchDraw(Rect(0, 0, 10, 10), &empty);
    canvas->Draw(70, 0, &bitmap); // at its own size
    const QImage out = Finish();
    EXPECT_EQ(Extent(out, QColor(255, 0, 0)), QRect(10, 10, 20, 20) | QRect(70, 0, 1, 1));
}

TEST(Bitmaps, ResizingKeepsContentAndWhitensTheRest)
{
    TBitmap b;
    EXPECT_TRUE(b.Empty());
    b.SetSize(4, 4);
    b.Canvas().Brush().SetColor(clBlack);
    b.Canvas().FillRect(Rect(0, 0, 4, 4));
    b.SetWidth(8);
    EXPECT_EQ(b.Width(), 8);
    EXPECT_EQ(b.Height(), 4);
    EXPECT_EQ(b.Image().pixelColor(3, 3), QColor(Qt::black));
    EXPECT_EQ(b.Image().pixelColor(4, 0), QColor(Qt::white));
    b.SetHeight(0);
    EXPECT_TRUE(b.Empty());
}

// Sizes and edges past the ends of int saturate instead of overflowing (the
// sanitizer build reports any overflow), and a font of the smallest height
// is the largest pixel size, not a negation of INT_MIN.
TEST(IntEdges, RectsFontsAndCopiesAtTheEndsOfInt)
{
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    EXPECT_EQ(Rect(lo, lo, hi, hi).Width(), hi);
    EXPECT_EQ(Rect(lo, lo, hi, hi).Height(), hi);
    EXPECT_EQ(Rect(hi, hi, lo, lo).Width(), lo);
    EXPECT_EQ(Rect(-5, 0, 5, 0).Width(), 10);
    EXPECT_EQ(Bounds(hi - 1, lo + 1, 10, -10), Rect(hi - 1, lo + 1, hi, lo));
    EXPECT_EQ(Bounds(3, 4, 5, 6), Rect(3, 4, 8, 10));

    TFont font;
    font.SetHeight(lo);
    EXPECT_EQ(font.ToQFont().pixelSize(), hi);
    font.SetHeight(-11);
    EXPECT_EQ(font.ToQFont().pixelSize(), 11);

    // A copy whose right edge passes the end of int, and a fill from one end
    // to the other, recorded and written as a file.
    TMetafile page;
    page.SetWidth(100);
    page.SetHeight(100);
    {
        TMetafileCanvas canvas(&page, 0);
        TBitmap block(4, 4);
        canvas.BitBlt(hi - 2, 0, 4, 4, &block, 0, 0);
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(lo, lo, hi, hi));
    }
    EXPECT_EQ(page.RecordCount(), 2);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_NO_THROW(page.SaveToStream(buffer)); // 32-bit coordinates hold them
    EXPECT_THROW(page.SaveToWmfStream(buffer), EInvalidGraphic);
}
