// Metafile files read back: the records this system writes become a page
// again; an enhanced metafile of another program is rendered whole through
// the system's EMF converter and kept as it was read.
#include "MetafileFormat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <dlfcn.h>
#include <limits>

namespace vrex {

using namespace MetafileFormat;

namespace {

// ---------------------------------------------------------------------------
// Reading

class TRecordReader
{
  public:
    explicit TRecordReader(const QByteArray& Data) : FData(Data) {}
    bool Has(qsizetype At, qsizetype Bytes) const
    {
        return At >= 0 && Bytes >= 0 && At + Bytes <= FData.size();
    }
    quint32 U32(qsizetype At) const
    {
        return Has(At, 4) ? qFromLittleEndian<quint32>(FData.constData() + At) : 0;
    }
    qint32 I32(qsizetype At) const { return qint32(U32(At)); }
    quint16 U16(qsizetype At) const
    {
        return Has(At, 2) ? qFromLittleEndian<quint16>(FData.constData() + At) : 0;
    }
    qint16 I16(qsizetype At) const { return qint16(U16(At)); }
    quint8 U8(qsizetype At) const { return Has(At, 1) ? quint8(FData.at(At)) : 0; }
    QByteArray Mid(qsizetype At, qsizetype Bytes) const
    {
        return Has(At, Bytes) ? FData.mid(At, Bytes) : QByteArray();
    }
    qsizetype Size() const { return FData.size(); }

  private:
    const QByteArray& FData;
};

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
}

// A rect read from a file, refused when its edges or its width and height
// do not fit the platform's integers (they would overflow wherever used).
TRect CheckedRect(qint64 Left, qint64 Top, qint64 Right, qint64 Bottom)
{
    auto fits = [](qint64 v) {
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    };
    if (!fits(Left) || !fits(Top) || !fits(Right) || !fits(Bottom) || !fits(Right - Left) ||
        !fits(Bottom - Top))
        Invalid();
    return Rect(int(Left), int(Top), int(Right), int(Bottom));
}

// The size of a packed device-independent bitmap's header with its colour
// table (and the three masks of a bit-field bitmap), that is where its bits begin.
qsizetype DibInfoSize(const QByteArray& Dib)
{
    if (Dib.size() < 40) return Dib.size();
    const auto* d = reinterpret_cast<const uchar*>(Dib.constData());
    const quint32 header = qFromLittleEndian<quint32>(d);
    const int bitCount = qFromLittleEndian<quint16>(d + 14);
    const quint32 compression = qFromLittleEndian<quint32>(d + 16);
    const quint32 used = qFromLittleEndian<quint32>(d + 32);
    qint64 size = header;
    if (header == 40 && compression == 3) size += 12; // BI_BITFIELDS masks
    size += 4 * qint64(used ? used : bitCount <= 8 ? 1u << bitCount : 0u);
    return qsizetype(qMin<qint64>(size, Dib.size()));
}

// A device-independent bitmap (header, optional colour table, bits) as an image.
std::shared_ptr<TBitmap> DibImage(const QByteArray& Info, const QByteArray& Bits)
{
    if (Info.size() < 40) return nullptr;
    TRecordWriter file;
    file.U8('B');
    file.U8('M');
    file.U32(14 + Info.size() + Bits.size());
    file.U32(0);
    file.U32(14 + Info.size());
    file.Bytes(Info);
    file.Bytes(Bits);
    // Read as a bitmap file is, so that its header is held to the pixels it has.
    auto bitmap = std::make_shared<TBitmap>();
    QBuffer buffer(&file.Out);
    buffer.open(QIODevice::ReadOnly);
    try {
        bitmap->LoadFromStream(buffer);
    } catch (const EInvalidGraphic&) {
        return nullptr; // an unreadable bitmap of a metafile is left out, as before
    }
    bitmap->SetImage(bitmap->Image().convertToFormat(QImage::Format_RGB32));
    return bitmap;
}

// Drawing state while a file is read back into records.
struct TReadState
{
    TMetafileData* Data;
    TDrawState Draw;
    QHash<int, TColor> Brushes;
    QHash<int, const TFont*> Fonts;
    int Charset = ANSI_CHARSET; // of the font selected: the code page of WMF text

    void Font(int Handle, int Height, int Weight, bool Italic, bool Underline, bool StrikeOut, int Charset,
              int PitchAndFamily, const QString& Face)
    {
        TFont f;
        f.SetName(Face.isEmpty() ? QStringLiteral("Arial") : Face);
        f.SetHeight(Height);
        f.SetStyle((Weight >= 600 ? FontStyle(fsBold) : 0) | (Italic ? FontStyle(fsItalic) : 0) |
                   (Underline ? FontStyle(fsUnderline) : 0) | (StrikeOut ? FontStyle(fsStrikeOut) : 0));
        f.SetCharset(Charset);
        // The low two bits of the pitch-and-family byte: 1 fixed, 2 variable.
        const int pitch = PitchAndFamily & 3;
        f.SetPitch(pitch == 1 ? fpFixed : pitch == 2 ? fpVariable : fpDefault);
        Fonts.insert(Handle, Data->Intern(f));
    }
    void Select(int Handle)
    {
        if (Brushes.contains(Handle))
            Draw.Brush = Brushes.value(Handle);
        else if (Fonts.contains(Handle)) {
            Draw.Font = Fonts.value(Handle);
            Charset = Draw.Font->Charset();
        }
    }
    void Fill(const TRect& R)
    {
        if (Draw.Brush < 0) return;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkFill;
        r.Rect = R;
        r.Color = Draw.Brush;
        Data->Add(r);
    }
    void Text(int X, int Y, const QString& Text)
    {
        if (!Draw.Font || Text.isEmpty()) return;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkText;
        r.Point = Point(X, Y);
        r.TextAlign = qMax(0, Draw.TextAlign) & (TA_CENTER | TA_BASELINE);
        r.BkMode = Draw.BkMode == OPAQUE ? OPAQUE : TRANSPARENT;
        r.Color = qMax(0, Draw.TextColor);
        r.BkColor = Draw.BkColor < 0 ? clWhite : Draw.BkColor;
        r.Font = Draw.Font;
        r.Text = Text;
        Data->Add(r);
    }
    void Image(const TRect& R, std::shared_ptr<TBitmap> Bitmap)
    {
        if (!Bitmap) return;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkImage;
        r.Rect = R;
        r.Graphic = std::move(Bitmap);
        Data->Add(r);
    }
};

// Reads the records this writer makes. False when the file holds drawing
// records of other kinds, which only a full renderer can show.
bool ReadEmfRecords(const TRecordReader& In, TMetafileData& Data, int& W, int& H)
{
    TReadState s{&Data, {}, {}, {}};
    // The bounds are inclusive; their size must fit as well as their edges.
    const TRect bounds = CheckedRect(In.I32(8), In.I32(12), qint64(In.I32(16)) + 1, qint64(In.I32(20)) + 1);
    W = bounds.Width();
    H = bounds.Height();
    qsizetype at = 0;
    while (at < In.Size()) {
        const quint32 type = In.U32(at), size = In.U32(at + 4);
        if (size < 8 || size % 4 || !In.Has(at, size)) Invalid();
        const qsizetype p = at + 8;
        switch (type) {
        case EMR_HEADER:
        case EMR_SETMAPMODE:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX:
        case EMR_SETVIEWPORTEXTEX:
        case EMR_DELETEOBJECT:
            break;
        case EMR_SETWINDOWEXTEX:
            W = In.I32(p);
            H = In.I32(p + 4);
            break;
        case EMR_EOF:
            return true;
        case EMR_SETBKMODE:
            s.Draw.BkMode = int(In.U32(p));
            break;
        case EMR_SETTEXTALIGN:
            s.Draw.TextAlign = int(In.U32(p));
            break;
        case EMR_SETTEXTCOLOR:
            s.Draw.TextColor = TColor(In.U32(p) & 0xFFFFFF);
            break;
        case EMR_SETBKCOLOR:
            s.Draw.BkColor = TColor(In.U32(p) & 0xFFFFFF);
            break;
        case EMR_SELECTOBJECT:
            s.Select(int(In.U32(p)));
            break;
        case EMR_CREATEBRUSHINDIRECT:
            if (In.U32(p + 4) != 0) // only solid brushes
                return false;
            s.Brushes.insert(int(In.U32(p)), TColor(In.U32(p + 8) & 0xFFFFFF));
            break;
        case EMR_EXTCREATEFONTINDIRECTW: {
            QString face;
            for (int i = 0; i < 32 && In.U16(p + 32 + 2 * i); ++i)
                face += QChar(In.U16(p + 32 + 2 * i));
            s.Font(int(In.U32(p)), In.I32(p + 4), In.I32(p + 20), In.U8(p + 24), In.U8(p + 25), In.U8(p + 26),
                   In.U8(p + 27), In.U8(p + 31), face);
            break;
        }
        case EMR_RECTANGLE:
            s.Fill(CheckedRect(In.I32(p), In.I32(p + 4), In.I32(p + 8), In.I32(p + 12)));
            break;
        case EMR_EXTTEXTOUTW: {
            const quint32 chars = In.U32(at + 44), offset = In.U32(at + 48);
            if (!In.Has(at + offset, qsizetype(chars) * 2)) Invalid();
            QString text;
            for (quint32 i = 0; i < chars; ++i)
                text += QChar(In.U16(at + offset + 2 * i));
            s.Text(In.I32(at + 36), In.I32(at + 40), text);
            break;
        }
        case EMR_STRETCHDIBITS:
            s.Image(CheckedRect(In.I32(at + 24), In.I32(at + 28), qint64(In.I32(at + 24)) + In.I32(at + 72),
                                qint64(In.I32(at + 28)) + In.I32(at + 76)),
                    DibImage(In.Mid(at + In.U32(at + 48), In.U32(at + 52)),
                             In.Mid(at + In.U32(at + 56), In.U32(at + 60))));
            break;
        default:
            return false;
        }
        at += size;
    }
    return true;
}

// An enhanced metafile of another program, rendered from SVG made by the
// system's EMF converter (loaded at run time; absent, such files are refused).
class TSvgGraphic : public TGraphic
{
  public:
    VREX_PERSISTENT(TSvgGraphic, TGraphic)
    TSvgGraphic(const QByteArray& Svg, int W, int H) : FSvg(Svg), FWidth(W), FHeight(H) {}
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool Empty() const override { return FSvg.isEmpty(); }
    void LoadFromStream(QIODevice&) override { Invalid(); }
    void SaveToStream(QIODevice&) const override {}
    void Draw(TCanvas& Canvas, const TRect& Rect) const override { Canvas.StretchDraw(Rect, this); }
    void Paint(QPainter& Painter, const QRectF& Target) const override
    {
        QSvgRenderer renderer(FSvg);
        const QSizeF scales = AxisScales(Painter.combinedTransform());
        if (!VeryUnequalStretch(scales) || FWidth <= 0 || FHeight <= 0) {
            renderer.render(&Painter, Target);
            return;
        }
        // At the larger of the two scales, in an image of at most
        // kLargestImage pixels a side, which the painter then stretches.
        constexpr double kLargestImage = 4096;
        const double device =
            std::max(Target.width() * scales.width() / FWidth, Target.height() * scales.height() / FHeight);
        const double scale = std::min(device, kLargestImage / std::max(FWidth, FHeight));
        const QSize size(std::max(1, qRound(FWidth * scale)), std::max(1, qRound(FHeight * scale)));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return;
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        Painter.drawImage(Target, image);
    }
    std::unique_ptr<TGraphic> Clone() const override
    {
        return std::make_unique<TSvgGraphic>(FSvg, FWidth, FHeight);
    }

  private:
    QByteArray FSvg;
    int FWidth, FHeight;
};

const TPropTable& TSvgGraphic::StaticProps()
{
    static const TPropTable t(&TGraphic::StaticProps(), {});
    return t;
}

// Whether a run-length encoded bitmap holds together: a header of at least
// its own size within its area, the bit count its compression goes with
// (8 for BI_RLE8, 4 for BI_RLE4), and runs that stay within the bitmap's rows
// and within its data up to the end-of-bitmap mark. Bitmaps of any other
// compression are not looked at.
bool RleBitmapHolds(const TRecordReader& In, qsizetype At, quint32 OffBmi, quint32 CbBmi, quint32 OffBits,
                    quint32 CbBits)
{
    const qsizetype header = At + OffBmi;
    if (CbBmi < 40 || !In.Has(header, 40)) return true;
    const quint32 compression = In.U32(header + 16);
    if (compression != 1 && compression != 2) return true;
    const quint32 headerSize = In.U32(header);
    if (headerSize < 40 || headerSize > CbBmi || In.U16(header + 14) != (compression == 1 ? 8 : 4))
        return false;
    const qint64 width = In.I32(header + 4), height = std::abs(qint64(In.I32(header + 8)));
    const qsizetype bits = At + OffBits;
    if (width <= 0 || height <= 0 || !In.Has(bits, CbBits)) return false;
    qint64 x = 0, y = 0;
    for (qsizetype i = 0; i + 1 < qsizetype(CbBits);) {
        const quint8 count = In.U8(bits + i), code = In.U8(bits + i + 1);
        i += 2;
        if (count > 0) { // a run of Count pixels
            x += count;
        } else if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            return true;
        } else if (code == 2) { // a move right and down
            if (i + 1 >= qsizetype(CbBits)) return false;
            x += In.U8(bits + i);
            y += In.U8(bits + i + 1);
            i += 2;
        } else { // Code literal pixels, padded to a 16-bit boundary
            const qsizetype bytes = compression == 1 ? code : (code + 1) / 2;
            i += bytes + (bytes & 1);
            x += code;
        }
        if (x > width || y > height || (y == height && x > 0)) return false;
    }
    // Data that ends without the mark holds when it has come to the last row.
    return y >= height - 1;
}

// The bitmaps of an enhanced metafile that the converter cannot take
// (run-length encoded data that does not hold together sends its decoder
// on without end) are left out: each such record becomes a comment of its
// size. Every other byte goes to the converter as it is.
QByteArray ConverterInput(const QByteArray& Emf)
{
    QByteArray out = Emf;
    const TRecordReader in(Emf);
    for (qsizetype at = 0; in.Has(at, 8);) {
        const quint32 type = in.U32(at), size = in.U32(at + 4);
        if (size < 8 || !in.Has(at, size)) break;
        qsizetype bmi = -1; // where the record keeps its bitmap's offsets and sizes
        switch (type) {
        case 0x4C: // EMR_BITBLT
        case 0x4D: // EMR_STRETCHBLT
        case 0x4E: // EMR_MASKBLT
        case 0x72: // EMR_ALPHABLEND
        case 0x74: // EMR_TRANSPARENTBLT
            bmi = 84;
            break;
        case 0x4F: // EMR_PLGBLT
            bmi = 96;
            break;
        case 0x50: // EMR_SETDIBITSTODEVICE
        case EMR_STRETCHDIBITS:
            bmi = 48;
            break;
        case 0x5D: // EMR_CREATEMONOBRUSH
        case 0x5E: // EMR_CREATEDIBPATTERNBRUSHPT
            bmi = 16;
            break;
        default:
            break;
        }
        if (bmi >= 0 && bmi + 16 <= qsizetype(size) &&
            !RleBitmapHolds(in, at, in.U32(at + bmi), in.U32(at + bmi + 4), in.U32(at + bmi + 8),
                            in.U32(at + bmi + 12))) {
            qToLittleEndian<quint32>(0x46, out.data() + at); // EMR_COMMENT
            qToLittleEndian<quint32>(size - 12, out.data() + at + 8);
        }
        at += size;
    }
    return out;
}

QByteArray EmfToSvg(const QByteArray& Emf)
{
    struct Options
    {
        char* NameSpace;
        bool Verbose, EmfPlus, SvgDelimiter;
        double ImgHeight, ImgWidth;
    };
    using Convert = int (*)(char*, size_t, char**, size_t*, Options*);
    using Free = void (*)(void*);
    // The converter finalises fontconfig (FcFini) after each lookup of a
    // font, while Qt holds that same fontconfig's caches: fontconfig then
    // fails its own assertion and ends the program. Loaded into a namespace
    // of its own, the converter has a fontconfig (and a C library) of its
    // own, whose memory its own free releases.
    struct TConverter
    {
        Convert convert = nullptr;
        Free release = nullptr;
    };
    static const TConverter converter = [] {
        TConverter c;
        void* lib = dlmopen(LM_ID_NEWLM, "libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib) lib = dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return c;
        c.convert = reinterpret_cast<Convert>(dlsym(lib, "emf2svg"));
        c.release = reinterpret_cast<Free>(dlsym(lib, "free"));
        if (!c.release) c.convert = nullptr;
        return c;
    }();
    const Convert convert = converter.convert;
    if (!convert) return {};
    char empty[] = "";
    Options options{empty, false, true, true, 0, 0};
    QByteArray input = Emf;
    char* out = nullptr;
    size_t length = 0;
    const int ok = convert(input.data(), size_t(input.size()), &out, &length, &options);
    QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
    converter.release(out);
    return svg;
}

// The number Text starts with, before any unit ("12", "-9.5px", "1e1pt",
// "2em"), and its length; a length of 0 when it starts with none.
double LeadingNumber(QStringView Text, qsizetype& Length)
{
    const qsizetype n = Text.size();
    auto digit = [&](qsizetype i) { return i < n && Text[i].isDigit(); };
    qsizetype end = 0;
    if (end < n && (Text[end] == u'+' || Text[end] == u'-')) ++end;
    const qsizetype start = end;
    while (digit(end) || (end < n && Text[end] == u'.'))
        ++end;
    if (end < n && end > start && (Text[end] == u'e' || Text[end] == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < n && (Text[exponent] == u'+' || Text[exponent] == u'-')) ++exponent;
        if (digit(exponent)) {
            end = exponent;
            while (digit(end))
                ++end;
        }
    }
    bool ok = false;
    const double value = Text.left(end).toDouble(&ok);
    Length = ok ? end : 0;
    return ok ? value : 0;
}

// Whether every number of a value of geometry is one Qt can draw: finite
// (the converter writes "nan" and "inf" for what it cannot work out) and
// within Limit either way (Qt's rasteriser crashes on text, and takes minutes
// over lines, at coordinates far beyond the picture).
bool DrawableNumbers(QStringView Value, double Limit)
{
    for (qsizetype i = 0; i < Value.size();) {
        if (Value[i].isLetter()) {
            qsizetype end = i;
            while (end < Value.size() && Value[end].isLetter())
                ++end;
            const QStringView word = Value.mid(i, end - i);
            for (const char* bad : {"nan", "inf", "infinity"})
                if (word.compare(QLatin1String(bad), Qt::CaseInsensitive) == 0) return false;
            i = end;
            continue;
        }
        qsizetype length = 0;
        const double value = LeadingNumber(Value.mid(i), length);
        if (length == 0) {
            ++i;
            continue;
        }
        if (!(std::fabs(value) <= Limit)) return false;
        i += length;
    }
    return true;
}

bool IsGeometry(QStringView Attribute)
{
    for (const char* name :
         {"x",  "y",  "x1",    "y1",     "x2", "y2",     "cx",        "cy",           "r",        "rx", "ry",
          "dx", "dy", "width", "height", "d",  "points", "transform", "stroke-width", "font-size"})
        if (Attribute == QLatin1String(name)) return true;
    return false;
}

// The value of a presentation property of an element: from its style when
// that sets it, else from its attribute; null when it sets none.
QStringView Property(const QXmlStreamAttributes& Attributes, QLatin1String Name)
{
    const QStringView style = Attributes.value(QLatin1String("style"));
    for (qsizetype at = style.indexOf(Name); at >= 0; at = style.indexOf(Name, at + Name.size())) {
        QStringView value = style.mid(at + Name.size()).trimmed();
        if (!value.startsWith(u':')) continue;
        value = value.mid(1);
        const qsizetype end = value.indexOf(u';');
        return (end >= 0 ? value.left(end) : value).trimmed();
    }
    return Attributes.value(Name);
}

// The font size an element sets, from its attribute or its style: the size
// when it is a positive number (in any unit), 0 when it is none, -1 when it
// sets none.
double FontSizeSet(const QXmlStreamAttributes& Attributes)
{
    const QStringView size = Property(Attributes, QLatin1String("font-size"));
    if (size.isNull()) return -1;
    qsizetype length = 0;
    const double value = LeadingNumber(size.trimmed(), length);
    return length > 0 && std::isfinite(value) && value > 0 ? value : 0;
}

// The font of a text as the SVG sets it on the element and the elements
// around it.
struct TSvgFont
{
    QStringList Families;
    double Size = 0;
    int Weight = 400;
    QFont::Style Style = QFont::StyleNormal;
    QString Anchor;
    bool Preserve = false; // white space kept as written

    TSvgFont Inherit(const QXmlStreamAttributes& Attributes, double SizeSet) const
    {
        TSvgFont f = *this;
        const QStringView families = Property(Attributes, QLatin1String("font-family"));
        if (!families.isNull()) {
            f.Families.clear();
            for (QStringView family : families.split(u','))
                if (!(family = family.trimmed()).isEmpty())
                    f.Families << family.toString().remove(u'"').remove(u'\'');
        }
        if (SizeSet > 0) f.Size = SizeSet;
        const QStringView weight = Property(Attributes, QLatin1String("font-weight"));
        bool ok = false;
        const int number = weight.toInt(&ok);
        if (ok)
            f.Weight = std::clamp(number, 100, 900);
        else if (weight == QLatin1String("bold"))
            f.Weight = 700;
        else if (weight == QLatin1String("normal"))
            f.Weight = 400;
        const QStringView style = Property(Attributes, QLatin1String("font-style"));
        if (style == QLatin1String("italic"))
            f.Style = QFont::StyleItalic;
        else if (style == QLatin1String("oblique"))
            f.Style = QFont::StyleOblique;
        else if (style == QLatin1String("normal"))
            f.Style = QFont::StyleNormal;
        const QStringView anchor = Property(Attributes, QLatin1String("text-anchor"));
        if (!anchor.isNull()) f.Anchor = anchor.toString();
        const QStringView space = Property(Attributes, QLatin1String("white-space"));
        if (!space.isNull()) f.Preserve = space.startsWith(QLatin1String("pre"));
        const QStringView xmlSpace = Attributes.value(QLatin1String("xml:space"));
        if (!xmlSpace.isNull()) f.Preserve = xmlSpace == QLatin1String("preserve");
        return f;
    }
};

// A number as SVG path data writes it.
QString PathNumber(double Value)
{
    return QString::number(Value, 'g', 8);
}

// Writes a text element of the converted picture as the path of its glyphs,
// filled as Qt's SVG renderer fills text, with every attribute that is not
// the text's own (fill, transform, clip). Qt's SVG renderer lays each text
// out with a font per range of characters, and then looks each run's font
// engine up again, through the font cache, to draw it: when the cache was
// flushed in between (once it holds 256 fonts, on each font it takes in),
// the engine drawn with is a new one whose fallback fonts were never loaded
// for the glyphs laid out, and Qt reads a font engine of none. A path made
// here lays out and draws each text with one font that holds its engines
// throughout, as the canvas draws its own text as outlines. Text whose
// glyphs reach beyond Limit is left out, as any element placed there is.
void WriteTextAsPath(QXmlStreamWriter& Writer, const QXmlStreamAttributes& Attributes, const TSvgFont& Font,
                     QString Text, double Limit)
{
    if (Font.Preserve)
        Text.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    else
        Text = Text.remove(u'\n').remove(u'\r').replace(u'\t', u' ').simplified();
    if (Text.isEmpty() || !(Font.Size > 0)) return;
    // Laid out 100 pixels high and scaled, as the SVG renderer does, so
    // that small text keeps its shapes and advances.
    constexpr int kLayoutSize = 100;
    QFont font;
    if (!Font.Families.isEmpty()) font.setFamilies(Font.Families);
    font.setPixelSize(kLayoutSize);
    font.setWeight(QFont::Weight(Font.Weight));
    font.setStyle(Font.Style);
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, 0), font, Text);
    if (glyphs.isEmpty()) return;
    const double width = QFontMetricsF(font).horizontalAdvance(Text);
    const double shift = Font.Anchor == QLatin1String("middle") ? width / 2
                         : Font.Anchor == QLatin1String("end")  ? width
                                                                : 0;
    auto first = [&Attributes](const char* Name) {
        const QStringView value = Attributes.value(QLatin1String(Name)).trimmed();
        qsizetype length = 0;
        const double number = LeadingNumber(value, length);
        return length > 0 ? number : 0.0;
    };
    const double scale = Font.Size / kLayoutSize;
    const QPainterPath path =
        QTransform(scale, 0, 0, scale, first("x") - shift * scale, first("y")).map(glyphs);
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            d += u'M';
        else if (e.isLineTo())
            d += u'L';
        else if (e.isCurveTo())
            d += u'C';
        else
            d += u' ';
        d += PathNumber(e.x) + u' ' + PathNumber(e.y);
    }
    if (!DrawableNumbers(d, Limit)) return;
    Writer.writeStartElement(QStringLiteral("path"));
    for (const QXmlStreamAttribute& attribute : Attributes) {
        const QStringView name = attribute.qualifiedName();
        static const char* const kTextOnly[] = {"x",           "y",           "dx",           "dy",
                                                "rotate",      "textLength",  "lengthAdjust", "font-family",
                                                "font-size",   "font-weight", "font-style",   "font-variant",
                                                "text-anchor", "xml:space",   "fill-rule"};
        if (std::none_of(std::begin(kTextOnly), std::end(kTextOnly),
                         [&name](const char* only) { return name == QLatin1String(only); }))
            Writer.writeAttribute(attribute);
    }
    Writer.writeAttribute(QStringLiteral("fill-rule"), QStringLiteral("nonzero"));
    Writer.writeAttribute(QStringLiteral("d"), d);
    Writer.writeEndElement();
}

// The SVG without what Qt's SVG renderer crashes or hangs on: text of a
// size that is not above zero (its font engine then fails on the glyphs),
// and any element whose place or size is no number or lies farther than 16
// times the picture's own size away. Such elements are left out; the rest is
// kept as it is, but for text, which becomes the outlines of its glyphs
// (WriteTextAsPath). None for a picture more than 2^20 units a side. SVG
// that is not well formed is given back as it is: Qt draws none of it.
QByteArray DrawableSvg(const QByteArray& Svg)
{
    QXmlStreamReader in(Svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    // Per open element: the font of its text, of size 0 when it has none;
    // text of no size set anywhere is of the size of the painter's font,
    // which the renderer starts from.
    TSvgFont initial;
    initial.Size = QFont().pointSizeF() > 0 ? QFont().pointSizeF() : 12;
    std::vector<TSvgFont> fonts{initial};
    double limit = -1; // set by the outermost element
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = in.attributes();
            if (limit < 0) {
                // The picture's extent, from its own size: one of more than
                // kLargestExtent units a side is no picture Qt can draw in time.
                constexpr double kLargestExtent = 1 << 20;
                qsizetype length = 0;
                const double w = LeadingNumber(attributes.value(QLatin1String("width")), length);
                const double h = LeadingNumber(attributes.value(QLatin1String("height")), length);
                const double extent = std::max({std::fabs(w), std::fabs(h), 1024.0});
                if (!(extent <= kLargestExtent)) return QByteArray();
                limit = 16 * extent;
            }
            const double set = FontSizeSet(attributes);
            TSvgFont font = fonts.back().Inherit(attributes, set);
            if (set == 0) font.Size = 0;
            bool drawable = true;
            for (const QXmlStreamAttribute& attribute : attributes)
                if (IsGeometry(attribute.name()) && !DrawableNumbers(attribute.value(), limit))
                    drawable = false;
            const QStringView name = in.name();
            const bool isText = name == QLatin1String("text") || name == QLatin1String("tspan") ||
                                name == QLatin1String("textPath");
            if (fonts.size() > 1 && (!drawable || (isText && !(font.Size > 0)))) {
                in.skipCurrentElement();
                continue;
            }
            if (fonts.size() > 1 && name == QLatin1String("text")) {
                WriteTextAsPath(writer, attributes, font,
                                in.readElementText(QXmlStreamReader::IncludeChildElements), limit);
                continue;
            }
            fonts.push_back(font);
        } else if (token == QXmlStreamReader::EndElement) {
            if (fonts.size() > 1) fonts.pop_back();
        }
        if (token != QXmlStreamReader::Invalid) writer.writeCurrentToken(in);
    }
    return in.hasError() ? Svg : out;
}

void LoadEmf(const QByteArray& Bytes, TMetafile& Page, std::shared_ptr<const TMetafileData>& Result)
{
    const TRecordReader in(Bytes);
    if (in.Size() < 88 || in.U32(0) != EMR_HEADER || in.U32(40) != 0x464D4520) Invalid();
    auto data = std::make_shared<TMetafileData>();
    int w = 0, h = 0;
    if (!ReadEmfRecords(in, *data, w, h)) {
        const QByteArray svg = DrawableSvg(EmfToSvg(ConverterInput(Bytes)));
        if (svg.isEmpty()) Invalid();
        data = std::make_shared<TMetafileData>();
        data->Original = Bytes;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkImage;
        r.Rect = Rect(0, 0, w, h);
        r.Graphic = std::make_shared<TSvgGraphic>(svg, w, h);
        data->Add(r);
    }
    if (w <= 0 || h <= 0) Invalid();
    Page.SetWidth(w);
    Page.SetHeight(h);
    data->Squeeze();
    Result = std::move(data);
}

// A placeable WMF with the records this writer makes; records of other
// kinds are passed over.
void LoadWmf(const QByteArray& Bytes, TMetafile& Page, std::shared_ptr<const TMetafileData>& Result)
{
    const TRecordReader in(Bytes);
    if (in.Size() < 40 || in.U32(0) != 0x9AC6CDD7) Invalid();
    const int inch = in.U16(14) ? in.U16(14) : LogicalPerInch;
    const int boxW = in.I16(10) - in.I16(6), boxH = in.I16(12) - in.I16(8);
    auto data = std::make_shared<TMetafileData>();
    TReadState s{data.get(), {}, {}, {}};
    std::vector<bool> used;
    auto newObject = [&used] {
        size_t i = 0;
        while (i < used.size() && used[i])
            ++i;
        if (i == used.size()) used.push_back(true);
        used[i] = true;
        return int(i);
    };
    int w = qRound(double(boxW) * LogicalPerInch / inch), h = qRound(double(boxH) * LogicalPerInch / inch);
    qsizetype at = 22 + 18;
    while (at + 6 <= in.Size()) {
        const qsizetype size = qsizetype(in.U32(at)) * 2;
        const int function = in.U16(at + 4);
        if (size < 6 || !in.Has(at, size)) Invalid();
        const qsizetype p = at + 6;
        switch (function) {
        case META_EOF:
            at = in.Size();
            continue;
        case META_SETWINDOWEXT:
            h = in.I16(p);
            w = in.I16(p + 2);
            break;
        case META_SETBKMODE:
            s.Draw.BkMode = in.U16(p);
            break;
        case META_SETTEXTALIGN:
            s.Draw.TextAlign = in.U16(p);
            break;
        case META_SETTEXTCOLOR:
            s.Draw.TextColor = TColor(in.U32(p) & 0xFFFFFF);
            break;
        case META_SETBKCOLOR:
            s.Draw.BkColor = TColor(in.U32(p) & 0xFFFFFF);
            break;
        case META_SELECTOBJECT:
            s.Select(in.U16(p));
            break;
        case META_DELETEOBJECT: {
            const int index = in.U16(p);
            if (index < int(used.size())) used[size_t(index)] = false;
            s.Brushes.remove(index);
            s.Fonts.remove(index);
            break;
        }
        case META_CREATEPENINDIRECT:
            newObject();
            break;
        case META_CREATEBRUSHINDIRECT:
            s.Brushes.insert(newObject(), TColor(in.U32(p + 2) & 0xFFFFFF));
            break;
        case META_CREATEFONTINDIRECT: {
            QByteArray face = in.Mid(p + 18, 32);
            face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
            s.Font(newObject(), in.I16(p), in.I16(p + 8), in.U8(p + 10), in.U8(p + 11), in.U8(p + 12),
                   in.U8(p + 13), in.U8(p + 17), FromCp1252(face));
            break;
        }
        case META_RECTANGLE:
            s.Fill(Rect(in.I16(p + 6), in.I16(p + 4), in.I16(p + 2), in.I16(p)));
            break;
        case META_EXTTEXTOUT: {
            const int length = in.I16(p + 4), options = in.U16(p + 6);
            const qsizetype text = p + 8 + (options & (ETO_OPAQUE | 4) ? 8 : 0);
            s.Text(in.I16(p + 2), in.I16(p), FromCodePage(in.Mid(text, qMax(0, length)), s.Charset));
            break;
        }
        case META_STRETCHDIB: {
            const QByteArray dib = in.Mid(p + 22, size - 28);
            const qsizetype info = DibInfoSize(dib);
            s.Image(Bounds(in.I16(p + 20), in.I16(p + 18), in.I16(p + 16), in.I16(p + 14)),
                    DibImage(dib.left(info), dib.mid(info)));
            break;
        }
        default:
            break;
        }
        at += size;
    }
    if (w <= 0 || h <= 0) Invalid();
    Page.SetWidth(w);
    Page.SetHeight(h);
    data->Squeeze();
    Result = std::move(data);
}

} // namespace

void TMetafile::LoadFromStream(QIODevice& Stream)
{
    const QByteArray bytes = Stream.readAll();
    std::shared_ptr<const TMetafileData> data;
    if (bytes.size() >= 4 && qFromLittleEndian<quint32>(bytes.constData()) == 0x9AC6CDD7)
        LoadWmf(bytes, *this, data);
    else
        LoadEmf(bytes, *this, data);
    FData = std::move(data);
}

} // namespace vrex
