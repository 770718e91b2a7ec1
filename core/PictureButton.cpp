/*
 * Paints the button pictures in code and builds the picture buttons. Each paint function draws on
 * the toolbar pictures' 32-unit grid with their pen and gradient helpers. makeIcon renders a
 * picture at four sizes into one icon, and takes the printer and close pictures from the toolbar
 * set. ButtonIcon keeps one icon per picture in a static array, and PictureButton puts that icon
 * on each new button.
 */
#include "PictureButton.h"

#include "Desktop.h"
#include "ToolbarPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <array>

namespace {

// The pictures are drawn on the toolbar pictures' 32 by 32 grid, with their
// pen and gradients.
using ToolbarPictures::Outline;
using ToolbarPictures::Paint;
using ToolbarPictures::Pen;
using ToolbarPictures::Vertical;

// A sheet of paper with its top right corner folded.
void page(QPainter &p, const QRectF &r)
{
    // The dog-ear is a third of the width: for an 18-wide page the fold is 6, so the outline cuts
    // the corner diagonally and the grey triangle fills the cut.
    const qreal fold = r.width() / 3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(Pen(Outline, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(215, 220, 230));
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    corner.closeSubpath();
    p.drawPath(corner);
}

void paintSave(QPainter &p)
{
    p.setPen(Pen(QColor(20, 40, 90)));
    p.setBrush(Vertical(QColor(70, 120, 210), QColor(30, 70, 160), 3, 29));
    QPainterPath disk;
    disk.moveTo(4, 4);
    disk.lineTo(24, 4);
    disk.lineTo(28, 8);
    disk.lineTo(28, 28);
    disk.lineTo(4, 28);
    disk.closeSubpath();
    p.drawPath(disk);
    // The metal shutter and its slot.
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9, 4, 13, 9));
    // The slot is filled flat, with no outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 110));
    p.drawRect(QRectF(17, 5.5, 3, 6));
    // The label.
    p.setPen(Pen(QColor(20, 40, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 17, 16, 11));
    p.setPen(Pen(QColor(200, 60, 60), 1.2));
    p.drawLine(QPointF(10, 20.5), QPointF(22, 20.5));
    p.setPen(Pen(QColor(120, 130, 150), 1.2));
    p.drawLine(QPointF(10, 24), QPointF(20, 24));
}

void paintNew(QPainter &p)
{
    page(p, QRectF(5, 3, 18, 24));
    p.setPen(Pen(QColor(20, 100, 30)));
    p.setBrush(Vertical(QColor(110, 215, 90), QColor(40, 150, 40), 15, 31));
    // The circle reaches from 15.5 to 30.5 on both axes, so it covers the page's lower right
    // corner, which ends at 23, 27.
    p.drawEllipse(QPointF(23, 23), 7.5, 7.5);
    p.setPen(Pen(Qt::white, 3));
    p.drawLine(QPointF(23, 19), QPointF(23, 27));
    p.drawLine(QPointF(19, 23), QPointF(27, 23));
}

void paintDelete(QPainter &p)
{
    p.setPen(Pen(QColor(110, 15, 15)));
    // The lid with its handle.
    p.setBrush(QColor(170, 30, 30));
    p.drawRoundedRect(QRectF(12, 2.5, 8, 3.5), 1, 1);
    p.drawRoundedRect(QRectF(5, 5.5, 22, 4), 1.5, 1.5);
    // The bin.
    QPainterPath bin;
    bin.moveTo(7, 10);
    bin.lineTo(25, 10);
    bin.lineTo(23, 29);
    bin.lineTo(9, 29);
    bin.closeSubpath();
    // The gradient runs across the bin's top width, from x 7 to 25, so the bin shades from left to
    // right.
    QLinearGradient g(7, 0, 25, 0);
    g.setColorAt(0, QColor(240, 90, 75));
    g.setColorAt(1, QColor(180, 30, 25));
    p.setBrush(g);
    p.drawPath(bin);
    p.setPen(Pen(QColor(255, 215, 210), 1.6));
    for (qreal x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 13), QPointF(x, 26));
}

void paintEdit(QPainter &p)
{
    page(p, QRectF(4, 4, 18, 24));
    p.setPen(Pen(QColor(90, 110, 160), 1.2));
    for (qreal y : {12.0, 16.0, 20.0})
        p.drawLine(QPointF(7, y), QPointF(15, y));
    // A pencil lying from the lower left to the upper right.
    p.save();
    p.translate(18, 17);
    // The pencil is drawn along the x axis; turning by -45 degrees points that axis up and to the
    // right, so the tip at negative x ends up at the lower left.
    p.rotate(-45);
    p.setPen(Pen(QColor(110, 70, 10), 1.2));
    p.setBrush(Vertical(QColor(255, 215, 60), QColor(230, 150, 20), -3.5, 3.5));
    p.drawRect(QRectF(-9, -3.5, 17, 7));
    p.setBrush(QColor(240, 140, 160));
    p.drawRoundedRect(QRectF(8, -3.5, 4, 7), 1, 1);
    QPainterPath tip;
    tip.moveTo(-9, -3.5);
    tip.lineTo(-15, 0);
    tip.lineTo(-9, 3.5);
    tip.closeSubpath();
    p.setBrush(QColor(245, 220, 180));
    p.drawPath(tip);
    p.setPen(Qt::NoPen);
    p.setBrush(Outline);
    p.drawEllipse(QPointF(-14, 0), 1.2, 1.2);
    p.restore();
}

QIcon makeIcon(ButtonPicture picture)
{
    QIcon icon;
    // Four pixmap sizes let the icon pick the closest one for each size it is asked for.
    for (int size : {16, 24, 32, 48}) {
        switch (picture) {
        case ButtonPicture::Save: icon.addPixmap(Paint(paintSave, size)); break;
        case ButtonPicture::New: icon.addPixmap(Paint(paintNew, size)); break;
        case ButtonPicture::Delete: icon.addPixmap(Paint(paintDelete, size)); break;
        case ButtonPicture::Edit: icon.addPixmap(Paint(paintEdit, size)); break;
        case ButtonPicture::Print: icon.addPixmap(ToolbarPictures::picture(ToolbarPictures::Printer, size)); break;
        case ButtonPicture::Close: icon.addPixmap(ToolbarPictures::picture(ToolbarPictures::Close, size)); break;
        }
    }
    return icon;
}

} // namespace

QIcon ButtonIcon(ButtonPicture picture)
{
    // The array size comes from Close, so Close has to stay the last enumerator or a later picture
    // would index past the array.
    constexpr size_t count = size_t(ButtonPicture::Close) + 1;
    static std::array<QIcon, count> icons;
    QIcon &icon = icons[size_t(picture)];
    // A null icon means one not built yet; it is built on the first request and returned from the
    // array after that.
    if (icon.isNull())
        icon = makeIcon(picture);
    return icon;
}

QPushButton *PictureButton(QWidget *parent, const QString &name, ButtonPicture picture, const QString &tip)
{
    // The look and the keys come from the program's style and key filter;
    // a window shown without the main window (a test) gets them here.
    Desktop::install();
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(ButtonIcon(picture));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(44, 36);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    return b;
}
