// The canvas: every drawing operation becomes one record, which a canvas on
// a painter plays at once and a metafile canvas keeps. Playing a record is
// the single drawing path of text, fills and images, live or replayed.
#include "Graphics.h"
#include "MetafileData.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace vrex {

namespace {

TColor Rgb(TColor Color)
{
    return ColorToRGB(Color) & 0xFFFFFF;
}

QColor QRgbColor(TColor Rgb)
{
    return QColor(Rgb & 0xFF, (Rgb >> 8) & 0xFF, (Rgb >> 16) & 0xFF);
}

// Whether text of Font must be drawn as outlines under the painter's
// transform. Qt's raster engine rasterises glyphs into its glyph cache when
// the font's pixel size times the square root of the transform's determinant
// stays under 64; a page stretched very unequally (80 x 53288 units into a
// wide, low rect) passes that test with glyphs thousands of pixels wide and
// under one pixel high, which the font engine fails on and then reads past
// its buffer. Outlines are the same shapes, filled by the painter itself.
// Colour glyphs (emoji) go into the cache at any size, in an image as large
// as the glyph, and a font tens of thousands of pixels high is rendered at
// its own size before it is scaled down: either would take gigabytes, so
// text beyond kLargestGlyph pixels, in the font or on the device, is drawn
// as outlines too.
bool NeedsOutlines(const QPainter& Painter, const QFont& Font)
{
    const double size = Font.pixelSize() > 0 ? Font.pixelSize() : Font.pointSizeF();
    constexpr double kLargestCachedGlyph = 64;
    constexpr double kLargestGlyph = 2048;
    const QSizeF scales = AxisScales(Painter.combinedTransform());
    const double shown = size * std::max(scales.width(), scales.height());
    return size >= kLargestGlyph || shown >= kLargestGlyph ||
           (shown >= kLargestCachedGlyph && VeryUnequalStretch(scales));
}

void DrawText(QPainter& Painter, const QPointF& Baseline, const QFont& Font, const QString& Text)
{
    Painter.setFont(Font);
    if (!NeedsOutlines(Painter, Font)) {
        Painter.drawText(Baseline, Text);
        return;
    }
    QPainterPath path;
    path.addText(Baseline, Font, Text);
    Painter.fillPath(path, Painter.pen().color());
}

} // namespace

QSizeF AxisScales(const QTransform& Transform)
{
    return QSizeF(std::hypot(Transform.m11(), Transform.m12()), std::hypot(Transform.m21(), Transform.m22()));
}

bool VeryUnequalStretch(const QSizeF& Scales)
{
    return std::max(Scales.width(), Scales.height()) > 4 * std::min(Scales.width(), Scales.height());
}

void PlayMetafileRecord(QPainter& Painter, const TMetafileRecord& R)
{
    switch (R.Kind) {
    case TMetafileRecord::rkFill:
        if (R.Rect.Width() > 0 && R.Rect.Height() > 0)
            Painter.fillRect(QRectF(R.Rect.Left, R.Rect.Top, R.Rect.Width(), R.Rect.Height()),
                             QRgbColor(R.Color));
        return;
    case TMetafileRecord::rkImage:
        if (R.Graphic && !R.Graphic->Empty())
            R.Graphic->Paint(Painter, QRectF(R.Rect.Left, R.Rect.Top, R.Rect.Width(), R.Rect.Height()));
        return;
    case TMetafileRecord::rkText: {
        if (!R.Font || R.Text.isEmpty()) return;
        const QRectF box = TextRecordBox(R);
        if (R.BkMode == OPAQUE) Painter.fillRect(box, QRgbColor(R.BkColor));
        Painter.setPen(QRgbColor(R.Color));
        DrawText(Painter, QPointF(box.left(), box.top() + TextMetrics().Ascent(*R.Font)), R.Font->ToQFont(),
                 R.Text);
        return;
    }
    }
}

QRectF TextRecordBox(const TMetafileRecord& R)
{
    const TTextMetrics& metrics = TextMetrics();
    const double width = metrics.TextWidth(*R.Font, R.Text);
    const double height = metrics.TextHeight(*R.Font, R.Text);
    double left = R.Point.X;
    if ((R.TextAlign & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if (R.TextAlign & TA_RIGHT)
        left -= width;
    double top = R.Point.Y;
    if ((R.TextAlign & TA_BASELINE) == TA_BASELINE)
        top -= metrics.Ascent(*R.Font);
    else if (R.TextAlign & TA_BOTTOM)
        top -= height;
    return QRectF(left, top, width, height);
}

TCanvas::TCanvas(QPainter* Painter) : FPainter(Painter) {}

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() = default;

void TCanvas::Emit(const TMetafileRecord& Record)
{
    if (FPainter) PlayMetafileRecord(*FPainter, Record);
}

int TCanvas::TextWidth(const QString& Text) const
{
    return TextMetrics().TextWidth(FFont, Text);
}

int TCanvas::TextHeight(const QString& Text) const
{
    return TextMetrics().TextHeight(FFont, Text);
}

void TCanvas::TextOut(int X, int Y, const QString& Text)
{
    if (FRecording && FRecording->AddPackedText(Point(X, Y), FTextAlign, FBkMode, Rgb(FFont.Color()),
                                                Rgb(FBrush.Color()), &FFont, Text))
        return;
    TMetafileRecord r;
    r.Kind = TMetafileRecord::rkText;
    r.Point = Point(X, Y);
    r.TextAlign = FTextAlign;
    r.BkMode = FBkMode;
    r.Color = Rgb(FFont.Color());
    r.BkColor = Rgb(FBrush.Color());
    r.Font = &FFont;
    r.Text = Text;
    Emit(r);
}

void TCanvas::FillRect(const TRect& Rect)
{
    if (FBrush.Style() == bsClear || FBrush.Color() == clNone) return;
    if (FRecording && FRecording->AddPackedFill(Rect, Rgb(FBrush.Color()))) return;
    TMetafileRecord r;
    r.Kind = TMetafileRecord::rkFill;
    r.Rect = Rect;
    r.Color = Rgb(FBrush.Color());
    Emit(r);
}

void TCanvas::StretchDraw(const TRect& Rect, const TGraphic* Graphic)
{
    if (!Graphic || Graphic->Empty()) return;
    TMetafileRecord r;
    r.Kind = TMetafileRecord::rkImage;
    r.Rect = Rect;
    r.Graphic = Graphic->Clone();
    Emit(r);
}

void TCanvas::Draw(int X, int Y, const TGraphic* Graphic)
{
    if (Graphic) StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

void TCanvas::BitBlt(int X, int Y, int W, int H, const TBitmap* Source, int SX, int SY)
{
    if (!Source || Source->Empty() || W <= 0 || H <= 0) return;
    // Pixels outside the source are black, as a copy from beyond a bitmap's edge gives.
    QImage block(W, H, QImage::Format_RGB32);
    block.fill(Qt::black);
    {
        QPainter p(&block);
        p.drawImage(QPoint(0, 0), Source->Image(), QRect(SX, SY, W, H));
    }
    auto copy = std::make_shared<TBitmap>();
    copy->SetImage(block);
    TMetafileRecord r;
    r.Kind = TMetafileRecord::rkImage;
    r.Rect = Bounds(X, Y, W, H);
    r.Graphic = std::move(copy);
    Emit(r);
}

} // namespace vrex
