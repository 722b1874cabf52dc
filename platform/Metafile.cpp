// The metafile page: a display list in logical units, recorded through a
// metafile canvas and replayed scaled into any rect of any painter.
//
// A report holds every page of a build in memory, so records are kept
// compact: each distinct font is stored once and texts share their data.
#include "MetafileData.h"

#include <QPainter>

// Records drawing operations and plays them back at another size. TMetafileCanvas passes each
// record through Emit to TMetafileData::Add, which swaps the record's font for a stored copy; when
// the canvas is destroyed, the finished data goes to its TMetafile. From then on the data is
// const, so assigned and cloned metafiles share it instead of copying records. Paint replays the
// records in order, while Dump and SameRecords turn them into text or compare them.
const TFont* TMetafileData::Intern(const TFont& Font)
{
    // Nearly every record is in the font of the one before it, and a page
    // has a few fonts, which are compared by their attributes; only a page
    // of many fonts looks its fonts up by key.
    if (FLastFont && FLastFont->SameKey(Font)) return FLastFont;
    // Cleared so that null after the scan means no match. With more than 8 fonts the scan is
    // skipped and the key index decides.
    FLastFont = nullptr;
    if (Fonts.size() <= 8) {
        for (const auto& f : Fonts)
            if (f->SameKey(Font)) FLastFont = f.get();
    }
    if (!FLastFont) FLastFont = InternByKey(Font);
    return FLastFont;
}

// Finds the font by key or stores a copy; the index maps a key to a position in Fonts. Each copy
// is its own heap object, so pointers already held by records stay valid when Fonts grows.
const TFont* TMetafileData::InternByKey(const TFont& Font)
{
    const QString key = Font.Key();
    auto it = FFontIndex.constFind(key);
    if (it != FFontIndex.constEnd()) return Fonts[size_t(*it)].get();
    auto copy = std::make_unique<TFont>();
    copy->Assign(&Font);
    copy->SetPixelsPerInch(Font.PixelsPerInch());
    FFontIndex.insert(key, int(Fonts.size()));
    Fonts.push_back(std::move(copy));
    return Fonts.back().get();
}

void TMetafileData::Add(const TMetafileRecord& Record)
{
    Records.push_back(Record);
    // The caller's font may change or go away after the call, so the stored record must point to
    // the interned copy.
    if (Record.Font) Records.back().Font = Intern(*Record.Font);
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
    return !FData || FData->Records.empty();
}

// Drops only this object's share of the recording: metafiles assigned from it keep theirs, and the
// width and height stay.
void TMetafile::Clear()
{
    FData.reset();
}

int TMetafile::RecordCount() const
{
    return FData ? int(FData->Records.size()) : 0;
}

void TMetafile::SetRecording(std::shared_ptr<const TMetafileData> Data)
{
    FData = std::move(Data);
}

void TMetafile::Draw(TCanvas& Canvas, const TRect& Rect) const
{
    Canvas.StretchDraw(Rect, this);
}

void TMetafile::Paint(QPainter& Painter, const QRectF& Target) const
{
    // Besides having nothing to play, a zero width or height would make the scale below divide by
    // zero.
    if (!FData || FWidth <= 0 || FHeight <= 0) return;
    Painter.save();
    Painter.translate(Target.topLeft());
    // With a width of 700 and a target 1400 wide the factor is 2, so x = 100 lands 200 to the
    // right of the target's left edge. Translating first keeps that edge itself unscaled.
    Painter.scale(Target.width() / FWidth, Target.height() / FHeight);
    for (const TMetafileRecord& r : FData->Records)
        PlayMetafileRecord(Painter, r);
    Painter.restore();
}

std::unique_ptr<TGraphic> TMetafile::Clone() const
{
    auto m = std::make_unique<TMetafile>();
    m->Assign(this);
    return m;
}

void TMetafile::Assign(const TPersistent* Source)
{
    if (const auto* m = dynamic_cast<const TMetafile*>(Source)) {
        // Both objects now share one recording. That is safe to do because it is const: a new
        // recording replaces the pointer and leaves the other object's data alone.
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
    // The top byte is masked off, so colours differing only there give the same text; 255 becomes
    // $0000FF.
    return QStringLiteral("$%1").arg(uint32_t(C) & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QString FontText(const TFont& F)
{
    QString s = QStringLiteral("%1/%2").arg(F.Name()).arg(F.Height());
    static const char* marks = "BIUS";
    QString style;
    // The letters follow the style bits from bit 0 up: a style value of 5 sets bits 0 and 2 and
    // gives "/BU".
    for (int i = 0; i < 4; ++i)
        if (F.Style() & (1u << i)) style += QLatin1Char(marks[i]);
    if (!style.isEmpty()) s += u'/' + style;
    return s;
}

QString QuotedText(const QString& T)
{
    QString s = T;
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled too.
    s.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return u'"' + s + u'"';
}

// Two nulls are equal, one null is not. The class names must match before the static casts, and
// nested metafiles are compared record by record. Graphics of any other kind are equal only when
// they are the same object.
bool SameGraphic(const TGraphic* A, const TGraphic* B)
{
    if (A == B) return true;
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
        // The background colour counts only in OPAQUE mode. Fonts are compared by key when the
        // pointers differ, because each recording interns its own copies.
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
    for (const TMetafileRecord& r : FData->Records) {
        switch (r.Kind) {
        case TMetafileRecord::rkFill:
            out += QStringLiteral("fill %1 color=%2\n").arg(RectText(r.Rect), ColorText(r.Color));
            break;
        case TMetafileRecord::rkImage:
            // Only the size of an image is written, so equal dumps do not prove equal pictures;
            // SameRecords compares those.
            out += QStringLiteral("image %1 %2x%3\n")
                       .arg(RectText(r.Rect))
                       .arg(r.Graphic ? r.Graphic->Width() : 0)
                       .arg(r.Graphic ? r.Graphic->Height() : 0);
            break;
        case TMetafileRecord::rkText: {
            QString bk;
            if (r.BkMode == OPAQUE) bk = QStringLiteral(" bk=") + ColorText(r.BkColor);
            // The last four strings go in with a single arg call, so a "%1" inside the recorded
            // text is not taken for a placeholder.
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
    // A missing recording counts as 0 records, so it equals an empty one and FData is never
    // dereferenced when null. Order matters, but the metafiles' own sizes are not compared.
    const int n = RecordCount();
    if (n != Other.RecordCount()) return false;
    for (int i = 0; i < n; ++i)
        if (!SameRecord(FData->Records[size_t(i)], Other.FData->Records[size_t(i)])) return false;
    return true;
}

// ---------------------------------------------------------------------------
// TMetafileCanvas

TMetafileCanvas::TMetafileCanvas(TMetafile* Metafile, int ReferenceDevice)
    : FMetafile(Metafile), FData(std::make_unique<TMetafileData>())
{
}

// The metafile receives the records only here, so it must still exist, and until then it keeps
// whatever recording it had before.
TMetafileCanvas::~TMetafileCanvas()
{
    if (FMetafile) FMetafile->SetRecording(std::shared_ptr<const TMetafileData>(std::move(FData)));
}

void TMetafileCanvas::Emit(const TMetafileRecord& Record)
{
    FData->Add(Record);
}
