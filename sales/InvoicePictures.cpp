/*
 * Paints the sale invoice window's pictures with QPainter: a tiled background of cups and leaves,
 * a banner band with beans and two cups, and a two-arrow swap icon. Each helper saves the painter,
 * moves (and rotates) to its point, draws one motif and restores, so no pen, brush or transform
 * leaks into the next motif.
 */
#include "InvoicePictures.h"

#include "FormLook.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {

// Draws a cup centred on `at`: a bowl whose rim sits at -size/4, a handle at the right, a saucer
// line below and three steam curves, with the pen width at size/14 (34 gives about 2.4).
void drawCup(QPainter &p, const QPointF &at, qreal size, const QColor &ink)
{
    p.save();
    p.translate(at);
    p.setPen(QPen(ink, size / 14.0));
    p.setBrush(Qt::NoBrush);
    QPainterPath cup;
    cup.moveTo(-size / 2, -size / 4);
    cup.lineTo(size / 2, -size / 4);
    cup.cubicTo(size / 2, size / 2, -size / 2, size / 2, -size / 2, -size / 4);
    p.drawPath(cup);
    // Qt takes arc angles in sixteenths of a degree, so starting at -90° and sweeping 180° draws
    // the right half of a circle, the handle.
    p.drawArc(QRectF(size / 2 - size / 8, -size / 8, size / 3, size / 3), -90 * 16, 180 * 16);
    p.drawLine(QPointF(-size * 0.65, size * 0.42), QPointF(size * 0.65, size * 0.42));
    for (int i = -1; i <= 1; ++i) {
        QPainterPath steam;
        const qreal x = i * size / 5;
        steam.moveTo(x, -size * 0.35);
        steam.cubicTo(x - size / 8, -size * 0.5, x + size / 8, -size * 0.6, x, -size * 0.8);
        p.drawPath(steam);
    }
    p.restore();
}

// A leaf of two quadratic curves between tips at ±size/2, turned by `angle` degrees, with a
// lighter vein along its axis.
void drawLeaf(QPainter &p, const QPointF &at, qreal size, qreal angle, const QColor &ink)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, -size / 2);
    leaf.quadTo(size / 2.5, 0, 0, size / 2);
    leaf.quadTo(-size / 2.5, 0, 0, -size / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(leaf);
    p.setPen(QPen(ink.lighter(130), size / 20.0));
    p.drawLine(QPointF(0, -size / 2), QPointF(0, size / 2));
    p.restore();
}

void drawBean(QPainter &p, const QPointF &at, qreal size, qreal angle)
{
    p.save();
    p.translate(at);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(86, 50, 28));
    p.drawEllipse(QRectF(-size / 2, -size / 3, size, size * 2 / 3));
    p.setPen(QPen(QColor(150, 100, 60), size / 10.0));
    QPainterPath crease;
    crease.moveTo(-size / 2.4, 0);
    crease.cubicTo(-size / 6, -size / 8, size / 6, size / 8, size / 2.4, 0);
    p.drawPath(crease);
    p.restore();
}

} // namespace

QPixmap InvoiceBackground(const QSize &size)
{
    // expandedTo keeps the pixmap at least 1×1, so an empty size still gives a pixmap that can be
    // painted.
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(FormBackColor);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor cupInk(200, 226, 233);
    const QColor leafInk(206, 232, 222);
    const int step = 120;
    // Rows and columns run one step past the edges so motifs cut by an edge still show, and odd
    // rows start half a step (60) in. Example: row 0 at x 0 gives (0+0)%3 = 0, a cup; at x 120 it
    // gives 1, a leaf at angle (120+0)%180-90 = 30.
    for (int y = 0, row = 0; y < size.height() + step; y += step, ++row) {
        for (int x = (row % 2) * step / 2; x < size.width() + step; x += step) {
            if ((x / step + row) % 3 == 0)
                drawCup(p, QPointF(x, y), 34, cupInk);
            else
                drawLeaf(p, QPointF(x, y), 26, (x + y) % 180 - 90, leafInk);
        }
    }
    return pm;
}

QPixmap InvoiceBanner(const QSize &size)
{
    const QSize s = size.expandedTo(QSize(8, 8));
    QPixmap pm(s);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, s.height());
    band.setColorAt(0, QColor(120, 70, 40));
    band.setColorAt(0.5, QColor(168, 104, 58));
    band.setColorAt(1, QColor(98, 56, 32));
    p.fillRect(pm.rect(), band);

    // A soft light in the middle, behind the title.
    QRadialGradient glow(QPointF(s.width() / 2.0, s.height() / 2.0), s.width() / 3.0);
    glow.setColorAt(0, QColor(255, 220, 160, 90));
    glow.setColorAt(1, QColor(255, 220, 160, 0));
    p.fillRect(pm.rect(), glow);

    // Beans scattered along the band, thinning toward the middle.
    const qreal h = s.height();
    for (int i = 0; i < 40; ++i) {
        // t is the fractional part of i times a fixed constant, spreading the beans over [0,1);
        // below 0.5 it maps into the left quarter of the width, otherwise into the right quarter.
        // Example: i 1 gives t ≈ 0.618 and x ≈ w − 0.382·w·0.5 ≈ 0.81w.
        const qreal t = (i * 0.6180339887) - qFloor(i * 0.6180339887);
        const qreal x = t < 0.5 ? t * s.width() * 0.5 : s.width() - (1 - t) * s.width() * 0.5;
        const qreal y = h * (0.2 + 0.6 * ((i * 37) % 100) / 100.0);
        drawBean(p, QPointF(x, y), h * 0.22, i * 47 % 180);
    }
    drawCup(p, QPointF(h * 0.9, h * 0.58), h * 0.6, QColor(255, 240, 215));
    drawCup(p, QPointF(s.width() - h * 0.9, h * 0.58), h * 0.6, QColor(255, 240, 215));

    p.setPen(QPen(QColor(255, 230, 190, 160), 1.5));
    p.drawLine(QPointF(0, 2), QPointF(s.width(), 2));
    p.drawLine(QPointF(0, h - 2), QPointF(s.width(), h - 2));
    return pm;
}

QIcon SwapPicture()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A horizontal arrow at height y between x 5 and 27, with two barbs reaching 7 px back and 6
    // px up and down from the tip.
    const auto arrow = [&p](qreal y, bool right, const QColor &c) {
        p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal from = right ? 5 : 27, to = right ? 27 : 5, head = right ? -7 : 7;
        p.drawLine(QPointF(from, y), QPointF(to, y));
        p.drawLine(QPointF(to, y), QPointF(to + head, y - 6));
        p.drawLine(QPointF(to, y), QPointF(to + head, y + 6));
    };
    arrow(10, true, QColor(30, 120, 60));
    arrow(22, false, QColor(170, 70, 30));
    return QIcon(pm);
}
