// Raster graphics decoded by Qt (bitmaps, JPEG and PNG images, icons), the
// bitmap resources of the program, and the picture that holds any graphic,
// loads it by file extension and keeps it in the stored form.
#include "Graphics.h"

#include "Streaming.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QtEndian>

namespace vrex {

// ---------------------------------------------------------------------------
// TGraphic

const TPropTable& TGraphic::StaticProps()
{
    static const TPropTable t(&TPersistent::StaticProps(), {});
    return t;
}

// The open file is passed on to LoadFromStream, which each kind of graphic supplies. A file that
// cannot be opened raises here, before anything in the graphic has changed.
void TGraphic::LoadFromFile(const QString& FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidGraphic(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    LoadFromStream(file);
}

void TGraphic::SaveToFile(const QString& FileName) const
{
    // The graphic is encoded into memory first, so an encoder that raises halfway never reaches
    // WriteFile and the file on disk keeps its old content.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    WriteFile(FileName, buffer.data());
}

void TGraphic::WriteFile(const QString& FileName, const QByteArray& Data)
{
    // A complete new file replaces the old one, so a full disk loses nothing.
    const QString reason = WriteFileReplacing(FileName, Data);
    if (!reason.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, reason));
}

// ---------------------------------------------------------------------------
// Raster graphics

const TPropTable& TRasterGraphic::StaticProps()
{
    static const TPropTable t(&TGraphic::StaticProps(), {});
    return t;
}

namespace {

// Whether a bitmap file holds the pixels its header claims. Rows stored
// plainly must all be there; a run-length coded row may say much with few
// bytes, but not more than 65536 pixels a byte. Qt would otherwise allocate
// the whole claimed image (4194307 x 2 pixels from 78 bytes) and fill it.
bool BitmapHoldsItsPixels(const QByteArray& File)
{
    const auto* d = reinterpret_cast<const uchar*>(File.constData());
    if (File.size() < 26 || d[0] != 'B' || d[1] != 'M') return true; // Qt refuses these itself
    const quint32 offset = qFromLittleEndian<quint32>(d + 10);
    const quint32 header = qFromLittleEndian<quint32>(d + 14);
    qint64 w = 0, h = 0, bits = 0, compression = 0;
    // A header of 12 bytes is the old short form with unsigned 16-bit sizes. The longer forms hold
    // signed 32-bit sizes, where a negative height marks rows stored top down, hence qAbs;
    // widening to 64 bits first keeps the smallest 32-bit value in range.
    if (header == 12) {
        w = qFromLittleEndian<quint16>(d + 18);
        h = qFromLittleEndian<quint16>(d + 20);
        bits = File.size() >= 26 ? qFromLittleEndian<quint16>(d + 24) : 0;
    } else {
        if (File.size() < 34) return false;
        w = qAbs(qint64(qFromLittleEndian<qint32>(d + 18)));
        h = qAbs(qint64(qFromLittleEndian<qint32>(d + 22)));
        bits = qFromLittleEndian<quint16>(d + 28);
        compression = qFromLittleEndian<quint32>(d + 30);
    }
    // An offset beyond the end of the file leaves 0 bytes for pixels instead of a negative count.
    const qint64 available = qMax<qint64>(0, File.size() - qint64(offset));
    // With 10 bytes left and a width of 1000, up to 10 * 65536 / 1000 = 655 rows pass. The test
    // for width 0 comes first, as the width is the divisor.
    if (compression == 1 || compression == 2) // RLE8, RLE4
        return w == 0 || h <= available * 65536 / w;
    // Rows are padded to whole groups of 4 bytes: 10 pixels of 24 bits are 240 bits, which gives
    // (240 + 31) / 32 * 4 = 32 bytes. The height is compared with a quotient because the product
    // of height and stride could overflow 64 bits. A stride of 0 passes and is left to the
    // decoder.
    const qint64 stride = (w * qMin<qint64>(bits, 64) + 31) / 32 * 4;
    return stride == 0 || h <= available / stride;
}

} // namespace

// Reads everything from the current position to the end. The image is decoded into a local and the
// members are set last, so a load that raises leaves the former picture whole. The file's own
// bytes are kept beside the pixels for SaveToStream.
void TRasterGraphic::LoadFromStream(QIODevice& Stream)
{
    const QByteArray data = Stream.readAll();
    if (qstrcmp(Format(), "BMP") == 0 && !BitmapHoldsItsPixels(data)) throw EInvalidGraphic(InvalidMessage());
    QImage image;
    if (!image.loadFromData(data, Format()) || image.isNull()) throw EInvalidGraphic(InvalidMessage());
    FImage = image;
    FFile = data;
}

// The stored form is a 32-bit little-endian length followed by a complete image file; 10 00 00 00
// announces 16 bytes. Bytes after the image stay unread in the stream.
void TRasterGraphic::ReadSizedData(QIODevice& Stream)
{
    const QByteArray size = Stream.read(4);
    if (size.size() != 4) throw EInvalidGraphic(InvalidMessage());
    const qint64 length = qFromLittleEndian<quint32>(size.constData());
    // The length is compared with what the stream still has before the read, so a wrong length
    // cannot ask for a buffer of up to 4 GB.
    if (length > Stream.bytesAvailable()) throw EInvalidGraphic(InvalidMessage());
    QByteArray data = Stream.read(length);
    if (data.size() != length) throw EInvalidGraphic(InvalidMessage());
    // LoadFromStream reads to the end of its device, so it gets a buffer that ends where the image
    // ends.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

void TRasterGraphic::WriteSizedData(QIODevice& Stream) const
{
    // The length goes before the data but is known only after encoding, so the image is saved into
    // memory first.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    char size[4];
    qToLittleEndian<quint32>(quint32(data.size()), size);
    Stream.write(size, 4);
    Stream.write(data);
}

void TRasterGraphic::SaveToStream(QIODevice& Stream) const
{
    if (FImage.isNull()) return;
    // Kept file bytes are written unchanged, so a loaded JPEG is not compressed a second time.
    // This holds only while FFile matches FImage: code that changes the pixels must clear FFile,
    // or the old picture is saved.
    if (!FFile.isEmpty()) {
        if (Stream.write(FFile) != FFile.size())
            throw EInvalidGraphic(
                QStringLiteral("Cannot write the %1 image").arg(QString::fromLatin1(Format())));
        return;
    }
    if (!FImage.save(&Stream, Format()))
        throw EInvalidGraphic(QStringLiteral("Cannot write the %1 image").arg(QString::fromLatin1(Format())));
}

void TRasterGraphic::Draw(TCanvas& Canvas, const TRect& Rect) const
{
    Canvas.StretchDraw(Rect, this);
}

void TRasterGraphic::Paint(QPainter& Painter, const QRectF& Target) const
{
    if (!FImage.isNull()) Painter.drawImage(Target, FImage);
}

void TRasterGraphic::Assign(const TPersistent* Source)
{
    if (const auto* r = dynamic_cast<const TRasterGraphic*>(Source)) {
        FImage = r->FImage;
        // The file bytes are taken over only between graphics of one format. Assigning a PNG to a
        // JPEG image copies the pixels and drops the bytes, so the next save encodes them as JPEG.
        FFile = qstrcmp(r->Format(), Format()) == 0 ? r->FFile : QByteArray();
        return;
    }
    TGraphic::Assign(Source);
}

// A canvas that paints into its bitmap: each operation opens a painter on
// the image, so the image is never shared with an active painter.
class TBitmapCanvas : public TCanvas
{
  public:
    explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}

  protected:
    void Emit(const TMetafileRecord& Record) override
    {
        // A null image has no pixels to paint on, so drawing on an empty bitmap does nothing.
        if (FBitmap->FImage.isNull()) return;
        // The kept file no longer matches once something is drawn; clearing it makes the next save
        // encode the changed pixels.
        FBitmap->FFile.clear();
        // Opening the painter detaches pixels still shared with a clone, so the clone keeps its
        // own picture. The painter ends with this call.
        QPainter p(&FBitmap->FImage);
        PlayMetafileRecord(p, Record);
    }

  private:
    // Not owned: the bitmap creates and owns this canvas, so the pointer lasts as long as the
    // canvas does.
    TBitmap* FBitmap;
};

const TPropTable& TBitmap::StaticProps()
{
    static const TPropTable t(&TRasterGraphic::StaticProps(), {});
    return t;
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int Width, int Height)
{
    SetSize(Width, Height);
}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int Value)
{
    // An empty bitmap has height 0, so setting the width alone leaves it empty; SetSize gives both
    // at once.
    SetSize(Value, FImage.height());
}

void TBitmap::SetHeight(int Value)
{
    SetSize(FImage.width(), Value);
}

// The old picture keeps its scale and its top left corner: what no longer fits is cut off and new
// area is white. Negative sizes count as 0, and a 0 in either direction empties the bitmap.
void TBitmap::SetSize(int Width, int Height)
{
    Width = qMax(0, Width);
    Height = qMax(0, Height);
    // An unchanged size returns before FFile is cleared, so the loaded file is still saved byte
    // for byte.
    if (Width == FImage.width() && Height == FImage.height()) return;
    FFile.clear();
    if (Width == 0 || Height == 0) {
        FImage = QImage();
        return;
    }
    QImage image(Width, Height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before the old picture is drawn on it.
    image.fill(Qt::white);
    if (!FImage.isNull()) {
        QPainter p(&image);
        p.drawImage(QPoint(0, 0), FImage);
    }
    FImage = image;
}

TCanvas& TBitmap::Canvas()
{
    // The canvas is made on first use and then reused, so the reference stays good while the
    // bitmap lives.
    if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(this);
    return *FCanvas;
}

std::unique_ptr<TGraphic> TBitmap::Clone() const
{
    // Pixels and file bytes are shared until one side changes them. The canvas is not copied,
    // since it points to this bitmap; the clone makes its own.
    auto b = std::make_unique<TBitmap>();
    b->FImage = FImage;
    b->FFile = FFile;
    return b;
}

QString TBitmap::InvalidMessage() const
{
    return QStringLiteral("Bitmap image is not valid");
}

namespace {

QHash<QString, std::function<QImage()>>& BitmapResources()
{
    // A static inside the function is built on first call, so resources can be registered from
    // static initialisers of other files, whatever their order.
    static QHash<QString, std::function<QImage()>> resources;
    return resources;
}

} // namespace

void RegisterBitmapResource(const QString& Name, std::function<QImage()> Factory)
{
    // Names are kept in upper case, so look-up ignores case. Registering a name again replaces its
    // factory.
    BitmapResources().insert(Name.toUpper(), std::move(Factory));
}

void TBitmap::LoadFromResourceName(const QString& Name)
{
    auto it = BitmapResources().constFind(Name.toUpper());
    if (it == BitmapResources().constEnd())
        throw EInvalidGraphic(QStringLiteral("Resource %1 not found").arg(Name));
    // The factory runs on each load, not at registration, and its image is not cached.
    const QImage image = (*it)();
    if (image.isNull()) throw EInvalidGraphic(InvalidMessage());
    SetImage(image);
}

// Message is pasted into QStringLiteral and must be a string literal. Clone makes an object of the
// concrete class, so a copy taken through a TGraphic pointer keeps its format.
#define VREX_RASTER_CLASS(Class, Message)                                                                    \
    const TPropTable& Class::StaticProps()                                                                   \
    {                                                                                                        \
        static const TPropTable t(&TRasterGraphic::StaticProps(), {});                                       \
        return t;                                                                                            \
    }                                                                                                        \
    std::unique_ptr<TGraphic> Class::Clone() const                                                           \
    {                                                                                                        \
        auto g = std::make_unique<Class>();                                                                  \
        g->FImage = FImage;                                                                                  \
        g->FFile = FFile;                                                                                    \
        return g;                                                                                            \
    }                                                                                                        \
    QString Class::InvalidMessage() const                                                                    \
    {                                                                                                        \
        return QStringLiteral(Message);                                                                      \
    }

VREX_RASTER_CLASS(TJPEGImage, "JPEG image is not valid")

void TJPEGImage::ReadData(QIODevice& Stream)
{
    // A JPEG file starts with FF D8; as a size those bytes would claim at
    // least 55551 bytes, so a start like that whose size does not match the
    // rest is a file without its size.
    const QByteArray head = Stream.peek(4);
    // Peeking leaves the four bytes in the stream for either branch. FF D8 FF E0 reads as the size
    // 3774863615; the sum with 4 is made in 64 bits so that it cannot wrap.
    const bool bare = head.size() == 4 && quint8(head[0]) == 0xFF && quint8(head[1]) == 0xD8 &&
                      qint64(qFromLittleEndian<quint32>(head.constData())) + 4 != Stream.bytesAvailable();
    if (bare)
        LoadFromStream(Stream);
    else
        ReadSizedData(Stream);
}
VREX_RASTER_CLASS(TPngImage, "PNG image is not valid")
VREX_RASTER_CLASS(TIcon, "Icon image is not valid")

// ---------------------------------------------------------------------------
// TPicture

std::unique_ptr<TGraphic> CreateGraphic(const QString& ClassName)
{
    // LoadData looks up here the class name that SaveData wrote, ignoring case, so a new graphic
    // class needs its line here to be read back. An unknown name gives null, which the caller
    // reports.
    const QString n = ClassName.toUpper();
    if (n == QLatin1String("TBITMAP")) return std::make_unique<TBitmap>();
    if (n == QLatin1String("TJPEGIMAGE")) return std::make_unique<TJPEGImage>();
    if (n == QLatin1String("TPNGIMAGE")) return std::make_unique<TPngImage>();
    if (n == QLatin1String("TICON")) return std::make_unique<TIcon>();
    if (n == QLatin1String("TMETAFILE")) return std::make_unique<TMetafile>();
    return nullptr;
}

namespace {

std::unique_ptr<TGraphic> GraphicForExtension(const QString& Extension)
{
    const QString e = Extension.toLower();
    if (e == QLatin1String("bmp")) return std::make_unique<TBitmap>();
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg")) return std::make_unique<TJPEGImage>();
    if (e == QLatin1String("png")) return std::make_unique<TPngImage>();
    if (e == QLatin1String("ico")) return std::make_unique<TIcon>();
    if (e == QLatin1String("emf") || e == QLatin1String("wmf")) return std::make_unique<TMetafile>();
    return nullptr;
}

} // namespace

const TPropTable& TPicture::StaticProps()
{
    static const TPropTable t(&TPersistent::StaticProps(), {});
    return t;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange) OnChange();
}

void TPicture::SetGraphic(const TGraphic* Value)
{
    // The copy is made before the old graphic is released, so Value may be the very graphic this
    // picture holds.
    std::unique_ptr<TGraphic> copy = Value ? Value->Clone() : nullptr;
    FGraphic = std::move(copy);
    Changed();
}

TBitmap* TPicture::Bitmap()
{
    // A graphic of another class is discarded for an empty bitmap. The picture owns the result,
    // which is valid until its graphic is replaced.
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) {
        FGraphic = std::make_unique<TBitmap>();
        Changed();
    }
    return static_cast<TBitmap*>(FGraphic.get());
}

int TPicture::Width() const
{
    return FGraphic ? FGraphic->Width() : 0;
}

int TPicture::Height() const
{
    return FGraphic ? FGraphic->Height() : 0;
}

void TPicture::LoadFromFile(const QString& FileName)
{
    const QString extension = QFileInfo(FileName).suffix();
    std::unique_ptr<TGraphic> graphic = GraphicForExtension(extension);
    if (!graphic)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    graphic->LoadFromFile(FileName); // raises before anything here changes
    FGraphic = std::move(graphic);
    Changed();
}

void TPicture::SaveToFile(const QString& FileName) const
{
    if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::Assign(const TPersistent* Source)
{
    if (!Source) {
        SetGraphic(nullptr);
    } else if (const auto* p = dynamic_cast<const TPicture*>(Source)) {
        // Assigning a picture to itself does nothing and does not call OnChange.
        if (p != this) SetGraphic(p->Graphic());
    } else if (const auto* g = dynamic_cast<const TGraphic*>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}

QByteArray TPicture::SaveData() const
{
    QByteArray data;
    if (!FGraphic || FGraphic->Empty()) return data;
    // One length byte comes before the name, so the name is cut to 255 characters. A name of 7
    // letters puts the graphic's data at offset 8.
    const QByteArray name = FGraphic->ClassName().toLatin1().left(255);
    data.append(char(name.size()));
    data.append(name);
    QBuffer buffer(&data);
    // Without Append, writing would begin at offset 0, over the name just stored.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    FGraphic->WriteData(buffer);
    return data;
}

void TPicture::LoadData(const QByteArray& Data)
{
    if (Data.isEmpty()) {
        SetGraphic(nullptr);
        return;
    }
    // Read as unsigned, since char may be signed and a length above 127 would turn negative.
    const int length = quint8(Data.at(0));
    if (Data.size() < 1 + length) throw EInvalidGraphic(QStringLiteral("Invalid picture data"));
    const QString name = QString::fromLatin1(Data.mid(1, length));
    std::unique_ptr<TGraphic> graphic = CreateGraphic(name);
    if (!graphic) throw EInvalidGraphic(QStringLiteral("Unknown picture class %1").arg(name));
    QByteArray rest = Data.mid(1 + length);
    QBuffer buffer(&rest);
    buffer.open(QIODevice::ReadOnly);
    graphic->ReadData(buffer);
    // The old graphic is replaced only after ReadData succeeded; data that raises leaves the
    // picture as it was.
    FGraphic = std::move(graphic);
    Changed();
}

void TPicture::DefineProperties(TFiler* Filer)
{
    // The last argument is true for just those pictures for which SaveData returns bytes. Both
    // lambdas hold this, so the picture must outlive their use.
    Filer->DefineBinaryProperty(
        QStringLiteral("Data"), [this](const QByteArray& Data) { LoadData(Data); },
        [this] { return SaveData(); }, FGraphic && !FGraphic->Empty());
}

} // namespace vrex
