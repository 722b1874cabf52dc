// Metafile files: a page written as an enhanced metafile (EMF), or as a
// placeable Windows metafile for a ".wmf" name, and read back.
//
// The files describe a reference device of exactly 93 dots per inch with
// anisotropic mapping, so one logical unit of the page is one device unit and
// the page keeps its exact size. Text carries per-character advances from the
// metrics provider, the ones the page was laid out with; WMF text is in code
// page 1252. Written from the published descriptions of both formats.
#include "MetafileData.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <dlfcn.h>

namespace {

// Turns a page's record list into EMF or WMF bytes and turns such bytes back into records. Saving
// builds a fresh writer, which passes over records that Usable rejects and emits drawing state
// only when it changes. Loading picks the reader by the first four bytes, tracks selected objects
// and colours in a TReadState, and appends a record for each drawing call it understands. The
// page's FData is replaced last, so a file that is refused leaves the old list in place. This
// density gives the EMF frame and text scale, and converts the box of a WMF to logical units.
constexpr int LogicalPerInch = 93;

// ---------------------------------------------------------------------------
// Little-endian output with records whose size is patched when they end.

class TRecordWriter
{
  public:
    // Patch offsets count from the start of this array, so what is already written must not move
    // while a record is open.
    QByteArray Out;
    int Records = 0;
    qint64 Largest = 0; // bytes of the largest record

    void U8(int V) { Out.append(char(V & 0xFF)); }
    // Keeps the low 16 bits, so a negative coordinate is stored in two's complement: -2 becomes
    // the bytes FE FF, which TRecordReader::I16 turns back into -2.
    void U16(int V)
    {
        char b[2];
        qToLittleEndian<quint16>(quint16(V), b);
        Out.append(b, 2);
    }
    // The 64-bit parameter takes negative ints as well as values above the int range, such as
    // 0x80000000, and keeps the low 32 bits of either.
    void U32(int64_t V)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(V), b);
        Out.append(b, 4);
    }
    // Copies the bit pattern instead of converting the value, since a plain cast to an integer
    // would turn 27.3 into 27.
    void F32(float V)
    {
        quint32 bits;
        memcpy(&bits, &V, 4);
        U32(bits);
    }
    void Bytes(const QByteArray& B) { Out.append(B); }
    // Aligns the length of the whole output, not of the open record. That amounts to the same
    // thing because each record starts on a multiple of the same alignment.
    void Pad(int Multiple)
    {
        while (Out.size() % Multiple)
            Out.append('\0');
    }
    // Overwrites bytes already written and never extends the output, so At must point at a
    // placeholder.
    void Patch32(qsizetype At, int64_t V) { qToLittleEndian<quint32>(quint32(V), Out.data() + At); }
    void Patch16(qsizetype At, int V) { qToLittleEndian<quint16>(quint16(V), Out.data() + At); }
};

// A bitmap as a device-independent bitmap: header and 24-bit rows, bottom up.
void AppendDib(const QImage& Source, QByteArray& Header, QByteArray& Bits)
{
    const QImage image = Source.convertToFormat(QImage::Format_RGB888);
    // Rows of a DIB end on a four-byte boundary: a width of 5 needs 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const int stride = (image.width() * 3 + 3) & ~3;
    TRecordWriter h;
    h.U32(40);
    h.U32(image.width());
    // A positive height declares the rows as bottom up, which the copy loop below has to match.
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
    // resize leaves new bytes undefined, and the loop doesn't touch the padding at the end of each
    // row, so it is zeroed here.
    Bits.fill('\0');
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(image.height() - 1 - y);
        char* out = Bits.data() + qsizetype(y) * stride;
        for (int x = 0; x < image.width(); ++x) {
            // QImage holds red, green, blue in this format while a DIB wants blue first, so the
            // outer two bytes change places.
            out[3 * x] = char(row[3 * x + 2]);
            out[3 * x + 1] = char(row[3 * x + 1]);
            out[3 * x + 2] = char(row[3 * x]);
        }
    }
}

// The pixels of an image record: a raster graphic as it is, any other graphic
// painted at three dots per logical unit.
QImage ImageOf(const TMetafileRecord& R)
{
    // The raster keeps its own pixel size; the image record carries the target rectangle
    // separately, and the scaling is left to whoever plays it.
    if (const auto* raster = dynamic_cast<const TRasterGraphic*>(R.Graphic.get())) return raster->Image();
    // A 40 by 20 rectangle becomes 120 by 60 pixels, so the graphic keeps some detail when printed
    // or enlarged.
    QImage image(qMax(1, R.Rect.Width() * 3), qMax(1, R.Rect.Height() * 3), QImage::Format_RGB32);
    // A new QImage has undefined pixels and this format has no transparency, so whatever the
    // graphic leaves unpainted comes out white.
    image.fill(Qt::white);
    QPainter p(&image);
    R.Graphic->Paint(p, QRectF(0, 0, image.width(), image.height()));
    return image;
}

// The box of a text record in logical units, from the same metrics as the replay.
TRect TextBox(const TMetafileRecord& R)
{
    // With a width of 50 and Point.X at 100, the left edge is 100 for left-aligned text, 75 for
    // centred and 50 for right-aligned.
    const TTextMetrics& m = TextMetrics();
    const int w = m.TextWidth(*R.Font, R.Text);
    const int h = m.TextHeight(*R.Font, R.Text);
    int left = R.Point.X;
    // TA_CENTER contains the TA_RIGHT bit, so the full mask is compared and centring is tested
    // first; otherwise centred text would be placed as right-aligned.
    if ((R.TextAlign & TA_CENTER) == TA_CENTER)
        left -= w / 2;
    else if (R.TextAlign & TA_RIGHT)
        left -= w;
    int top = R.Point.Y;
    // TA_BASELINE contains the TA_BOTTOM bit in the same way, hence the same order of tests.
    if ((R.TextAlign & TA_BASELINE) == TA_BASELINE)
        top -= qRound(m.Ascent(*R.Font));
    else if (R.TextAlign & TA_BOTTOM)
        top -= h;
    return Bounds(left, top, w, h);
}

// Both Play methods dereference Graphic and Font directly and rely on this check having passed.
// Empty rectangles and empty strings are dropped here too, as they would draw nothing.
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

// Drawing state shared by both writers: a record is written only when it changes something.
struct TDrawState
{
    // -1 lies outside the colour and mode values, so the first record that needs a setting always
    // writes it. While reading, -1 means the file has not set the value yet.
    TColor Brush = -1;
    TColor TextColor = -1;
    TColor BkColor = -1;
    int TextAlign = -1;
    int BkMode = -1;
    // Points into the record list's own fonts and owns nothing.
    const TFont* Font = nullptr;
};

// ---------------------------------------------------------------------------
// Enhanced metafile

enum
{
    EMR_HEADER = 1,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_RECTANGLE = 43,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
};
// Stock objects have the top bit set, which keeps them apart from the small handles this file
// gives out; they are neither created nor deleted.
constexpr int64_t WHITE_BRUSH = 0x80000000;
constexpr int64_t NULL_PEN = 0x80000008;
constexpr int MM_ANISOTROPIC = 8;
constexpr int ETO_OPAQUE = 2;
constexpr int64_t SRCCOPY = 0x00CC0020;

// Makes one file per instance: Write appends to Out, and the object handles and remembered state
// start fresh only with a new writer. The header must be the first thing written, since its totals
// are patched at fixed offsets from the start.
class TEmfWriter : TRecordWriter
{
  public:
    QByteArray Write(const TMetafile& Page, const TMetafileData* Data)
    {
        // A page without size still gets an extent of one unit, as a zero extent would leave the
        // mapping undefined.
        const int w = qMax(1, Page.Width()), h = qMax(1, Page.Height());
        Header(w, h);
        // The mode has to precede the extents, because Windows ignores extents set while a fixed
        // mapping mode is active. Equal window and viewport extents then give the one-to-one
        // mapping.
        Simple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
        Simple(EMR_SETWINDOWORGEX, {0, 0});
        Simple(EMR_SETWINDOWEXTEX, {w, h});
        Simple(EMR_SETVIEWPORTORGEX, {0, 0});
        Simple(EMR_SETVIEWPORTEXTEX, {w, h});
        // Rectangles are outlined with the current pen, so without this each fill would get a
        // border.
        Simple(EMR_SELECTOBJECT, {NULL_PEN});
        // A page without data still yields a complete file holding only the setup and end records.
        if (Data)
            for (const TMetafileRecord& r : Data->Records)
                if (Usable(r)) Play(r);
        Begin(EMR_EOF);
        // No palette entries, the offset where they would begin, and the record size repeated as
        // the last four bytes: 8 bytes of head plus these three values make 20.
        U32(0);
        U32(16);
        U32(20);
        End();
        // The totals are known only now. They cover the header and the end record, so this must
        // stay after End.
        Patch32(48, Out.size());  // Bytes
        Patch32(52, Records);     // Records
        // The next free handle equals the table size: a brush and two fonts use 1, 2 and 3,
        // leaving 4 here, which counts index 0 as well.
        Patch16(56, FNextHandle); // Handles, index 0 included
        return Out;
    }

  private:
    // Start of the open record, as an offset because Out may move in memory when it grows. There
    // is one such offset, so records can't be nested.
    qsizetype FStart = 0;
    TDrawState FState;
    // Keyed by address, which works because the list interns its fonts. Fonts are never deleted in
    // the file, so a handle stays good to its end.
    QHash<const TFont*, int> FFontHandles;
    // Handle 1 stays reserved even on a page without fills.
    int FNextHandle = 2; // 1 is the brush

    void Begin(int Type)
    {
        FStart = Out.size();
        U32(Type);
        U32(0);
    }
    // The size covers the 8-byte type and size head and the padding, so a reader can step from
    // record to record: a record with one value is 12 bytes long.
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
        // The bounds include their last unit, so a page 930 wide is written as 0 to 929;
        // ReadEmfRecords adds the 1 back.
        Rectl(Rect(0, 0, W - 1, H - 1)); // bounds, device units
        // 93 units are one inch, so a width of 93 gives 2540 hundredths of a millimetre, and 2539
        // as the inclusive edge.
        Rectl(Rect(0, 0, qRound(W * 2540.0 / LogicalPerInch) - 1,
                   qRound(H * 2540.0 / LogicalPerInch) - 1)); // frame, 0.01 mm
        U32(0x464D4520);                                      // " EMF"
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
        // Assumes the font in FState is the one last selected in the file, so each change of font
        // has to go through here.
        if (FState.Font == F) return;
        FState.Font = F;
        // Handle 0 is never given out, so it can stand for a font not created yet.
        int handle = FFontHandles.value(F, 0);
        if (!handle) {
            handle = FNextHandle++;
            FFontHandles.insert(F, handle);
            Begin(EMR_EXTCREATEFONTINDIRECTW);
            U32(handle);
            // The sign is kept: in a Windows font description a negative height measures the
            // characters, a positive one the whole cell.
            U32(F->Height());
            U32(0);
            U32(0);
            U32(0);
            // TReadState::Font takes 600 and above as bold, so both weights survive a round trip.
            U32(F->Style() & FontStyle(fsBold) ? 700 : 400);
            U8(F->Style() & FontStyle(fsItalic) ? 1 : 0);
            U8(F->Style() & FontStyle(fsUnderline) ? 1 : 0);
            U8(F->Style() & FontStyle(fsStrikeOut) ? 1 : 0);
            U8(F->Charset());
            U8(0);
            U8(0);
            U8(0);
            U8(F->Pitch() == fpFixed ? 1 : F->Pitch() == fpVariable ? 2 : 0);
            // Cut to 31 characters so that the field of 32 always ends in a zero, which is where
            // readers stop.
            const QString face = F->Name().left(31);
            for (int i = 0; i < 32; ++i)
                U16(i < face.size() ? face.at(i).unicode() : 0);
            End();
        }
        Simple(EMR_SELECTOBJECT, {handle});
    }
    // Brings the file's text state in line with the record. Each assignment inside a value list
    // both remembers the setting and supplies the value to write.
    void TextState(const TMetafileRecord& R)
    {
        SelectFont(R.Font);
        if (FState.TextAlign != R.TextAlign) Simple(EMR_SETTEXTALIGN, {FState.TextAlign = R.TextAlign});
        if (FState.BkMode != R.BkMode) Simple(EMR_SETBKMODE, {FState.BkMode = R.BkMode});
        if (FState.TextColor != R.Color) Simple(EMR_SETTEXTCOLOR, {FState.TextColor = R.Color});
        // The background colour shows only behind opaque text, so a change on a transparent record
        // is left until an opaque one needs it.
        if (R.BkMode == OPAQUE && FState.BkColor != R.BkColor)
            Simple(EMR_SETBKCOLOR, {FState.BkColor = R.BkColor});
    }
    void Play(const TMetafileRecord& R)
    {
        switch (R.Kind) {
        case TMetafileRecord::rkFill:
            if (FState.Brush != R.Color) {
                // Windows won't delete an object that is selected, so the stock brush takes its
                // place before handle 1 is freed and used again. At the first fill there is
                // nothing to free.
                if (FState.Brush != -1) {
                    Simple(EMR_SELECTOBJECT, {WHITE_BRUSH});
                    Simple(EMR_DELETEOBJECT, {1});
                }
                // Handle, solid style, colour, and a hatch value that a solid brush doesn't use.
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
            // Bounds include their right and bottom units while the box does not, hence the - 1.
            // The opaque rectangle further down takes the box as it is.
            Rectl(Rect(box.Left, box.Top, box.Right - 1, box.Bottom - 1));
            U32(1); // GM_COMPATIBLE
            // Hundredths of a millimetre per logical unit, about 27.31, for both axes.
            F32(float(2540.0 / LogicalPerInch));
            F32(float(2540.0 / LogicalPerInch));
            U32(R.Point.X);
            U32(R.Point.Y);
            U32(R.Text.size());
            U32(76); // the string follows the fixed part
            U32(R.BkMode == OPAQUE ? ETO_OPAQUE : 0);
            Rectl(R.BkMode == OPAQUE ? box : TRect{});
            // Where the advances start depends on the padded string, so the offset is filled in
            // later. Three characters end at 76 + 6 = 82, and padding moves the advances to 84.
            const qsizetype dxAt = Out.size();
            U32(0);
            for (QChar c : R.Text)
                U16(c.unicode());
            Pad(4);
            // Offsets inside a record count from its first byte, not from the start of the file.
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
            // The fixed part takes 80 bytes. With the 40-byte header that AppendDib makes, the
            // pixels start at offset 120.
            U32(80);
            U32(header.size());
            U32(80 + header.size());
            U32(bits.size());
            U32(0); // DIB_RGB_COLORS
            U32(SRCCOPY);
            // The target size comes last, after the source size, so a player can stretch the
            // pixels to the rectangle.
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

// ---------------------------------------------------------------------------
// Placeable Windows metafile

enum
{
    META_EOF = 0x0000,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_RECTANGLE = 0x041B,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

// Code page 1252; characters it lacks become "?".
QByteArray ToCp1252(const QString& S)
{
    // Entry i is the character of byte 0x80 + i, so 0x201A at index 2 is written as 0x82. A 0
    // marks a byte with no character, and the search passes over it.
    static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(S.size());
    for (QChar c : S) {
        const char16_t u = c.unicode();
        // In these ranges the code page and Unicode share the same numbers, so the low byte is the
        // answer.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] && high[i] == u) byte = char(0x80 + i);
        // One byte goes out per UTF-16 unit, even for a character that can't be shown. The text
        // therefore keeps its length and still lines up with advances computed from the original
        // string.
        out.append(byte);
    }
    return out;
}

// Collects the records first and puts the two file headers in front at the end, because those need
// the total size and the largest record. Unlike in EMF, sizes count 16-bit words and parameters
// mostly run in reverse order.
class TWmfWriter : TRecordWriter
{
  public:
    QByteArray Write(const TMetafile& Page, const TMetafileData* Data)
    {
        // Extents are signed 16-bit values in this format, so larger pages are held at 32767.
        const int w = qBound(1, Page.Width(), 32767), h = qBound(1, Page.Height(), 32767);
        Simple(META_SETMAPMODE, {MM_ANISOTROPIC});
        Simple(META_SETWINDOWORG, {0, 0});
        // Height comes before width; LoadWmf reads them in the same order.
        Simple(META_SETWINDOWEXT, {h, w});
        Begin(META_CREATEPENINDIRECT); // object 0: the null pen, selected for good
        U16(5);                        // PS_NULL
        U16(0);
        U16(0);
        U32(0);
        End();
        Simple(META_SELECTOBJECT, {0});
        if (Data)
            for (const TMetafileRecord& r : Data->Records)
                if (Usable(r)) Play(r);
        Simple(META_EOF, {});
        // The headers take 22 and 18 bytes, so the records begin at byte 40, where LoadWmf starts.
        // They are built only after the last record has ended.
        return Placeable(w, h) + MetaHeader() + Out;
    }

  private:
    qsizetype FStart = 0;
    TDrawState FState;
    int FObjects = 3; // 0 pen, 1 brush, 2 font

    // The size comes before the function number, the reverse of an EMF record.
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
        // A rectangle record has 6 bytes of head and 8 of coordinates, 14 in all, and is stored as
        // 7 words.
        Patch32(FStart, bytes / 2);
        Largest = qMax(Largest, bytes);
        ++Records;
    }
    // Each value becomes one 16-bit word. Colours need 32 bits, which is why they are written with
    // Begin, U32 and End instead.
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
        // The checksum is the exclusive or of the ten words before it, so it has to be computed
        // after all of them are in place.
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(p.Out.constData() + 2 * i);
        p.U16(sum);
        return p.Out;
    }
    // Reads Out and Largest, so it is valid only once the records are complete. The 22 bytes of
    // the placeable header are not part of the size given here.
    QByteArray MetaHeader() const
    {
        TRecordWriter m;
        m.U16(1); // in memory
        // The length of this header in words, 18 bytes.
        m.U16(9);
        m.U16(0x0300);
        m.U32((18 + Out.size()) / 2);
        m.U16(FObjects);
        m.U32(Largest / 2);
        m.U16(0);
        return m.Out;
    }
    // Replaces object Index (the brush or the font) by a new one.
    void Replace(int Index, bool Exists)
    {
        if (Exists) Simple(META_DELETEOBJECT, {Index});
    }
    void Play(const TMetafileRecord& R)
    {
        switch (R.Kind) {
        case TMetafileRecord::rkFill:
            if (FState.Brush != R.Color) {
                Replace(1, FState.Brush != -1);
                Begin(META_CREATEBRUSHINDIRECT);
                U16(0); // BS_SOLID
                U32(FState.Brush = R.Color);
                U16(0);
                End();
                Simple(META_SELECTOBJECT, {1});
            }
            // Bottom, right, top, left: the order in which LoadWmf takes them apart.
            Simple(META_RECTANGLE, {R.Rect.Bottom, R.Rect.Right, R.Rect.Top, R.Rect.Left});
            return;
        case TMetafileRecord::rkText: {
            Font(R.Font);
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
            const QByteArray text = ToCp1252(R.Text);
            const std::vector<int> dx = TextMetrics().CharAdvances(*R.Font, R.Text);
            const TRect box = TextBox(R);
            Begin(META_EXTTEXTOUT);
            U16(R.Point.Y);
            U16(R.Point.X);
            // The count is the text without its padding byte; a reader has to round it up to find
            // the advances.
            U16(text.size());
            U16(R.BkMode == OPAQUE ? ETO_OPAQUE : 0);
            // The rectangle is present only when the option is set, whereas the EMF record always
            // has room for one. The reader uses the same flag to find the text.
            if (R.BkMode == OPAQUE) {
                U16(box.Left);
                U16(box.Top);
                U16(box.Right);
                U16(box.Bottom);
            }
            Bytes(text);
            // Advances start on a word boundary, so an odd number of characters gets one zero byte
            // after it.
            Pad(2);
            for (int d : dx)
                U16(d);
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
            U16(image.height());
            U16(image.width());
            U16(0);
            U16(0);
            // The target follows the source, again with height before width and top before left.
            // These values end the 22 bytes in front of the bitmap.
            U16(R.Rect.Height());
            U16(R.Rect.Width());
            U16(R.Rect.Top);
            U16(R.Rect.Left);
            Bytes(header);
            Bytes(bits);
            End();
            return;
        }
        }
    }
    void Font(const TFont* F)
    {
        // Compares keys, so a different font object with the same description doesn't produce a
        // new font record. Only one font is kept at a time, and going back to an earlier one
        // creates it again.
        if (FState.Font && FState.Font->Key() == F->Key()) {
            FState.Font = F;
            return;
        }
        Replace(2, FState.Font != nullptr);
        FState.Font = F;
        Begin(META_CREATEFONTINDIRECT);
        U16(F->Height());
        U16(0);
        U16(0);
        U16(0);
        U16(F->Style() & FontStyle(fsBold) ? 700 : 400);
        U8(F->Style() & FontStyle(fsItalic) ? 1 : 0);
        U8(F->Style() & FontStyle(fsUnderline) ? 1 : 0);
        U8(F->Style() & FontStyle(fsStrikeOut) ? 1 : 0);
        U8(ANSI_CHARSET); // the text is in code page 1252
        U8(0);
        U8(0);
        U8(0);
        U8(F->Pitch() == fpFixed ? 1 : F->Pitch() == fpVariable ? 2 : 0);
        // At most 31 bytes of name, then zeros up to 32, so the name always has its end mark.
        QByteArray face = ToCp1252(F->Name().left(31));
        face.resize(32, '\0');
        Bytes(face);
        End();
        Simple(META_SELECTOBJECT, {2});
    }
};

// ---------------------------------------------------------------------------
// Reading

class TRecordReader
{
  public:
    // Keeps a reference, not a copy, so the byte array must outlive the reader.
    explicit TRecordReader(const QByteArray& Data) : FData(Data) {}
    // A range that ends exactly at the last byte is accepted, as is an empty one at the end.
    bool Has(qsizetype At, qsizetype Bytes) const
    {
        return At >= 0 && Bytes >= 0 && At + Bytes <= FData.size();
    }
    // A read beyond the end of the data gives 0 instead of failing, so callers check ranges only
    // where 0 would mislead them.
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
    // Gives all of the bytes or none, where QByteArray::mid alone would return a shortened piece.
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

// A device-independent bitmap (header, optional colour table, bits) as an image.
std::shared_ptr<TBitmap> DibImage(const QByteArray& Info, const QByteArray& Bits)
{
    // Too short for the header that AppendDib also writes. A null result makes TReadState::Image
    // leave the picture out without failing the whole file.
    if (Info.size() < 40) return nullptr;
    // A BMP file is a DIB behind a 14-byte file header, so adding one lets Qt's own reader do the
    // decoding. With a 40-byte Info the pixels are announced at offset 54.
    TRecordWriter file;
    file.U8('B');
    file.U8('M');
    file.U32(14 + Info.size() + Bits.size());
    file.U32(0);
    file.U32(14 + Info.size());
    file.Bytes(Info);
    file.Bytes(Bits);
    QImage image;
    if (!image.loadFromData(file.Out, "BMP")) return nullptr;
    auto bitmap = std::make_shared<TBitmap>();
    bitmap->SetImage(image.convertToFormat(QImage::Format_RGB32));
    return bitmap;
}

// Drawing state while a file is read back into records.
struct TReadState
{
    TMetafileData* Data;
    TDrawState Draw;
    // Colours by the file's object number; Select looks here before it looks among the fonts.
    QHash<int, TColor> Brushes;
    QHash<int, const TFont*> Fonts;

    void Font(int Handle, int Height, int Weight, bool Italic, bool Underline, bool StrikeOut, int Charset,
              const QString& Face)
    {
        TFont f;
        f.SetName(Face.isEmpty() ? QStringLiteral("Arial") : Face);
        f.SetHeight(Height);
        f.SetStyle((Weight >= 600 ? FontStyle(fsBold) : 0) | (Italic ? FontStyle(fsItalic) : 0) |
                   (Underline ? FontStyle(fsUnderline) : 0) | (StrikeOut ? FontStyle(fsStrikeOut) : 0));
        f.SetCharset(Charset);
        // Intern returns the list's own copy, so the pointer stays valid after this local font is
        // gone. An earlier font under the same number is replaced.
        Fonts.insert(Handle, Data->Intern(f));
    }
    // A number in neither table, such as a pen or a stock object, leaves the current brush and
    // font as they were.
    void Select(int Handle)
    {
        if (Brushes.contains(Handle))
            Draw.Brush = Brushes.value(Handle);
        else if (Fonts.contains(Handle))
            Draw.Font = Fonts.value(Handle);
    }
    void Fill(const TRect& R)
    {
        // No brush has been selected from the file yet, so there is no colour to fill with.
        if (Draw.Brush < 0) return;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkFill;
        r.Rect = R;
        r.Color = Draw.Brush;
        Data->Records.push_back(r);
    }
    void Text(int X, int Y, const QString& Text)
    {
        if (!Draw.Font || Text.isEmpty()) return;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkText;
        r.Point = Point(X, Y);
        // Keeps only the bits for horizontal and vertical placement. An alignment never set is -1
        // and becomes 0, which is left and top.
        r.TextAlign = qMax(0, Draw.TextAlign) & (TA_CENTER | TA_BASELINE);
        r.BkMode = Draw.BkMode == OPAQUE ? OPAQUE : TRANSPARENT;
        // Text whose colour was never set is black, and its background is white, matching the
        // defaults of a Windows device context.
        r.Color = qMax(0, Draw.TextColor);
        r.BkColor = Draw.BkColor < 0 ? clWhite : Draw.BkColor;
        r.Font = Draw.Font;
        r.Text = Text;
        Data->Records.push_back(r);
    }
    void Image(const TRect& R, std::shared_ptr<TBitmap> Bitmap)
    {
        if (!Bitmap) return;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkImage;
        r.Rect = R;
        r.Graphic = std::move(Bitmap);
        Data->Records.push_back(r);
    }
};

// Reads the records this writer makes. False when the file holds drawing
// records of other kinds, which only a full renderer can show.
bool ReadEmfRecords(const TRecordReader& In, TMetafileData& Data, int& W, int& H)
{
    TReadState s{&Data, {}, {}, {}};
    // The header bounds include their last unit, so 0 to 929 gives 930. A later window extent
    // record overrides this size.
    W = In.I32(16) - In.I32(8) + 1;
    H = In.I32(20) - In.I32(12) + 1;
    qsizetype at = 0;
    while (at < In.Size()) {
        const quint32 type = In.U32(at), size = In.U32(at + 4);
        // The minimum of 8 also guarantees that the loop moves forward; a size of 0 would keep it
        // on the same record for ever.
        if (size < 8 || size % 4 || !In.Has(at, size)) Invalid();
        const qsizetype p = at + 8;
        switch (type) {
        case EMR_HEADER:
        case EMR_SETMAPMODE:
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX:
        case EMR_SETVIEWPORTEXTEX:
        // The table entry simply stays until a create record with the same handle overwrites it,
        // as happens when a brush gives way to the next.
        case EMR_DELETEOBJECT:
            break;
        case EMR_SETWINDOWEXTEX:
            W = In.I32(p);
            H = In.I32(p + 4);
            break;
        case EMR_EOF:
            // Whatever follows the end record is ignored. Running out of data without one is
            // accepted as well.
            return true;
        case EMR_SETBKMODE:
            s.Draw.BkMode = int(In.U32(p));
            break;
        case EMR_SETTEXTALIGN:
            s.Draw.TextAlign = int(In.U32(p));
            break;
        case EMR_SETTEXTCOLOR:
            // Dropping the top byte keeps the colour from being negative, so it can't be taken for
            // the unset value.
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
            // The name ends at the first zero or after 32 units, whichever comes first.
            for (int i = 0; i < 32 && In.U16(p + 32 + 2 * i); ++i)
                face += QChar(In.U16(p + 32 + 2 * i));
            s.Font(int(In.U32(p)), In.I32(p + 4), In.I32(p + 20), In.U8(p + 24), In.U8(p + 25), In.U8(p + 26),
                   In.U8(p + 27), face);
            break;
        }
        case EMR_RECTANGLE:
            s.Fill(Rect(In.I32(p), In.I32(p + 4), In.I32(p + 8), In.I32(p + 12)));
            break;
        case EMR_EXTTEXTOUTW: {
            // These offsets count from the start of the record, so at is the base here and not p.
            const quint32 chars = In.U32(at + 44), offset = In.U32(at + 48);
            // Checked before the loop, because reads beyond the end would otherwise yield zero
            // characters, up to the count the file claims.
            if (!In.Has(at + offset, qsizetype(chars) * 2)) Invalid();
            QString text;
            for (quint32 i = 0; i < chars; ++i)
                text += QChar(In.U16(at + offset + 2 * i));
            s.Text(In.I32(at + 36), In.I32(at + 40), text);
            break;
        }
        case EMR_STRETCHDIBITS:
            // Right and bottom come from the target size; the source rectangle isn't looked at,
            // and the whole bitmap is used.
            s.Image(Rect(In.I32(at + 24), In.I32(at + 28), In.I32(at + 24) + In.I32(at + 72),
                         In.I32(at + 28) + In.I32(at + 76)),
                    DibImage(In.Mid(at + In.U32(at + 48), In.U32(at + 52)),
                             In.Mid(at + In.U32(at + 56), In.U32(at + 60))));
            break;
        default:
            // The records gathered so far remain in Data, so the caller has to start again with an
            // empty list.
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
    // The graphic is built only from converted data, so there is no stream form to load. A page
    // that holds it is saved from TMetafileData::Original instead.
    void LoadFromStream(QIODevice&) override { Invalid(); }
    void SaveToStream(QIODevice&) const override {}
    void Draw(TCanvas& Canvas, const TRect& Rect) const override { Canvas.StretchDraw(Rect, this); }
    void Paint(QPainter& Painter, const QRectF& Target) const override
    {
        // The SVG is parsed on each paint and scaled to Target, so it stays sharp at any size,
        // including when ImageOf paints it for a WMF.
        QSvgRenderer renderer(FSvg);
        renderer.render(&Painter, Target);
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

QByteArray EmfToSvg(const QByteArray& Emf)
{
    // Passed to the library by address, so the order and types of these members must match what
    // the library expects.
    struct Options
    {
        char* NameSpace;
        bool Verbose, EmfPlus, SvgDelimiter;
        double ImgHeight, ImgWidth;
    };
    using Convert = int (*)(char*, size_t, char**, size_t*, Options*);
    // The lookup runs once per process and its failure is remembered too, so a library installed
    // later is found only after a restart.
    static Convert convert = [] {
        void* lib = dlopen("libemf2svg.so.1", RTLD_NOW | RTLD_LOCAL);
        return lib ? reinterpret_cast<Convert>(dlsym(lib, "emf2svg")) : nullptr;
    }();
    if (!convert) return {};
    char empty[] = "";
    Options options{empty, false, true, true, 0, 0};
    // The converter takes a writable pointer. Calling data() on this copy detaches it, so the
    // caller's bytes stay unchanged, and they are kept as Original.
    QByteArray input = Emf;
    char* out = nullptr;
    size_t length = 0;
    const int ok = convert(input.data(), size_t(input.size()), &out, &length, &options);
    QByteArray svg = ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
    // The buffer was allocated by the library and copied above; free accepts the null left by a
    // failed call.
    free(out);
    return svg;
}

void LoadEmf(const QByteArray& Bytes, TMetafile& Page, std::shared_ptr<const TMetafileData>& Result)
{
    const TRecordReader in(Bytes);
    if (in.Size() < 88 || in.U32(0) != EMR_HEADER || in.U32(40) != 0x464D4520) Invalid();
    auto data = std::make_shared<TMetafileData>();
    int w = 0, h = 0;
    if (!ReadEmfRecords(in, *data, w, h)) {
        const QByteArray svg = EmfToSvg(Bytes);
        if (svg.isEmpty()) Invalid();
        // Discards the records read before the unknown one, which would otherwise be drawn beneath
        // the rendered picture.
        data = std::make_shared<TMetafileData>();
        // SaveToStream writes these bytes back unchanged, so the file doesn't lose what the
        // rendering can't carry.
        data->Original = Bytes;
        TMetafileRecord r;
        r.Kind = TMetafileRecord::rkImage;
        // The size comes from the header bounds, or from a window extent met before reading
        // stopped.
        r.Rect = Rect(0, 0, w, h);
        r.Graphic = std::make_shared<TSvgGraphic>(svg, w, h);
        data->Records.push_back(r);
    }
    if (w <= 0 || h <= 0) Invalid();
    Page.SetWidth(w);
    Page.SetHeight(h);
    Result = std::move(data);
}

QString FromCp1252(const QByteArray& Bytes)
{
    // Bytes without a character stand for themselves here, 0x81 becoming U+0081, so each byte
    // gives exactly one character.
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    QString s;
    for (char c : Bytes) {
        const quint8 b = quint8(c);
        s += QChar(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b));
    }
    return s;
}

// A placeable WMF with the records this writer makes; records of other
// kinds are passed over.
void LoadWmf(const QByteArray& Bytes, TMetafile& Page, std::shared_ptr<const TMetafileData>& Result)
{
    const TRecordReader in(Bytes);
    // 40 bytes are the two headers, 22 and 18, that come before the first record.
    if (in.Size() < 40 || in.U32(0) != 0x9AC6CDD7) Invalid();
    // Also keeps the scaling below from dividing by zero.
    const int inch = in.U16(14) ? in.U16(14) : LogicalPerInch;
    const int boxW = in.I16(10) - in.I16(6), boxH = in.I16(12) - in.I16(8);
    auto data = std::make_shared<TMetafileData>();
    TReadState s{data.get(), {}, {}, {}};
    std::vector<bool> used;
    // WMF objects carry no number in the file: each new one takes the lowest free slot. With 0, 1
    // and 2 in use and 1 deleted, the next object becomes 1.
    auto newObject = [&used] {
        size_t i = 0;
        while (i < used.size() && used[i])
            ++i;
        if (i == used.size()) used.push_back(true);
        used[i] = true;
        return int(i);
    };
    // A box 1440 wide at 1440 units per inch becomes 93 logical units. A window extent record
    // replaces both values.
    int w = qRound(double(boxW) * LogicalPerInch / inch), h = qRound(double(boxH) * LogicalPerInch / inch);
    qsizetype at = 22 + 18;
    while (at + 6 <= in.Size()) {
        const qsizetype size = qsizetype(in.U32(at)) * 2;
        const int function = in.U16(at + 4);
        if (size < 6 || !in.Has(at, size)) Invalid();
        const qsizetype p = at + 6;
        switch (function) {
        case META_EOF:
            // Moving to the end stops the loop, since a break would only leave the switch and go
            // on to the next record.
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
            // Frees the slot for the next created object; the entries go as well, so a later
            // select can't find the old brush or font.
            if (index < int(used.size())) used[size_t(index)] = false;
            s.Brushes.remove(index);
            s.Fonts.remove(index);
            break;
        }
        case META_CREATEPENINDIRECT:
            // A pen draws nothing here but still takes up a slot; without this, the objects after
            // it would get the wrong numbers.
            newObject();
            break;
        case META_CREATEBRUSHINDIRECT:
            s.Brushes.insert(newObject(), TColor(in.U32(p + 2) & 0xFFFFFF));
            break;
        case META_CREATEFONTINDIRECT: {
            QByteArray face = in.Mid(p + 18, 32);
            // Only the part before the first zero is the name, and the padding after it would
            // otherwise become part of the font name.
            face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
            s.Font(newObject(), in.I16(p), in.I16(p + 8), in.U8(p + 10), in.U8(p + 11), in.U8(p + 12),
                   in.U8(p + 13), FromCp1252(face));
            break;
        }
        case META_RECTANGLE:
            s.Fill(Rect(in.I16(p + 6), in.I16(p + 4), in.I16(p + 2), in.I16(p)));
            break;
        case META_EXTTEXTOUT: {
            const int length = in.I16(p + 4), options = in.U16(p + 6);
            // Either option means that four words of rectangle stand between the fixed part and
            // the text.
            const qsizetype text = p + 8 + (options & (ETO_OPAQUE | 4) ? 8 : 0);
            // A negative length becomes 0, and TReadState::Text drops empty strings.
            s.Text(in.I16(p + 2), in.I16(p), FromCp1252(in.Mid(text, qMax(0, length))));
            break;
        }
        case META_STRETCHDIB: {
            // 28 is the 6-byte record head plus 22 bytes of parameters. A shorter record gives a
            // negative length, for which Mid returns nothing and no image is added.
            const QByteArray dib = in.Mid(p + 22, size - 28);
            // A DIB starts with the size of its own header, 40 for the ones written here, and is
            // split at that point.
            const quint32 header = dib.size() >= 4 ? qFromLittleEndian<quint32>(dib.constData()) : 0;
            s.Image(Bounds(in.I16(p + 20), in.I16(p + 18), in.I16(p + 16), in.I16(p + 14)),
                    DibImage(dib.left(header), dib.mid(header)));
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
    Result = std::move(data);
}

void WriteFile(const QString& FileName, const QByteArray& Data)
{
    QFile file(FileName);
    // A short write is treated like a failed open, so a full disk is reported as well.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Data) != Data.size())
        throw EInvalidGraphic(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
}

} // namespace

// A page read from another program's file goes out byte for byte; any other page is written from
// its records, and one without data as an empty page.
void TMetafile::SaveToStream(QIODevice& Stream) const
{
    const QByteArray data =
        FData && !FData->Original.isEmpty() ? FData->Original : TEmfWriter().Write(*this, FData.get());
    if (Stream.write(data) != data.size()) throw EInvalidGraphic(QStringLiteral("Cannot write the metafile"));
}

// Original is never used here because it holds EMF bytes. Such a page is written from its rendered
// record, as a bitmap.
void TMetafile::SaveToWmfStream(QIODevice& Stream) const
{
    const QByteArray data = TWmfWriter().Write(*this, FData.get());
    if (Stream.write(data) != data.size()) throw EInvalidGraphic(QStringLiteral("Cannot write the metafile"));
}

void TMetafile::SaveToFile(const QString& FileName) const
{
    // The file is built in memory first, so an exception while writing the records leaves an
    // existing file of that name as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Only the last extension counts, in any case: "page.WMF" gives a Windows metafile, and every
    // other name an enhanced one.
    if (QFileInfo(FileName).suffix().compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0)
        SaveToWmfStream(buffer);
    else
        SaveToStream(buffer);
    WriteFile(FileName, buffer.data());
}

void TMetafile::LoadFromStream(QIODevice& Stream)
{
    const QByteArray bytes = Stream.readAll();
    std::shared_ptr<const TMetafileData> data;
    // Data shorter than four bytes goes to LoadEmf, whose length check refuses it.
    if (bytes.size() >= 4 && qFromLittleEndian<quint32>(bytes.constData()) == 0x9AC6CDD7)
        LoadWmf(bytes, *this, data);
    else
        LoadEmf(bytes, *this, data);
    // Reached only when loading succeeded. The list is replaced, not changed, so copies that share
    // the old one keep their contents.
    FData = std::move(data);
}
