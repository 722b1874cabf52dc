// The two metafile file formats as this writer and reader use them: record
// numbers, constants and little-endian output. Private to the metafile sources.
#pragma once

#include "MetafileData.h"

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace vrex {

namespace MetafileFormat {

// The reference device: one logical unit of a page is one dot of 93 per inch.
constexpr int LogicalPerInch = 93;

// ---------------------------------------------------------------------------
// Little-endian output with records whose size is patched when they end.

class TRecordWriter
{
  public:
    QByteArray Out;
    int Records = 0;
    qint64 Largest = 0; // bytes of the largest record

    void U8(int V) { Out.append(char(V & 0xFF)); }
    void U16(int V)
    {
        char b[2];
        qToLittleEndian<quint16>(quint16(V), b);
        Out.append(b, 2);
    }
    void U32(int64_t V)
    {
        char b[4];
        qToLittleEndian<quint32>(quint32(V), b);
        Out.append(b, 4);
    }
    void F32(float V)
    {
        quint32 bits;
        memcpy(&bits, &V, 4);
        U32(bits);
    }
    void Bytes(const QByteArray& B) { Out.append(B); }
    void Pad(int Multiple)
    {
        while (Out.size() % Multiple)
            Out.append('\0');
    }
    void Patch32(qsizetype At, int64_t V) { qToLittleEndian<quint32>(quint32(V), Out.data() + At); }
    void Patch16(qsizetype At, int V) { qToLittleEndian<quint16>(quint16(V), Out.data() + At); }
};

// Drawing state of a writer or reader: a record is written only when it changes something.
struct TDrawState
{
    TColor Brush = -1;
    TColor TextColor = -1;
    TColor BkColor = -1;
    int TextAlign = -1;
    int BkMode = -1;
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
constexpr int64_t WHITE_BRUSH = 0x80000000;
constexpr int64_t NULL_PEN = 0x80000008;
constexpr int MM_ANISOTROPIC = 8;
constexpr int ETO_OPAQUE = 2;
constexpr int64_t SRCCOPY = 0x00CC0020;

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

// A bitmap as a device-independent bitmap: header and 24-bit rows, bottom up.
void AppendDib(const QImage& Source, QByteArray& Header, QByteArray& Bits);
// Code page 1252; characters it lacks become "?".
QByteArray ToCp1252(const QString& S);
QString FromCp1252(const QByteArray& Bytes);

// A text in a Windows code page: the font charset that names the page, the
// bytes, and how many bytes each character took (one or two).
struct TCodePageText
{
    int Charset = 0;
    QByteArray Bytes;
    std::vector<int> CharBytes;
};
// S in the first code page that holds all of it, PreferredCharset's own page
// first; in code page 1252 with "?" for what it lacks when none does.
TCodePageText ToCodePage(const QString& S, int PreferredCharset);
// Bytes of a text drawn with a font of Charset; code page 1252 for a charset
// without a page here, and for bytes that do not decode.
QString FromCodePage(const QByteArray& Bytes, int Charset);

} // namespace MetafileFormat

} // namespace vrex
