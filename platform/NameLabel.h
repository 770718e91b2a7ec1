#pragma once
// A label for a stored name (a table's, a waiter's, the signed-in user's):
// the window keeps the label's size, and the name shows in it
//  - whole at the label's font when it fits;
//  - otherwise whole a little smaller, or on more lines within the label's
//    height (smaller still when that is what makes them fit), as WholeText
//    sets a grid's texts;
//  - otherwise its beginning, on the lines the label's height holds, the
//    last one ending in "…"; its tooltip then holds the whole name.
// Never a piece from its middle. The alignment, font, colours and frame are
// the label's own; text() is the whole name as stored.

#include "WholeText.h"

#include <QLabel>

class NameLabel : public QLabel {
    Q_OBJECT
public:
    explicit NameLabel(QWidget *parent = nullptr);
    explicit NameLabel(const QString &text, QWidget *parent = nullptr);

    // How the name shows in the room the label has now: its font and its
    // lines, the last one ending in "…" when the name is shortened.
    WholeText::Fit shown() const;
    QStringList shownLines() const { return shown().lines; }
    // Whether the room holds only the name's beginning.
    bool shortened() const;
    // The room the name has: the label's contents less its margin and indent.
    QRect room() const;

    // The number of lines the label asks room for (1 unless set): its size
    // hints hold that many lines of its font.
    int lines() const { return m_lines; }
    void setLines(int lines);

    QSize sizeHint() const override;
    // As narrow as a few letters and "…": a window may make it narrower
    // than its name.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int linesHeight() const;

    int m_lines = 1;
};
