// Metafile files: a page written as an enhanced metafile (EMF), or as a
// placeable Windows metafile for a ".wmf" name.
//
// The files describe a reference device of exactly 93 dots per inch with
// anisotropic mapping, so one logical unit of the page is one device unit and
// the page keeps its exact size. Text carries per-character advances from the
// metrics provider, the ones the page was laid out with; WMF text is in code
// page 1252. Written from the published descriptions of both formats.
#include "MetafileFormat.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <cmath>
#include <limits>

namespace vrex {

using namespace MetafileFormat;

namespace {

// The characters of bytes 0x80 to 0x9F; the five bytes without one keep their own code.
constexpr char16_t Cp1252High[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                     0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

} // namespace

QByteArray MetafileFormat::ToCp1252(const QString& S)
{
    QByteArray out;
    out.reserve(S.size());
    for (QChar c : S) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            byte = char(u);
        else if (u > 0xFF)
            for (int i = 0; i < 32; ++i)
                if (Cp1252High[i] == u) {
                    byte = char(0x80 + i);
                    break;
                }
        out.append(byte);
    }
    return out;
}

QString MetafileFormat::FromCp1252(const QByteArray& Bytes)
{
    QString s;
    s.reserve(Bytes.size());
    for (char c : Bytes) {
        const quint8 b = quint8(c);
        s += QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return s;
}

void MetafileFormat::AppendDib(const QImage& Source, QByteArray& Header, QByteArray& Bits)
{
    const QImage image = Source.convertToFormat(QImage::Format_RGB888);
    const int stride = (image.width() * 3 + 3) & ~3;
    TRecordWriter h;
    h.U32(40);
    h.U32(image.width());
    h.U32(image.height());
    h.U16(1);
    h.U16(24);
    h.U32(0); // BI_RGB
    h.U32(int64_t(stride) * image.height());
    h.U32(3661); // 93 dots per inch in dots per metre
    h.U32(3661);
    h.U32(0);
    h.U32(0);
    Header = h.Out;
    Bits.resize(qsizetype(stride) * image.height());
    Bits.fill('\0');
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(image.height() - 1 - y);
        char* out = Bits.data() + qsizetype(y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            out[3 * x] = char(row[3 * x + 2]);
            out[3 * x + 1] = char(row[3 * x + 1]);
            out[3 * x + 2] = char(row[3 * x]);
        }
    }
}

namespace {

// The pixels of an image record: a raster graphic as it is, any other graphic
// painted at three dots per logical unit.
QImage ImageOf(const TMetafileRecord& R)
{
    if (const auto* raster = dynamic_cast<const TRasterGraphic*>(R.Graphic.get())) return raster->Image();
    // Three dots a unit, fewer for a large rect: at most 4096 dots a side.
    const double scale = qMin(3.0, 4096.0 / qMax(R.Rect.Width(), R.Rect.Height()));
    QImage image(qMax(1, qRound(R.Rect.Width() * scale)), qMax(1, qRound(R.Rect.Height() * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    R.Graphic->Paint(p, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// A coordinate of the file, rounded; EInvalidGraphic for one that a 32-bit
// field cannot hold (a text at the far end of the integers, whose box ends
// beyond them), one less than the largest so that an inclusive edge fits too.
int FileCoordinate(double V)
{
    if (!(std::abs(V) < double(std::numeric_limits<int>::max() - 1)))
        throw EInvalidGraphic(QStringLiteral("The page does not fit into a metafile"));
    return qRound(V);
}

// The box of a text record in whole logical units, from the same metrics as the replay.
TRect TextBox(const TMetafileRecord& R)
{
    const QRectF box = TextRecordBox(R);
    return Rect(FileCoordinate(box.left()), FileCoordinate(box.top()), FileCoordinate(box.right()),
                FileCoordinate(box.bottom()));
}

bool Usable(const TMetafileRecord& R)
{
    switch (R.Kind) {
    case TMetafileRecord::rkFill:
        return R.Rect.Width() > 0 && R.Rect.Height() > 0;
    case TMetafileRecord::rkImage:
        return R.Graphic && !R.Graphic->Empty() && R.Rect.Width() > 0 && R.Rect.Height() > 0;
    case TMetafileRecord::rkText:
        return R.Font && !R.Text.isEmpty();
    }
    return false;
}

// The weight of a font record: bold or normal.
int FontWeight(const TFont& F)
{
    return F.Style() & FontStyle(fsBold) ? 700 : 400;
}

// The bytes of a font record after its weight, the same in both formats:
// italic, underline, strike-out, charset, precisions and quality, pitch.
void FontFlags(TRecordWriter& W, const TFont& F, int Charset)
{
    W.U8(F.Style() & FontStyle(fsItalic) ? 1 : 0);
    W.U8(F.Style() & FontStyle(fsUnderline) ? 1 : 0);
    W.U8(F.Style() & FontStyle(fsStrikeOut) ? 1 : 0);
    W.U8(Charset);
    W.U8(0);
    W.U8(0);
    W.U8(0);
    W.U8(F.Pitch() == fpFixed ? 1 : F.Pitch() == fpVariable ? 2 : 0);
}

class TEmfWriter : TRecordWriter
{
  public:
    QByteArray Write(const TMetafile& Page, const TMetafileData* Data)
    {
        const int w = qMax(1, Page.Width()), h = qMax(1, Page.Height());
        Header(w, h);
        Simple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
        Simple(EMR_SETWINDOWORGEX, {0, 0});
        Simple(EMR_SETWINDOWEXTEX, {w, h});
        Simple(EMR_SETVIEWPORTORGEX, {0, 0});
        Simple(EMR_SETVIEWPORTEXTEX, {w, h});
        Simple(EMR_SELECTOBJECT, {NULL_PEN});
        if (Data)
            for (size_t i = 0; i < Data->Count(); ++i)
                if (const TMetafileRecord r = Data->Record(i); Usable(r)) Play(r);
        Begin(EMR_EOF);
        U32(0);
        U32(16);
        U32(20);
        End();
        Patch32(48, Out.size());  // Bytes
        Patch32(52, Records);     // Records
        Patch16(56, FNextHandle); // Handles, index 0 included
        return Out;
    }

  private:
    qsizetype FStart = 0;
    TDrawState FState;
    QHash<const TFont*, int> FFontHandles;
    int FNextHandle = 2; // 1 is the brush

    void Begin(int Type)
    {
        FStart = Out.size();
        U32(Type);
        U32(0);
    }
    void End()
    {
        Pad(4);
        Patch32(FStart + 4, Out.size() - FStart);
        ++Records;
    }
    void Simple(int Type, std::initializer_list<int64_t> Values)
    {
        Begin(Type);
        for (int64_t v : Values)
            U32(v);
        End();
    }
    void Rectl(const TRect& R)
    {
        U32(R.Left);
        U32(R.Top);
        U32(R.Right);
        U32(R.Bottom);
    }
    void Header(int W, int H)
    {
        Begin(EMR_HEADER);
        Rectl(Rect(0, 0, W - 1, H - 1)); // bounds, device units
        Rectl(Rect(0, 0, FileCoordinate(W * 2540.0 / LogicalPerInch) - 1,
                   FileCoordinate(H * 2540.0 / LogicalPerInch) - 1)); // frame, 0.01 mm
        U32(0x464D4520);                                              // " EMF"
        U32(0x00010000);
        U32(0); // bytes, patched
        U32(0); // records, patched
        U16(0); // handles, patched
        U16(0);
        U32(0); // no description
        U32(0);
        U32(0); // no palette
        // The reference device: 9300 dots over 2540 mm, exactly 93 per inch.
        U32(9300);
        U32(9300);
        U32(2540);
        U32(2540);
        U32(0); // no pixel format
        U32(0);
        U32(0);       // not OpenGL
        U32(2540000); // micrometres
        U32(2540000);
        End();
    }
    void SelectFont(const TFont* F)
    {
        if (FState.Font == F) return;
        FState.Font = F;
        int handle = FFontHandles.value(F, 0);
        if (!handle) {
            handle = FNextHandle++;
            FFontHandles.insert(F, handle);
            Begin(EMR_EXTCREATEFONTINDIRECTW);
            U32(handle);
            U32(F->Height());
            U32(0);
            U32(0);
            U32(0);
            U32(FontWeight(*F));
            FontFlags(*this, *F, F->Charset());
            const QString face = F->Name().left(31);
            for (int i = 0; i < 32; ++i)
                U16(i < face.size() ? face.at(i).unicode() : 0);
            End();
        }
        Simple(EMR_SELECTOBJECT, {handle});
    }
    void TextState(const TMetafileRecord& R)
    {
        SelectFont(R.Font);
        if (FState.TextAlign != R.TextAlign) Simple(EMR_SETTEXTALIGN, {FState.TextAlign = R.TextAlign});
        if (FState.BkMode != R.BkMode) Simple(EMR_SETBKMODE, {FState.BkMode = R.BkMode});
        if (FState.TextColor != R.Color) Simple(EMR_SETTEXTCOLOR, {FState.TextColor = R.Color});
        if (R.BkMode == OPAQUE && FState.BkColor != R.BkColor)
            Simple(EMR_SETBKCOLOR, {FState.BkColor = R.BkColor});
    }
    void Play(const TMetafileRecord& R)
    {
        switch (R.Kind) {
        case TMetafileRecord::rkFill:
            if (FState.Brush != R.Color) {
                if (FState.Brush != -1) {
                    Simple(EMR_SELECTOBJECT, {WHITE_BRUSH});
                    Simple(EMR_DELETEOBJECT, {1});
                }
                Simple(EMR_CREATEBRUSHINDIRECT, {1, 0, FState.Brush = R.Color, 0});
                Simple(EMR_SELECTOBJECT, {1});
            }
            Begin(EMR_RECTANGLE);
            Rectl(R.Rect);
            End();
            return;
        case TMetafileRecord::rkText: {
            TextState(R);
            const TRect box = TextBox(R);
            const std::vector<int> dx = TextMetrics().CharAdvances(*R.Font, R.Text);
            Begin(EMR_EXTTEXTOUTW);
            Rectl(Rect(box.Left, box.Top, box.Right - 1, box.Bottom - 1));
            U32(1); // GM_COMPATIBLE
            F32(float(2540.0 / LogicalPerInch));
            F32(float(2540.0 / LogicalPerInch));
            U32(R.Point.X);
            U32(R.Point.Y);
            U32(R.Text.size());
            U32(76); // the string follows the fixed part
            U32(R.BkMode == OPAQUE ? ETO_OPAQUE : 0);
            Rectl(R.BkMode == OPAQUE ? box : TRect{});
            const qsizetype dxAt = Out.size();
            U32(0);
            for (QChar c : R.Text)
                U16(c.unicode());
            Pad(4);
            Patch32(dxAt, Out.size() - FStart);
            for (int d : dx)
                U32(d);
            End();
            return;
        }
        case TMetafileRecord::rkImage: {
            const QImage image = ImageOf(R);
            QByteArray header, bits;
            AppendDib(image, header, bits);
            Begin(EMR_STRETCHDIBITS);
            Rectl(Rect(R.Rect.Left, R.Rect.Top, R.Rect.Right - 1, R.Rect.Bottom - 1));
            U32(R.Rect.Left);
            U32(R.Rect.Top);
            U32(0);
            U32(0);
            U32(image.width());
            U32(image.height());
            U32(80);
            U32(header.size());
            U32(80 + header.size());
            U32(bits.size());
            U32(0); // DIB_RGB_COLORS
            U32(SRCCOPY);
            U32(R.Rect.Width());
            U32(R.Rect.Height());
            Bytes(header);
            Bytes(bits);
            End();
            return;
        }
        }
    }
};

class TWmfWriter : TRecordWriter
{
  public:
    QByteArray Write(const TMetafile& Page, const TMetafileData* Data)
    {
        const int w = Word(qMax(1, Page.Width())), h = Word(qMax(1, Page.Height()));
        Simple(META_SETMAPMODE, {MM_ANISOTROPIC});
        Simple(META_SETWINDOWORG, {0, 0});
        Simple(META_SETWINDOWEXT, {h, w});
        Begin(META_CREATEPENINDIRECT); // object 0: the null pen, selected for good
        U16(5);                        // PS_NULL
        U16(0);
        U16(0);
        U32(0);
        End();
        Simple(META_SELECTOBJECT, {0});
        if (Data)
            for (size_t i = 0; i < Data->Count(); ++i)
                if (const TMetafileRecord r = Data->Record(i); Usable(r)) Play(r);
        Simple(META_EOF, {});
        return Placeable(w, h) + MetaHeader() + Out;
    }

  private:
    qsizetype FStart = 0;
    TDrawState FState;
    int FObjects = 3; // the pen, a brush and a font
    // A player puts every new object into the lowest free slot of its object
    // table, so the writer keeps the same table to select and delete the
    // right one: the pen holds slot 0 for good, the brush and the font take
    // whichever slot is free when they are made (the font first when a page
    // starts with text).
    bool FUsed[3] = {true, false, false};
    int FBrushSlot = -1;
    int FFontSlot = -1;
    int FFontCharset = -1; // of the font record selected

    // A value of a 16-bit signed field; EInvalidGraphic for one the format
    // cannot hold, which would otherwise wrap to a place far off the page.
    static int Word(int V)
    {
        if (V < -32768 || V > 32767)
            throw EInvalidGraphic(QStringLiteral("The page does not fit into a metafile"));
        return V;
    }
    void S16(int V) { U16(Word(V)); }

    void Begin(int Function)
    {
        FStart = Out.size();
        U32(0);
        U16(Function);
    }
    void End()
    {
        Pad(2);
        const qint64 bytes = Out.size() - FStart;
        Patch32(FStart, bytes / 2);
        Largest = qMax(Largest, bytes);
        ++Records;
    }
    void Simple(int Function, std::initializer_list<int> Words)
    {
        Begin(Function);
        for (int v : Words)
            U16(v);
        End();
    }
    QByteArray Placeable(int W, int H) const
    {
        TRecordWriter p;
        p.U32(0x9AC6CDD7);
        p.U16(0);
        p.U16(0);
        p.U16(0);
        p.U16(W);
        p.U16(H);
        p.U16(LogicalPerInch);
        p.U32(0);
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(p.Out.constData() + 2 * i);
        p.U16(sum);
        return p.Out;
    }
    QByteArray MetaHeader() const
    {
        TRecordWriter m;
        m.U16(1); // in memory
        m.U16(9);
        m.U16(0x0300);
        m.U32((18 + Out.size()) / 2);
        m.U16(FObjects);
        m.U32(Largest / 2);
        m.U16(0);
        return m.Out;
    }
    // Deletes the object in Slot, when there is one, and frees the slot.
    void Release(int& Slot)
    {
        if (Slot < 0) return;
        Simple(META_DELETEOBJECT, {Slot});
        FUsed[Slot] = false;
        Slot = -1;
    }
    // The slot that the object created next takes, selected at once.
    int TakeAndSelect()
    {
        int slot = 0;
        while (FUsed[slot])
            ++slot;
        FUsed[slot] = true;
        Simple(META_SELECTOBJECT, {slot});
        return slot;
    }
    void Play(const TMetafileRecord& R)
    {
        switch (R.Kind) {
        case TMetafileRecord::rkFill:
            if (FState.Brush != R.Color) {
                Release(FBrushSlot);
                Begin(META_CREATEBRUSHINDIRECT);
                U16(0); // BS_SOLID
                U32(FState.Brush = R.Color);
                U16(0);
                End();
                FBrushSlot = TakeAndSelect();
            }
            Simple(META_RECTANGLE,
                   {Word(R.Rect.Bottom), Word(R.Rect.Right), Word(R.Rect.Top), Word(R.Rect.Left)});
            return;
        case TMetafileRecord::rkText: {
            const TCodePageText text = ToCodePage(R.Text, R.Font->Charset());
            Font(R.Font, text.Charset);
            if (FState.TextAlign != R.TextAlign)
                Simple(META_SETTEXTALIGN, {FState.TextAlign = R.TextAlign, 0});
            if (FState.BkMode != R.BkMode) Simple(META_SETBKMODE, {FState.BkMode = R.BkMode, 0});
            if (FState.TextColor != R.Color) {
                Begin(META_SETTEXTCOLOR);
                U32(FState.TextColor = R.Color);
                End();
            }
            if (R.BkMode == OPAQUE && FState.BkColor != R.BkColor) {
                Begin(META_SETBKCOLOR);
                U32(FState.BkColor = R.BkColor);
                End();
            }
            const std::vector<int> dx = TextMetrics().CharAdvances(*R.Font, R.Text);
            const TRect box = TextBox(R);
            Begin(META_EXTTEXTOUT);
            S16(R.Point.Y);
            S16(R.Point.X);
            S16(text.Bytes.size());
            U16(R.BkMode == OPAQUE ? ETO_OPAQUE : 0);
            if (R.BkMode == OPAQUE) {
                S16(box.Left);
                S16(box.Top);
                S16(box.Right);
                S16(box.Bottom);
            }
            Bytes(text.Bytes);
            Pad(2);
            // One advance a byte: a character of two bytes has its advance on the first.
            for (size_t i = 0; i < dx.size() && i < text.CharBytes.size(); ++i) {
                S16(dx[i]);
                for (int extra = 1; extra < text.CharBytes[i]; ++extra)
                    U16(0);
            }
            End();
            return;
        }
        case TMetafileRecord::rkImage: {
            const QImage image = ImageOf(R);
            QByteArray header, bits;
            AppendDib(image, header, bits);
            Begin(META_STRETCHDIB);
            U32(SRCCOPY);
            U16(0); // DIB_RGB_COLORS
            S16(image.height());
            S16(image.width());
            U16(0);
            U16(0);
            S16(R.Rect.Height());
            S16(R.Rect.Width());
            S16(R.Rect.Top);
            S16(R.Rect.Left);
            Bytes(header);
            Bytes(bits);
            End();
            return;
        }
        }
    }
    // Selects a font record for F whose charset is that of the text's code page.
    void Font(const TFont* F, int Charset)
    {
        if (FState.Font && FState.Font->SameKey(*F) && FFontCharset == Charset) {
            FState.Font = F;
            return;
        }
        Release(FFontSlot);
        FState.Font = F;
        FFontCharset = Charset;
        Begin(META_CREATEFONTINDIRECT);
        S16(F->Height());
        U16(0);
        U16(0);
        U16(0);
        U16(FontWeight(*F));
        FontFlags(*this, *F, Charset);
        QByteArray face = ToCp1252(F->Name().left(31));
        face.resize(32, '\0');
        Bytes(face);
        End();
        FFontSlot = TakeAndSelect();
    }
};

} // namespace

void TMetafile::SaveToStream(QIODevice& Stream) const
{
    const QByteArray data =
        FData && !FData->Original.isEmpty() ? FData->Original : TEmfWriter().Write(*this, FData.get());
    if (Stream.write(data) != data.size()) throw EInvalidGraphic(QStringLiteral("Cannot write the metafile"));
}

void TMetafile::SaveToWmfStream(QIODevice& Stream) const
{
    const QByteArray data = TWmfWriter().Write(*this, FData.get());
    if (Stream.write(data) != data.size()) throw EInvalidGraphic(QStringLiteral("Cannot write the metafile"));
}

void TMetafile::SaveToFile(const QString& FileName) const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (QFileInfo(FileName).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
        SaveToWmfStream(buffer);
    else
        SaveToStream(buffer);
    WriteFile(FileName, buffer.data());
}

} // namespace vrex
