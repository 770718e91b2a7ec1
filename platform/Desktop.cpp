#include "Desktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolButton>

namespace Desktop {
namespace {

bool s_installed = false;

// Enter on a focused push or tool button presses it. Check boxes and radio
// buttons keep Space alone, as on Windows.
class ButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->hasFocus()
            || !(qobject_cast<QPushButton *>(button) || qobject_cast<QToolButton *>(button)))
            return false;
        // A held-down Enter presses once, not once per repeat.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

// The program's style: the platform's own, with a focus mark on focused
// buttons that shows however the focus came, and clearly disabled pictures.
class DesktopStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const override
    {
        if (mode == QIcon::Disabled)
            return disabledPicture(pixmap);
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    }

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_PushButton || !(option->state & State_HasFocus))
            return;
        // A dotted mark inside the edge, as Windows draws it.
        painter->save();
        QPen pen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine);
        pen.setCosmetic(true);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(option->rect).adjusted(4.5, 4.5, -4.5, -4.5));
        painter->restore();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Push buttons have the mark above instead.
        if (element == PE_FrameFocusRect && qobject_cast<const QPushButton *>(widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

QPixmap disabledPicture(const QPixmap &picture)
{
    if (picture.isNull())
        return picture;
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Grey, lifted towards white, at two fifths of its opacity.
            const int grey = 140 + qGray(c) * 100 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 2 / 5);
        }
    }
    QPixmap out = QPixmap::fromImage(image);
    out.setDevicePixelRatio(picture.devicePixelRatio());
    return out;
}

void install()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || s_installed)
        return;
    s_installed = true;
    QApplication::setStyle(new DesktopStyle(QApplication::style()->name()));
    app->installEventFilter(new ButtonKeys(app));
    // A new QApplication (tests make one per run) starts without them.
    QObject::connect(app, &QObject::destroyed, [] { s_installed = false; });
}

bool installed()
{
    return s_installed;
}

} // namespace Desktop
