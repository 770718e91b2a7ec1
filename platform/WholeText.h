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
#include <QStringList>

#include <vector>

class FlexGrid;

namespace WholeText {

// How a text is set in a room `width` pixels wide: its font and its lines.
struct Fit {
    QFont font;
    QStringList lines;
};

// The text in `font`, set to fit `width` as described above. An empty text
// has no line; a text that fits is one line in `font` itself.
Fit fit(const QString &text, const QFont &font, int width);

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

// Makes the grid's cells and headings show their whole texts. The rows are
// measured again after each fill, change of a cell and change of a column
// width (once the program is idle again); fitRows does it at once. Call it
// on a new grid, before its first fill.
void install(FlexGrid &grid);

// Whether install() was called on the grid.
bool installed(const FlexGrid &grid);

// Sets the height of each data row for the lines its cells need now.
void fitRows(FlexGrid &grid);

// How a cell (row 0 when the grid has a heading row: that heading; data rows
// from FixedRows on) is shown, in the room it has on screen now.
Fit cell(const FlexGrid &grid, int row, int col);
// The room a cell's or heading's text has: its width in pixels less the
// margins at its sides.
int room(const FlexGrid &grid, int row, int col);

} // namespace WholeText
