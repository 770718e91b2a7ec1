/*
 * Builders for the widgets the sales windows share. Each one creates its widget under the given
 * parent and sets its object name. The barcode box is a read-only line edit that paints its own
 * face as Code 128 bars instead of drawing text.
 */
#include "SalesControls.h"

#include "Code128.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPainter>
#include <QLocale>
#include <QPushButton>

QDateEdit *DatePicker(QWidget *parent, const QString &name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    // Month names as the reports write them, whatever the workstation's language.
    d->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    d->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton *CommandButton(QWidget *parent, const QString &name, const QString &caption, const QIcon &picture,
                           int iconSize, int minHeight)
{
    auto *b = new QPushButton(picture, caption, parent);
    b->setObjectName(name);
    b->setIconSize(QSize(iconSize, iconSize));
    b->setMinimumHeight(minHeight);
    b->setAutoDefault(true);
    return b;
}

namespace {

class BarcodeLineEdit : public QLineEdit {
public:
    explicit BarcodeLineEdit(QWidget *parent) : QLineEdit(parent)
    {
        setReadOnly(true);
        // The tooltip follows every change of text, because the bars cannot be read by eye.
        connect(this, &QLineEdit::textChanged, this, [this](const QString &t) { setToolTip(t); });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The whole face is painted here and the base class is never asked to paint, so neither
        // text nor cursor is drawn over the bars.
        p.fillRect(rect(), palette().color(QPalette::Base));
        // One em a character, as the face is drawn on paper; narrower when
        // the box is too short for the number.
        const QRectF area = QRectF(contentsRect()).adjusted(3, 3, -3, -3);
        // The bars' natural width at the font's pixel size, capped at the padded area, so a long
        // number is squeezed rather than cut off.
        const qreal width = std::min(area.width(), Code128Width(text(), QFontInfo(font()).pixelSize()));
        // The bars start half their width left of the centre of the area, which centres them
        // horizontally.
        DrawCode128(p, QRectF(area.center().x() - width / 2, area.top(), width, area.height()), text(),
                    palette().color(QPalette::Text));
    }
};

} // namespace

QLineEdit *BarcodeBox(QWidget *parent, const QString &name)
{
    auto *b = new BarcodeLineEdit(parent);
    b->setObjectName(name);
    return b;
}
