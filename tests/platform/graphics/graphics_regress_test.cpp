// Pictures and metafiles met in the field that once crashed the program,
// made it allocate what the file does not hold, or ran into undefined
// behaviour: each reads, paints and writes soundly or fails with
// EInvalidGraphic.
#include "Graphics.h"
#include "regress_files.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace vrex;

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
    ExpectEveryFileCovered(
        QStringLiteral("metafile"),
        {"converted_bitmap_rle4_header_beyond_its_area.emf", "converted_bitmap_rle8_of_no_bit_count.emf",
         "converted_path_far_beyond_the_page.emf", "fixed_pitch_font.emf", "fixed_pitch_font.wmf",
         "page_40000_units_wide.emf", "converted_picture_of_a_hundred_million_units.emf",
         "converted_text_at_no_number.emf", "converted_text_far_beyond_the_page.emf",
         "converted_text_in_greek_cyrillic_and_latin.emf", "converted_text_beyond_the_first_font.emf",
         "converted_text_of_size_zero.emf", "extent_beyond_file_coordinates.emf", "font_height_tall_page.emf",
         "header_bounds_overflow.emf", "stretchdibits_extent_overflow.emf",
         "text_tens_of_thousands_of_pixels_high.emf",
         "text_tens_of_thousands_of_pixels_high_shown_small.emf"});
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

// A picture read is written back byte for byte until it changes: a JPEG
// encoded anew would lose more at every save, a bitmap of 8 bits would grow.
TEST(RegressPictures, PicturesAreWrittenBackAsReadUntilTheyChange)
{
    QImage noise(24, 16, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y * 7) % 256, (x + y * 53) % 256));
    QBuffer jpegFile;
    jpegFile.open(QIODevice::WriteOnly);
    noise.save(&jpegFile, "JPG", 40);
    QBuffer bmpFile;
    bmpFile.open(QIODevice::WriteOnly);
    noise.convertToFormat(QImage::Format_Indexed8).save(&bmpFile, "BMP");
    for (const auto& [cls, file] :
         {std::pair{"TJPEGImage", jpegFile.data()}, std::pair{"TBitmap", bmpFile.data()}}) {
        SCOPED_TRACE(cls);
        const QByteArray name(cls);
        QByteArray stored = char(name.size()) + name;
        char size[4];
        qToLittleEndian<quint32>(quint32(file.size()), size);
        stored += QByteArray(size, 4) + file;
        TPicture picture;
        picture.LoadData(stored);
        EXPECT_EQ(picture.SaveData(), stored);
        TPicture copy;
        copy.Assign(&picture);
        EXPECT_EQ(copy.SaveData(), stored);
    }
    QBuffer rgbFile;
    rgbFile.open(QIODevice::WriteOnly);
    noise.save(&rgbFile, "BMP");
    TBitmap bitmap;
    EXPECT_EQ(Load(bitmap, rgbFile.data()), QString());
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect(Rect(0, 0, 2, 2));
    QBuffer drawn;
    drawn.open(QIODevice::WriteOnly);
    bitmap.SaveToStream(drawn);
    EXPECT_NE(drawn.data(), rgbFile.data());
    EXPECT_EQ(QImage::fromData(drawn.data(), "BMP").pixelColor(0, 0), QColor(Qt::red));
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

// Text in a font 64523 pixels high, drawn at about two thirds, and drawn
// at a hundred-thousandth: as outlines, not through Qt's glyph cache, which
// keeps a colour glyph at any size and renders a glyph at the font's own
// size before scaling it, and would ask for an image of 4 GB either way.
TEST(RegressMetafiles, TextTensOfThousandsOfPixelsHighPaintsWithoutTheGlyphCache)
{
    for (const char* file : {"text_tens_of_thousands_of_pixels_high.emf",
                             "text_tens_of_thousands_of_pixels_high_shown_small.emf"}) {
        TMetafile m;
        ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QString::fromLatin1(file))), QString())
            << file;
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            TCanvas canvas(&painter);
            canvas.StretchDraw(Rect(0, 0, 64, 48), &m);
        }
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 512L * 1024) << file << ": kilobytes more at the peak";
    }
}

// Converted, this picture is 100 663 375 units wide, with lines across it
// that Qt's rasteriser takes minutes over: no picture is that large.
TEST(RegressMetafiles, AConvertedPictureOfAHundredMillionUnitsIsRefused)
{
    TMetafile m;
    EXPECT_EQ(Load(m, RegressFile(QStringLiteral("metafile"),
                                  QStringLiteral("converted_picture_of_a_hundred_million_units.emf"))),
              QStringLiteral("Metafile is not valid"));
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

// An EMF of records this reader does not know goes through the system's
// converter, which writes the text of these files at x "inf", y "nan" and
// size "nan", at size 0, or millions of units beyond the page, and a line
// there: Qt's SVG renderer would crash painting the text, and take minutes
// over the line. What it cannot draw is left out; each picture reads and
// paints as a white page, also stretched very unequally.
TEST(RegressMetafiles, ConvertedPicturesLeaveOutWhatQtCannotDraw)
{
    if (!dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL)) GTEST_SKIP() << "no EMF converter on this system";
    for (const char* file :
         {"converted_text_at_no_number.emf", "converted_text_of_size_zero.emf",
          "converted_text_far_beyond_the_page.emf", "converted_path_far_beyond_the_page.emf"}) {
        TMetafile m;
        ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QString::fromLatin1(file))), QString())
            << file;
        for (const QSize size : {QSize(64, 48), QSize(120, 8)}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                TCanvas canvas(&painter);
                canvas.StretchDraw(Rect(0, 0, size.width(), size.height()), &m);
            }
            QImage white(size, QImage::Format_RGB32);
            white.fill(Qt::white);
            EXPECT_EQ(image, white) << file << " at " << size.width() << " x " << size.height();
        }
    }
}

// Run-length encoded bitmaps whose header does not go with their compression
// (RLE8 of bit count 0; RLE4 whose header claims more than its area): the
// system's converter decodes them on without end, past 2 GB in seconds. Such
// a bitmap is left out before the picture goes to the converter, and the
// file reads (or is refused, as the converter finds the rest) at once.
TEST(RegressMetafiles, ConvertedBitmapsThatDoNotHoldTogetherAreLeftOut)
{
    if (!dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL)) GTEST_SKIP() << "no EMF converter on this system";
    const struct
    {
        const char* File;
        const char* Error;
    } cases[] = {
        {"converted_bitmap_rle8_of_no_bit_count.emf", ""},
        {"converted_bitmap_rle4_header_beyond_its_area.emf", "Metafile is not valid"},
    };
    for (const auto& c : cases) {
        TMetafile m;
        EXPECT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QString::fromLatin1(c.File))),
                  QString::fromLatin1(c.Error))
            << c.File;
    }
}

// Text of converted pictures in Greek, Cyrillic, Latin Extended and other
// scripts, and Latin with CJK, which Qt draws from fallback fonts. Qt's SVG
// renderer crashed on such text now and then, once the program had taken in
// some hundred fonts: it looks each run's font engine up again between
// laying a text out and drawing it, and a flush of the font cache between
// the two left it an engine whose fallback fonts were never loaded. Only
// the fuzzer's long runs met that moment. The text is now drawn as outlines
// of a layout that holds its font throughout: each picture paints its text
// at every size the fuzzer paints it, with hundreds of fonts taken in
// between, so that the cache flushes.
TEST(RegressMetafiles, ConvertedTextInFallbackFontsPaintsOnAFullFontCache)
{
    if (!dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL)) GTEST_SKIP() << "no EMF converter on this system";
    QImage scratch(8, 8, QImage::Format_RGB32);
    QPainter fonts(&scratch);
    int size = 6;
    auto takeInFonts = [&fonts, &size] {
        for (int i = 0; i < 300; ++i, ++size) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(size % 400 + 6);
            f.setWeight(QFont::Weight(100 + size % 9 * 100));
            fonts.setFont(f);
            fonts.drawText(0, 6, QString::fromUtf8("aΩЁ"));
        }
    };
    // Each file with the picture's height, of which its text's baseline is at 59.9 units.
    const std::pair<const char*, double> files[] = {{"converted_text_in_greek_cyrillic_and_latin.emf", 79},
                                                    {"converted_text_beyond_the_first_font.emf", 199}};
    for (const auto& [file, height] : files) {
        TMetafile m;
        ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QString::fromLatin1(file))), QString())
            << file;
        for (int round = 0; round < 3; ++round) {
            takeInFonts();
            for (const QSize size : {QSize(64, 48), QSize(120, 8), QSize(8, 120), QSize(640, 480)}) {
                QImage image(size, QImage::Format_RGB32);
                image.fill(Qt::white);
                {
                    QPainter painter(&image);
                    TCanvas canvas(&painter);
                    canvas.StretchDraw(Rect(0, 0, size.width(), size.height()), &m);
                }
                if (size == QSize(640, 480)) {
                    // The text's row has ink.
                    const int baseline = qRound(image.height() * 59.9 / height);
                    int inked = 0;
                    for (int y = baseline - image.height() / 20; y <= baseline; ++y)
                        for (int x = 0; x < image.width(); ++x)
                            inked += image.pixelColor(x, y) != QColor(Qt::white);
                    EXPECT_GT(inked, 0) << file;
                }
            }
        }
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
// A page 40,000 units wide, with a fill whose right edge is 32,800 and a
// text at 33,000: WMF coordinates would wrap (to -32,736 and -32,536), so
// the WMF writer refuses it; its enhanced file is exact.
TEST(RegressMetafiles, APageWiderThanWmfCoordinatesIsRefusedAsWmf)
{
    TMetafile m;
    ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QStringLiteral("page_40000_units_wide.emf"))),
              QString());
    EXPECT_EQ(m.Width(), 40000);
    EXPECT_TRUE(m.Dump().contains(QStringLiteral("fill 32000,10-32800,30"))) << qPrintable(m.Dump());
    EXPECT_TRUE(m.Dump().contains(QStringLiteral("text 33000,50"))) << qPrintable(m.Dump());
    EXPECT_EQ(SaveError(m, true), QStringLiteral("The page does not fit into a metafile"));
    EXPECT_EQ(SaveError(m, false), QString());
}

// A fixed-pitch font in either format comes back fixed, not default pitch.
TEST(RegressMetafiles, AFixedPitchFontReadsBackFixed)
{
    for (const char* name : {"fixed_pitch_font.emf", "fixed_pitch_font.wmf"}) {
        TMetafile m;
        ASSERT_EQ(Load(m, RegressFile(QStringLiteral("metafile"), QString::fromLatin1(name))), QString())
            << name;
        TMetafile expected;
        expected.SetWidth(200);
        expected.SetHeight(40);
        {
            TMetafileCanvas c(&expected, 0);
            c.Font().SetName(QStringLiteral("Courier New"));
            c.Font().SetHeight(-13);
            c.Font().SetPitch(fpFixed);
            c.Font().SetCharset(ANSI_CHARSET);
            c.SetBkMode(TRANSPARENT);
            c.TextOut(5, 5, QStringLiteral("fixed pitch"));
        }
        EXPECT_TRUE(m.SameRecords(expected)) << name << "\n" << qPrintable(m.Dump());
    }
}
