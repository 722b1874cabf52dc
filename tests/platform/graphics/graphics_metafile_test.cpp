// The metafile page: recording, the dump, replay scaled into an image, and
// the metafile files.
#include "Graphics.h"
#include "full_disk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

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
    TMetafileCanvas canvas(&Page, 0);
    canvas.Font().SetName(QStringLiteral("Arial"));
    canvas.Font().SetHeight(-11);
    canvas.Brush().SetColor(clNavy);
    canvas.FillRect(Rect(0, 0, 40, 17));
    canvas.SetBkMode(TRANSPARENT);
    canvas.Font().SetColor(clWhite);
    canvas.SetTextAlign(TA_CENTER);
    canvas.TextOut(20, 3, QStringLiteral("Ab"));
    canvas.Font().SetColor(clRed);
    canvas.SetTextAlign(TA_RIGHT);
    canvas.TextOut(77, 20, QStringLiteral("Page \"1\""));
    TBitmap block(10, 10);
    block.Canvas().Brush().SetColor(clLime);
    block.Canvas().FillRect(Rect(0, 0, 10, 10));
    canvas.BitBlt(60, 0, 10, 10, &block, 0, 0);
}

QColor At(const QImage& Image, int X, int Y)
{
    return Image.pixelColor(X, Y);
}

// Saves Page as the file Path and reads that file back into Picture.
const TMetafile* SaveAndLoad(const TMetafile& Page, const QString& Path, TPicture& Picture)
{
    Page.SaveToFile(Path);
    Picture.LoadFromFile(Path);
    return dynamic_cast<const TMetafile*>(Picture.Graphic());
}

// The enhanced file of Page with an ellipse (EMR_ELLIPSE) before its end
// record: a record of a kind only the EMF converter draws.
QByteArray ForeignEmf(const TMetafile& Page)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Page.SaveToStream(buffer);
    QByteArray emf = buffer.data();
    QByteArray ellipse(24, '\0');
    qToLittleEndian<quint32>(42, ellipse.data());
    qToLittleEndian<quint32>(24, ellipse.data() + 4);
    qToLittleEndian<quint32>(20, ellipse.data() + 8);
    qToLittleEndian<quint32>(0, ellipse.data() + 12);
    qToLittleEndian<quint32>(39, ellipse.data() + 16);
    qToLittleEndian<quint32>(19, ellipse.data() + 20);
    emf.insert(emf.size() - 20, ellipse);
    qToLittleEndian<quint32>(quint32(emf.size()), emf.data() + 48);
    qToLittleEndian<quint32>(qFromLittleEndian<quint32>(emf.constData() + 52) + 1, emf.data() + 52);
    return emf;
}

QImage PaintedAt(const TGraphic& Graphic, int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    canvas.StretchDraw(Rect(0, 0, W, H), &Graphic);
    return image;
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
        EXPECT_EQ(page.RecordCount(), 1);
    }
    EXPECT_EQ(page.Dump(), QStringLiteral("fill 1,1-2,2 color=$FF0000\nfill 3,3-4,4 color=$FF0000\n"));
}

TEST_F(Metafiles, DumpListsEveryRecord)
{
    TMetafile page;
    RecordPage(page);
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
        canvas.TextOut(1, 2, QStringLiteral("x"));
    }
    EXPECT_EQ(page.Dump(),
              QStringLiteral("text 1,2 ta=0 bk=$00FFFF color=$000000 font=Arial/-11/BU \"x\"\n"));
}

// The page keeps its own copy of each font: changing the canvas's font in
// place, going back to an earlier font, or using many fonts on one page
// leaves every text in the font it was drawn in.
TEST_F(Metafiles, EveryTextKeepsTheFontItWasDrawnIn)
{
    TMetafile page;
    QString expected;
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.SetBkMode(TRANSPARENT);
        TFont& font = canvas.Font();
        font.SetName(QStringLiteral("Arial"));
        for (int i = 0; i < 24; ++i) {
            const int height = -10 - (i * 7) % 12; // twelve heights, revisited out of order
            font.SetHeight(height);
            font.SetStyle(i % 5 == 0 ? FontStyle(fsBold) : 0);
            font.SetColor(i % 2 ? clRed : clBlack); // not part of the font's identity
            canvas.TextOut(i, 0, QStringLiteral("t"));
            expected += QStringLiteral("text %1,0 ta=0 color=%2 font=Arial/%3%4 \"t\"\n")
                            .arg(i)
                            .arg(i % 2 ? QStringLiteral("$0000FF") : QStringLiteral("$000000"))
                            .arg(height)
                            .arg(i % 5 == 0 ? QStringLiteral("/B") : QString());
        }
    }
    EXPECT_EQ(page.Dump(), expected);
}

// Pages keep records in a packed form; a coordinate beyond 16 bits, a long
// text, odd flags or a page of very many colours must come back unchanged,
// and so must the ordinary records around them.
TEST_F(Metafiles, RecordsBeyondThePackedRangeKeepEveryValue)
{
    const QString longText(70000, u'x');
    TMetafile page;
    QStringList expected;
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.SetBkMode(TRANSPARENT);
        canvas.Brush().SetColor(clNavy);
        canvas.FillRect(Rect(-40000, 0, 70000, 5));
        expected << QStringLiteral("fill -40000,0-70000,5 color=$800000");
        canvas.FillRect(Rect(-32768, -32768, 32767, 32767)); // the edges of the packed range
        expected << QStringLiteral("fill -32768,-32768-32767,32767 color=$800000");
        canvas.TextOut(40000, -40000, QStringLiteral("far"));
        expected << QStringLiteral("text 40000,-40000 ta=0 color=$000000 font=Arial/-11 \"far\"");
        canvas.TextOut(1, 2, longText);
        expected << QStringLiteral("text 1,2 ta=0 color=$000000 font=Arial/-11 \"%1\"").arg(longText);
        canvas.SetTextAlign(0x1000 | TA_RIGHT);
        canvas.TextOut(3, 4, QStringLiteral("odd"));
        expected << QStringLiteral("text 3,4 ta=4098 color=$000000 font=Arial/-11 \"odd\"");
        canvas.SetTextAlign(TA_LEFT);
        TBitmap block(2, 3);
        canvas.StretchDraw(Rect(0, 0, 100000, 10), &block);
        expected << QStringLiteral("image 0,0-100000,10 2x3");
        for (int i = 0; i < 70000; ++i) { // more colours than a page's table holds
            canvas.Brush().SetColor(TColor(i * 239));
            canvas.FillRect(Rect(i % 100, 0, i % 100 + 1, 1));
            if (i % 9999 == 0 || i == 69999)
                expected << QStringLiteral("fill %1,0-%2,1 color=$%3")
                                .arg(i % 100)
                                .arg(i % 100 + 1)
                                .arg(QString::number(uint32_t(i * 239) & 0xFFFFFF, 16)
                                         .rightJustified(6, u'0')
                                         .toUpper());
        }
        canvas.Font().SetStyle(FontStyle(fsItalic));
        canvas.SetBkMode(OPAQUE);
        canvas.Brush().SetColor(clYellow);
        canvas.TextOut(5, 6, QStringLiteral("last"));
        expected << QStringLiteral("text 5,6 ta=0 bk=$00FFFF color=$000000 font=Arial/-11/I \"last\"");
    }
    const QStringList lines = page.Dump().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6 + 70000 + 1);
    QStringList picked = lines.mid(0, 6);
    for (int i = 0; i < 70000; ++i)
        if (i % 9999 == 0 || i == 69999) picked << lines[6 + i];
    picked << lines.last();
    EXPECT_EQ(picked, expected);

    TMetafile copy;
    {
        TMetafileCanvas canvas(&copy, 0);
        canvas.TextOut(0, 0, QStringLiteral("other"));
    }
    EXPECT_FALSE(page.SameRecords(copy));
    copy.Assign(&page);
    EXPECT_TRUE(copy.SameRecords(page));
}

TEST_F(Metafiles, TextsInManyStylesAndBeyondLatin1KeepEveryValue)
{
    // More text styles than a page's table holds, every other text with a
    // character beyond Latin-1.
    TMetafile page;
    QStringList expected;
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.SetBkMode(TRANSPARENT);
        for (int i = 0; i < 300; ++i) {
            canvas.Font().SetColor(TColor(i));
            const QString text =
                (i % 2 ? QStringLiteral("\u20ac") : QStringLiteral("\u00e9")) + QString::number(i);
            canvas.TextOut(i, 7, text);
            expected << QStringLiteral("text %1,7 ta=0 color=$%2 font=Arial/-11 \"%3\"")
                            .arg(i)
                            .arg(QString::number(i, 16).rightJustified(6, u'0').toUpper(), text);
        }
    }
    EXPECT_EQ(page.Dump().split(u'\n', Qt::SkipEmptyParts), expected);
}

TEST_F(Metafiles, CopiesShareRecordsAndCompareEqual)
{
    TMetafile a, b;
    RecordPage(a);
    RecordPage(b);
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
    EXPECT_EQ(outer.Dump(), QStringLiteral("image 0,0-40,20 80x40\n"));
}

namespace {

quint32 U32(const QByteArray& B, qsizetype At)
{
    return qFromLittleEndian<quint32>(B.constData() + At);
}
quint16 U16(const QByteArray& B, qsizetype At)
{
    return qFromLittleEndian<quint16>(B.constData() + At);
}
qint32 I32(const QByteArray& B, qsizetype At)
{
    return qint32(U32(B, At));
}

QByteArray ReadAll(const QString& Path)
{
    QFile f(Path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST_F(Metafiles, EnhancedFileHeaderAndRecords)
{
    TMetafile page;
    RecordPage(page);
    page.SetWidth(737);
    page.SetHeight(1056);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.emf"));
    page.SaveToFile(path);
    const QByteArray emf = ReadAll(path);
    ASSERT_GE(emf.size(), 108);
    EXPECT_EQ(U32(emf, 0), 1u); // EMR_HEADER
    EXPECT_EQ(U32(emf, 40), 0x464D4520u);
    EXPECT_EQ(U32(emf, 48), quint32(emf.size()));
    // Bounds in device units, frame in 0.01 mm of a 93 dots-per-inch device.
    EXPECT_EQ(I32(emf, 16), 736);
    EXPECT_EQ(I32(emf, 20), 1055);
    EXPECT_EQ(I32(emf, 32), 20129 - 1); // 737 / 93 inch = 201.288 mm, inclusive
    EXPECT_EQ(I32(emf, 36), 28841 - 1);
    EXPECT_EQ(double(U32(emf, 72)) / U32(emf, 80), 93 / 25.4);

    qsizetype at = 0;
    quint32 count = 0, last = 0;
    QList<quint32> types;
    while (at < emf.size()) {
        const quint32 size = U32(emf, at + 4);
        ASSERT_GT(size, 0u);
        ASSERT_EQ(size % 4, 0u);
        last = U32(emf, at);
        types << last;
        at += size;
        ++count;
    }
    EXPECT_EQ(at, emf.size()); // record sizes add up to the file
    EXPECT_EQ(count, U32(emf, 52));
    EXPECT_EQ(last, 14u);          // EMR_EOF
    EXPECT_EQ(types.count(43), 1); // the fill as a rectangle
    EXPECT_EQ(types.count(84), 2); // two texts
    EXPECT_EQ(types.count(82), 1); // one font, shared
    EXPECT_EQ(types.count(81), 1); // the copied block
}

TEST_F(Metafiles, EnhancedTextCarriesAdvances)
{
    TMetafile page;
    page.SetWidth(100);
    page.SetHeight(50);
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.SetTextAlign(TA_RIGHT);
        canvas.TextOut(90, 7, QStringLiteral("abc"));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    page.SaveToStream(buffer);
    const QByteArray emf = buffer.data();
    qsizetype at = 0;
    while (at < emf.size() && U32(emf, at) != 84)
        at += U32(emf, at + 4);
    ASSERT_LT(at, emf.size());
    EXPECT_EQ(I32(emf, at + 8), 54);  // bounds: 90 - 36
    EXPECT_EQ(I32(emf, at + 36), 90); // reference point
    EXPECT_EQ(I32(emf, at + 40), 7);
    EXPECT_EQ(U32(emf, at + 44), 3u);
    const quint32 text = U32(emf, at + 48), dx = U32(emf, at + 72);
    EXPECT_EQ(U16(emf, at + text), u'a');
    EXPECT_EQ(U16(emf, at + text + 4), u'c');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(U32(emf, at + dx + 4 * i), 12u);
}

TEST_F(Metafiles, PlaceableWmfHeaderAndRecords)
{
    TMetafile page;
    RecordPage(page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.WMF"));
    page.SaveToFile(path);
    const QByteArray wmf = ReadAll(path);
    ASSERT_GE(wmf.size(), 40);
    EXPECT_EQ(U32(wmf, 0), 0x9AC6CDD7u);
    EXPECT_EQ(U16(wmf, 10), 80); // bounding box right, bottom
    EXPECT_EQ(U16(wmf, 12), 40);
    EXPECT_EQ(U16(wmf, 14), 93); // units per inch
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= U16(wmf, 2 * i);
    EXPECT_EQ(U16(wmf, 20), sum);
    EXPECT_EQ(U16(wmf, 22), 1);                                // memory metafile
    EXPECT_EQ(U32(wmf, 22 + 6) * 2, quint32(wmf.size() - 22)); // size in words

    qsizetype at = 22 + 18;
    quint32 largest = 0;
    quint16 last = 0xFFFF;
    int texts = 0;
    while (at < wmf.size()) {
        const quint32 words = U32(wmf, at);
        ASSERT_GE(words, 3u);
        largest = qMax(largest, words);
        last = U16(wmf, at + 4);
        if (last == 0x0A32) {
            ++texts;
            if (texts == 2) { // "Page "1"" in code page 1252
                EXPECT_EQ(U16(wmf, at + 10), 8);
                EXPECT_EQ(wmf.mid(at + 14, 8), QByteArray("Page \"1\""));
            }
        }
        at += qsizetype(words) * 2;
    }
    EXPECT_EQ(at, wmf.size());
    EXPECT_EQ(last, 0);
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(U32(wmf, 22 + 12), largest);
}

// A page written to a file and read back has the same records, in both formats.
TEST_F(Metafiles, FilesReadBackAsTheSamePage)
{
    TMetafile page;
    RecordPage(page);
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.Font().SetStyle(FontStyle(fsBold));
        canvas.Brush().SetColor(clNavy);
        canvas.FillRect(Rect(0, 0, 40, 17));
        canvas.Font().SetColor(clWhite);
        canvas.Brush().SetColor(clYellow);
        canvas.SetTextAlign(TA_CENTER);
        canvas.TextOut(20, 3, QStringLiteral("Ab \u00e9\u20ac")); // é and € are in code page 1252
        TBitmap block(3, 2);
        block.Canvas().Brush().SetColor(clRed);
        block.Canvas().FillRect(Rect(0, 0, 1, 2));
        canvas.BitBlt(60, 0, 3, 2, &block, 0, 0);
    }
    QTemporaryDir dir;
    for (const char* name : {"p.emf", "p.wmf"}) {
        SCOPED_TRACE(name);
        TPicture picture;
        const TMetafile* read = SaveAndLoad(page, dir.filePath(QString::fromLatin1(name)), picture);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Width(), 80);
        EXPECT_EQ(read->Height(), 40);
        EXPECT_EQ(read->Dump(), page.Dump());
        // WMF text is in code page 1252, so its fonts come back with that character set.
        EXPECT_EQ(read->SameRecords(page), QByteArray(name) == "p.emf");
    }
}

// A player numbers objects by the lowest free slot of its table: a page that
// starts with text makes the font before the first brush, and every later
// brush and font must still be selected by the slot the player gave it.
TEST_F(Metafiles, TextBeforeTheFirstFillKeepsEveryObjectApart)
{
    TMetafile page;
    page.SetWidth(80);
    page.SetHeight(40);
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.SetBkMode(TRANSPARENT);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.TextOut(1, 2, QStringLiteral("Title"));
        canvas.Brush().SetColor(clNavy);
        canvas.FillRect(Rect(0, 17, 40, 34));
        canvas.Font().SetColor(clWhite);
        canvas.TextOut(3, 19, QStringLiteral("Country"));
        canvas.Brush().SetColor(clYellow);
        canvas.FillRect(Rect(41, 17, 80, 34));
        canvas.Font().SetStyle(FontStyle(fsBold));
        canvas.TextOut(43, 19, QStringLiteral("Bahamas"));
    }
    QTemporaryDir dir;
    for (const char* name : {"t.emf", "t.wmf"}) {
        SCOPED_TRACE(name);
        TPicture picture;
        const TMetafile* read = SaveAndLoad(page, dir.filePath(QString::fromLatin1(name)), picture);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Dump(), page.Dump());
    }
}

// Another program's WMF may carry a bitmap with a colour table: its pixels
// start after the table, not right after the header.
TEST_F(Metafiles, ForeignWmfBitmapWithAColourTable)
{
    QByteArray records;
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&u16](QByteArray& b, quint32 v) { u16(b, quint16(v & 0xFFFF)), u16(b, quint16(v >> 16)); };
    QByteArray dib; // 2 x 1 pixels, 8 bits each: index 0 red, index 1 blue
    for (quint32 v : {40u, 2u, 1u})
        u32(dib, v);
    u16(dib, 1);
    u16(dib, 8);
    for (quint32 v : {0u, 4u, 0u, 0u, 2u, 0u})
        u32(dib, v);
    dib.append(QByteArray::fromHex("0000ff00"
                                   "ff000000"
                                   "00010000"));
    u32(records, (6 + 22 + dib.size()) / 2);
    u16(records, 0x0F43); // META_STRETCHDIB
    u32(records, 0x00CC0020);
    for (quint16 v : {0, 1, 2, 0, 0, 10, 20, 0, 0}) // usage, source h w y x, destination h w y x
        u16(records, v);
    records.append(dib);
    u32(records, 3);
    u16(records, 0); // META_EOF
    QByteArray file;
    u32(file, 0x9AC6CDD7);
    for (quint16 v : {0, 0, 0, 20, 10, 93})
        u16(file, v);
    u32(file, 0);
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(file.constData() + 2 * i);
    u16(file, sum);
    for (quint16 v : {1, 9, 0x0300})
        u16(file, v);
    u32(file, quint32((18 + records.size()) / 2));
    u16(file, 0);
    u32(file, quint32(records.size() / 2));
    u16(file, 0);
    file.append(records);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foreign.wmf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    TPicture picture;
    picture.LoadFromFile(path);
    const auto* page = dynamic_cast<const TMetafile*>(picture.Graphic());
    ASSERT_NE(page, nullptr);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TCanvas canvas(&painter);
        canvas.StretchDraw(Rect(0, 0, 20, 10), page);
    }
    EXPECT_EQ(At(image, 4, 5), QColor(Qt::red));
    EXPECT_EQ(At(image, 15, 5), QColor(Qt::blue));
}

TEST_F(Metafiles, BrokenFilesAreRefused)
{
    TMetafile page;
    RecordPage(page);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    page.SaveToStream(buffer);
    QByteArray emf = buffer.data();
    const QByteArray cases[] = {QByteArray("GIF89a"), emf.left(60), emf.left(emf.size() - 10)};
    for (const QByteArray& bytes : cases) {
        QByteArray copy = bytes;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        TMetafile target;
        target.SetWidth(5);
        EXPECT_THROW(target.LoadFromStream(in), EInvalidGraphic);
        EXPECT_EQ(target.Width(), 5);
        EXPECT_TRUE(target.Empty());
    }
}

// A file with drawing records of other kinds is rendered whole and written back unchanged.
TEST_F(Metafiles, ForeignEnhancedFileIsRenderedAndKept)
{
    if (!dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL)) GTEST_SKIP() << "no EMF converter on this system";
    TMetafile page;
    page.SetWidth(40);
    page.SetHeight(20);
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Brush().SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 20, 20));
    }
    QByteArray emf = ForeignEmf(page);

    QBuffer in(&emf);
    in.open(QIODevice::ReadOnly);
    TMetafile foreign;
    foreign.LoadFromStream(in);
    EXPECT_EQ(foreign.Width(), 40);
    EXPECT_EQ(foreign.Height(), 20);
    auto paint = [&foreign](int W, int H) { return PaintedAt(foreign, W, H); };
    EXPECT_EQ(paint(40, 20).pixelColor(5, 10), QColor(255, 0, 0));
    // Stretched forty times wider than high, the same: red left, white right.
    const QImage wide = paint(1600, 20);
    EXPECT_EQ(wide.pixelColor(200, 10), QColor(255, 0, 0));
    EXPECT_EQ(wide.pixelColor(1590, 1), QColor(255, 255, 255));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    foreign.SaveToStream(out);
    EXPECT_EQ(out.data(), emf);
}

// The SVG the system's EMF converter makes of Emf, or none without it;
// loaded in a namespace of its own, as the reader loads it, so that it keeps
// its fontconfig apart from Qt's.
QByteArray ConverterSvg(QByteArray Emf)
{
    struct Options
    {
        char* NameSpace;
        bool Verbose, EmfPlus, SvgDelimiter;
        double ImgHeight, ImgWidth;
    };
    void* lib = dlmopen(LM_ID_NEWLM, "libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return {};
    auto convert = reinterpret_cast<int (*)(char*, size_t, char**, size_t*, Options*)>(dlsym(lib, "emf2svg"));
    auto release = reinterpret_cast<void (*)(void*)>(dlsym(lib, "free"));
    if (!convert || !release) return {};
    char empty[] = "";
    Options options{empty, false, true, true, 0, 0};
    char* out = nullptr;
    size_t length = 0;
    const bool ok = convert(Emf.data(), size_t(Emf.size()), &out, &length, &options);
    QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
    release(out);
    return svg;
}

// The text of a converted picture, in scripts the first font lacks (drawn
// in fallback fonts), centred, right-aligned, bold and italic, is drawn as
// its glyphs' outlines: as Qt's SVG renderer draws the converter's SVG of it.
TEST_F(Metafiles, ConvertedTextIsDrawnAsTheSvgShowsIt)
{
    TMetafile page;
    page.SetWidth(240);
    page.SetHeight(120);
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.SetBkMode(TRANSPARENT);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.Font().SetHeight(-16);
        canvas.TextOut(4, 4, QString::fromUtf8("Ωμέγα Ёлка Łódź 中文"));
        canvas.Font().SetStyle(FontStyle(fsBold) | FontStyle(fsItalic));
        canvas.Font().SetColor(clNavy);
        canvas.SetTextAlign(TA_CENTER);
        canvas.TextOut(120, 40, QStringLiteral("Centred"));
        canvas.Font().SetName(QStringLiteral("DejaVu Serif"));
        canvas.Font().SetStyle(0);
        canvas.Font().SetHeight(-30);
        canvas.SetTextAlign(TA_RIGHT);
        canvas.TextOut(236, 70, QString::fromUtf8("Right ŋ"));
    }
    const QByteArray emf = ForeignEmf(page);
    const QByteArray svg = ConverterSvg(emf);
    if (svg.isEmpty()) {
        GTEST_SKIP() << "no EMF converter on this system";
    }
    QBuffer in;
    in.setData(emf);
    in.open(QIODevice::ReadOnly);
    TMetafile foreign;
    foreign.LoadFromStream(in);
    for (const QSize size : {QSize(240, 120), QSize(480, 240), QSize(96, 48)}) {
        const QImage painted = PaintedAt(foreign, size.width(), size.height());
        QImage shown(size, QImage::Format_RGB32);
        shown.fill(Qt::white);
        {
            QPainter painter(&shown);
            QSvgRenderer(svg).render(&painter, QRectF(0, 0, size.width(), size.height()));
        }
        // Compared a quarter the size, so that edges a fraction of a pixel
        // apart in the two layouts weigh little.
        auto reduced = [](const QImage& Image) {
            return Image.scaled(Image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage a = reduced(painted), b = reduced(shown);
        int inked = 0, apart = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                inked += q.red() + q.green() + q.blue() < 3 * 224;
                apart += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                             std::abs(p.blue() - q.blue()) >
                         96;
            }
        EXPECT_GT(inked, a.width() * a.height() / 20) << size.width();
        EXPECT_EQ(apart, 0) << size.width() << " x " << size.height() << ": " << apart << " of " << inked;
    }
}

// WMF text is bytes in the code page of the font record's charset: each
// text goes in the first Windows code page that holds all of it, and the
// font record says which; a text no single page holds falls back to 1252.
TEST_F(Metafiles, WmfTextInTheCodePageThatHoldsIt)
{
    const struct
    {
        QString Text;
        int Charset;
        QByteArray Bytes;
    } cases[] = {
        {QStringLiteral("Ab \u00e9"), ANSI_CHARSET, QByteArray("Ab \xe9")},
        {QString::fromUtf8("Ωμέγα"), 161, QByteArray("\xd9\xec\xdd\xe3\xe1")},
        {QString::fromUtf8("Ёлка"), 204, QByteArray("\xa8\xeb\xea\xe0")},
        {QString::fromUtf8("Łódź"), 238, QByteArray("\xa3\xf3\x64\x9f")},
        {QString::fromUtf8("日本"), 128, QByteArray("\x93\xfa\x96\x7b")},
        {QString::fromUtf8("Ab Ա"), ANSI_CHARSET, QByteArray("Ab ?")}, // Armenian: in no Windows code page
    };
    TMetafile page;
    page.SetWidth(200);
    page.SetHeight(100);
    {
        TMetafileCanvas canvas(&page, 0);
        canvas.Font().SetName(QStringLiteral("Arial"));
        canvas.SetBkMode(TRANSPARENT);
        int y = 0;
        for (const auto& c : cases)
            canvas.TextOut(0, y += 12, c.Text);
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    page.SaveToWmfStream(file);
    const QByteArray wmf = file.data();
    std::vector<std::pair<int, QByteArray>> found; // charset of the font selected, text bytes
    int charset = -1;
    for (qsizetype at = 40; at + 6 <= wmf.size() && U32(wmf, at) >= 3; at += qsizetype(U32(wmf, at)) * 2) {
        if (U16(wmf, at + 4) == 0x02FB) charset = quint8(wmf[at + 6 + 13]);
        if (U16(wmf, at + 4) == 0x0A32) {
            found.emplace_back(charset, wmf.mid(at + 6 + 8, U16(wmf, at + 6 + 4)));
            // One advance a byte: the second byte of a double-byte character advances by 0.
            const qsizetype length = U16(wmf, at + 6 + 4);
            EXPECT_EQ(U32(wmf, at) * 2, quint32(6 + 8 + length + length % 2 + 2 * length));
        }
    }
    ASSERT_EQ(found.size(), std::size(cases));
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(qPrintable(cases[i].Text));
        EXPECT_EQ(found[i].first, cases[i].Charset);
        EXPECT_EQ(found[i].second, cases[i].Bytes);
    }
    TMetafile read;
    QByteArray bytes = wmf;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    read.LoadFromStream(in);
    for (const auto& c : cases)
        if (c.Charset != ANSI_CHARSET || !c.Bytes.contains('?'))
            EXPECT_TRUE(read.Dump().contains(u'"' + c.Text + u'"')) << qPrintable(c.Text);
}

// A page saved over an existing file on a full disk: the old file stays
// byte for byte, no part-written file is left beside it, and the error
// names the system's reason.
TEST_F(Metafiles, SavingOnAFullDiskKeepsTheOldFile)
{
    TFullDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    TMetafile small;
    RecordPage(small);
    TMetafile large;
    large.SetWidth(800);
    large.SetHeight(600);
    {
        TMetafileCanvas canvas(&large, 0);
        for (int i = 0; i < 400; ++i)
            canvas.TextOut(i, i, QStringLiteral("line %1 of a page that does not fit").arg(i));
    }
    TBitmap bitmap(60, 60);
    bitmap.Canvas().Brush().SetColor(clLime);
    bitmap.Canvas().FillRect(Rect(0, 0, 60, 60));
    for (const char* name : {"page.emf", "page.wmf", "picture.bmp"}) {
        SCOPED_TRACE(name);
        const QString path = disk.Path(QString::fromLatin1(name));
        const bool isBitmap = QByteArray(name).endsWith(".bmp");
        if (isBitmap)
            TBitmap(4, 4).SaveToFile(path);
        else
            small.SaveToFile(path);
        const QByteArray old = ReadAll(path);
        ASSERT_FALSE(old.isEmpty());
        disk.FillUp();
        try {
            if (isBitmap) {
                TBitmap big(200, 200);
                big.SaveToFile(path);
            } else {
                large.SaveToFile(path);
            }
            FAIL() << "the save reported success on a full disk";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cannot create file \"%1\". No space left on device").arg(path));
        }
        EXPECT_EQ(ReadAll(path), old);
        QFile::remove(disk.Path(QStringLiteral(".filler")));
        QStringList left = QDir(disk.Path(QString())).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(left.filter(QStringLiteral(".page")).isEmpty() &&
                    left.filter(QStringLiteral(".picture")).isEmpty())
            << left.join(u' ').toStdString();
    }
}

// WMF coordinates are 16-bit: a page or a record beyond them is refused, as
// the enhanced writer refuses what it cannot hold, and never wrapped. The
// enhanced file of the same page is exact.
TEST_F(Metafiles, WmfRefusesAPageBeyondItsCoordinates)
{
    struct Case
    {
        const char* Name;
        int Width;
        std::function<void(TMetafileCanvas&)> Draw;
    };
    const Case cases[] = {
        {"a page 40,000 units wide", 40000, [](TMetafileCanvas& c) { c.FillRect(Rect(0, 0, 10, 10)); }},
        {"a fill whose right edge is 32,800", 30000,
         [](TMetafileCanvas& c) { c.FillRect(Rect(32000, 0, 32800, 10)); }},
        {"a text at 33,000", 30000, [](TMetafileCanvas& c) { c.TextOut(33000, 5, QStringLiteral("far")); }},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMetafile page;
        page.SetWidth(c.Width);
        page.SetHeight(100);
        {
            TMetafileCanvas canvas(&page, 0);
            canvas.Brush().SetColor(clNavy);
            c.Draw(canvas);
        }
        const QString wmf = dir.filePath(QStringLiteral("wide.wmf"));
        EXPECT_THROW(page.SaveToFile(wmf), EInvalidGraphic);
        EXPECT_FALSE(QFile::exists(wmf));
        TPicture picture;
        const TMetafile* read = SaveAndLoad(page, dir.filePath(QStringLiteral("wide.emf")), picture);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Width(), c.Width);
        EXPECT_EQ(read->Dump(), page.Dump());
    }
}

// The font's pitch is written into both formats and read back.
TEST_F(Metafiles, FontPitchSurvivesBothFormats)
{
    QTemporaryDir dir;
    for (TFontPitch pitch : {fpFixed, fpVariable, fpDefault})
        for (const char* name : {"p.emf", "p.wmf"}) {
            SCOPED_TRACE(std::string(name) + " pitch " + std::to_string(int(pitch)));
            TMetafile page;
            page.SetWidth(100);
            page.SetHeight(40);
            {
                TMetafileCanvas canvas(&page, 0);
                canvas.Font().SetName(QStringLiteral("Courier New"));
                canvas.Font().SetPitch(pitch);
                canvas.Font().SetCharset(ANSI_CHARSET); // WMF text comes back in code page 1252
                canvas.TextOut(5, 5, QStringLiteral("mono"));
            }
            TPicture picture;
            const TMetafile* read = SaveAndLoad(page, dir.filePath(QString::fromLatin1(name)), picture);
            ASSERT_NE(read, nullptr);
            // The records compare their fonts by name, height, style, charset and pitch.
            EXPECT_TRUE(read->SameRecords(page));
        }
}
