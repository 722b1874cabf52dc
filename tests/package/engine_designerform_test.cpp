// A form as the platform's designer writes one: a form holding two reports
// (fonts by charset name, designer positions, a bitmap and a JPEG logo, their
// fields), a query and a table. It loads, and written again gives its text.
#include "QZ_Pellion.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "engine_fixtures.h"
#include "form_class.h"
#include "regress_files.h"
#include "regress_forms.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

using namespace vrex;

namespace {

// The form class of the stored form, as a program declares its own.

QString ReadText(const QString& Name)
{
    return QString::fromUtf8(RegressFile(QStringLiteral("form"), Name));
}

} // namespace

TEST(DesignerForm, LoadsAndWritesBackTheSameText)
{
    EngineDb db;
    db.MakeTable("customer", {{"CustNo", "INTEGER"}, {"Company", "VARCHAR(30)"}}, {{1, "Kauai Dive"}});
    const QString text =
        ReadText(QStringLiteral("designer_form.txt")).replace(QStringLiteral("DBREGRESS"), db.Alias());
    std::unique_ptr<TComponent> form(ReadComponentText(text, nullptr));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(WriteComponentText(form.get()), text);

    auto* bitmapReport = dynamic_cast<TVrex*>(form->FindComponent(QStringLiteral("Vrex1")));
    auto* jpegReport = dynamic_cast<TVrex*>(form->FindComponent(QStringLiteral("Vrex2")));
    auto* query = dynamic_cast<TQuery*>(form->FindComponent(QStringLiteral("Query1")));
    auto* table = dynamic_cast<TTable*>(form->FindComponent(QStringLiteral("Table1")));
    ASSERT_TRUE(bitmapReport && jpegReport && query && table);
    EXPECT_EQ(bitmapReport->FFont->Charset(), ANSI_CHARSET);
    EXPECT_EQ(jpegReport->FFont->Charset(), DEFAULT_CHARSET);
    EXPECT_EQ(bitmapReport->FFont->Size(), 8);
    EXPECT_EQ(GetOrdProp(bitmapReport->FFont.get(), QStringLiteral("Size")), 8);
    EXPECT_EQ(GetEnumProp(jpegReport->FFont.get(), QStringLiteral("Pitch")), QStringLiteral("fpFixed"));
    EXPECT_EQ(bitmapReport->DesignLeft(), 24);
    EXPECT_EQ(bitmapReport->DesignTop(), 8);
    EXPECT_EQ(table->DesignLeft(), 120);
    EXPECT_EQ(dynamic_cast<TBitmap*>(bitmapReport->FLogo->Graphic())->Width(), 6);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(jpegReport->FLogo->Graphic()), nullptr);
    EXPECT_EQ(jpegReport->FLogo->Width(), 16);
    EXPECT_EQ(bitmapReport->FDataSet, query);
    EXPECT_EQ(jpegReport->FDataSet, table);
    EXPECT_TRUE(query->Active());
    EXPECT_EQ(bitmapReport->FFields->Count(), 2);
}

// A logo whose stored size claims 4 GB in 14 bytes fails with its line,
// before anything is allocated for it; a JPEG logo stored without its size
// (as this system once wrote it) still reads.
TEST(DesignerForm, LogoDataIsHeldToItsSize)
{
    const QString claims = ReadText(QStringLiteral("bitmap_claims_4gb.txt"));
    EXPECT_THROW(
        {
            try {
                std::unique_ptr<TComponent> read(ReadComponentText(claims, nullptr));
            } catch (const EReadError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("Line 2: Bitmap image is not valid"));
                throw;
            }
        },
        EReadError);

    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    TJPEGImage jpeg;
    jpeg.SetImage(image);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    jpeg.SaveToStream(file);
    TPicture picture;
    picture.LoadData(QByteArray(1, char(10)) + "TJPEGImage" + file.data());
    EXPECT_EQ(picture.Width(), 16);
    const QByteArray stored = picture.SaveData();
    EXPECT_EQ(qFromLittleEndian<quint32>(stored.constData() + 11), quint32(file.data().size()));
}

// A form whose JPEG logo decodes with errors (found by fuzzing): its
// pictures are written back as they were read, so writing it again and
// again gives the same text; a JPEG encoded anew would change at every save.
TEST(DesignerForm, PicturesAreWrittenBackAsRead)
{
    EngineDb db;
    db.MakeTable("customer", {{"CustNo", "INTEGER"}, {"Company", "VARCHAR(30)"}}, {{1, "Kauai Dive"}});
    const QString text = ReadText(QStringLiteral("jpeg_logo_written_twice.txt"))
                             .replace(QStringLiteral("DBREGRESS"), db.Alias());
    auto rewrite = [](const QString& Text) {
        std::unique_ptr<TComponent> read(ReadComponentText(Text, nullptr));
        return WriteComponentText(read.get());
    };
    // The first writing brings a report without fields to TotalsCount -1,
    // which it reads back as that; from then on the text stays.
    const QString twice = rewrite(rewrite(text));
    EXPECT_EQ(rewrite(twice), twice);
    const qsizetype logo = text.indexOf(QStringLiteral("0A544A504547496D616765"));
    ASSERT_GE(logo, 0);
    EXPECT_TRUE(twice.contains(text.mid(logo, 2000))); // the JPEG's bytes as they came
}

TEST(DesignerForm, EveryFormFileHasItsCase)
{
    // The cases live in the tests of the facility each form reaches:
    // classes (nesting, integers), db (data sets opening while loading), here.
    ExpectEveryFileCovered(QStringLiteral("form"),
                           {"bitmap_claims_4gb.txt", "child_named_like_the_form.txt",
                            "dataset_written_inline.txt", "designer_form.txt",
                            "font_height_smallest_integer.txt", "jpeg_logo_written_twice.txt",
                            "nested_objects.txt", "nul_after_parameter.txt", "open_fails_while_loading.txt",
                            "smallest_integer.txt", "truncated_form.txt", "vacuum_into_while_loading.txt"});
}

// Forms that did not read back as written: a child named like the form is
// what that name refers to; a data set written inline by an older writer
// (which this one refuses to write) fails at its line; a form cut short
// names its file before the line.
TEST(DesignerForm, WrittenFormsReadBack)
{
    const QString named = ReadText(QStringLiteral("child_named_like_the_form.txt"));
    std::unique_ptr<TComponent> form(ReadComponentText(named, nullptr));
    auto* vrex = dynamic_cast<TVrex*>(form->FindComponent(QStringLiteral("Vrex1")));
    ASSERT_NE(vrex, nullptr);
    EXPECT_EQ(vrex->FDataSet, form->FindComponent(QStringLiteral("Form1")));
    EXPECT_EQ(WriteComponentText(form.get()), named);

    for (const char* file : {"dataset_written_inline.txt", "truncated_form.txt"})
        EXPECT_TRUE(FormReadError(QString::fromLatin1(file), true)
                        .startsWith(RegressFormPath(QString::fromLatin1(file)) + QStringLiteral(": Line ")))
            << file;
    EXPECT_EQ(FormReadError(QStringLiteral("dataset_written_inline.txt")),
              QStringLiteral("Line 3: Property DataSet.Active does not exist"));
    EXPECT_EQ(FormReadError(QStringLiteral("truncated_form.txt")),
              QStringLiteral("Line 5: Unexpected end of text"));
}

// Font sizes and pitches by name, and a size written in a form, which only
// its height keeps.
TEST(DesignerForm, FontSizeAndPitchByName)
{
    TFont font;
    SetOrdProp(&font, QStringLiteral("Size"), 12);
    EXPECT_EQ(font.Height(), -16);
    SetEnumProp(&font, QStringLiteral("Pitch"), QStringLiteral("fpVariable"));
    EXPECT_EQ(font.Pitch(), fpVariable);
    TVrex report(nullptr);
    ReadComponentTextInto(
        QStringLiteral("object Vrex1: TVrex\n  Font.Size = 10\n  Font.Charset = GREEK_CHARSET\nend\n"),
        &report);
    EXPECT_EQ(report.FFont->Height(), -13);
    EXPECT_EQ(report.FFont->Charset(), 161);
    const QString written = WriteComponentText(&report);
    EXPECT_TRUE(written.contains(QStringLiteral("Font.Charset = GREEK_CHARSET")));
    EXPECT_TRUE(written.contains(QStringLiteral("Font.Height = -13")));
    EXPECT_FALSE(written.contains(QStringLiteral("Font.Size")));
    EXPECT_FALSE(written.contains(QStringLiteral("Pitch")));
    EXPECT_FALSE(written.contains(QStringLiteral("Tag")));
    EXPECT_FALSE(written.contains(QStringLiteral("Left")));
}

// A report font of the smallest height (a stored form found by fuzzing):
// its size is the largest a font has, never a negation of INT_MIN, and the
// report builds and its page paints.
TEST(DesignerForm, AFontOfTheSmallestHeightBuilds)
{
    std::unique_ptr<TComponent> form(
        ReadComponentText(ReadText(QStringLiteral("font_height_smallest_integer.txt")), nullptr));
    auto* vrex = dynamic_cast<TVrex*>(form->FindComponent(QStringLiteral("Vrex1")));
    ASSERT_NE(vrex, nullptr);
    EXPECT_EQ(vrex->FFont->Height(), std::numeric_limits<int>::min());
    vrex->BuildPreView();
    ASSERT_EQ(vrex->FPages->Count(), 1);
    QImage image(200, 280, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TCanvas canvas(&painter);
    canvas.StretchDraw(Rect(0, 0, 200, 280), vrex->FPages->GetItem(0));
}
