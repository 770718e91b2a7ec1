#pragma once
// The look most windows share: their background colour.

#include <QColor>
#include <QWidget>

// The background of the main window's workspace and of most windows.
inline const QColor FormBackColor(225, 243, 247);

// Fills `w`'s background with `colour`.
inline void SetBackColor(QWidget *w, const QColor &colour = FormBackColor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
