// Drawing the demo's pictures with QPainter (see DemoGlyphs.h).
#include "DemoGlyphs.h"

#include <QPainter>
#include <QPolygonF>
#include <functional>

namespace vrex {

QImage ReportRowImage()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // The sheet, its title band and three rows of text.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(5, 2, 21, 27);
    p.fillRect(7, 4, 18, 4, QColor(0, 0, 128));
    p.fillRect(8, 5, 7, 2, QColor(255, 255, 0));
    p.fillRect(7, 10, 18, 2, QColor(0, 128, 255));
    for (int i = 0; i < 4; ++i) {
        const int y = 13 + 3 * i;
        p.fillRect(7, y, 18, 2, i % 2 ? QColor(255, 255, 187) : QColor(230, 240, 255));
        p.fillRect(8, y, 4, 1, Qt::black);
        p.fillRect(14, y, 6, 1, Qt::black);
        p.fillRect(22, y, 2, 1, Qt::black);
    }
    p.fillRect(17, 26, 8, 1, QColor(255, 0, 0));
    return image;
}

namespace {

// A 16 x 16 glyph on a transparent background: a white page, then Draw on it.
QImage GlyphOnPage(const std::function<void(QPainter&)>& Draw)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(96, 96, 96));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 0.5, 10, 13));
    Draw(p);
    return image;
}

} // namespace

QImage PreviewGlyph()
{
    // A magnifying glass over the page.
    return GlyphOnPage([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 128), 1.6));
        p.setBrush(QColor(200, 230, 255, 200));
        p.drawEllipse(QPointF(8.5, 7.5), 3.6, 3.6);
        p.setPen(QPen(QColor(128, 64, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11.2, 10.2), QPointF(14.5, 13.5));
    });
}

QImage EditorGlyph()
{
    // A pencil across the page.
    return GlyphOnPage([](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 180, 0));
        p.drawPolygon(QPolygonF({{13.5, 1.5}, {15.5, 3.5}, {7.5, 11.5}, {5.5, 9.5}}));
        p.setBrush(QColor(60, 60, 60));
        p.drawPolygon(QPolygonF({{5.5, 9.5}, {7.5, 11.5}, {4.5, 12.5}}));
    });
}

} // namespace vrex
