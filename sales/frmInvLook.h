#pragma once
// What the sale invoice window's controls (built in frmInvControls.cpp) and
// its behaviour (frmInv.cpp) share: the colours of its boxes, the widths of
// its search grid, and how a box takes its colour.

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace InvoiceWindowLook {

// Colours of the header boxes.
inline const QColor FocusYellow(255, 255, 128);
inline const QColor White(255, 255, 255);
inline const QColor Grey(192, 192, 192);
inline const QColor QtUsedRed(255, 192, 192);
inline const QColor QtFreeGreen(192, 255, 192);
inline const QColor PickYellow(255, 255, 192);
inline const QColor HeldGreen(192, 255, 192);

// Search grid columns: running number, SNO, Code, Item Name, Rate, Cost, Category.
inline constexpr int SearchWidths[] = {0, 600, 890, 4230, 840, 0, 1820};

inline void setBase(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

} // namespace InvoiceWindowLook
