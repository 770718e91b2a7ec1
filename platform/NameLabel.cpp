/*
 * Shows a plain-text name within the label's room: whole as WholeText fits it, or cut to the lines
 * the room holds, the last ending in "…". paintEvent() and the tooltip handler each work out the
 * fit again from the current text, font and room() through setName(), so nothing is cached;
 * setLines() only changes the height the size hints ask for.
 */
#include "NameLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// The name set in `room`: whole when WholeText can make it fit, otherwise
// its beginning on the lines the room holds in `font`, the last one ending in
// "…". `shortened` tells which.
WholeText::Fit setName(const QString &name, const QFont &font, const QRect &room, bool *shortened)
{
    *shortened = false;
    WholeText::Fit whole = WholeText::fitBox(name, font, room.size());
    // A fit of one line is kept as WholeText gives it; a fit of more lines is kept only when their
    // height fits the room.
    if (whole.lines.size() <= 1 || WholeText::linesHeight(whole) <= room.height())
        return whole;

    *shortened = true;
    const QFontMetrics fm(font);
    // Lines the height holds: the first takes the font's height, each further one its line
    // spacing, never fewer than one; a room 40 high with height 16 and spacing 18 holds 1 + 24 /
    // 18 = 2.
    const int fitting = std::max(1, 1 + (room.height() - fm.height()) / fm.lineSpacing());
    const QStringList broken = WholeText::breakLines(name, font, room.width());
    WholeText::Fit cut{font, {}};
    qsizetype from = 0;
    // Up to fitting - 1 broken lines stay whole, never the last broken line; `from` moves past
    // each one found in the name, so the last line starts with the rest of the name.
    for (int i = 0; i < fitting - 1 && i < broken.size() - 1; ++i) {
        from = name.indexOf(broken[i], from) + broken[i].size();
        cut.lines << broken[i];
    }
    QString last = fm.elidedText(name.mid(from).trimmed(), Qt::ElideRight, room.width());
    // "…" right after the last letter shown, not after a blank.
    if (last.endsWith(u'…')) {
        last.chop(1);
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        last += u'…';
    }
    cut.lines << last;
    return cut;
}

} // namespace

NameLabel::NameLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

NameLabel::NameLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QRect NameLabel::room() const
{
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // A label's indent: half an "x" inside a frame, unless set.
    int indent = this->indent();
    if (indent < 0 && frameWidth() > 0)
        indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        // Leading and trailing alignment become left or right by the layout direction, so the
        // indent goes on the side the text stands on.
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (align & Qt::AlignLeft)
            r.setLeft(r.left() + indent);
        if (align & Qt::AlignRight)
            r.setRight(r.right() - indent);
        if (align & Qt::AlignTop)
            r.setTop(r.top() + indent);
        if (align & Qt::AlignBottom)
            r.setBottom(r.bottom() - indent);
    }
    return r;
}

WholeText::Fit NameLabel::shown() const
{
    bool shortened = false;
    return setName(text(), font(), room(), &shortened);
}

bool NameLabel::shortened() const
{
    bool shortened = false;
    setName(text(), font(), room(), &shortened);
    return shortened;
}

void NameLabel::setLines(int lines)
{
    // Kept at one or more; updateGeometry makes layouts ask for the new size hints.
    m_lines = std::max(1, lines);
    updateGeometry();
}

int NameLabel::linesHeight() const
{
    const QFontMetrics fm(font());
    // The label's frame, contents margins and margin around the lines.
    const int around = height() - contentsRect().height() + 2 * margin();
    // With a font 16 high, spacing 18, two lines and 4 around them: 16 + 18 + 4 = 38.
    return fm.height() + fm.lineSpacing() * (m_lines - 1) + around;
}

QSize NameLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    size.setHeight(std::max(size.height(), linesHeight()));
    return size;
}

QSize NameLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const int around = width() - contentsRect().width() + 2 * margin();
    // The width is never more than "Xxx…" plus the space around the contents, so a layout may
    // squeeze the label below its name's width.
    size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("Xxx…")) + around));
    size.setHeight(std::max(size.height(), linesHeight()));
    return size;
}

void NameLabel::paintEvent(QPaintEvent *event)
{
    // Rich text and pixmaps are left to QLabel's own painting.
    if (textFormat() != Qt::PlainText || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const WholeText::Fit f = shown();
    if (f.lines.isEmpty())
        return;
    // A disabled label draws in the palette's disabled colour for its foreground role.
    p.setPen(isEnabled() ? palette().color(foregroundRole()) : palette().color(QPalette::Disabled, foregroundRole()));
    WholeText::drawLines(&p, room(), f, QStyle::visualAlignment(layoutDirection(), alignment()));
}

bool NameLabel::event(QEvent *event)
{
    // A shortened name shows whole in a tooltip, unless the window set one.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (shortened())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // The tooltip event is taken here in both cases, so QLabel never shows its own.
        return true;
    }
    return QLabel::event(event);
}
