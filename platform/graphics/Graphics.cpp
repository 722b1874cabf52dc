// Fonts, brushes and pens, and the text metrics provider that every canvas
// measures through.
#include "Graphics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QtMath>

#include <algorithm>
#include <climits>
#include <iterator>
#include <vector>

namespace vrex {

// ---------------------------------------------------------------------------
// TFont

const TTypeInfo* TypeInfoFontStyles()
{
    static const TTypeInfo info{tkSet,
                                QStringLiteral("TFontStyles"),
                                {QStringLiteral("fsBold"), QStringLiteral("fsItalic"),
                                 QStringLiteral("fsUnderline"), QStringLiteral("fsStrikeOut")},
                                nullptr};
    return &info;
}

namespace {

// The character sets by their identifiers, as stored forms hold them.
const std::pair<int, const char*> kCharsets[] = {
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

} // namespace

bool CharsetToIdent(int64_t Charset, QString& Ident)
{
    for (const auto& [value, name] : kCharsets)
        if (value == Charset) {
            Ident = QString::fromLatin1(name);
            return true;
        }
    return false;
}

bool IdentToCharset(const QString& Ident, int64_t& Charset)
{
    for (const auto& [value, name] : kCharsets)
        if (Ident.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            Charset = value;
            return true;
        }
    return false;
}

const TTypeInfo* TypeInfoFontCharset()
{
    static const TIdentMap idents{CharsetToIdent, IdentToCharset};
    static const TTypeInfo* info = MakeIdentTypeInfo(QStringLiteral("TFontCharset"), &idents);
    return info;
}

const TTypeInfo* TypeInfoFontPitch()
{
    static const TTypeInfo* info = MakeEnumTypeInfo(
        QStringLiteral("TFontPitch"),
        {QStringLiteral("fpDefault"), QStringLiteral("fpVariable"), QStringLiteral("fpFixed")});
    return info;
}

const TPropTable& TFont::StaticProps()
{
    static const TPropTable t(
        &TPersistent::StaticProps(),
        {
            PropInt<TFont>(
                "Charset", [](const TFont* o) { return o->FCharset; },
                [](TFont* o, int v) { o->SetCharset(v); }, TypeInfoFontCharset()),
            PropInt<TFont>(
                "Color", [](const TFont* o) { return o->FColor; }, [](TFont* o, int v) { o->SetColor(v); },
                TypeInfoColor()),
            PropInt<TFont>(
                "Height", [](const TFont* o) { return o->FHeight; },
                [](TFont* o, int v) { o->SetHeight(v); }),
            PropStr<TFont>(
                "Name", [](const TFont* o) { return o->FName; },
                [](TFont* o, const QString& v) { o->SetName(v); }),
            WithDefault(PropEnum<TFont, TFontPitch>(
                            "Pitch", TypeInfoFontPitch(), [](const TFont* o) { return o->FPitch; },
                            [](TFont* o, TFontPitch v) { o->SetPitch(v); }),
                        fpDefault),
            NotStored(PropInt<TFont>(
                "Size", [](const TFont* o) { return o->Size(); }, [](TFont* o, int v) { o->SetSize(v); })),
            PropInt<TFont>(
                "Style", [](const TFont* o) { return int(o->FStyle); },
                [](TFont* o, int v) { o->SetStyle(TFontStyles(v) & 15u); }, TypeInfoFontStyles()),
        });
    return t;
}

TFont::TFont() : FName(QStringLiteral("MS Sans Serif")) {}

void TFont::Changed()
{
    if (OnChange) OnChange();
}

void TFont::SetName(const QString& Value)
{
    if (Value.isEmpty() || Value == FName) return;
    FName = Value;
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int Value)
{
    SetHeight(-MulDiv(Value, FPixelsPerInch, 72));
}

void TFont::SetHeight(int Value)
{
    if (Value == FHeight) return;
    FHeight = Value;
    Changed();
}

void TFont::SetColor(TColor Value)
{
    if (Value == FColor) return;
    FColor = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle) return;
    FStyle = Value;
    Changed();
}

void TFont::SetCharset(int Value)
{
    if (Value == FCharset) return;
    FCharset = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == FPitch) return;
    FPitch = Value;
    Changed();
}

void TFont::Assign(const TPersistent* Source)
{
    const auto* f = dynamic_cast<const TFont*>(Source);
    if (!f) {
        TPersistent::Assign(Source);
        return;
    }
    FName = f->FName;
    FHeight = f->FHeight;
    FStyle = f->FStyle;
    FColor = f->FColor;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    Changed();
}

namespace {

// Em height per unit of cell height (ascent + descent) of a family, for fonts
// given by a positive cell height.
double EmPerCellHeight(const QString& Family)
{
    static QHash<QString, double> cache;
    auto it = cache.constFind(Family);
    if (it != cache.constEnd()) return *it;
    QFont f(Family);
    f.setPixelSize(100);
    f.setHintingPreference(QFont::PreferNoHinting);
    QFontMetricsF fm(f);
    const double cell = fm.ascent() + fm.descent();
    const double ratio = cell > 0 ? 100.0 / cell : 1.0;
    cache.insert(Family, ratio);
    return ratio;
}

} // namespace

QFont TFont::ToQFont() const
{
    QFont f(FName);
    // In double: the height may be INT_MIN, whose negation no int holds.
    const double size = FHeight < 0 ? -double(FHeight) : FHeight * EmPerCellHeight(FName);
    int pixels = size < INT_MAX ? qRound(size) : INT_MAX;
    if (FHeight == 0) pixels = 11; // the system default size at 96 pixels per inch
    f.setPixelSize(qMax(1, pixels));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(FStyle & FontStyle(fsBold));
    f.setItalic(FStyle & FontStyle(fsItalic));
    f.setUnderline(FStyle & FontStyle(fsUnderline));
    f.setStrikeOut(FStyle & FontStyle(fsStrikeOut));
    if (FPitch == fpFixed) f.setFixedPitch(true);
    return f;
}

QString TFont::Key() const
{
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(FName)
        .arg(FHeight)
        .arg(FStyle)
        .arg(FCharset)
        .arg(int(FPitch));
}

// ---------------------------------------------------------------------------
// TBrush, TPen

const TPropTable& TBrush::StaticProps()
{
    static const TTypeInfo* styles = MakeEnumTypeInfo(QStringLiteral("TBrushStyle"),
                                                      {QStringLiteral("bsSolid"), QStringLiteral("bsClear")});
    static const TPropTable t(&TPersistent::StaticProps(),
                              {
                                  PropInt<TBrush>(
                                      "Color", [](const TBrush* o) { return o->FColor; },
                                      [](TBrush* o, int v) { o->SetColor(v); }, TypeInfoColor()),
                                  PropEnum<TBrush, TBrushStyle>(
                                      "Style", styles, [](const TBrush* o) { return o->FStyle; },
                                      [](TBrush* o, TBrushStyle v) { o->SetStyle(v); }),
                              });
    return t;
}

void TBrush::SetColor(TColor Value)
{
    FColor = Value;
    if (Value != clNone && FStyle == bsClear) FStyle = bsSolid;
}

void TBrush::Assign(const TPersistent* Source)
{
    if (const auto* b = dynamic_cast<const TBrush*>(Source)) {
        FColor = b->FColor;
        FStyle = b->FStyle;
        return;
    }
    TPersistent::Assign(Source);
}

const TPropTable& TPen::StaticProps()
{
    static const TTypeInfo* styles = MakeEnumTypeInfo(
        QStringLiteral("TPenStyle"),
        {QStringLiteral("psSolid"), QStringLiteral("psDash"), QStringLiteral("psDot"),
         QStringLiteral("psDashDot"), QStringLiteral("psDashDotDot"), QStringLiteral("psClear")});
    static const TPropTable t(
        &TPersistent::StaticProps(),
        {
            PropInt<TPen>(
                "Color", [](const TPen* o) { return o->FColor; }, [](TPen* o, int v) { o->SetColor(v); },
                TypeInfoColor()),
            PropEnum<TPen, TPenStyle>(
                "Style", styles, [](const TPen* o) { return o->FStyle; },
                [](TPen* o, TPenStyle v) { o->SetStyle(v); }),
            PropInt<TPen>(
                "Width", [](const TPen* o) { return o->FWidth; }, [](TPen* o, int v) { o->SetWidth(v); }),
        });
    return t;
}

void TPen::Assign(const TPersistent* Source)
{
    if (const auto* p = dynamic_cast<const TPen*>(Source)) {
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// Text metrics

namespace {

// The metrics of one font, with the widths of the texts already measured in
// it. A build measures every value of every record, always in the few fonts
// of one report, and most values recur (codes, names, amounts of a page), so
// a width is shaped once and then looked up.
class TFontMetricsEntry
{
  public:
    explicit TFontMetricsEntry(const QFont& Font)
        : Metrics(Font), Height(qCeil(Metrics.height())), Ascent(Metrics.ascent())
    {
    }

    // qCeil(QFontMetricsF::horizontalAdvance(Text)).
    int Width(const QString& Text)
    {
        double sum = 0;
        if (SumOfAdvances(Text, sum)) return qCeil(sum);
        auto it = FWidths.constFind(Text);
        if (it != FWidths.constEnd()) return *it;
        // Bounded: a report of many distinct values would otherwise keep them all.
        if (FWidths.size() >= 65536) FWidths.clear();
        const int width = qCeil(Metrics.horizontalAdvance(Text));
        FWidths.insert(Text, width);
        return width;
    }

    const QFontMetricsF Metrics;
    const int Height;    // qCeil(height())
    const double Ascent; // ascent()

  private:
    // The characters of numbers and dates. Where no two of them are kerned
    // or joined in this font, a text of them alone is as wide as the sum of
    // their own advances, which are multiples of 1/64 and so add up exactly:
    // the running sums and amounts of a report, new texts nearly every time,
    // are then measured without shaping.
    static constexpr char16_t Plain[] = u"0123456789 .,-+()/:%";
    static constexpr int PlainLimit = 128;

    bool SumOfAdvances(const QString& Text, double& Sum)
    {
        if (!FPlainChecked) CheckPlain();
        if (!FAnyPlain || Text.isEmpty()) return false;
        double sum = 0;
        for (const QChar c : Text) {
            const char16_t u = c.unicode();
            if (u >= PlainLimit || FAdvance[u] < 0) return false;
            sum += FAdvance[u];
        }
        Sum = sum;
        return true;
    }

    // Which of the characters add up: each one's advance, shaped alone, and
    // every pair of them, shaped together, must come to the sum of the two.
    // A character of a pair that does not is measured by shaping.
    void CheckPlain()
    {
        FPlainChecked = true;
        std::fill(std::begin(FAdvance), std::end(FAdvance), -1.0);
        std::vector<char16_t> chars;
        for (const char16_t* c = Plain; *c; ++c) {
            const double advance = Metrics.horizontalAdvance(QString(QChar(*c)));
            if (advance < 0) continue;
            FAdvance[*c] = advance;
            chars.push_back(*c);
        }
        for (char16_t a : chars)
            for (char16_t b : chars) {
                if (FAdvance[a] < 0 || FAdvance[b] < 0) continue;
                const QChar pair[2] = {QChar(a), QChar(b)};
                if (Metrics.horizontalAdvance(QString(pair, 2)) != FAdvance[a] + FAdvance[b]) {
                    FAdvance[a] = -1;
                    FAdvance[b] = -1;
                }
            }
        FAnyPlain = std::any_of(chars.begin(), chars.end(), [this](char16_t c) { return FAdvance[c] >= 0; });
    }

    QHash<QString, int> FWidths;
    double FAdvance[PlainLimit];
    bool FPlainChecked = false;
    bool FAnyPlain = false;
};

// The entry of Font's key. The font measured last is checked first, by its
// attributes, since a run of measures nearly always stays in one font.
TFontMetricsEntry& MetricsOf(const TFont& Font)
{
    static QHash<QString, std::shared_ptr<TFontMetricsEntry>> cache;
    static TFont last;
    static TFontMetricsEntry* lastEntry = nullptr;
    if (lastEntry && last.SameKey(Font)) return *lastEntry;
    const QString key = Font.Key();
    auto it = cache.constFind(key);
    if (it == cache.constEnd()) {
        if (cache.size() > 256) cache.clear();
        it = cache.insert(key, std::make_shared<TFontMetricsEntry>(Font.ToQFont()));
    }
    last.Assign(&Font);
    lastEntry = it->get();
    return *lastEntry;
}

std::unique_ptr<TTextMetrics>& InstalledMetrics()
{
    static std::unique_ptr<TTextMetrics> metrics;
    return metrics;
}

} // namespace

TTextMetrics::~TTextMetrics() = default;

int TTextMetrics::TextWidth(const TFont& Font, const QString& Text) const
{
    return MetricsOf(Font).Width(Text);
}

int TTextMetrics::TextHeight(const TFont& Font, const QString& Text) const
{
    return MetricsOf(Font).Height;
}

double TTextMetrics::Ascent(const TFont& Font) const
{
    return MetricsOf(Font).Ascent;
}

std::vector<int> TTextMetrics::CharAdvances(const TFont& Font, const QString& Text) const
{
    // Rounded cumulative positions, so the advances add up to the rounded whole.
    const QFontMetricsF& fm = MetricsOf(Font).Metrics;
    std::vector<int> advances;
    advances.reserve(size_t(Text.size()));
    int previous = 0;
    for (qsizetype i = 1; i <= Text.size(); ++i) {
        if (i < Text.size() && Text.at(i).isLowSurrogate()) {
            advances.push_back(0);
            continue;
        }
        const int position = qRound(fm.horizontalAdvance(Text.left(i)));
        advances.push_back(position - previous);
        previous = position;
    }
    // The surrogate pair's advance belongs to its first unit.
    for (size_t i = 0; i + 1 < advances.size(); ++i)
        if (Text.at(qsizetype(i)).isHighSurrogate()) std::swap(advances[i], advances[i + 1]);
    return advances;
}

TFixedTextMetrics::TFixedTextMetrics(int CharWidth, int Height, double Ascent)
    : FCharWidth(CharWidth), FHeight(Height), FAscent(Ascent < 0 ? Height * 0.8 : Ascent)
{
}

int TFixedTextMetrics::TextWidth(const TFont&, const QString& Text) const
{
    return int(Text.size()) * FCharWidth;
}

int TFixedTextMetrics::TextHeight(const TFont&, const QString&) const
{
    return FHeight;
}

double TFixedTextMetrics::Ascent(const TFont&) const
{
    return FAscent;
}

std::vector<int> TFixedTextMetrics::CharAdvances(const TFont&, const QString& Text) const
{
    return std::vector<int>(size_t(Text.size()), FCharWidth);
}

TTextMetrics& TextMetrics()
{
    static TTextMetrics defaultMetrics;
    auto& installed = InstalledMetrics();
    return installed ? *installed : defaultMetrics;
}

void SetTextMetrics(std::unique_ptr<TTextMetrics> Metrics)
{
    InstalledMetrics() = std::move(Metrics);
}

} // namespace vrex
