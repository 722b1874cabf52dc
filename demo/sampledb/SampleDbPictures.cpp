// Picture drawing of the sample database. Each picture depends on its number
// only: colours and proportions are derived from it, so the database is the
// same at every build.
#include "SampleDbPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace vrex {

namespace SampleDbPictures {

namespace {

// Spreads hues by multiplying Number by Step and wrapping at 360: fish 8 with Step 47 gives 376,
// so hue 16. The steps used here share no factor with 360, so a hue returns only after 360
// numbers. Number must not be negative, because % keeps the sign and a negative hue is out of
// range.
QColor Hue(int Number, int Step, int Saturation = 200, int Value = 230)
{
    return QColor::fromHsv((Number * Step) % 360, Saturation, Value);
}

QByteArray Encode(const QImage& Image)
{
    // The buffer writes into data, so data is declared first and outlives it.
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "BMP");
    return data;
}

// A picture of the given size, painted by Draw on an antialiased painter.
template <class F> QByteArray Draw(int Width, int Height, F Paint)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so without the fill any spot Paint leaves bare
    // would differ from run to run.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before Encode reads the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        Paint(p);
    }
    return Encode(image);
}

} // namespace

// Length cycles through 5 values, height through 3 and stripes through 4, so the shape repeats
// only after 60 numbers. Fish 7 is 100 long and 40 high, with 4 stripes.
QByteArray Fish(int Number)
{
    return Draw(160, 100, [Number](QPainter& p) {
        QLinearGradient water(0, 0, 0, 100);
        water.setColorAt(0, QColor(120, 190, 230));
        water.setColorAt(1, QColor(20, 70, 140));
        p.fillRect(0, 0, 160, 100, water);
        const QColor body = Hue(Number, 47);
        const double length = 80 + (Number % 5) * 10;
        const double height = 30 + (Number % 3) * 10;
        const QPointF centre(78, 50);
        QPolygonF tail;
        // The tail root lies 6 inside the body, which is painted later and hides the joint. At the
        // greatest length, 120, the tail tips reach 78 + 60 + 22 = 160, exactly the picture's
        // right edge.
        tail << QPointF(centre.x() + length / 2 - 6, centre.y())
             << QPointF(centre.x() + length / 2 + 22, centre.y() - height / 2)
             << QPointF(centre.x() + length / 2 + 22, centre.y() + height / 2);
        p.setPen(QPen(body.darker(160), 1.5));
        p.setBrush(body.darker(120));
        p.drawPolygon(tail);
        p.setBrush(body);
        p.drawEllipse(centre, length / 2, height / 2);
        p.setPen(QPen(body.darker(170), 3));
        // Stripes stand 10 apart, starting from a point a quarter length left of the centre: fish
        // 7 has them at x 63, 73, 83 and 93.
        for (int i = 1; i <= Number % 4 + 1; ++i) {
            const double x = centre.x() - length / 4 + i * 10;
            p.drawLine(QPointF(x, centre.y() - height / 2 + 4), QPointF(x, centre.y() + height / 2 - 4));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(centre.x() - length / 2 + 12, centre.y() - 4), 5, 5);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(centre.x() - length / 2 + 12, centre.y() - 4), 2.5, 2.5);
        p.setBrush(QColor(255, 255, 255, 150));
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(20 + i * 6, 30 - i * 9), 2 + i, 2 + i);
    });
}

QByteArray VenueMap(int Number)
{
    return Draw(160, 120, [Number](QPainter& p) {
        p.fillRect(0, 0, 160, 120, QColor(236, 232, 214));
        p.setPen(QPen(QColor(120, 170, 220), 9, Qt::SolidLine, Qt::RoundCap));
        QPainterPath river;
        // * and % bind equally, left to right, before +, so venue 5 starts its river at 30 + 65 %
        // 50 = 45.
        river.moveTo(0, 30 + Number * 13 % 50);
        river.cubicTo(50, 10, 100, 110, 160, 60 + Number * 7 % 40);
        p.drawPath(river);
        p.setPen(QPen(Qt::white, 5));
        // Streets are painted after the river and so cross over it. Venue 5 starts them at x 25
        // and slants each by 6.
        for (int x = 15 + Number % 3 * 5; x < 160; x += 35)
            p.drawLine(x, 0, x + Number % 4 * 6, 120);
        for (int y = 12 + Number % 2 * 8; y < 120; y += 30)
            p.drawLine(0, y, 160, y);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(QColor(140, 200, 120));
        p.drawRect(QRectF(100 - Number % 3 * 30, 70 - Number % 2 * 40, 26, 18));
        // The mark's centre stays within x 40 to 119 and y 40 to 89, so its radius of 9 never
        // leaves the map. It is painted last so nothing covers it.
        const QPointF mark(40 + Number * 23 % 80, 40 + Number * 17 % 50);
        p.setPen(QPen(Qt::darkRed, 2));
        p.setBrush(Hue(Number, 61, 230, 220));
        p.drawEllipse(mark, 9, 9);
        p.setBrush(Qt::white);
        p.drawEllipse(mark, 3, 3);
    });
}

QByteArray EventPhoto(int Number)
{
    return Draw(120, 90, [Number](QPainter& p) {
        p.fillRect(0, 0, 120, 90, QColor(20, 16, 40));
        for (int i = 0; i < 3; ++i) {
            const QPointF source(20 + i * 40, 0);
            QRadialGradient light(QPointF(20 + i * 40 + (Number + i) % 3 * 5, 62), 32);
            light.setColorAt(0, Hue(Number + i * 3, 53, 180, 255));
            // The light fades to full transparency 32 from its centre at y 62, so a beam shows
            // only from about y 30 down.
            light.setColorAt(1, QColor(0, 0, 0, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(light);
            QPolygonF beam;
            beam << source << QPointF(source.x() - 22, 78) << QPointF(source.x() + 22, 78);
            p.drawPolygon(beam);
        }
        // The floor goes over the beams, hiding their lower ends between y 74 and 78.
        p.fillRect(0, 74, 120, 16, QColor(90, 60, 40));
        p.setBrush(QColor(10, 10, 10));
        for (int i = 0; i < Number % 4 + 1; ++i) {
            const double x = 25 + i * 22;
            p.drawEllipse(QPointF(x, 50), 5, 5);
            // Bodies end at 56 + 18 = 74, the floor's top edge. They have no outline because the
            // pen is still off from the beam loop.
            p.drawRoundedRect(QRectF(x - 6, 56, 12, 18), 4, 4);
        }
    });
}

QByteArray ClientPhoto(int Number)
{
    return Draw(90, 110, [Number](QPainter& p) {
        QLinearGradient back(0, 0, 90, 110);
        back.setColorAt(0, Hue(Number, 71, 60, 240));
        back.setColorAt(1, Hue(Number, 71, 120, 170));
        p.fillRect(0, 0, 90, 110, back);
        p.setPen(Qt::NoPen);
        p.setBrush(Hue(Number, 29, 150, 120));
        // The centre lies below the picture's bottom edge, so only the top of the ellipse shows.
        p.drawEllipse(QPointF(45, 118), 42, 36); // shoulders
        static const QColor skins[] = {QColor(241, 200, 170), QColor(198, 140, 100), QColor(141, 90, 60),
                                       QColor(224, 172, 130)};
        // The remainder must be 0 to 3 to stay inside the array, which again rules out negative
        // numbers.
        p.setBrush(skins[Number % 4]);
        p.drawEllipse(QPointF(45, 48), 20, 25);
        p.setBrush(QColor(60 + Number % 3 * 50, 40 + Number % 2 * 30, 20));
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is
        // the upper half of the ellipse.
        p.drawChord(QRectF(24, 20, 42, 30), 0, 180 * 16); // hair
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(38, 48), 2, 2);
        p.drawEllipse(QPointF(52, 48), 2, 2);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::NoBrush);
        // Runs from 200 to 340 degrees through the bottom at 270, which makes a smile.
        p.drawArc(QRectF(38, 54, 14, 8), 200 * 16, 140 * 16);
    });
}

QByteArray Animal(int Number)
{
    return Draw(120, 90, [Number](QPainter& p) {
        p.fillRect(0, 0, 120, 60, QColor(180, 220, 250));
        p.fillRect(0, 60, 120, 30, QColor(110, 170, 80));
        const QColor coat = Hue(Number, 37, 120, 160 + Number % 3 * 30);
        // Scales body, head and leg length from 1.0 to 1.36; animal 7 gets 1 + 3 * 0.12 = 1.36.
        const double size = 1.0 + (Number % 4) * 0.12;
        p.setPen(QPen(coat.darker(170), 1.5));
        p.setBrush(coat);
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(38 + i * 12 * size, 54, 5, 18 * size));
        // Painted after the legs so that it covers their upper ends.
        p.drawEllipse(QPointF(55, 50), 26 * size, 14 * size);
        p.drawEllipse(QPointF(55 + 28 * size, 36), 10 * size, 8 * size);
        p.drawLine(QPointF(55 - 26 * size, 48), QPointF(55 - 36 * size, 40 - Number % 3 * 4));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(58 + 30 * size, 34), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 230, 90));
        // Fixed for every animal: even the largest head tops out near y 25, below the disc's lower
        // edge at 23.
        p.drawEllipse(QPointF(100, 14), 9, 9);
    });
}

} // namespace SampleDbPictures

} // namespace vrex
