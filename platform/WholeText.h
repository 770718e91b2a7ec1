#pragma once
// Whole texts in narrow grid columns. A grid's columns keep the widths its
// window gives them; a cell or heading whose text is wider than its column
// shows it whole all the same:
//  - a little smaller: a text of one word (a number, a code, a name) down to
//    two thirds of the grid's font size, a text of several words down to
//    three quarters, never below 6 points;
//  - otherwise in the grid's own size on as many lines as it needs, broken
//    between words (a word longer than the line where it must be); the row
//    grows to hold them.
// Nothing is cut off or replaced by "...".

#include <QFont>
#include <QFontMetricsF>
#include <QRect>
#include <QStringList>

#include <vector>

class FlexGrid;
class QPainter;

namespace WholeText {

// How a text is set in a room `width` pixels wide: its font and its lines.
struct Fit {
    QFont font;
    QStringList lines;
};

// The text in `font`, set to fit `width` as described above. An empty text
// has no line; a text that fits is one line in `font` itself.
Fit fit(const QString &text, const QFont &font, int width);

// The text set to fit a box of `room`: as fit() when its lines are no taller
// than the box; otherwise on lines of the largest smaller size (down to the
// least size fit() uses) whose lines are. When no size will do: its lines in
// `font`, taller than the box.
Fit fitBox(const QString &text, const QFont &font, const QSize &room);

// The height of the lines of a fit: the first line's, then a line spacing
// for each further line.
int linesHeight(const Fit &f);

// Draws the lines of a fit in `box`, each aligned as `alignment` says
// across, the block of them as it says up and down.
void drawLines(QPainter *p, const QRect &box, const Fit &f, Qt::Alignment alignment);

// Whether texts surely fit a room, from the advances of their characters
// alone: most texts of a long list or report fit their room by far, and need
// no shaping to know it. False says only that the text must be measured.
class QuickWidth {
public:
    explicit QuickWidth(const QFont &font);
    const QFontMetricsF &metrics() const { return m_metrics; }
    bool surelyFits(const QString &text, qreal room);

private:
    QFontMetricsF m_metrics;
    std::vector<float> m_advance; // U+0020 to U+024F, < 0 until measured
};

// The text broken into lines no wider than `width` in `font` (in the font's
// own unit): between words, or within a word that is wider than a line by
// itself. Blanks at the end of a line are left out.
QStringList breakLines(const QString &text, const QFont &font, qreal width);

// Makes the grid's cells and headings show their whole texts. A row is
// given the height its texts need as it comes into view: as the grid
// scrolls (by its scroll bar, by keys, to a row the program makes current)
// and as its view grows, each row before it is shown; after a fill, a
// change of a cell and a change of a column width, once the program is idle
// again (fitRows does it at once). The last rows of the list are kept fitted
// as well, so the end of the scroll bar shows the last row whole. The other
// rows keep the plain height: the work follows the rows a person sees, not
// the length of the list. Call it on a new grid, before its first fill.
void install(FlexGrid &grid);

// Whether install() was called on the grid.
bool installed(const FlexGrid &grid);

// Sets the height of the rows in view and of the last rows for the lines
// their cells need now.
void fitRows(FlexGrid &grid);

// How a cell (row 0 when the grid has a heading row: that heading; data rows
// from FixedRows on) is shown, in the room it has on screen now.
Fit cell(const FlexGrid &grid, int row, int col);
// The room a cell's or heading's text has: its width in pixels less the
// margins at its sides.
int room(const FlexGrid &grid, int row, int col);

} // namespace WholeText
