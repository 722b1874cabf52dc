// The display list behind a metafile, shared by the recorder, the replay and
// the file writer and reader. Once handed to a metafile it never changes, so
// copies of a page share it.
//
// A report keeps every page of a build in memory, hundreds of records a
// page, so records are stored packed: 12 bytes each, with the fonts, colours
// and text styles of the page in small tables, the texts in a pool (a byte a
// character when they are Latin-1) and the images beside. Every reader sees a record decoded as a
// TMetafileRecord.
#pragma once

#include "VrexGlobal.h"

#include "Graphics.h"

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <vector>

namespace vrex {

class VREX_EXPORT TMetafileData
{
  public:
    // Appends Record; its font becomes this list's own copy of the record's font.
    void Add(const TMetafileRecord& Record);
    // Append a text or a fill record of these parts, as Add would, when it
    // packs; False, and nothing added, when it does not.
    bool AddPackedText(TPoint Point, int TextAlign, int BkMode, TColor Color, TColor BkColor,
                       const TFont* Font, const QString& Text);
    bool AddPackedFill(const TRect& Rect, TColor Color);
    // This list's copy of Font, made the first time a font of its key is seen.
    const TFont* Intern(const TFont& Font);

    size_t Count() const { return FRecords.size(); }
    bool Empty() const { return FRecords.empty(); }
    // Record Index (below Count()), as it was added. Of the fields a record's
    // kind does not use, none is kept: they read as their defaults.
    TMetafileRecord Record(size_t Index) const;
    // Room for Records records and PoolChars characters of text.
    void Reserve(size_t Records, qsizetype PoolChars);
    qsizetype PoolSize() const { return FPool8.size() + FPool16.size(); }
    // Gives back the spare room of the recording when it is more than a little,
    // and the look-up tables of the recording; called when it is handed over.
    void Squeeze();

    std::vector<std::unique_ptr<TFont>> Fonts; // every font the records refer to
    // The enhanced metafile file a page drawn by another program was read
    // from; written back as it is, since the records only render it.
    QByteArray Original;

  private:
    // A record as kept, in 12 bytes. Whatever does not fit (a coordinate
    // beyond 16 bits, a long text, a full table) sends the whole record to
    // FWide instead.
    struct TPacked
    {
        uint8_t Kind;   // TMetafileRecord::TKind, kUtf16Text or kWide
        uint8_t Style;  // text: index in FStyles; fill: index in FColors
        int16_t X1, Y1; // text: the point; fill and image: the left top
        // Text: the length, then the offset in its pool (low, high half).
        // Fill and image: the right bottom; image: then the index in FImages.
        uint16_t A, B, C;
    };
    static_assert(sizeof(TPacked) == 12);
    // What a text record draws with, besides its text and point.
    struct TTextStyle
    {
        uint16_t Font;    // index in Fonts, or kNoFont
        uint16_t Color;   // index in FColors
        uint16_t BkColor; // index in FColors
        uint8_t TextAlign;
        uint8_t BkMode;
    };
    static constexpr uint8_t kUtf16Text = 0x80; // a text record whose text is in FPool16
    static constexpr uint8_t kWide = 0xFF;
    static constexpr uint16_t kNoFont = 0xFFFF;
    static constexpr size_t kTableSize = 0xFFFF; // fonts or colours a table holds
    static constexpr size_t kStyles = 0xFF;      // text styles, and colours a fill refers to

    int InternIndex(const TFont& Font);
    int InternByKey(const TFont& Font);
    int ColorIndex(TColor Color);            // -1 when the table is full
    int StyleIndex(const TTextStyle& Style); // -1 when the table is full
    // The style of a text drawn with these; -1 when a table is full.
    int TextStyleIndex(int TextAlign, int BkMode, TColor Color, TColor BkColor, const TFont* Font);
    bool Pack(const TMetafileRecord& Record, TPacked& Packed);
    bool PackText(TPoint Point, int TextAlign, int BkMode, TColor Color, TColor BkColor, const TFont* Font,
                  const QString& Text, TPacked& Packed);
    bool PackRect(uint8_t Kind, const TRect& Rect, TPacked& Packed);
    bool PackFill(const TRect& Rect, TColor Color, TPacked& Packed);
    void AddWide(const TMetafileRecord& Record);

    std::vector<TPacked> FRecords;
    std::vector<TColor> FColors;
    std::vector<TTextStyle> FStyles;
    QByteArray FPool8; // the texts of Latin-1 characters, one after another, a byte each
    QString FPool16;   // the other texts
    std::vector<std::shared_ptr<const TGraphic>> FImages;
    std::vector<TMetafileRecord> FWide;
    // The look-ups of tables past a few entries, and how many entries of
    // each table they hold, from the first.
    QHash<QString, int> FFontIndex;  // font key -> index in Fonts
    QHash<TColor, int> FColorIndex;  // colour -> index in FColors
    QHash<quint64, int> FStyleIndex; // style -> index in FStyles
    size_t FFontsIndexed = 0, FColorsIndexed = 0, FStylesIndexed = 0;
    int FLastFont = -1;  // the font interned last
    int FLastStyle = -1; // the style of the text added last
    // The styles of the texts added last, by what they were drawn with.
    struct TRecentStyle
    {
        const TFont* Font = nullptr;
        TColor Color = 0, BkColor = 0;
        int TextAlign = 0, BkMode = 0;
        int Style = -1; // none
    };
    TRecentStyle FRecentStyles[4];
    int FRecentNext = 0; // the entry to be replaced next
    int FRecentHit = 0;  // the entry found last
};

// How much Transform scales along each axis: the lengths its unit vectors take.
VREX_EXPORT QSizeF AxisScales(const QTransform& Transform);
// Whether a transform of these AxisScales stretches one way more than four
// times the other. Qt's raster engine then draws text as outlines, which its
// font engines fail on at such a stretch: the canvas draws its texts'
// outlines itself, and a converted picture is drawn at an equal scale and
// stretched as an image.
VREX_EXPORT bool VeryUnequalStretch(const QSizeF& Scales);

} // namespace vrex
