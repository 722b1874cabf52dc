// Pictures: loading by extension, failures that keep the picture, assignment,
// the stored "Data" property and bitmap resources.
#include "Graphics.h"
#include "Streaming.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vrex;

namespace {

// Uniform colour is enough here: the tests compare the width, height and class of what comes back,
// so JPEG loss cannot disturb them.
QImage Sample(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 10));
    return image;
}

// Keeps what DefineProperties offers, and feeds stored data back.
struct RecordingFiler : TFiler
{
    QString Name;
    bool HasData = false;
    std::function<void(const QByteArray&)> Read;
    std::function<QByteArray()> Write;
    void DefineProperty(const QString&, std::function<void(TReader&)>, std::function<void(TWriter&)>,
                        bool) override
    {
        // Fails the test without ending it, should a picture offer a property through reader and
        // writer callbacks.
        ADD_FAILURE() << "a picture defines binary data only";
    }
    void DefineBinaryProperty(const QString& N, std::function<void(const QByteArray&)> R,
                              std::function<QByteArray()> W, bool H) override
    {
        // Each call overwrites the previous one; a filer used for several pictures holds the
        // callbacks of the latest only.
        Name = N;
        Read = std::move(R);
        Write = std::move(W);
        HasData = H;
    }
};

struct PictureFiles : ::testing::Test
{
    // gtest builds a new fixture for each test, so every test starts with an empty directory,
    // which is removed along with the fixture.
    QTemporaryDir dir;
    QString Path(const QString& Name) const { return dir.filePath(Name); }
    QString Save(const QString& Name, const char* Format, int W, int H) const
    {
        // The format is passed explicitly, so the content does not depend on the spelling of the
        // extension. EXPECT is used because ASSERT cannot return from a function that yields a
        // value.
        EXPECT_TRUE(Sample(W, H).save(Path(Name), Format));
        return Path(Name);
    }
    QString Junk(const QString& Name) const
    {
        QFile f(Path(Name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image at all");
        // The destructor of f flushes and closes the file on return, before the caller can load
        // it.
        return Path(Name);
    }
};

} // namespace

TEST_F(PictureFiles, LoadPicksTheGraphicClassByExtension)
{
    struct Case
    {
        const char* File;
        const char* Format;
        const char* Class;
    };
    const Case cases[] = {
        {"a.bmp", "BMP", "TBitmap"},     {"b.PNG", "PNG", "TPngImage"}, {"c.jpg", "JPG", "TJPEGImage"},
        {"d.jpeg", "JPG", "TJPEGImage"}, {"e.ico", "ICO", "TIcon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        TPicture p;
        p.LoadFromFile(Save(QString::fromLatin1(c.File), c.Format, 32, 16));
        ASSERT_NE(p.Graphic(), nullptr);
        EXPECT_EQ(p.Graphic()->ClassName(), QString::fromLatin1(c.Class));
        EXPECT_EQ(p.Width(), 32);
        EXPECT_EQ(p.Height(), 16);
    }
}

TEST_F(PictureFiles, FailedLoadKeepsThePicture)
{
    TPicture p;
    p.LoadFromFile(Save(QStringLiteral("keep.bmp"), "BMP", 7, 5));
    const QString bad[] = {Junk(QStringLiteral("junk.bmp")), Junk(QStringLiteral("junk.png")),
                           Junk(QStringLiteral("junk.jpg")), Junk(QStringLiteral("junk.wmf")),
                           Junk(QStringLiteral("junk.txt")), Path(QStringLiteral("missing.bmp"))};
    for (const QString& file : bad) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_THROW(p.LoadFromFile(file), EInvalidGraphic);
        ASSERT_NE(p.Graphic(), nullptr);
        EXPECT_EQ(p.Width(), 7);
    }
    try {
        p.LoadFromFile(Junk(QStringLiteral("junk.gif")));
        // Reached only when nothing was thrown. The try block is needed because EXPECT_THROW
        // checks the type but not the message.
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown picture file extension (.gif)"));
    }
    try {
        p.LoadFromFile(Junk(QStringLiteral("junk2.bmp")));
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Bitmap image is not valid"));
    }
}

TEST_F(PictureFiles, SaveWritesTheGraphicsOwnFormat)
{
    TPicture p;
    p.LoadFromFile(Save(QStringLiteral("in.png"), "PNG", 9, 4));
    p.SaveToFile(Path(QStringLiteral("out.png")));
    // A file that does not decode gives a null image of size 0 x 0, so this also catches an
    // unreadable file.
    EXPECT_EQ(QImage(Path(QStringLiteral("out.png")), "PNG").size(), QSize(9, 4));
}

TEST(Pictures, AssignCopiesOrEmpties)
{
    TPicture a;
    a.Bitmap()->SetSize(5, 3);
    TPicture b;
    b.Assign(&a);
    ASSERT_NE(b.Graphic(), nullptr);
    EXPECT_NE(b.Graphic(), a.Graphic()); // a copy
    // Shrinking the source to 1 x 1 shows that the two pictures share no size: b must still be 5
    // wide.
    a.Bitmap()->SetSize(1, 1);
    EXPECT_EQ(b.Width(), 5);

    TPngImage png;
    png.SetImage(Sample(4, 2));
    b.Assign(&png);
    EXPECT_EQ(b.Graphic()->ClassName(), QStringLiteral("TPngImage"));
    EXPECT_EQ(b.Height(), 2);

    b.Assign(nullptr);
    EXPECT_EQ(b.Graphic(), nullptr);
    EXPECT_EQ(b.Width(), 0);

    TFont font; // neither a picture nor a graphic, and it cannot assign itself to one
    EXPECT_THROW(b.Assign(&font), EConvertError);
}

TEST(Pictures, BitmapReplacesAnotherGraphic)
{
    TPicture p;
    TPngImage png;
    png.SetImage(Sample(4, 2));
    p.SetGraphic(&png);
    // Asking for the bitmap drops the 4 x 2 PNG and yields an empty bitmap; the image is not
    // converted.
    TBitmap* bitmap = p.Bitmap();
    EXPECT_TRUE(bitmap->Empty());
    EXPECT_EQ(p.Graphic(), bitmap);
    EXPECT_EQ(p.Bitmap(), bitmap); // stays once it is a bitmap
}

TEST(Pictures, StoredDataRoundTrip)
{
    TPicture empty;
    RecordingFiler filer;
    empty.DefineProperties(&filer);
    EXPECT_EQ(filer.Name, QStringLiteral("Data"));
    EXPECT_FALSE(filer.HasData);

    for (const char* cls : {"TBitmap", "TPngImage", "TJPEGImage"}) {
        SCOPED_TRACE(cls);
        TPicture source;
        auto g = CreateGraphic(QString::fromLatin1(cls));
        // The cast is unchecked, so a class added to this list must derive from TRasterGraphic.
        static_cast<TRasterGraphic*>(g.get())->SetImage(Sample(12, 6));
        source.SetGraphic(g.get());
        source.DefineProperties(&filer);
        EXPECT_TRUE(filer.HasData);
        // Write must run before target.DefineProperties below, which replaces the callbacks of
        // source.
        const QByteArray data = filer.Write();
        // The data opens with a length byte and the class name: 7 and "TBitmap", or 10 and
        // "TJPEGImage".
        EXPECT_EQ(data.at(0), char(strlen(cls)));
        EXPECT_EQ(data.mid(1, int(strlen(cls))), QByteArray(cls));

        TPicture target;
        target.DefineProperties(&filer);
        filer.Read(data);
        ASSERT_NE(target.Graphic(), nullptr);
        EXPECT_EQ(target.Graphic()->ClassName(), QString::fromLatin1(cls));
        EXPECT_EQ(target.Width(), 12);
        EXPECT_EQ(target.Height(), 6);
    }
    TPicture target;
    // The length 5 matches "TFooX", so it is the unknown class that is refused.
    EXPECT_THROW(target.LoadData(QByteArray("\x05TFooX", 6)), EInvalidGraphic);
    // 1 length byte + 7 of name + 1 = 9 bytes, which leaves one byte of the four-byte size.
    EXPECT_THROW(target.LoadData(QByteArray("\x07TBitmap\x10", 9)), EInvalidGraphic); // size cut short
    EXPECT_EQ(target.Graphic(), nullptr);
}

TEST(Bitmaps, StreamsReadBitmapDataOnly)
{
    TBitmap b;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Sample(3, 3).save(&buffer, "PNG");
    buffer.close();
    // Reopening puts the position back at the start; after writing it stood at the end.
    buffer.open(QIODevice::ReadOnly);
    // The PNG is valid in itself, yet the bitmap does not switch to another format by looking at
    // the content.
    EXPECT_THROW(b.LoadFromStream(buffer), EInvalidGraphic);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmaps, ResourcesByName)
{
    RegisterBitmapResource(QStringLiteral("SAMPLEIMAGE"), [] { return Sample(153, 139); });
    TBitmap b;
    // Registered in capitals and asked for in mixed case: resource names match regardless of case.
    b.LoadFromResourceName(QStringLiteral("SampleImage"));
    EXPECT_EQ(b.Width(), 153);
    EXPECT_EQ(b.Height(), 139);
    EXPECT_THROW(b.LoadFromResourceName(QStringLiteral("NOSUCHIMAGE")), EInvalidGraphic);
    // A failed lookup leaves the bitmap loaded before it in place.
    EXPECT_EQ(b.Width(), 153);
}
