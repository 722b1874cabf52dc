// Pictures and metafiles met in the field that once crashed the program,
// made it allocate what the file does not hold, or ran into undefined
// behaviour: each reads, paints and writes soundly or fails with
// EInvalidGraphic.
#include "Graphics.h"
#include "regress_files.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Reads Bytes into Graphic; the message of the EInvalidGraphic, or empty.
QString Load(TGraphic& Graphic, QByteArray Bytes)
{
    QBuffer in(&Bytes);
    in.open(QIODevice::ReadOnly);
    try {
        Graphic.LoadFromStream(in);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    return QString();
}

QString SaveError(const TMetafile& M, bool Wmf)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    try {
        Wmf ? M.SaveToWmfStream(out) : M.SaveToStream(out);
    } catch (const EInvalidGraphic& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(RegressPictures, EveryFileHasItsCase)
{
    ExpectEveryFileCovered(QStringLiteral("picture"), {"bitmap_header_claims_4194307x2.bmp"});
    ExpectEveryFileCovered(QStringLiteral("metafile"),
                           {"extent_beyond_file_coordinates.emf", "font_height_tall_page.emf",
                            "header_bounds_overflow.emf", "stretchdibits_extent_overflow.emf"});
}

// 78 bytes whose header claims 4194307 x 2 pixels: refused before Qt
// allocates and fills the claimed image; a bitmap whose rows are all there reads.
TEST(RegressPictures, ABitmapHeaderIsHeldToThePixelsTheFileHas)
{
    TBitmap b;
    EXPECT_EQ(
        Load(b, RegressFile(QStringLiteral("picture"), QStringLiteral("bitmap_header_claims_4194307x2.bmp"))),
        QStringLiteral("Bitmap image is not valid"));
    EXPECT_TRUE(b.Empty());
    TBitmap small(5, 3);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    small.SaveToStream(out);
    EXPECT_EQ(Load(b, out.data()), QString());
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(Load(b, out.data().chopped(1)), QStringLiteral("Bitmap image is not valid"));
}

// A stored bitmap whose size field claims 4 GB in 14 bytes is refused
// before anything is allocated for it.
TEST(RegressPictures, AStoredSizeBeyondTheDataIsRefused)
{
    TPicture p;
    EXPECT_THROW(p.LoadData(QByteArray::fromHex("07544269746D6170FFFFFFFF424D")), EInvalidGraphic);
    EXPECT_THROW(p.LoadData(QByteArray::fromHex("0A544A504547496D616765FFFFFFFFFFD8")), EInvalidGraphic);
    EXPECT_EQ(p.Graphic(), nullptr);
}

// Text of height -2561 on a page of 80 x 53288 units, stretched into wide
// and low rects, is drawn as outlines: the glyph cache would fail on it.
TEST(RegressMetafiles, TextOnAVeryUnequalStretchPaints)
{
    TMetafile m;
    ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QStringLiteral("font_height_tall_page.emf"))),
              QString());
    EXPECT_EQ(m.Width(), 80);
    EXPECT_EQ(m.Height(), 53288);
    for (const QSize size : {QSize(100, 10), QSize(3000, 10), QSize(800, 100), QSize(10, 800)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TCanvas canvas(&painter);
        canvas.StretchDraw(Rect(0, 0, size.width(), size.height()), &m);
    }
}

TEST(RegressMetafiles, BoundsBeyondTheIntegersAreRefused)
{
    for (const char* file : {"header_bounds_overflow.emf", "stretchdibits_extent_overflow.emf"}) {
        TMetafile m;
        EXPECT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QString::fromLatin1(file))),
                  QStringLiteral("Metafile is not valid"))
            << file;
    }
}

// A page 2^31 units wide with text at its far end reads, but neither file
// format can hold its frame or the text's box: saving says so.
TEST(RegressMetafiles, ExtentsAFileCannotHoldAreRefusedWhenSaved)
{
    TMetafile m;
    ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"),
                                  QStringLiteral("extent_beyond_file_coordinates.emf"))),
              QString());
    EXPECT_EQ(SaveError(m, false), QStringLiteral("The page does not fit into a metafile"));
    EXPECT_EQ(SaveError(m, true), QStringLiteral("The page does not fit into a metafile"));
}
