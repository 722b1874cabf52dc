// The preview window's pictures: simple line drawings at their own size,
// no anti-aliasing for the straight shapes so that they stay sharp at 16
// pixels, anti-aliasing only for the round ones (lenses, gear).
#include "QZ_PellionPreViewImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace vrex {

namespace {

// Paints each picture into a new transparent image through a QPainter and returns it by value;
// nothing is kept between calls. Small helpers draw the parts, Draw combines them for one action,
// and PreviewActionImages runs Draw over the whole enumeration. The helpers leave their pen and
// brush set on the shared painter, so code that draws after them sets its own first. Later shapes
// cover earlier ones, which makes the order of the calls part of each picture.
const QColor kInk(40, 40, 40);
const QColor kPaper(Qt::white);
const QColor kBody(150, 150, 150);
const QColor kBlue(30, 80, 180);
const QColor kGreen(20, 130, 40);

QImage Blank(int Size)
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    image.fill(Qt::transparent);
    return image;
}

// A sheet with a few text lines; (X, Y) is its top left.
void Sheet(QPainter& P, int X, int Y, int W, int H)
{
    P.setPen(kInk);
    P.setBrush(kPaper);
    // A one-pixel outline makes drawRect cover one pixel more than its width and height, hence the
    // - 1: 8 x 6 at (4, 1) fills columns 4 to 11 and rows 1 to 6.
    P.drawRect(X, Y, W - 1, H - 1);
    P.setPen(kBody);
    // Text takes every second row and keeps one clear pixel inside the outline: a sheet 12 high at
    // Y 1 gets lines at 4, 6, 8 and 10, with its border at 12.
    for (int y = Y + 3; y < Y + H - 2; y += 2)
        P.drawLine(X + 2, y, X + W - 3, y);
}

void Printer(QPainter& P)
{
    Sheet(P, 4, 1, 8, 6); // paper going in
    P.setPen(kInk);
    P.setBrush(kBody);
    // Starts on the sheet's last row, 6, so it must be drawn after the sheet to hide that edge.
    P.drawRect(1, 6, 13, 6); // body
    P.setBrush(kPaper);
    P.drawRect(4, 10, 7, 4); // paper coming out
    P.fillRect(11, 8, 2, 1, kGreen);
}

void Lens(QPainter& P, bool Plus, bool Minus)
{
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(10, 10), QPointF(14.5, 14.5)); // handle
    P.setPen(QPen(kInk, 1.2));
    P.setBrush(QColor(220, 235, 255));
    P.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    P.setRenderHint(QPainter::Antialiasing, false);
    // A plus is the minus bar (columns 4 to 9, rows 6 and 7) with a second bar across it (columns
    // 6 and 7, rows 4 to 9).
    if (Plus || Minus) P.fillRect(4, 6, 6, 2, kBlue);
    if (Plus) P.fillRect(6, 4, 2, 6, kBlue);
}

// A filled triangle pointing left or right with its tip at TipX.
void Arrow(QPainter& P, int TipX, bool Left)
{
    const int back = Left ? TipX + 6 : TipX - 6;
    P.setPen(Qt::NoPen);
    P.setBrush(kBlue);
    P.drawPolygon(QPolygon({QPoint(TipX, 8), QPoint(back, 2), QPoint(back, 14)}));
}

void Gear(QPainter& P, QPointF C)
{
    P.setRenderHint(QPainter::Antialiasing);
    P.setPen(QPen(QColor(200, 110, 0), 2));
    // Each bar runs through the centre and gives two teeth, so four turns of 45 degrees make
    // eight.
    for (int i = 0; i < 4; ++i) {
        // The point is turned about the origin first and then moved to C; the other order would
        // swing the bars around the image's corner.
        const QTransform turn = QTransform().translate(C.x(), C.y()).rotate(45.0 * i);
        P.drawLine(turn.map(QPointF(-4, 0)), turn.map(QPointF(4, 0)));
    }
    P.setBrush(QColor(240, 160, 40));
    P.setPen(QPen(QColor(200, 110, 0), 1));
    P.drawEllipse(C, 2.6, 2.6);
    P.setRenderHint(QPainter::Antialiasing, false);
}

QImage Draw(TVrex_ActionImage Kind)
{
    QImage image = Blank(16);
    QPainter p(&image);
    switch (Kind) {
    case vrexImgPrint:
        Printer(p);
        break;
    case vrexImgPrintSelected:
        Sheet(p, 1, 1, 9, 12);
        // Paints over the sheet's first text line, which runs from x 3 to 7 at y 4.
        p.fillRect(3, 3, 5, 2, kBlue); // the one page
        p.setPen(kInk);
        p.setBrush(kBody);
        p.drawRect(8, 10, 7, 4);
        break;
    case vrexImgPrintDuplex:
        Sheet(p, 5, 1, 10, 12);
        // The front sheet comes second, so the back one shows only at the top and right.
        Sheet(p, 1, 3, 10, 12);
        p.fillRect(3, 5, 2, 2, kBlue);
        break;
    case vrexImgPrinterSetup:
        Printer(p);
        Gear(p, QPointF(11.5, 11.5));
        break;
    case vrexImgZoomIn:
    case vrexImgZoomOut:
        Lens(p, Kind == vrexImgZoomIn, Kind == vrexImgZoomOut);
        break;
    case vrexImgScale:
        Sheet(p, 2, 1, 12, 14);
        p.setPen(QPen(kBlue, 1));
        p.drawLine(4, 12, 11, 5);
        p.drawLine(4, 12, 4, 9);
        p.drawLine(4, 12, 7, 12);
        p.drawLine(11, 5, 8, 5);
        p.drawLine(11, 5, 11, 8);
        break;
    case vrexImgPagesList:
        for (int row = 0; row < 3; ++row) {
            // Rows start at 1, 6 and 11; each box is 5 pixels high, so the last ends on row 15,
            // the image's bottom row.
            const int y = 1 + row * 5;
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawRect(1, y, 3, 4);
            p.fillRect(6, y + 2, 9, 1, kInk);
        }
        break;
    case vrexImgFirst:
        p.fillRect(2, 2, 2, 12, kBlue);
        Arrow(p, 5, true);
        break;
    case vrexImgPrevious:
        Arrow(p, 4, true);
        break;
    case vrexImgNext:
        Arrow(p, 11, false);
        break;
    case vrexImgLast:
        Arrow(p, 10, false);
        p.fillRect(12, 2, 2, 12, kBlue);
        break;
    case vrexImgCount:
        break;
    }
    return image;
}

} // namespace

std::vector<QImage> PreviewActionImages()
{
    std::vector<QImage> images;
    // The enumerators count up from 0, so an image's position in the vector equals its enumerator.
    // A new one belongs before vrexImgCount and needs a case in Draw, or its image stays blank.
    for (int i = 0; i < vrexImgCount; ++i)
        images.push_back(Draw(TVrex_ActionImage(i)));
    return images;
}

QImage PageRowImage()
{
    QImage image = Blank(18);
    QPainter p(&image);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(11, 1), QPoint(15, 5), QPoint(15, 16), QPoint(3, 16)}));
    p.drawPolyline(QPolygon({QPoint(11, 1), QPoint(11, 5), QPoint(15, 5)}));
    p.setPen(kBody);
    for (int y = 8; y <= 14; y += 2)
        p.drawLine(5, y, 13, y);
    return image;
}

QImage CloseGlyph(bool Small)
{
    const int size = Small ? 8 : 16;
    QImage image = Blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Small ? kInk : QColor(200, 30, 30), Small ? 1.5 : 2.5, Qt::SolidLine, Qt::RoundCap));
    // The inset leaves room for the round line ends: at 16 pixels the strokes run from 3.5 to 12.5
    // and their caps reach 1.25 further.
    const qreal m = Small ? 1.5 : 3.5;
    p.drawLine(QPointF(m, m), QPointF(size - m, size - m));
    p.drawLine(QPointF(size - m, m), QPointF(m, size - m));
    return image;
}

} // namespace vrex
