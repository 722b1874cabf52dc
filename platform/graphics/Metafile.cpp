// The metafile page: a display list in logical units, recorded through a
// metafile canvas and replayed scaled into any rect of any painter.
//
// A report holds every page of a build in memory, so records are kept
// packed (see MetafileData.h): each distinct font and colour is stored once,
// the texts of a page in one pool.
#include "Latin1.h"
#include "MetafileData.h"

#include <QPainter>
#include <iterator>

namespace vrex {

namespace {

// A table of at most this many entries is searched in turn; a larger one is
// looked up in a hash, which gets the entries kept before then at that point.
constexpr size_t kSearchedInTurn = 8;

} // namespace

const TFont* TMetafileData::Intern(const TFont& Font)
{
    // The result is the table's own copy, not the caller's font. Fonts are held by pointer, so
    // this address stays the same when the table grows.
    return Fonts[size_t(InternIndex(Font))].get();
}

int TMetafileData::InternIndex(const TFont& Font)
{
    // Nearly every record is in the font of the one before it, and a page
    // has a few fonts, which are compared by their attributes; only a page
    // of many fonts looks its fonts up by key.
    if (FLastFont >= 0 && Fonts[size_t(FLastFont)]->SameKey(Font)) return FLastFont;
    FLastFont = -1;
    // With exactly 8 fonts both searches run: this one finds nothing for a ninth font, then
    // InternByKey hashes entries 0 to 7, misses as well and adds the font as index 8.
    if (Fonts.size() <= kSearchedInTurn) {
        for (size_t i = 0; i < Fonts.size() && FLastFont < 0; ++i)
            if (Fonts[i]->SameKey(Font)) FLastFont = int(i);
    }
    if (FLastFont < 0) FLastFont = InternByKey(Font);
    return FLastFont;
}

int TMetafileData::InternByKey(const TFont& Font)
{
    QString key;
    if (Fonts.size() >= kSearchedInTurn) {
        // Only entries not yet hashed are added. FFontsIndexed counts the leading part of the
        // table that the hash covers, so hash and table must grow in step.
        for (; FFontsIndexed < Fonts.size(); ++FFontsIndexed)
            FFontIndex.insert(Fonts[FFontsIndexed]->Key(), int(FFontsIndexed));
        key = Font.Key();
        auto it = FFontIndex.constFind(key);
        if (it != FFontIndex.constEnd()) return *it;
    }
    auto copy = std::make_unique<TFont>();
    copy->Assign(&Font);
    copy->SetPixelsPerInch(Font.PixelsPerInch());
    // A null key means the table was still short and the hash was not used; such a font is hashed
    // later by the loop above. The index is the size before push_back, which is the place the font
    // is about to take.
    if (!key.isNull()) {
        FFontIndex.insert(key, int(Fonts.size()));
        ++FFontsIndexed;
    }
    Fonts.push_back(std::move(copy));
    return int(Fonts.size()) - 1;
}

// The colour and style look-ups and the packing of texts and fills are
// inline: every record a page records goes through them.
inline int TMetafileData::ColorIndex(TColor Color)
{
    // A page has a handful of colours.
    if (FColors.size() <= kSearchedInTurn) {
        for (size_t i = 0; i < FColors.size(); ++i)
            if (FColors[i] == Color) return int(i);
    } else {
        // Colours appended below are not hashed at once; the next search catches up here before it
        // looks.
        for (; FColorsIndexed < FColors.size(); ++FColorsIndexed)
            FColorIndex.insert(FColors[FColorsIndexed], int(FColorsIndexed));
        auto it = FColorIndex.constFind(Color);
        if (it != FColorIndex.constEnd()) return *it;
    }
    // A full table still finds the colours it has. A new one gets -1, and the record that needs it
    // is kept whole by AddWide.
    if (FColors.size() >= kTableSize) return -1;
    FColors.push_back(Color);
    return int(FColors.size()) - 1;
}

namespace {

bool Fits16(int V)
{
    // A coordinate outside -32768 to 32767 makes the record a wide one.
    return V >= INT16_MIN && V <= INT16_MAX;
}

// Shrinking copies the whole buffer; a recording reserved to about its size
// keeps its few spare bytes instead.
bool MuchSpare(size_t Size, size_t Capacity)
{
    // For 1600 elements the allowance is 1600 / 16 + 16 = 116, so a capacity of 1716 is kept and
    // one of 1717 is shrunk. Capacity must not be below Size, as the subtraction is unsigned.
    return Capacity - Size > Size / 16 + 16;
}

} // namespace

int TMetafileData::StyleIndex(const TTextStyle& S)
{
    // The three 16-bit indexes and two bytes fill the 64 bits without overlap, so different styles
    // have different keys. Font 2 with colour 1 and zeros elsewhere gives 2 + 65536 = 65538.
    auto keyOf = [](const TTextStyle& t) {
        return quint64(t.Font) | quint64(t.Color) << 16 | quint64(t.BkColor) << 32 |
               quint64(t.TextAlign) << 48 | quint64(t.BkMode) << 56;
    };
    auto same = [&](size_t i) {
        const TTextStyle& t = FStyles[i];
        return t.Font == S.Font && t.Color == S.Color && t.BkColor == S.BkColor &&
               t.TextAlign == S.TextAlign && t.BkMode == S.BkMode;
    };
    // Texts run in a few styles, mostly the one before.
    if (FLastStyle >= 0 && same(size_t(FLastStyle))) return FLastStyle;
    if (FStyles.size() <= kSearchedInTurn) {
        for (size_t i = 0; i < FStyles.size(); ++i)
            if (same(i)) return FLastStyle = int(i);
    } else {
        for (; FStylesIndexed < FStyles.size(); ++FStylesIndexed)
            FStyleIndex.insert(keyOf(FStyles[FStylesIndexed]), int(FStylesIndexed));
        auto it = FStyleIndex.constFind(keyOf(S));
        if (it != FStyleIndex.constEnd()) return FLastStyle = *it;
    }
    // The limit keeps an index within the single byte of TPacked::Style. On -1 the last style
    // found stays remembered.
    if (FStyles.size() >= kStyles) return -1;
    FStyles.push_back(S);
    return FLastStyle = int(FStyles.size()) - 1;
}

bool TMetafileData::PackText(TPoint Point, int TextAlign, int BkMode, TColor Color, TColor BkColor,
                             const TFont* Font, const QString& Text, TPacked& P)
{
    // Every test that can fail comes before the pools are touched, so a refused text leaves no
    // characters behind, though its colours, font or style may have entered the tables. P is
    // overwritten even on failure and then means nothing.
    P = TPacked{uint8_t(TMetafileRecord::rkText), 0, 0, 0, 0, 0, 0};
    if (!Fits16(Point.X) || !Fits16(Point.Y)) return false;
    if (TextAlign < 0 || TextAlign > 0xFF || BkMode < 0 || BkMode > 0xFF) return false;
    if (Text.size() > 0xFFFF) return false;
    const bool latin1 = IsLatin1(Text);
    // The start is taken before the text is appended; each pool counts its own offsets, and Kind
    // tells which pool a record uses.
    const qsizetype at = latin1 ? FPool8.size() : FPool16.size();
    if (at + Text.size() > qsizetype(UINT32_MAX)) return false;
    const int index = TextStyleIndex(TextAlign, BkMode, Color, BkColor, Font);
    if (index < 0) return false;
    P.Kind = latin1 ? uint8_t(TMetafileRecord::rkText) : kUtf16Text;
    P.Style = uint8_t(index);
    P.X1 = int16_t(Point.X);
    P.Y1 = int16_t(Point.Y);
    P.A = uint16_t(Text.size());
    // The 32-bit offset is split over two fields: 70000 becomes B = 4464 and C = 1, and Record
    // joins them as 4464 + 1 * 65536.
    P.B = uint16_t(uint32_t(at) & 0xFFFF);
    P.C = uint16_t(uint32_t(at) >> 16);
    if (latin1) {
        const qsizetype n = Text.size();
        // The pool is lengthened first and the characters are then narrowed straight into it, one
        // byte each, without a temporary string.
        FPool8.resize(at + n);
        NarrowLatin1(Text, FPool8.data() + at);
    } else {
        FPool16 += Text;
    }
    return true;
}

inline int TMetafileData::TextStyleIndex(int TextAlign, int BkMode, TColor Color, TColor BkColor,
                                         const TFont* Font)
{
    // The texts of a band take turns in a few styles: those just used are
    // found by what the text was drawn with, the font still of its key; the
    // one found last is looked at first.
    auto drawnAs = [&](const TRecentStyle& r) {
        // The font is compared by address only, and the remembered pointer is never followed.
        if (r.Style < 0 || r.Font != Font || r.Color != Color || r.BkColor != BkColor ||
            r.TextAlign != TextAlign || r.BkMode != BkMode)
            return false;
        // The same address does not prove the same font: the caller may have changed its
        // attributes since. The table's copy is therefore compared with the font as it is now.
        const uint16_t font = FStyles[size_t(r.Style)].Font;
        return !Font ? font == kNoFont : font != kNoFont && Fonts[font]->SameKey(*Font);
    };
    if (drawnAs(FRecentStyles[FRecentHit])) return FRecentStyles[FRecentHit].Style;
    for (int i = 0; i < int(std::size(FRecentStyles)); ++i)
        if (i != FRecentHit && drawnAs(FRecentStyles[i])) {
            // The slot of this hit is tried first for the next text. The slots themselves are not
            // reordered.
            FRecentHit = i;
            return FRecentStyles[i].Style;
        }
    const int color = ColorIndex(Color), bkColor = ColorIndex(BkColor);
    if (color < 0 || bkColor < 0) return -1;
    // kNoFont in the font field marks a text recorded without a font; Record then leaves the font
    // pointer unset.
    TTextStyle style{kNoFont, uint16_t(color), uint16_t(bkColor), uint8_t(TextAlign), uint8_t(BkMode)};
    if (Font) {
        const int font = InternIndex(*Font);
        // A font beyond the index range stays in Fonts, where AddWide finds it when the text is
        // kept whole.
        if (size_t(font) >= kTableSize) return -1;
        style.Font = uint16_t(font);
    }
    const int index = StyleIndex(style);
    if (index >= 0) {
        // The slots are filled in turn, so a new style replaces the one entered longest ago. A
        // failed look-up is not remembered.
        FRecentHit = FRecentNext;
        FRecentStyles[FRecentNext] = {Font, Color, BkColor, TextAlign, BkMode, index};
        FRecentNext = (FRecentNext + 1) % int(std::size(FRecentStyles));
    }
    return index;
}

inline bool TMetafileData::PackRect(uint8_t Kind, const TRect& r, TPacked& P)
{
    P = TPacked{Kind, 0, 0, 0, 0, 0, 0};
    if (!Fits16(r.Left) || !Fits16(r.Top) || !Fits16(r.Right) || !Fits16(r.Bottom)) return false;
    P.X1 = int16_t(r.Left);
    P.Y1 = int16_t(r.Top);
    // Right and bottom share unsigned fields with text lengths and offsets. A right edge of -1 is
    // stored as 65535, and Record casts it back to int16_t to get -1.
    P.A = uint16_t(int16_t(r.Right));
    P.B = uint16_t(int16_t(r.Bottom));
    return true;
}

inline bool TMetafileData::PackFill(const TRect& Rect, TColor Color, TPacked& P)
{
    if (!PackRect(uint8_t(TMetafileRecord::rkFill), Rect, P)) return false;
    const int color = ColorIndex(Color);
    // A fill keeps its colour index in the one-byte Style field, so it has a lower limit than the
    // colours of texts, which go through the style table. A colour past it makes the fill a wide
    // record.
    if (color < 0 || size_t(color) >= kStyles) return false;
    P.Style = uint8_t(color);
    return true;
}

bool TMetafileData::Pack(const TMetafileRecord& R, TPacked& P)
{
    switch (R.Kind) {
    case TMetafileRecord::rkText:
        return PackText(R.Point, R.TextAlign, R.BkMode, R.Color, R.BkColor, R.Font, R.Text, P);
    case TMetafileRecord::rkFill:
        return PackFill(R.Rect, R.Color, P);
    case TMetafileRecord::rkImage:
        break;
    }
    // The rect is tested before the image is stored, so a refused image leaves no entry in
    // FImages. Each packed image record takes an entry of its own, even for a repeated graphic.
    if (!PackRect(uint8_t(R.Kind), R.Rect, P) || FImages.size() >= kTableSize) return false;
    P.C = uint16_t(FImages.size());
    FImages.push_back(R.Graphic);
    return true;
}

void TMetafileData::Add(const TMetafileRecord& Record)
{
    TPacked p;
    if (Pack(Record, p))
        FRecords.push_back(p);
    else
        AddWide(Record);
}

bool TMetafileData::AddPackedText(TPoint Point, int TextAlign, int BkMode, TColor Color, TColor BkColor,
                                  const TFont* Font, const QString& Text)
{
    TPacked p;
    // False means nothing was recorded, and the caller still has to record the text in another
    // way, such as Add, which falls back to a wide record.
    if (!PackText(Point, TextAlign, BkMode, Color, BkColor, Font, Text, p)) return false;
    FRecords.push_back(p);
    return true;
}

bool TMetafileData::AddPackedFill(const TRect& Rect, TColor Color)
{
    TPacked p;
    if (!PackFill(Rect, Color, p)) return false;
    FRecords.push_back(p);
    return true;
}

// A record that does not pack is kept whole.
void TMetafileData::AddWide(const TMetafileRecord& Record)
{
    // The wide record also gets an entry in FRecords, holding its index in FWide, so it is
    // replayed in its place among the packed ones.
    TPacked p{kWide, 0, 0, 0, 0, 0, 0};
    const uint32_t at = uint32_t(FWide.size());
    p.B = uint16_t(at & 0xFFFF);
    p.C = uint16_t(at >> 16);
    FWide.push_back(Record);
    // The caller's font may change or go away after the call, so the kept record points to the
    // table's copy instead.
    if (Record.Font) FWide.back().Font = Intern(*Record.Font);
    FRecords.push_back(p);
}

// Builds the full record anew on each call. Its font pointer leads into this object's Fonts, so
// the record must not be used after the data is gone.
TMetafileRecord TMetafileData::Record(size_t Index) const
{
    const TPacked& p = FRecords[Index];
    // Only wide records and texts use this joined value; for rects B is the bottom edge, and for
    // images C alone is the index.
    const uint32_t at = uint32_t(p.B) | uint32_t(p.C) << 16;
    if (p.Kind == kWide) return FWide[at];
    TMetafileRecord r;
    if (p.Kind == TMetafileRecord::rkText || p.Kind == kUtf16Text) {
        const TTextStyle& style = FStyles[p.Style];
        r.Kind = TMetafileRecord::rkText;
        r.Point = Point(p.X1, p.Y1);
        r.TextAlign = style.TextAlign;
        r.BkMode = style.BkMode;
        r.Color = FColors[style.Color];
        r.BkColor = FColors[style.BkColor];
        if (style.Font != kNoFont) r.Font = Fonts[style.Font].get();
        r.Text = p.Kind == kUtf16Text ? FPool16.mid(qsizetype(at), p.A)
                                      : QString::fromLatin1(FPool8.constData() + at, p.A);
        return r;
    }
    r.Kind = TMetafileRecord::TKind(p.Kind);
    r.Rect = Rect(p.X1, p.Y1, int16_t(p.A), int16_t(p.B));
    if (r.Kind == TMetafileRecord::rkFill)
        r.Color = FColors[p.Style];
    else
        r.Graphic = FImages[p.C];
    return r;
}

void TMetafileData::Reserve(size_t Records, qsizetype PoolChars)
{
    // PoolChars covers the one-byte pool only; the UTF-16 pool grows as needed.
    FRecords.reserve(Records);
    FPool8.reserve(PoolChars);
}

void TMetafileData::Squeeze()
{
    // The two large buffers are copied only if that frees a worthwhile amount; the other tables
    // are shrunk regardless.
    if (MuchSpare(FRecords.size(), FRecords.capacity())) FRecords.shrink_to_fit();
    FColors.shrink_to_fit();
    FStyles.shrink_to_fit();
    if (MuchSpare(size_t(FPool8.size()), size_t(FPool8.capacity()))) FPool8.squeeze();
    FPool16.squeeze();
    FImages.shrink_to_fit();
    FWide.shrink_to_fit();
    // The look-up tables serve the recording only; a page kept for long keeps none.
    FFontIndex = {};
    FColorIndex = {};
    FStyleIndex = {};
    // The counters go back to 0 along with the hashes. Otherwise a later record would take old
    // entries for hashed and add them twice. The tables themselves stay, since packed records
    // refer to them by index.
    FFontsIndexed = FColorsIndexed = FStylesIndexed = 0;
    FLastFont = FLastStyle = -1;
}

// ---------------------------------------------------------------------------
// TMetafile

const TPropTable& TMetafile::StaticProps()
{
    static const TPropTable t(&TGraphic::StaticProps(), {});
    return t;
}

TMetafile::TMetafile() = default;

TMetafile::~TMetafile() = default;

bool TMetafile::Empty() const
{
    return !FData || FData->Empty();
}

void TMetafile::Clear()
{
    // Only this metafile's share is dropped: copies made by Assign or Clone keep the recording.
    // Width and height stay as they are.
    FData.reset();
}

int TMetafile::RecordCount() const
{
    return FData ? int(FData->Count()) : 0;
}

void TMetafile::SetRecording(std::shared_ptr<const TMetafileData> Data)
{
    // The data is const from here on, which is what lets several metafiles share it.
    FData = std::move(Data);
}

void TMetafile::Draw(TCanvas& Canvas, const TRect& Rect) const
{
    Canvas.StretchDraw(Rect, this);
}

void TMetafile::Paint(QPainter& Painter, const QRectF& Target) const
{
    // Width and height are divisors below, so a metafile without a positive size draws nothing.
    if (!FData || FWidth <= 0 || FHeight <= 0) return;
    Painter.save();
    Painter.translate(Target.topLeft());
    // Records are in logical units: a page 200 wide drawn into a target 100 wide is scaled by 0.5.
    // They are replayed in recorded order, so later ones cover earlier ones.
    Painter.scale(Target.width() / FWidth, Target.height() / FHeight);
    for (size_t i = 0; i < FData->Count(); ++i)
        PlayMetafileRecord(Painter, FData->Record(i));
    Painter.restore();
}

std::unique_ptr<TGraphic> TMetafile::Clone() const
{
    auto m = std::make_unique<TMetafile>();
    // Assign shares the recording instead of copying its records, so cloning a large page costs
    // little.
    m->Assign(this);
    return m;
}

void TMetafile::Assign(const TPersistent* Source)
{
    if (const auto* m = dynamic_cast<const TMetafile*>(Source)) {
        FData = m->FData;
        FWidth = m->FWidth;
        FHeight = m->FHeight;
        return;
    }
    TGraphic::Assign(Source);
}

namespace {

QString RectText(const TRect& R)
{
    return QStringLiteral("%1,%2-%3,%4").arg(R.Left).arg(R.Top).arg(R.Right).arg(R.Bottom);
}

QString ColorText(TColor C)
{
    // Only the low 24 bits are shown, padded to six digits: 255 becomes $0000FF.
    return QStringLiteral("$%1").arg(uint32_t(C) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString FontText(const TFont& F)
{
    QString s = QStringLiteral("%1/%2").arg(F.Name()).arg(F.Height());
    static const char* marks = "BIUS";
    QString style;
    // Bit i of the style selects letter i of the marks, so a style of 5, bits 0 and 2, gives BU.
    for (int i = 0; i < 4; ++i)
        if (F.Style() & (1u << i)) style += QLatin1Char(marks[i]);
    if (!style.isEmpty()) s += u'/' + style;
    return s;
}

QString QuotedText(const QString& T)
{
    QString s = T;
    // Backslashes are doubled first; done after the quotes, this would also double the backslashes
    // that escape them.
    s.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + s + u'"';
}

bool SameGraphic(const TGraphic* A, const TGraphic* B)
{
    if (A == B) return true;
    // The equal class names are what allow the static casts of B below, once A's class is known.
    if (!A || !B || A->ClassName() != B->ClassName()) return false;
    if (const auto* ra = dynamic_cast<const TRasterGraphic*>(A))
        return ra->Image() == static_cast<const TRasterGraphic*>(B)->Image();
    if (const auto* ma = dynamic_cast<const TMetafile*>(A))
        return ma->SameRecords(*static_cast<const TMetafile*>(B));
    return false;
}

bool SameRecord(const TMetafileRecord& A, const TMetafileRecord& B)
{
    if (A.Kind != B.Kind) return false;
    switch (A.Kind) {
    case TMetafileRecord::rkFill:
        return A.Rect == B.Rect && A.Color == B.Color;
    case TMetafileRecord::rkImage:
        return A.Rect == B.Rect && SameGraphic(A.Graphic.get(), B.Graphic.get());
    case TMetafileRecord::rkText:
        // The background colour counts only in OPAQUE mode, the one in which Dump prints it too.
        // Fonts are compared by key as well as by address, because each recording has its own
        // copies.
        return A.Point == B.Point && A.TextAlign == B.TextAlign && A.BkMode == B.BkMode &&
               A.Color == B.Color && (A.BkMode != OPAQUE || A.BkColor == B.BkColor) && A.Text == B.Text &&
               (A.Font == B.Font || (A.Font && B.Font && A.Font->SameKey(*B.Font)));
    }
    return false;
}

} // namespace

QString TMetafile::Dump() const
{
    QString out;
    if (!FData) return out;
    for (size_t i = 0; i < FData->Count(); ++i) {
        const TMetafileRecord r = FData->Record(i);
        switch (r.Kind) {
        case TMetafileRecord::rkFill:
            out += QStringLiteral("fill %1 color=%2\n").arg(RectText(r.Rect), ColorText(r.Color));
            break;
        case TMetafileRecord::rkImage:
            out += QStringLiteral("image %1 %2x%3\n")
                       .arg(RectText(r.Rect))
                       .arg(r.Graphic ? r.Graphic->Width() : 0)
                       .arg(r.Graphic ? r.Graphic->Height() : 0);
            break;
        case TMetafileRecord::rkText: {
            QString bk;
            if (r.BkMode == OPAQUE) bk = QStringLiteral(" bk=") + ColorText(r.BkColor);
            // The last four values go in with a single arg call, which replaces them together, so
            // a text containing %1 is not taken for a placeholder.
            out +=
                QStringLiteral("text %1,%2 ta=%3%4 color=%5 font=%6 %7\n")
                    .arg(r.Point.X)
                    .arg(r.Point.Y)
                    .arg(r.TextAlign)
                    .arg(bk, ColorText(r.Color), r.Font ? FontText(*r.Font) : QString(), QuotedText(r.Text));
            break;
        }
        }
    }
    return out;
}

bool TMetafile::SameRecords(const TMetafile& Other) const
{
    const int n = RecordCount();
    // Metafiles without a recording count 0 records, so equal counts also ensure that the loop
    // never follows a null FData. The sizes of the two metafiles are not compared.
    if (n != Other.RecordCount()) return false;
    for (int i = 0; i < n; ++i)
        if (!SameRecord(FData->Record(size_t(i)), Other.FData->Record(size_t(i)))) return false;
    return true;
}

// ---------------------------------------------------------------------------
// TMetafileCanvas

TMetafileCanvas::TMetafileCanvas(TMetafile* Metafile, int ReferenceDevice)
    : FMetafile(Metafile), FData(std::make_unique<TMetafileData>())
{
    RecordInto(FData.get());
}

void TMetafileCanvas::ReserveLike(const TMetafile& Like)
{
    if (const TMetafileData* data = Like.Recording()) {
        // A little more, since the next page may hold a line or two more.
        const size_t records = data->Count();
        // For a page of 320 records and 6400 pool bytes this reserves 320 + 10 + 8 = 338 records
        // and 6400 + 200 + 64 = 6664 bytes.
        FData->Reserve(records + records / 32 + 8, data->PoolSize() + data->PoolSize() / 32 + 64);
    }
}

// The metafile receives the recording only when the canvas is destroyed; until then it keeps its
// former content. Without a metafile the recording is dropped.
TMetafileCanvas::~TMetafileCanvas()
{
    // The pointer given out in the constructor is withdrawn before FData moves away.
    RecordInto(nullptr);
    if (!FMetafile) return;
    // Squeezing has to come before the hand-over, after which the data is const.
    FData->Squeeze();
    FMetafile->SetRecording(std::shared_ptr<const TMetafileData>(std::move(FData)));
}

void TMetafileCanvas::Emit(const TMetafileRecord& Record)
{
    FData->Add(Record);
}

} // namespace vrex
