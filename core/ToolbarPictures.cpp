/*
 * Paints every toolbar picture in code, each paintX function on a 32 by 32 grid, and Paint scales
 * that grid to the pixel size asked for on a transparent, antialiased pixmap. picture finds the
 * painter by index in the painters table and keeps each result, per index and size, in a static
 * cache, so each picture is drawn once per size. icon gathers four sizes of one picture into a
 * QIcon, and names lists short names. The painters table, the Picture enum and names must keep the
 * same order, since all three are read by the same index.
 */
#include "ToolbarPictures.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>

namespace ToolbarPictures {

const QColor Outline(40, 40, 48);

// Round caps and joins give stroke ends and corners a rounded finish; the width is in grid units,
// so it scales with the picture.
QPen Pen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient runs along y only, so x does not matter; y0 and y1 are grid units, and the defaults
// cover the whole picture from 0 to 32.
QLinearGradient Vertical(const QColor &top, const QColor &bottom, qreal y0, qreal y1)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

// The scale makes each painter draw on the 32-unit grid whatever the size: at size 16 the factor
// is 0.5, so grid point (16,16) lands on pixel (8,8). The font is set after the scale, so its
// 11-pixel size is 11 grid units, about 5.5 pixels at size 16.
QPixmap Paint(void (*painter)(QPainter &), int size)
{
    QPixmap pm(size, size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before anything is
    // drawn.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.scale(qreal(size) / Size, qreal(size) / Size);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    painter(p);
    return pm;
}

namespace {

// The handle is drawn first, leaving the lens at 45 degrees from 0.7r to 1.7r along each axis
// (0.7r on both axes is about r from the centre, so it starts at the rim); the translucent lens
// drawn after it covers the handle's inner end.
void magnifier(QPainter &p, QPointF centre, qreal r)
{
    p.setPen(Pen(Outline, 3));
    p.drawLine(centre + QPointF(r * 0.7, r * 0.7), centre + QPointF(r * 1.7, r * 1.7));
    p.setPen(Pen(Outline, 2));
    p.setBrush(QColor(200, 230, 255, 220));
    p.drawEllipse(centre, r, r);
}

// The bottom edge is a zigzag of four teeth drawn from right to left: each tooth rises 3 units at
// its middle and comes back down, so for width 18 the step is 4.5 and the first peak sits 2.25 in
// from the right. Text lines come every 4 units from top+5 while above bottom-6, and those no
// lower than top+9 end 8 short of the right edge instead of 3: for QRectF(7, 3, 18, 26) that gives
// lines at y 8, 12, 16 and 20, the first two shorter.
void receipt(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom());
    const int teeth = 4;
    const qreal step = r.width() / teeth;
    for (int i = 0; i < teeth; ++i) {
        path.lineTo(r.right() - step * (i + 0.5), r.bottom() - 3);
        path.lineTo(r.right() - step * (i + 1), r.bottom());
    }
    path.closeSubpath();
    p.setPen(Pen(Outline));
    p.setBrush(QColor(255, 253, 240));
    p.drawPath(path);
    p.setPen(Pen(QColor(90, 110, 160), 1.5));
    for (qreal y = r.top() + 5; y < r.bottom() - 6; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - (y > r.top() + 9 ? 3 : 8), y));
}

// The roof is drawn after the walls, so its base at y 16 covers the walls' top edge at y 15; the
// door and window come last, on top of the wall.
void paintMain(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(Vertical(QColor(255, 245, 220), QColor(235, 215, 170)));
    p.drawRect(QRectF(7, 15, 18, 14));
    QPolygonF roof({QPointF(3, 16), QPointF(16, 4), QPointF(29, 16)});
    p.setBrush(QColor(200, 60, 40));
    p.drawPolygon(roof);
    p.setBrush(QColor(120, 70, 30));
    p.drawRect(QRectF(13.5, 20, 5, 9));
    p.setBrush(QColor(120, 190, 240));
    p.drawRect(QRectF(20, 18, 4, 4));
}

void paintInvoice(QPainter &p)
{
    // The dollar sign is centred in the receipt's lower part, below the text lines.
    receipt(p, QRectF(7, 3, 18, 26));
    p.setPen(Pen(QColor(20, 120, 40), 2));
    p.drawText(QRectF(7, 15, 18, 10), Qt::AlignCenter, QStringLiteral("$"));
}

void paintInvoiceView(QPainter &p)
{
    // The receipt is shifted left and made smaller so that the magnifier at (19,17) overlaps its
    // lower right corner.
    receipt(p, QRectF(4, 3, 17, 25));
    magnifier(p, QPointF(19, 17), 6);
}

void paintPurchase(QPainter &p)
{
    p.setPen(Pen(Outline, 2));
    p.drawLine(QPointF(2, 6), QPointF(7, 6));
    QPolygonF basket({QPointF(7, 9), QPointF(29, 9), QPointF(26, 20), QPointF(10, 20)});
    p.setBrush(QColor(90, 160, 220));
    p.drawPolygon(basket);
    // The frame lines come after the basket, so they show over its filled shape; the wheels take
    // the outline colour as their fill.
    p.drawLine(QPointF(7, 6), QPointF(11, 24));
    p.drawLine(QPointF(11, 24), QPointF(26, 24));
    p.setBrush(Outline);
    p.drawEllipse(QPointF(12, 27), 2.2, 2.2);
    p.drawEllipse(QPointF(24, 27), 2.2, 2.2);
}

void paintPurchaseView(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(190, 140, 80));
    // Board, paper and clip are drawn back to front; the loops run for y 12, 16, 20 and 24, giving
    // four list lines, each with a tick of a short stroke down and a longer stroke up on its left.
    p.drawRoundedRect(QRectF(5, 4, 22, 26), 2, 2);
    p.setBrush(QColor(255, 255, 250));
    p.drawRect(QRectF(8, 8, 16, 19));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(11, 2, 10, 5), 1.5, 1.5);
    p.setPen(Pen(QColor(90, 110, 160), 1.5));
    for (qreal y = 12; y <= 24; y += 4)
        p.drawLine(QPointF(15, y), QPointF(22, y));
    p.setPen(Pen(QColor(20, 140, 40), 2));
    for (qreal y = 12; y <= 24; y += 4) {
        p.drawLine(QPointF(9.5, y), QPointF(11, y + 1.5));
        p.drawLine(QPointF(11, y + 1.5), QPointF(13.5, y - 1.5));
    }
}

void paintSuppliers(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(240, 240, 245));
    p.drawRect(QRectF(2, 8, 18, 15));
    QPolygonF cab({QPointF(20, 12), QPointF(26, 12), QPointF(30, 17), QPointF(30, 23), QPointF(20, 23)});
    p.setBrush(QColor(220, 70, 50));
    // The cab is drawn after the cargo box, so its window and the wheels drawn next sit over both
    // shapes.
    p.drawPolygon(cab);
    p.setBrush(QColor(150, 210, 250));
    p.drawPolygon(QPolygonF({QPointF(22, 14), QPointF(25.5, 14), QPointF(28, 17), QPointF(22, 17)}));
    p.setBrush(Outline);
    p.drawEllipse(QPointF(8, 24.5), 3, 3);
    p.drawEllipse(QPointF(25, 24.5), 3, 3);
    p.setPen(Pen(QColor(220, 70, 50), 2));
    p.drawLine(QPointF(5, 15), QPointF(17, 15));
}

void paintLedger(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(255, 253, 240));
    // The two pages meet at the spine, x 16, with tops that rise toward the outer edges; y runs
    // 11, 15, 19, 23, giving four lines per page, each slanting in step with its page top.
    QPolygonF left({QPointF(16, 8), QPointF(3, 5), QPointF(3, 26), QPointF(16, 29)});
    QPolygonF right({QPointF(16, 8), QPointF(29, 5), QPointF(29, 26), QPointF(16, 29)});
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setPen(Pen(QColor(90, 110, 160), 1.2));
    for (qreal y = 11; y <= 23; y += 4) {
        p.drawLine(QPointF(6, y - 1.5), QPointF(13.5, y + 0.5));
        p.drawLine(QPointF(18.5, y + 0.5), QPointF(26, y - 1.5));
    }
    p.setPen(Pen(QColor(20, 120, 40), 1.5));
    p.drawText(QRectF(17, 20, 12, 9), Qt::AlignCenter, QStringLiteral("$"));
}

// The slat runs down from the crate's top for a third of its height, in the fill colour darkened
// (darker(150)).
void crate(QPainter &p, const QRectF &r, const QColor &c)
{
    p.setPen(Pen(Outline));
    p.setBrush(c);
    p.drawRect(r);
    p.setPen(Pen(c.darker(150), 1.5));
    p.drawLine(QPointF(r.center().x(), r.top() + 1), QPointF(r.center().x(), r.top() + r.height() / 3));
}

void paintStock(QPainter &p)
{
    const QColor box(210, 160, 90);
    crate(p, QRectF(3, 17, 12, 12), box);
    crate(p, QRectF(16, 17, 12, 12), box);
    // The upper crate is drawn last, so it rests over the two lower ones, in a lighter shade.
    crate(p, QRectF(9.5, 4, 12, 12), box.lighter(110));
}

void paintSaleRelated(QPainter &p)
{
    // steam
    p.setPen(Pen(QColor(150, 150, 160), 1.5));
    // Three steam curves, each an S-shaped cubic from y 11 up to y 3, at x 10, 15 and 20.
    for (qreal x : {10.0, 15.0, 20.0}) {
        QPainterPath s;
        s.moveTo(x, 11);
        s.cubicTo(x - 2, 8, x + 2, 6, x, 3);
        p.drawPath(s);
    }
    p.setPen(Pen(Outline));
    p.setBrush(QColor(250, 250, 250));
    QPainterPath cup;
    cup.moveTo(5, 13);
    cup.lineTo(25, 13);
    cup.cubicTo(25, 22, 22, 26, 15, 26);
    cup.cubicTo(8, 26, 5, 22, 5, 13);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    // The handle is a ring drawn without fill, so only its outline shows beside the cup; the
    // saucer is drawn last, so it covers the cup's bottom.
    p.drawEllipse(QRectF(22, 15, 6, 6));
    p.setBrush(QColor(110, 60, 30));
    p.drawRect(QRectF(5, 13, 20, 2.5));
    p.setBrush(QColor(200, 200, 210));
    p.drawEllipse(QRectF(2, 26, 26, 4));
}

void paintPurchRelated(QPainter &p)
{
    // The tag drawn after the crate overlaps its top right corner, and its white hole is drawn
    // last.
    crate(p, QRectF(3, 10, 18, 18), QColor(190, 140, 80));
    p.setPen(Pen(Outline));
    QPolygonF tag({QPointF(19, 4), QPointF(28, 4), QPointF(28, 13), QPointF(23.5, 17), QPointF(19, 13)});
    p.setBrush(QColor(250, 210, 60));
    p.drawPolygon(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(23.5, 7.5), 1.5, 1.5);
}

void paintBank(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(235, 225, 200));
    p.drawPolygon(QPolygonF({QPointF(2, 11), QPointF(16, 3), QPointF(30, 11)}));
    p.drawRect(QRectF(3, 11, 26, 3));
    // Four columns stand between the beam (ending at y 14) and the base (starting at y 25), each 3
    // wide, centred about one unit right of the listed x.
    for (qreal x : {6.0, 12.0, 18.0, 24.0})
        p.drawRect(QRectF(x - 0.5, 14, 3, 11));
    p.drawRect(QRectF(2, 25, 28, 4));
}

void paintReports(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.drawLine(QPointF(4, 4), QPointF(4, 28));
    p.drawLine(QPointF(4, 28), QPointF(29, 28));
    const QColor colours[] = {QColor(220, 70, 50), QColor(250, 180, 40), QColor(60, 160, 70), QColor(60, 120, 210)};
    const qreal heights[] = {8, 14, 11, 20};
    // Each bar stands on the axis line at y 28, its top at 28 minus its height; the bars start at
    // x 7, 12.5, 18 and 23.5.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colours[i]);
        p.drawRect(QRectF(7 + i * 5.5, 28 - heights[i], 4, heights[i]));
    }
}

void paintClose(QPainter &p)
{
    p.setPen(Pen(QColor(130, 20, 20)));
    // The gradient's centre sits up and left of the circle's centre, (12,11) against (16,16), so
    // the circle is lightest toward its upper left.
    QRadialGradient g(QPointF(12, 11), 16);
    g.setColorAt(0, QColor(255, 110, 100));
    g.setColorAt(1, QColor(190, 20, 20));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 13, 13);
    p.setPen(Pen(Qt::white, 4));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void paintAdmin(QPainter &p)
{
    p.setPen(Pen(QColor(120, 90, 10)));
    p.setBrush(QColor(245, 200, 50));
    p.drawEllipse(QPointF(10, 10), 7, 7);
    // The shaft runs down-right from the bow and ends in a zigzag of teeth; the white hole is
    // drawn last, on top of the bow.
    QPainterPath shaft;
    shaft.moveTo(14, 13);
    shaft.lineTo(28, 27);
    shaft.lineTo(26, 29);
    shaft.lineTo(24, 27);
    shaft.lineTo(22, 29);
    shaft.lineTo(20, 27);
    shaft.lineTo(18, 25);
    shaft.lineTo(12, 16);
    shaft.closeSubpath();
    p.drawPath(shaft);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.5, 8.5), 2.2, 2.2);
}

void paintUser(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(70, 130, 200));
    QPainterPath body;
    body.moveTo(4, 30);
    body.cubicTo(4, 20, 10, 18, 16, 18);
    body.cubicTo(22, 18, 28, 20, 28, 30);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(250, 210, 170));
    p.drawEllipse(QPointF(16, 10), 6.5, 6.5);
}

void paintPassword(QPainter &p)
{
    p.setPen(Pen(QColor(90, 90, 100), 3));
    p.setBrush(Qt::NoBrush);
    // drawArc takes angles in sixteenths of a degree, so 0 to 180*16 draws the shackle's upper
    // half; the two short lines carry its legs down into the body.
    p.drawArc(QRectF(9, 3, 14, 18), 0, 180 * 16);
    p.drawLine(QPointF(9, 12), QPointF(9, 15));
    p.drawLine(QPointF(23, 12), QPointF(23, 15));
    p.setPen(Pen(QColor(120, 90, 10)));
    // The gradient spans y 14 to 30, the body's own extent, so the body goes from light at its top
    // to dark at its bottom.
    p.setBrush(Vertical(QColor(250, 215, 70), QColor(220, 160, 20), 14, 30));
    p.drawRoundedRect(QRectF(5, 14, 22, 16), 3, 3);
    p.setBrush(Outline);
    p.drawEllipse(QPointF(16, 21), 2.2, 2.2);
    p.drawRect(QRectF(15.2, 21, 1.6, 5));
}

void paintDatabase(QPainter &p)
{
    p.setPen(Pen(QColor(30, 60, 110)));
    p.setBrush(QColor(90, 150, 220));
    QPainterPath body;
    body.moveTo(5, 7);
    body.lineTo(5, 25);
    // QPainterPath::arcTo takes whole degrees, unlike drawArc: it adds the lower half of the
    // bottom ellipse from the left side to the right side.
    body.arcTo(QRectF(5, 21, 22, 8), 180, 180);
    body.lineTo(27, 7);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    // The two band arcs are the lower halves of ellipses; the lighter top ellipse is drawn last,
    // over the body's upper end.
    p.drawArc(QRectF(5, 10, 22, 8), 180 * 16, 180 * 16);
    p.drawArc(QRectF(5, 16, 22, 8), 180 * 16, 180 * 16);
    p.setBrush(QColor(160, 200, 245));
    p.drawEllipse(QRectF(5, 3, 22, 8));
}

void paintPrinter(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(Vertical(QColor(190, 190, 200), QColor(120, 120, 135), 11, 24));
    p.drawRoundedRect(QRectF(3, 11, 26, 13), 2, 2);
    p.setBrush(Qt::white);
    // The paper coming out is drawn after the body, so it covers the body's lower part; the lamp
    // has no pen, so it has no outline.
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(Pen(QColor(90, 110, 160), 1.2));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 60));
    p.drawEllipse(QPointF(25, 15), 1.5, 1.5);
}

void paintCalculator(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(80, 80, 95));
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(9, 5, 14, 6));
    p.setPen(Qt::NoPen);
    // The keys form four rows of three at x 9, 14 and 19 and y 13.5, 17.5, 21.5 and 25.5; only the
    // bottom right key is orange.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            p.setBrush(r == 3 && c == 2 ? QColor(240, 120, 40) : QColor(235, 235, 240));
            p.drawRect(QRectF(9 + c * 5, 13.5 + r * 4, 3.5, 2.8));
        }
}

void paintTable(QPainter &p)
{
    p.setPen(Pen(Outline));
    p.setBrush(QColor(150, 95, 50));
    p.drawRect(QRectF(7, 15, 2.5, 13));
    p.drawRect(QRectF(22.5, 15, 2.5, 13));
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(2, 9, 28, 9));
    p.setPen(Pen(QColor(200, 60, 40), 1.2));
    p.setBrush(QColor(230, 80, 60));
    p.drawEllipse(QRectF(10, 10.5, 12, 5));
    p.setPen(Pen(Outline));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14.5, 5, 3, 7));
}

void paintOptions(QPainter &p)
{
    QPainterPath gear;
    const QPointF c(16, 16);
    const int teeth = 8;
    // Sixteen segments around the centre: even ones at tip radius 14, odd ones at root radius
    // 10.5, each spanning 9 degrees either side of i times 22.5 degrees. Since 18 is less than
    // 22.5, each join between a tip and a root is a slanted flank.
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal a0 = (i * 180.0 / teeth - 9) * M_PI / 180.0;
        const qreal a1 = (i * 180.0 / teeth + 9) * M_PI / 180.0;
        const qreal r = i % 2 ? 10.5 : 14;
        const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
        const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 4.5, 4.5);
    // With the odd-even fill rule, the inner circle added to the same path is left unfilled, a
    // hole through the gear.
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Pen(QColor(50, 60, 80)));
    p.setBrush(Vertical(QColor(190, 200, 215), QColor(110, 120, 140)));
    p.drawPath(gear);
}

using Painter = void (*)(QPainter &);
// Listed in Picture enum order: picture uses the index straight into this table.
const Painter painters[Count] = {
    paintMain, paintInvoice, paintInvoiceView, paintPurchase, paintPurchaseView, paintSuppliers, paintLedger,
    paintStock, paintSaleRelated, paintPurchRelated, paintBank, paintReports, paintClose, paintAdmin,
    paintUser, paintPassword, paintDatabase, paintPrinter, paintCalculator, paintTable, paintOptions,
};

} // namespace

QPixmap picture(int index, int size)
{
    // An index outside 0 .. Count-1 or a size of zero or less gives a null pixmap and is not
    // cached.
    if (index < 0 || index >= Count || size <= 0)
        return {};
    // Keyed by index and size, so each size of a picture is drawn only once; entries stay for the
    // rest of the program.
    static QHash<QPair<int, int>, QPixmap> cache;
    const QPair<int, int> key(index, size);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    const QPixmap pm = Paint(painters[index], size);
    cache.insert(key, pm);
    return pm;
}

QIcon icon(int index)
{
    QIcon i;
    // Each of the four sizes is drawn on its own, so the icon has a sharp picture at 16, 24, 32
    // and 48 pixels.
    for (int size : {16, 24, Size, 48})
        i.addPixmap(picture(index, size));
    return i;
}

QStringList names()
{
    // Same order as the Picture enum: 21 names, one for each index.
    return {"main",  "invoice", "invview",  "purch",    "purview", "suppliers",  "ledger",
            "stock", "salerel", "purchrel", "bank",     "reports", "close",      "admin",
            "user",  "password", "database", "printer", "calculator", "table", "options"};
}

} // namespace ToolbarPictures
