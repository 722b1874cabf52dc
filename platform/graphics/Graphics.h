// Graphics of the platform layer: colours in the platform's $00BBGGRR layout,
// fonts, brushes and pens, graphics (bitmaps, compressed images, icons and the
// metafile page), pictures, the text metrics provider and the canvas.
//
// A canvas draws either straight onto a QPainter (a widget, an image, a PDF
// writer, the printer) or, as TMetafileCanvas, records into a metafile: a
// display list in logical units that StretchDraw replays scaled into any
// rect. Every page of a report passes through that one replay path.
//
// Text is measured through one process-wide metrics provider (TextMetrics()),
// which tests replace with fixed metrics so that layouts are exact.
#pragma once

#include "VrexGlobal.h"

#include "Classes.h"
#include "TypInfo.h"
#include "Types.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QRectF;

namespace vrex {

class TCanvas;
class TBitmap;

// ---------------------------------------------------------------------------
// Colours: $00BBGGRR; a negative value is a system colour ($80000000 | index).

using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

constexpr TColor SystemColor(int Index)
{
    return TColor(0x80000000u | unsigned(Index));
}
constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// A system colour becomes the RGB of the application palette (classic values
// where the palette has no counterpart); any other value is returned as it is.
VREX_EXPORT TColor ColorToRGB(TColor Color);
// The RGB of ColorToRGB; clNone gives a transparent colour.
VREX_EXPORT QColor ToQColor(TColor Color);
VREX_EXPORT TColor QColorToColor(const QColor& Color);
// Colour names of the stored form ("clNavy"); false when the value has no name.
VREX_EXPORT bool ColorToIdent(int64_t Color, QString& Ident);
VREX_EXPORT bool IdentToColor(const QString& Ident, int64_t& Color); // ignoring letter case
// The name when there is one, else "$00BBGGRR" (eight hex digits).
VREX_EXPORT QString ColorToString(TColor Color);
// A name, or a number ("$800000", "8388608"); EConvertError for anything else.
VREX_EXPORT TColor StringToColor(const QString& S);
// tkInteger "TColor" with the colour names as identifiers.
VREX_EXPORT const TTypeInfo* TypeInfoColor();

// ---------------------------------------------------------------------------
// Fonts, brushes and pens.

enum TFontStyle
{
    fsBold,
    fsItalic,
    fsUnderline,
    fsStrikeOut
};
// A bit set: bit (1 << TFontStyle).
using TFontStyles = unsigned;
constexpr TFontStyles FontStyle(TFontStyle S)
{
    return 1u << unsigned(S);
}
VREX_EXPORT const TTypeInfo* TypeInfoFontStyles(); // tkSet "TFontStyles" over fsBold .. fsStrikeOut

enum TFontPitch
{
    fpDefault,
    fpVariable,
    fpFixed
};

constexpr int DEFAULT_CHARSET = 1;
constexpr int ANSI_CHARSET = 0;
// Character set identifiers of the stored form ("DEFAULT_CHARSET"); false
// when the value has none.
VREX_EXPORT bool CharsetToIdent(int64_t Charset, QString& Ident);
VREX_EXPORT bool IdentToCharset(const QString& Ident, int64_t& Charset); // ignoring letter case
VREX_EXPORT const TTypeInfo* TypeInfoFontCharset(); // tkInteger "TFontCharset" with the identifiers
VREX_EXPORT const TTypeInfo* TypeInfoFontPitch();   // fpDefault, fpVariable, fpFixed

class VREX_EXPORT TFont : public TPersistent
{
  public:
    VREX_PERSISTENT(TFont, TPersistent)

    // "MS Sans Serif", 8 points at 96 pixels per inch (Height -11),
    // clWindowText, DEFAULT_CHARSET, no style.
    TFont();

    const QString& Name() const { return FName; }
    void SetName(const QString& Value);
    // Points: -MulDiv(Height, 72, PixelsPerInch).
    int Size() const;
    void SetSize(int Value); // Height := -MulDiv(Value, PixelsPerInch, 72)
    // Negative: character height in pixels (logical units on a page);
    // positive: cell height, internal leading included.
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);
    int Charset() const { return FCharset; }
    void SetCharset(int Value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch Value);
    // A plain store: Height is not recomputed.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

    // Called after every change of an attribute.
    std::function<void()> OnChange;

    // Copies Name, Height, Style, Color, Charset and Pitch; PixelsPerInch stays.
    void Assign(const TPersistent* Source) override;
    // Set by pixel size (|Height|, or the em height for a positive cell
    // height), with hinting off, so that measures hold at every scale.
    QFont ToQFont() const;
    // Name, height, style and charset, the identity of a font in caches and metafiles.
    QString Key() const;
    // Whether Other has the same Key(), without building either key.
    bool SameKey(const TFont& Other) const
    {
        // A font copied from another shares its name's text.
        const bool sameName =
            (FName.constData() == Other.FName.constData() && FName.size() == Other.FName.size()) ||
            FName == Other.FName;
        return FHeight == Other.FHeight && FStyle == Other.FStyle && FCharset == Other.FCharset &&
               FPitch == Other.FPitch && sameName;
    }

  private:
    void Changed();
    QString FName;
    int FHeight = -11;
    int FPixelsPerInch = 96;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
    int FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
};

enum TBrushStyle
{
    bsSolid,
    bsClear
};

class VREX_EXPORT TBrush : public TPersistent
{
  public:
    VREX_PERSISTENT(TBrush, TPersistent)
    TColor Color() const { return FColor; }
    // A colour other than clNone makes a clear brush solid again.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value) { FStyle = Value; }
    void Assign(const TPersistent* Source) override;

  private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

enum TPenStyle
{
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear
};

class VREX_EXPORT TPen : public TPersistent
{
  public:
    VREX_PERSISTENT(TPen, TPersistent)
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value) { FStyle = Value; }
    void Assign(const TPersistent* Source) override;

  private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
};

// ---------------------------------------------------------------------------
// Text metrics: one provider for every canvas of the process.

class VREX_EXPORT TTextMetrics
{
  public:
    virtual ~TTextMetrics();
    // The default: qCeil(QFontMetricsF::horizontalAdvance) of ToQFont().
    virtual int TextWidth(const TFont& Font, const QString& Text) const;
    // The default: qCeil(QFontMetricsF::height()).
    virtual int TextHeight(const TFont& Font, const QString& Text) const;
    // Distance from the top of the text to its baseline, in logical units.
    virtual double Ascent(const TFont& Font) const;
    // Advance of each character, summing to no more than TextWidth (the
    // per-character spacing of a metafile file's text).
    virtual std::vector<int> CharAdvances(const TFont& Font, const QString& Text) const;
};

// Fixed metrics for tests: every character CharWidth wide, every text Height high.
class VREX_EXPORT TFixedTextMetrics : public TTextMetrics
{
  public:
    TFixedTextMetrics(int CharWidth, int Height, double Ascent = -1); // ascent 80% of Height by default
    int TextWidth(const TFont& Font, const QString& Text) const override;
    int TextHeight(const TFont& Font, const QString& Text) const override;
    double Ascent(const TFont& Font) const override;
    std::vector<int> CharAdvances(const TFont& Font, const QString& Text) const override;

  private:
    int FCharWidth;
    int FHeight;
    double FAscent;
};

VREX_EXPORT TTextMetrics& TextMetrics();
// Installs a provider; nullptr restores the default.
VREX_EXPORT void SetTextMetrics(std::unique_ptr<TTextMetrics> Metrics);

// ---------------------------------------------------------------------------
// Graphics.

class EInvalidGraphic
    : public Exception // "Bitmap image is not valid", "Unknown picture file extension (.%s)"
{
  public:
    using Exception::Exception;
};

class VREX_EXPORT TGraphic : public TPersistent
{
  public:
    VREX_PERSISTENT(TGraphic, TPersistent)

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;
    // Loading replaces the content, or raises EInvalidGraphic and keeps it.
    void LoadFromFile(const QString& FileName);
    virtual void LoadFromStream(QIODevice& Stream) = 0;
    virtual void SaveToStream(QIODevice& Stream) const = 0;
    virtual void SaveToFile(const QString& FileName) const;
    // Draws the graphic stretched into Rect.
    virtual void Draw(TCanvas& Canvas, const TRect& Rect) const = 0;
    // Paints onto a painter, stretched into Target (device coordinates of the painter).
    virtual void Paint(QPainter& Painter, const QRectF& Target) const = 0;
    // A copy of the same class and content.
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    // The picture's stored data: by default the stream form.
    virtual void ReadData(QIODevice& Stream) { LoadFromStream(Stream); }
    virtual void WriteData(QIODevice& Stream) const { SaveToStream(Stream); }

  protected:
    // Writes Data as the whole file; EInvalidGraphic when that fails.
    static void WriteFile(const QString& FileName, const QByteArray& Data);
};

// A graphic over an image decoded by Qt.
class VREX_EXPORT TRasterGraphic : public TGraphic
{
  public:
    VREX_PERSISTENT(TRasterGraphic, TGraphic)
    int Width() const override { return FImage.width(); }
    int Height() const override { return FImage.height(); }
    bool Empty() const override { return FImage.isNull(); }
    void LoadFromStream(QIODevice& Stream) override;
    void SaveToStream(QIODevice& Stream) const override;
    void Draw(TCanvas& Canvas, const TRect& Rect) const override;
    void Paint(QPainter& Painter, const QRectF& Target) const override;
    void Assign(const TPersistent* Source) override; // from any raster graphic
    const QImage& Image() const { return FImage; }
    void SetImage(const QImage& Image)
    {
        FImage = Image;
        FFile.clear();
    }

  protected:
    // The stored data of a bitmap or a JPEG image: a 32-bit little-endian
    // size, then the file. EInvalidGraphic when the size claims more bytes
    // than the stream holds, before anything is allocated for them.
    void ReadSizedData(QIODevice& Stream);
    void WriteSizedData(QIODevice& Stream) const;
    virtual const char* Format() const = 0;     // Qt image format: "BMP", "PNG", ...
    virtual QString InvalidMessage() const = 0; // text of EInvalidGraphic for unreadable data
    QImage FImage;
    // The file as read, written back as it was until the image changes: a
    // stored form written again keeps its pictures byte for byte (a JPEG
    // encoded again would lose more at every save).
    QByteArray FFile;
};

class VREX_EXPORT TBitmap : public TRasterGraphic
{
  public:
    VREX_PERSISTENT(TBitmap, TRasterGraphic)
    TBitmap();
    TBitmap(int Width, int Height);
    ~TBitmap() override;
    void SetWidth(int Value);
    void SetHeight(int Value);
    void SetSize(int Width, int Height); // new area is white
    // A canvas that paints into the bitmap.
    TCanvas& Canvas();
    std::unique_ptr<TGraphic> Clone() const override;
    // The registered bitmap resource Name; EResNotFound-like EInvalidGraphic
    // "Resource %s not found" when none is registered.
    void LoadFromResourceName(const QString& Name);
    // The stored data: a 32-bit size, then the bitmap file.
    void ReadData(QIODevice& Stream) override { ReadSizedData(Stream); }
    void WriteData(QIODevice& Stream) const override { WriteSizedData(Stream); }

  protected:
    const char* Format() const override { return "BMP"; }
    QString InvalidMessage() const override;

  private:
    friend class TBitmapCanvas;
    std::unique_ptr<TCanvas> FCanvas;
};

// Bitmap resources by name ("TESTIMAGE"); the factory draws the image.
VREX_EXPORT void RegisterBitmapResource(const QString& Name, std::function<QImage()> Factory);

class VREX_EXPORT TJPEGImage : public TRasterGraphic
{
  public:
    VREX_PERSISTENT(TJPEGImage, TRasterGraphic)
    std::unique_ptr<TGraphic> Clone() const override;
    // The stored data: a 32-bit size, then the JPEG file. Data that is the
    // JPEG file alone (as this system wrote it before) is read too.
    void ReadData(QIODevice& Stream) override;
    void WriteData(QIODevice& Stream) const override { WriteSizedData(Stream); }

  protected:
    const char* Format() const override { return "JPG"; }
    QString InvalidMessage() const override;
};

class VREX_EXPORT TPngImage : public TRasterGraphic
{
  public:
    VREX_PERSISTENT(TPngImage, TRasterGraphic)
    std::unique_ptr<TGraphic> Clone() const override;

  protected:
    const char* Format() const override { return "PNG"; }
    QString InvalidMessage() const override;
};

class VREX_EXPORT TIcon : public TRasterGraphic
{
  public:
    VREX_PERSISTENT(TIcon, TRasterGraphic)
    std::unique_ptr<TGraphic> Clone() const override;

  protected:
    const char* Format() const override { return "ICO"; }
    QString InvalidMessage() const override;
};

// ---------------------------------------------------------------------------
// The metafile: a page as a display list in logical units.

// Win32 values of the text-align flags and background modes.
constexpr int TA_LEFT = 0;
constexpr int TA_RIGHT = 2;
constexpr int TA_CENTER = 6;
constexpr int TA_TOP = 0;
constexpr int TA_BOTTOM = 8;
constexpr int TA_BASELINE = 24;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// One drawing operation in logical units, as a canvas emits it and a
// metafile keeps it. Colours are RGB, system colours already resolved.
struct VREX_EXPORT TMetafileRecord
{
    enum TKind
    {
        rkText,
        rkFill,
        rkImage
    };
    TKind Kind = rkFill;
    TRect Rect;   // fill and image: the destination, right and bottom exclusive
    TPoint Point; // text: the point the alignment flags refer to
    int TextAlign = TA_LEFT | TA_TOP;
    int BkMode = TRANSPARENT;
    TColor Color = clBlack;      // text or fill
    TColor BkColor = clWhite;    // the box behind opaque text
    const TFont* Font = nullptr; // text; interned by a metafile, so records share it
    QString Text;
    std::shared_ptr<const TGraphic> Graphic; // image: stretched into Rect
};

// Draws one record on Painter in the painter's current coordinates.
VREX_EXPORT void PlayMetafileRecord(QPainter& Painter, const TMetafileRecord& Record);
// The box a text record covers, placed by its alignment flags with the
// metrics provider's width, height and ascent.
VREX_EXPORT QRectF TextRecordBox(const TMetafileRecord& Record);

class TMetafileData;

class VREX_EXPORT TMetafile : public TGraphic
{
  public:
    VREX_PERSISTENT(TMetafile, TGraphic)
    TMetafile();
    ~TMetafile() override;

    // Logical units (93 per inch on a report page).
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int Value) { FWidth = Value; }
    void SetHeight(int Value) { FHeight = Value; }
    bool Empty() const override;
    void Clear(); // no records; the size stays

    // Replays the records scaled from (0, 0, Width, Height) into Rect.
    void Draw(TCanvas& Canvas, const TRect& Rect) const override;
    void Paint(QPainter& Painter, const QRectF& Target) const override;
    std::unique_ptr<TGraphic> Clone() const override;
    void Assign(const TPersistent* Source) override; // from a metafile

    // The enhanced format; a file named "*.wmf" is written as a placeable WMF.
    void SaveToFile(const QString& FileName) const override;
    void SaveToStream(QIODevice& Stream) const override; // enhanced format
    void SaveToWmfStream(QIODevice& Stream) const;
    // Reads a metafile file (enhanced, or placeable WMF); EInvalidGraphic
    // "Metafile is not valid" for anything else.
    void LoadFromStream(QIODevice& Stream) override;

    int RecordCount() const;
    // One line per record, for tests and diagnostics:
    //   text 43,3 ta=0 color=$000000 font=Arial/-11 "Page 1"   (opaque text adds bk=$BBGGRR)
    //   fill 0,0-80,17 color=$800000
    //   image 10,20-50,40 64x32
    QString Dump() const;
    bool SameRecords(const TMetafile& Other) const;

  private:
    friend class TMetafileCanvas;
    const TMetafileData* Recording() const { return FData.get(); }
    void SetRecording(std::shared_ptr<const TMetafileData> Data);
    std::shared_ptr<const TMetafileData> FData; // shared by copies, never changed once handed over
    int FWidth = 0;
    int FHeight = 0;
};

// ---------------------------------------------------------------------------
// Pictures.

class VREX_EXPORT TPicture : public TPersistent
{
  public:
    VREX_PERSISTENT(TPicture, TPersistent)
    TPicture();
    ~TPicture() override;

    TGraphic* Graphic() const { return FGraphic.get(); } // none when empty
    void SetGraphic(const TGraphic* Value);              // a copy; none empties the picture
    // The graphic as a bitmap; an empty bitmap replaces any other graphic.
    TBitmap* Bitmap();
    int Width() const;  // 0 when empty
    int Height() const; // 0 when empty

    // The graphic class by extension: .bmp .ico .jpg .jpeg .png .emf .wmf.
    // An unknown extension or unreadable content raises EInvalidGraphic and
    // the picture keeps what it held.
    void LoadFromFile(const QString& FileName);
    void SaveToFile(const QString& FileName) const; // nothing for an empty picture

    // From a picture, a graphic, or none (empties); any other source is
    // asked to assign itself (Source->AssignTo).
    void Assign(const TPersistent* Source) override;
    // "Data": the graphic's class name as a short string, then its data;
    // written only when the picture holds a graphic.
    void DefineProperties(TFiler* Filer) override;
    QByteArray SaveData() const;           // empty for an empty picture
    void LoadData(const QByteArray& Data); // EInvalidGraphic for unknown content

    std::function<void()> OnChange;

  private:
    void Changed();
    std::unique_ptr<TGraphic> FGraphic;
};

// A graphic of the class named ("TBitmap", "TMetafile", ...); none when unknown.
VREX_EXPORT std::unique_ptr<TGraphic> CreateGraphic(const QString& ClassName);

// ---------------------------------------------------------------------------
// Canvases.

class VREX_EXPORT TCanvas
{
  public:
    // Draws on Painter, which must stay active while the canvas is used.
    explicit TCanvas(QPainter* Painter);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas();

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(&Value); }
    TBrush& Brush() { return FBrush; }
    TPen& Pen() { return FPen; }
    QPainter* Painter() const { return FPainter; }

    // Through the metrics provider with the canvas's font.
    int TextWidth(const QString& Text) const;
    int TextHeight(const QString& Text) const;

    // TA_LEFT / TA_RIGHT / TA_CENTER with TA_TOP / TA_BOTTOM / TA_BASELINE.
    void SetTextAlign(int Flags) { FTextAlign = Flags; }
    int GetTextAlign() const { return FTextAlign; }
    // TRANSPARENT or OPAQUE (the text's box filled with the brush colour).
    void SetBkMode(int Mode) { FBkMode = Mode; }
    int GetBkMode() const { return FBkMode; }

    // The text in the canvas's font and font colour, placed by the text-align flags.
    void TextOut(int X, int Y, const QString& Text);
    // Fills with the brush colour, right and bottom edges exclusive; a clear
    // brush or clNone fills nothing.
    void FillRect(const TRect& Rect);
    // The graphic stretched into Rect; none or an empty graphic draws nothing.
    void StretchDraw(const TRect& Rect, const TGraphic* Graphic);
    void Draw(int X, int Y, const TGraphic* Graphic); // at its own size
    // Copies W x H pixels of Source from (SX, SY) to (X, Y), SRCCOPY.
    void BitBlt(int X, int Y, int W, int H, const TBitmap* Source, int SX, int SY);

  protected:
    TCanvas(); // a canvas whose subclass takes the records
    // Every drawing operation ends here as one record.
    virtual void Emit(const TMetafileRecord& Record);
    // A recording canvas: texts and fills that pack go straight into Data,
    // with no record made for them; the rest still comes through Emit.
    void RecordInto(TMetafileData* Data) { FRecording = Data; }

  private:
    QPainter* FPainter = nullptr;
    TMetafileData* FRecording = nullptr;
    TFont FFont;
    TBrush FBrush;
    TPen FPen;
    int FTextAlign = TA_LEFT | TA_TOP;
    int FBkMode = OPAQUE;
};

// Records onto a metafile. The recording is handed to the metafile when the
// canvas is destroyed; until then the metafile keeps what it had.
class VREX_EXPORT TMetafileCanvas : public TCanvas
{
  public:
    // ReferenceDevice 0 is the screen; measures come from the metrics provider either way.
    TMetafileCanvas(TMetafile* Metafile, int ReferenceDevice);
    ~TMetafileCanvas() override;
    // Makes room for as many records and as much text as Like holds: pages of
    // one report are much alike, so the recording then grows without copies.
    void ReserveLike(const TMetafile& Like);

  protected:
    void Emit(const TMetafileRecord& Record) override;

  private:
    TMetafile* FMetafile;
    std::unique_ptr<TMetafileData> FData;
};

} // namespace vrex
