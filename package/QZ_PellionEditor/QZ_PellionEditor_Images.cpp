// The editor's pictures, drawn in code so that no image file has to travel
// with the library: the row icons of the field table, the command icons, the
// pop-up icons, the title strip's icon, the orientation and style icons and
// the glyphs of the logo buttons. Each is drawn once, on a transparent
// image, with plain shapes that read at their small size.
#include "QZ_PellionEditor.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vrex {

namespace {

const QColor Ink(40, 40, 40);
const QColor Green(0, 140, 60);
const QColor Blue(30, 80, 200);
const QColor Red(200, 30, 30);
const QColor Gold(215, 160, 0);

// A transparent W x H image painted by Paint, antialiased.
template <class F> QImage Drawn(int W, int H, F Paint)
{
    // QPainter blends antialiased edges straight into premultiplied pixels, so partly covered edge
    // pixels keep their alpha in this format.
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the parts a painter leaves
    // alone would show garbage instead of the background.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Paint may leave the pen, brush or transform changed, since the painter serves this one image
    // and is then dropped.
    Paint(p);
    return image;
}

// An arrow in a 16-pixel cell pointing up or down, with its shaft.
void Arrow(QPainter& P, QRectF R, bool Up, const QColor& Color)
{
    // The head is as wide as R and half as tall as it is wide; the shaft takes the rest of the
    // height, so R has to be taller than w / 2. For R = (3, 1, 10, 14) pointing up, cx is 8, the
    // tip is at (8, 1), the head's base runs from x = 3 to 13 at y = 6, and the shaft goes from y
    // = 6 to 15.
    const double cx = R.center().x(), w = R.width();
    QPolygonF head;
    if (Up)
        head << QPointF(cx, R.top()) << QPointF(cx + w / 2, R.top() + w / 2)
             << QPointF(cx - w / 2, R.top() + w / 2);
    else
        head << QPointF(cx, R.bottom()) << QPointF(cx + w / 2, R.bottom() - w / 2)
             << QPointF(cx - w / 2, R.bottom() - w / 2);
    P.setPen(Qt::NoPen);
    P.setBrush(Color);
    P.drawPolygon(head);
    // The shaft begins or ends exactly at the head's base, so the two shapes meet without a gap.
    const double shaftTop = Up ? R.top() + w / 2 : R.top();
    const double shaftBottom = Up ? R.bottom() : R.bottom() - w / 2;
    P.drawRect(QRectF(cx - w / 6, shaftTop, w / 3, shaftBottom - shaftTop));
}

// Three table rows; the header row in the header colour when Header.
void Rows(QPainter& P, QRectF R, bool Header)
{
    // With the height of 12 that EditorRowIcon passes, h is 4 and the rows start at 1.5, 5.5 and
    // 9.5. The half-pixel positions put a 1-pixel outline on whole pixels, which keeps it sharp
    // under antialiasing; a height not divisible by 3 would blur the inner lines.
    const double h = R.height() / 3;
    for (int i = 0; i < 3; ++i) {
        P.setPen(QPen(Ink, 1));
        P.setBrush(i == 0 && Header ? Blue : QColor(245, 245, 235));
        P.drawRect(QRectF(R.left(), R.top() + i * h, R.width(), h));
    }
}

void Sigma(QPainter& P, QRectF R, const QColor& Color)
{
    // One open stroke from the top right over the top left, the centre and the bottom left to the
    // bottom right, so the corners are real joins and not overlapping line ends.
    QPainterPath path;
    path.moveTo(R.right(), R.top());
    path.lineTo(R.left(), R.top());
    path.lineTo(R.center().x(), R.center().y());
    path.lineTo(R.left(), R.bottom());
    path.lineTo(R.right(), R.bottom());
    // drawPath also fills with the current brush, closing an open path to do so; a brush left by
    // an earlier helper such as Rows would fill the letter.
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(Color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    P.drawPath(path);
}

void Magnifier(QPainter& P, const QString& Sign)
{
    P.setPen(QPen(Ink, 2));
    P.setBrush(QColor(210, 230, 255));
    P.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    P.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    // The lens has its centre at (6, 6) and an outer radius of 5.5 with its pen, so its rim
    // crosses the diagonal near 9.9 and the handle starts just outside it.
    P.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
    P.setPen(QPen(Ink, 1.5));
    P.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
    // The horizontal bar above is drawn whatever Sign is, and only "+" adds the upright. "-" and
    // the empty sign of the preview icon therefore give the same lens.
    if (Sign == QLatin1String("+")) P.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
}

// A sheet of paper W x H at (X, Y) with text lines.
void Sheet(QPainter& P, QRectF R, int Lines)
{
    P.setPen(QPen(Ink, 1));
    P.setBrush(Qt::white);
    P.drawRect(R);
    P.setPen(QPen(QColor(120, 120, 120), 1));
    // Lines + 1 gaps share the height left after a 2-pixel margin at top and bottom. The landscape
    // sheet, 18 high with 4 lines, gets a step of 14 / 5 = 2.8, with its first line at 7.5 + 2 +
    // 2.8 = 12.3 and its last at 20.7. R must be more than 4 high and 6 wide.
    const double step = (R.height() - 4) / (Lines + 1);
    for (int i = 1; i <= Lines; ++i) {
        const double y = R.top() + 2 + i * step;
        P.drawLine(QPointF(R.left() + 3, y), QPointF(R.right() - 3, y));
    }
}

void Printer(QPainter& P)
{
    P.setPen(QPen(Ink, 1));
    P.setBrush(Qt::white);
    P.drawRect(QRectF(4.5, 1.5, 7, 5));
    P.setBrush(QColor(150, 150, 160));
    P.drawRect(QRectF(1.5, 6.5, 13, 6));
    // This lower sheet is painted after the body because it overlaps the body's last two pixels,
    // from 10.5 to 12.5; drawn earlier it would be partly hidden.
    P.setBrush(Qt::white);
    P.drawRect(QRectF(4.5, 10.5, 7, 4));
    P.setPen(Green);
    P.drawPoint(QPointF(12.5, 8.5));
}

void Gear(QPainter& P)
{
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(90, 90, 110));
    for (int i = 0; i < 8; ++i) {
        // Each tooth is placed from the untouched coordinate system. Without save and restore the
        // moves to (8, 8) would add up and carry the later teeth off the image.
        P.save();
        P.translate(8, 8);
        P.rotate(i * 45);
        // In the rotated system the tooth reaches from 7.5 to 3.5 units from the centre. The disc
        // of radius 5.5 drawn afterwards hides its inner end, leaving 2 units showing.
        P.drawRect(QRectF(-1.5, -7.5, 3, 4));
        P.restore();
    }
    P.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    // The hub is painted white over the disc, so it stays white on any background and does not let
    // it through.
    P.setBrush(Qt::white);
    P.drawEllipse(QRectF(5.5, 5.5, 5, 5));
}

void Cross(QPainter& P, QRectF R, const QColor& Color, double Width)
{
    // The round caps reach half of Width beyond R, so callers inset R. EditorClearGlyph passes 3.5
    // to 12.5 with a width of 2.5, and the strokes end at 2.25 and 13.75, inside the 16 pixels.
    P.setPen(QPen(Color, Width, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(R.topLeft(), R.bottomRight());
    P.drawLine(R.topRight(), R.bottomLeft());
}

void Plus(QPainter& P, QRectF R, const QColor& Color, double Width)
{
    P.setPen(QPen(Color, Width, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(R.center().x(), R.top()), QPointF(R.center().x(), R.bottom()));
    P.drawLine(QPointF(R.left(), R.center().y()), QPointF(R.right(), R.center().y()));
}

} // namespace

QImage EditorRowIcon(int Index)
{
    return Drawn(32, 16, [&](QPainter& p) {
        // Index works as two flags: 1 adds the header colour, 2 adds the sum sign and 3 adds both.
        // Other values give plain rows, and the right half stays empty when there is no sum sign.
        const bool header = Index == 1 || Index == 3;
        const bool totals = Index == 2 || Index == 3;
        Rows(p, QRectF(1.5, 1.5, 16, 12), header);
        if (totals) Sigma(p, QRectF(21, 2, 8, 11), Red);
    });
}

QImage EditorActionIcon(int Index)
{
    return Drawn(16, 16, [&](QPainter& p) {
        // There is no default branch, so an index outside 0 to 11 yields a fully transparent
        // image. In the paired cases the even or odd index picks the arrow's direction.
        switch (Index) {
        case 0: // Move Fields Up
        case 1: // Move Fields Down
            Arrow(p, QRectF(3, 1, 10, 14), Index == 0, Green);
            break;
        case 2: // Headers Up
        case 3: // Headers Down
            Rows(p, QRectF(0.5, 3.5, 8, 9), true);
            Arrow(p, QRectF(9, 1, 7, 14), Index == 2, Blue);
            break;
        case 4: // Totals Up
        case 5: // Totals Down
            Sigma(p, QRectF(1, 3, 6, 10), Red);
            Arrow(p, QRectF(9, 1, 7, 14), Index == 4, Red);
            break;
        case 6: // General Setting
            Gear(p);
            break;
        case 7: // Preview
            Sheet(p, QRectF(1.5, 0.5, 10, 13), 4);
            // The lens is shrunk into the sheet's lower right corner: a coordinate v lands at 4 +
            // 0.75 v, so the handle's end at 14.5 comes to 14.875 and still fits. The shift has to
            // come before the scaling, or it would be scaled too.
            p.translate(4, 4);
            p.scale(0.75, 0.75);
            Magnifier(p, QString());
            break;
        case 8: // Print
            Printer(p);
            break;
        case 9: // Scale Up
            Magnifier(p, QStringLiteral("+"));
            break;
        case 10: // Scale Down
            Magnifier(p, QStringLiteral("-"));
            break;
        case 11: // the scale menu
            Sheet(p, QRectF(2.5, 0.5, 11, 15), 5);
            break;
        }
    });
}

QImage EditorPopupIcon(int Index)
{
    return Drawn(16, 16, [&](QPainter& p) {
        // Index 0 is the plus; any other index gives the cross.
        if (Index == 0)
            Plus(p, QRectF(3, 3, 10, 10), Green, 3);
        else
            Cross(p, QRectF(4, 4, 8, 8), Red, 3);
    });
}

QImage EditorTitleIcon()
{
    return Drawn(32, 32, [&](QPainter& p) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(QColor(255, 255, 255, 60));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(QRectF(3.5 + c * 8.5, 5.5 + r * 5.5, 8.5, 5.5));
        // The gold bar is as wide as the three columns, 3 x 8.5 = 25.5, and is painted last so
        // that it covers the column lines of the first row.
        p.setBrush(Gold);
        p.drawRect(QRectF(3.5, 5.5, 25.5, 5.5));
    });
}

QImage EditorOrientationIcon(int Index)
{
    return Drawn(32, 32, [&](QPainter& p) {
        // Index 0 is the upright sheet and any other index the wide one, which gets fewer lines
        // because it is lower.
        Sheet(p, Index == 0 ? QRectF(7.5, 2.5, 18, 26) : QRectF(2.5, 7.5, 26, 18), Index == 0 ? 6 : 4);
    });
}

QImage EditorStyleIcon(int Index)
{
    return Drawn(32, 32, [&](QPainter& p) {
        for (int r = 0; r < 4; ++r) {
            p.setPen(QPen(Ink, 1));
            // Index 1 shows an unfilled grid; any other index shows a dark first row over yellow
            // ones.
            if (Index == 1)
                p.setBrush(Qt::white);
            else
                p.setBrush(r == 0 ? QColor(0, 0, 128) : QColor(255, 255, 0));
            p.drawRect(QRectF(2.5, 4.5 + r * 6, 27, 6));
        }
    });
}

QImage EditorLoadGlyph()
{
    return Drawn(16, 16, [&](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(Gold);
        QPolygonF folder;
        folder << QPointF(1.5, 3.5) << QPointF(6.5, 3.5) << QPointF(8, 5.5) << QPointF(14.5, 5.5)
               << QPointF(14.5, 13.5) << QPointF(1.5, 13.5);
        p.drawPolygon(folder);
    });
}

QImage EditorClearGlyph()
{
    return Drawn(16, 16, [&](QPainter& p) { Cross(p, QRectF(3.5, 3.5, 9, 9), Red, 2.5); });
}

QImage EditorCloseGlyph()
{
    return Drawn(16, 16, [&](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.setBrush(Gold);
        p.drawEllipse(QRectF(9.5, 7.5, 2, 2));
    });
}

} // namespace vrex
