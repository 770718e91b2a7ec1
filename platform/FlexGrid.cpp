/*
 * Implements FlexGrid as a QTableView over a private table model that holds every cell text,
 * column width, alignment and bold exception in flat vectors and a map. The grid's public row
 * numbers include the fixed header row, while model rows cover only data rows, so each call
 * translates by the fixed count and the header row is served as horizontal header data. Structural
 * setters set m_busy, change the model with the matching begin/end notifications, reapply column
 * widths, put the current cell back with placeCurrent and then call notifyIfMoved once. Bulk fills
 * replace the whole store in one model reset.
 */
#include "FlexGrid.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Width given to each new column; at 15 twips a pixel, (1500 + 7) / 15 = 100 pixels.
constexpr int DefaultColWidth = 1500; // twips
constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel: 22 twips gives (22 + 7) / 15 = 1, and 7 twips gives 0, which
// applyColWidth raises to 1.
int twipsToPixels(int twips) { return (twips + TwipsPerPixel / 2) / TwipsPerPixel; }

// General alignment: does the text read as a number? Blanks around, an
// optional sign, digits (with "," grouping) and at most one decimal point,
// at least one digit.
bool looksNumeric(const QString &text)
{
    // Works on the raw UTF-16 characters between two pointers, trimming blanks at both ends by
    // moving the pointers inward.
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    while (p < end && p->isSpace())
        ++p;
    while (end > p && (end - 1)->isSpace())
        --end;
    // Only one sign, and only in front: "+-1" fails at the second sign.
    if (p < end && (*p == u'-' || *p == u'+'))
        ++p;
    bool digit = false, point = false;
    // A comma counts only after a digit and before the point: "1,234.5" passes, while ",5",
    // "1.2,3" and a second point fail.
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u',' && !point && digit)
            continue;
        else if (c == u'.' && !point)
            point = true;
        else
            return false;
    }
    // Blanks, a sign or a lone point alone are not numbers: "-." returns false.
    return digit;
}

// Each range error throws with the caller's name and both subscripts, e.g. "FlexGrid::setCol:
// subscript out of range (row 3, col 9)".
[[noreturn]] void outOfRange(const char *what, int row, int col)
{
    throw std::out_of_range(std::string("FlexGrid::") + what + ": subscript out of range (row "
                            + std::to_string(row) + ", col " + std::to_string(col) + ")");
}

} // namespace

// The grid's cells. Model rows are the data rows: model row r is grid row
// r + fixed. The fixed row (grid row 0 when fixed is 1) is given as the
// horizontal header data.
class FlexGridModel final : public QAbstractTableModel {
public:
    // The grid is the QObject parent, so the model is destroyed with it; m_grid supplies the base
    // font for bold cells.
    explicit FlexGridModel(FlexGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Flat table: only the invisible root has rows, and the fixed row is not counted, so rows
        // 5 with fixed 1 gives 4 model rows.
        return parent.isValid() ? 0 : rows - fixed;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : cols;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Back to grid rows, so cell, bold and alignment lookups use the same numbering as the
        // public calls.
        const int row = index.row() + fixed;
        const int col = index.column();
        if (row >= rows || col >= cols)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return cell(row, col);
        case Qt::TextAlignmentRole:
            return int(alignmentOf(row, col));
        case Qt::FontRole:
            // Only bold cells get a font; other cells return nothing, so the view's own font
            // applies.
            if (bold(row, col)) {
                QFont f = m_grid->font();
                f.setBold(true);
                return f;
            }
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only a fixed row gives header texts; with FixedRows 0 the header has no data.
        if (orientation != Qt::Horizontal || fixed == 0 || section < 0 || section >= cols)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return cell(0, section);
        case Qt::TextAlignmentRole:
            // Header texts are centred whatever the column alignment, so setColAlignment never has
            // to touch the header.
            return int(Qt::AlignCenter);
        case Qt::FontRole: {
            // Starts from the header's font and sets bold either way, so an override of a fixed
            // cell to not bold turns bold off.
            QFont f = m_grid->horizontalHeader()->font();
            f.setBold(bold(0, section));
            return f;
        }
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    }

    // --- storage, used by FlexGrid ---
    bool inRange(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }
    // Row-major offset computed in size_t, so a large row count times the columns does not
    // overflow int.
    size_t at(int row, int col) const { return size_t(row) * size_t(cols) + size_t(col); }
    const QString &cell(int row, int col) const { return cells[at(row, col)]; }

    bool bold(int row, int col) const
    {
        const auto it = boldOverrides.find({row, col});
        // The map holds only exceptions: without an entry a cell is bold exactly when it is in the
        // fixed row.
        return it != boldOverrides.end() ? it->second : row < fixed;
    }
    Qt::Alignment alignmentOf(int row, int col) const
    {
        // Left, Center and Right fix the whole column; General decides per cell from its text.
        switch (aligns[size_t(col)]) {
        case FlexGrid::Align::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case FlexGrid::Align::Center:
            return Qt::AlignCenter;
        case FlexGrid::Align::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case FlexGrid::Align::General:
            break;
        }
        // Example: "-1,234.50" goes right, "12 kg" goes left.
        return (looksNumeric(cell(row, col)) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    // Tells the views that grid cell (row, col) changed.
    void cellChanged(int row, int col)
    {
        // The fixed row lives in the header, so its change goes out as header data for that one
        // section.
        if (row < fixed) {
            emit headerDataChanged(Qt::Horizontal, col, col);
        } else {
            const QModelIndex i = index(row - fixed, col);
            emit dataChanged(i, i);
        }
    }
    void allChanged()
    {
        // With no columns there is nothing to repaint.
        if (cols == 0)
            return;
        if (fixed > 0)
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
        // Data rows span model rows 0 to rows - fixed - 1; with none there is no range to send.
        if (rows > fixed)
            emit dataChanged(index(0, 0), index(rows - fixed - 1, cols - 1));
    }

    // Removes overrides for cells a shrink cut off, so a later regrowth starts those cells with
    // the default boldness.
    void dropBoldOutside()
    {
        for (auto it = boldOverrides.begin(); it != boldOverrides.end();) {
            if (it->first.first >= rows || it->first.second >= cols)
                it = boldOverrides.erase(it);
            else
                ++it;
        }
    }

    // Re-lays the flat cell store out for `newCols` columns.
    void relayout(int newCols)
    {
        // Must run before cols is updated, because at() still reads with the old stride. Example:
        // 2 rows of 3 columns to 2 columns moves cell (1,1) from offset 4 to offset 3 and drops
        // column 2.
        std::vector<QString> next(size_t(rows) * size_t(newCols));
        const int keep = std::min(cols, newCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < keep; ++c)
                next[size_t(r) * size_t(newCols) + size_t(c)] = std::move(cells[at(r, c)]);
        cells = std::move(next);
    }

    // Structural changes, with the notifications the views need.
    void setRowCount(int n)
    {
        // Shrinking below the fixed row changes what model row 0 means, so a full reset is used
        // instead of a row removal.
        if (n < fixed) { // the fixed row goes too
            beginResetModel();
            rows = n;
            fixed = n;
            cells.resize(size_t(rows) * size_t(cols));
            dropBoldOutside();
            endResetModel();
            return;
        }
        if (n > rows) {
            // Ranges are model rows: with fixed 1, rows 3 to 5 inserts model rows 2 and 3 (grid
            // rows 3 and 4).
            beginInsertRows({}, rows - fixed, n - fixed - 1);
            rows = n;
            cells.resize(size_t(rows) * size_t(cols));
            endInsertRows();
        } else if (n < rows) {
            // The old count is still in place when begin is called, and the store shrinks before
            // end, so views see the new count after the notification.
            beginRemoveRows({}, n - fixed, rows - fixed - 1);
            rows = n;
            cells.resize(size_t(rows) * size_t(cols));
            dropBoldOutside();
            endRemoveRows();
        }
    }

    void setColCount(int n)
    {
        if (n > cols) {
            beginInsertColumns({}, cols, n - 1);
            relayout(n);
            cols = n;
            // Widths and alignments are resized after the store, one entry a column, with new
            // columns at the defaults.
            widths.resize(size_t(n), DefaultColWidth);
            aligns.resize(size_t(n), FlexGrid::Align::General);
            endInsertColumns();
        } else if (n < cols) {
            beginRemoveColumns({}, n, cols - 1);
            relayout(n);
            cols = n;
            widths.resize(size_t(n));
            aligns.resize(size_t(n));
            dropBoldOutside();
            endRemoveColumns();
        }
    }

    void setFixed(int f)
    {
        // Changing fixed shifts every model row by one, so the views are reset rather than told of
        // single rows.
        beginResetModel();
        // Turning the fixed row on in a grid with no rows adds row 0, so the header has its cells.
        if (rows < f) {
            rows = f;
            cells.resize(size_t(rows) * size_t(cols));
        }
        fixed = f;
        endResetModel();
    }

    // `all` holds the header row first; cols * rows cells.
    void setAll(int newCols, std::vector<QString> &&all)
    {
        beginResetModel();
        cols = newCols;
        cells = std::move(all);
        // A vector handed back from releaseContents may still have room for far more cells; with
        // capacity above twice the size plus 4096 it is trimmed.
        if (cells.capacity() > 2 * cells.size() + 4096)
            cells.shrink_to_fit(); // reused storage of a much longer list
        // With no columns the store is empty and the grid keeps one (header) row; otherwise 3
        // columns and 12 cells give 4 rows, the first being the header.
        rows = cols == 0 ? 1 : int(cells.size() / size_t(cols));
        fixed = 1;
        // resize keeps the widths and alignments of columns that stay and gives only new ones the
        // defaults; all bold overrides go.
        widths.resize(size_t(cols), DefaultColWidth);
        aligns.resize(size_t(cols), FlexGrid::Align::General);
        boldOverrides.clear();
        endResetModel();
    }

    // Keeps the header row only; returns the cells of the rest.
    std::vector<QString> dropData()
    {
        beginResetModel();
        // The header cells come first in the row-major store, so the first fixed * cols entries
        // are the whole header.
        std::vector<QString> kept(size_t(fixed) * size_t(cols));
        for (size_t i = 0; i < kept.size(); ++i)
            kept[i] = std::move(cells[i]);
        // After the swap the grid holds just the header and kept holds the old whole store, whose
        // moved-from header entries are then erased from its front.
        cells.swap(kept);
        kept.erase(kept.begin(), kept.begin() + std::ptrdiff_t(cells.size()));
        rows = fixed;
        dropBoldOutside();
        endResetModel();
        // The caller gets the data cells together with their allocation, to be filled and passed
        // back through setContents.
        return kept;
    }

    // Grid rows including the fixed one; each change keeps rows >= fixed.
    int rows = 1;
    int cols = 0;
    int fixed = 1;
    std::vector<QString> cells;                   // rows * cols, row-major
    std::vector<int> widths;                      // twips, per column
    std::vector<FlexGrid::Align> aligns;          // per column
    std::map<std::pair<int, int>, bool> boldOverrides; // (row, col) -> bold

private:
    FlexGrid *m_grid;
};

// Row-wide single selection and no edit triggers make the view a read-only list whose current row
// is always selected as a whole.
FlexGrid::FlexGrid(QWidget *parent) : QTableView(parent), m_model(new FlexGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves focus out of the grid instead of between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);

    // Row numbers are hidden and rows fixed in size; their height comes from applyRowHeight.
    QHeaderView *vh = verticalHeader();
    vh->hide();
    vh->setSectionResizeMode(QHeaderView::Fixed);
    vh->setMinimumSectionSize(1);

    QHeaderView *hh = horizontalHeader();
    hh->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum section size of 1 lets a narrow width show as a 1-pixel column instead of being
    // raised to the style's minimum.
    hh->setMinimumSectionSize(1);
    // Header clicks do nothing, so the fixed row neither sorts nor selects.
    hh->setSectionsClickable(false);
    hh->setHighlightSections(false);
    hh->setStretchLastSection(false);
    hh->setDefaultAlignment(Qt::AlignCenter);
    applyRowHeight();

    // User moves and program moves both arrive here: m_col follows the new column, and during a
    // structural change (m_busy) the report is left to the caller.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                if (current.isValid())
                    m_col = current.column();
                if (!m_busy)
                    notifyIfMoved();
            });
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const { return m_model->rows; }

void FlexGrid::setRows(int rows)
{
    // Negative counts throw; the same count returns before anything is touched.
    if (rows < 0)
        outOfRange("setRows", rows, 0);
    if (rows == m_model->rows)
        return;
    // The current row is read before the change, so placeCurrent can keep it, clamped into the new
    // data rows.
    const int row = Row();
    const bool reset = rows < m_model->fixed;
    m_busy = true;
    m_model->setRowCount(rows);
    // Dropping below the fixed row resets the model, which gives all header sections default sizes
    // back, so header visibility and widths are reapplied.
    if (reset) {
        horizontalHeader()->setVisible(m_model->fixed > 0);
        for (int c = 0; c < m_model->cols; ++c)
            applyColWidth(c);
    }
    // With no data row before, the first data row becomes current; autoCol keeps the current
    // column off hidden columns.
    placeCurrent(row < 0 ? m_model->fixed : row, m_col, true);
    m_busy = false;
    notifyIfMoved();
}

int FlexGrid::Cols() const { return m_model->cols; }

void FlexGrid::setCols(int cols)
{
    if (cols < 0)
        outOfRange("setCols", 0, cols);
    const int old = m_model->cols;
    if (cols == old)
        return;
    const int row = Row();
    m_busy = true;
    m_model->setColCount(cols);
    // Only new columns need a width applied; the old ones keep their sections.
    for (int c = old; c < cols; ++c)
        applyColWidth(c);
    // autoCol only when the current column was cut off: it is clamped to the new last column and,
    // if that one is hidden, moves to the nearest shown one on its left.
    placeCurrent(row < 0 ? m_model->fixed : row, m_col, m_col >= cols);
    m_busy = false;
    notifyIfMoved();
}

int FlexGrid::FixedRows() const { return m_model->fixed; }

void FlexGrid::setFixedRows(int fixedRows)
{
    // Only 0 and 1 fixed rows are supported; anything else throws.
    if (fixedRows < 0 || fixedRows > 1)
        outOfRange("setFixedRows", fixedRows, 0);
    if (fixedRows == m_model->fixed)
        return;
    const int row = Row();
    m_busy = true;
    m_model->setFixed(fixedRows);
    horizontalHeader()->setVisible(fixedRows > 0);
    for (int c = 0; c < m_model->cols; ++c)
        applyColWidth(c);
    // A current row that is now the header (going from 0 to 1 fixed rows) moves to the first data
    // row.
    placeCurrent(row < fixedRows ? fixedRows : row, m_col, false);
    m_busy = false;
    notifyIfMoved();
}

int FlexGrid::Row() const
{
    const QModelIndex cur = currentIndex();
    // Model row plus fixed; -1 when there is no current index, which happens when there is no data
    // row.
    return cur.isValid() ? cur.row() + m_model->fixed : -1;
}

void FlexGrid::setRow(int row)
{
    // Fixed rows are never current, and without columns no cell can be current, so both throw.
    if (row < m_model->fixed || row >= m_model->rows || m_model->cols == 0)
        outOfRange("setRow", row, Col());
    placeCurrent(row, m_col, false);
    // scrollToRow goes through scrollTo, which emits aboutToShowRow before the view moves.
    scrollToRow(row);
}

int FlexGrid::Col() const
{
    if (m_model->cols == 0)
        return -1;
    // m_col is kept even while there is no current cell; the result lies in 0..cols-1, or is -1
    // without columns.
    return std::clamp(m_col, 0, m_model->cols - 1);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= m_model->cols)
        outOfRange("setCol", Row(), col);
    const int row = Row();
    // With no data row only the column is stored; notifyIfMoved records it but emits nothing while
    // Row() is -1.
    if (row < 0) {
        m_col = col;
        notifyIfMoved();
    } else {
        placeCurrent(row, col, false);
    }
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (!m_model->inRange(row, col))
        outOfRange("TextMatrix", row, col);
    return m_model->cell(row, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!m_model->inRange(row, col))
        outOfRange("setTextMatrix", row, col);
    // Writes straight into the store, then tells the views about the one cell, as a header section
    // or a data index.
    m_model->cells[m_model->at(row, col)] = text;
    m_model->cellChanged(row, col);
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= m_model->cols)
        outOfRange("ColWidth", 0, col);
    return m_model->widths[size_t(col)];
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= m_model->cols)
        outOfRange("setColWidth", 0, col);
    // The stored value is what ColWidth returns; a negative request stores 1500.
    m_model->widths[size_t(col)] = twips < 0 ? DefaultColWidth : twips;
    applyColWidth(col);
    // The current cell never stays in a hidden column, where the arrow keys
    // would not move from row to row: it goes to the next shown one.
    if (twips == 0 && col == m_col)
        placeCurrent(Row(), m_col, true);
}

FlexGrid::Align FlexGrid::ColAlignment(int col) const
{
    if (col < 0 || col >= m_model->cols)
        outOfRange("ColAlignment", 0, col);
    return m_model->aligns[size_t(col)];
}

void FlexGrid::setColAlignment(int col, Align align)
{
    if (col < 0 || col >= m_model->cols)
        outOfRange("setColAlignment", 0, col);
    if (m_model->aligns[size_t(col)] == align)
        return;
    m_model->aligns[size_t(col)] = align;
    // Only data rows depend on column alignment, since the header stays centred; naming just the
    // alignment role means views need not refetch texts.
    if (m_model->rows > m_model->fixed)
        emit m_model->dataChanged(m_model->index(0, col),
                                  m_model->index(m_model->rows - m_model->fixed - 1, col),
                                  {Qt::TextAlignmentRole});
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    if (!m_model->inRange(row, col))
        outOfRange("CellFontBold", row, col);
    return m_model->bold(row, col);
}

void FlexGrid::setCellFontBold(int row, int col, bool bold)
{
    if (!m_model->inRange(row, col))
        outOfRange("setCellFontBold", row, col);
    // No change, no notification.
    if (m_model->bold(row, col) == bold)
        return;
    // A value equal to the default removes the exception instead of storing it, so the map keeps
    // only cells that differ from their row's default.
    if (bold == (row < m_model->fixed))
        m_model->boldOverrides.erase({row, col});
    else
        m_model->boldOverrides[{row, col}] = bold;
    m_model->cellChanged(row, col);
}

void FlexGrid::Clear()
{
    // Texts and bold exceptions go, but counts, widths and alignments stay, so one repaint notice
    // is enough and the current cell is untouched.
    std::fill(m_model->cells.begin(), m_model->cells.end(), QString());
    m_model->boldOverrides.clear();
    m_model->allChanged();
}

void FlexGrid::setContents(const QStringList &header, std::vector<QString> &&cells)
{
    const size_t cols = size_t(header.size());
    // A header of n names needs a multiple of n cells; an empty header accepts only an empty cell
    // list.
    if ((cols == 0 && !cells.empty()) || (cols != 0 && cells.size() % cols != 0))
        throw std::invalid_argument("FlexGrid::setContents: " + std::to_string(cells.size())
                                    + " cells do not fill rows of " + std::to_string(cols)
                                    + " columns");
    std::vector<QString> all;
    all.reserve(cols + cells.size());
    // Header first, then the cells moved in, giving the layout the other overload expects.
    all.insert(all.end(), header.cbegin(), header.cend());
    all.insert(all.end(), std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    // Releases the caller's moved-from vector and its storage.
    cells = {};
    setContents(int(cols), std::move(all));
}

void FlexGrid::setContents(int cols, std::vector<QString> &&rows)
{
    // With columns there must be the header row and whole rows: cols 3 takes 3, 6, 9 and so on
    // cells.
    if (cols < 0 || (cols == 0 && !rows.empty()) || (cols > 0 && (rows.empty() || rows.size() % size_t(cols) != 0)))
        throw std::invalid_argument("FlexGrid::setContents: " + std::to_string(rows.size())
                                    + " cells do not fill a header and rows of " + std::to_string(cols)
                                    + " columns");
    m_busy = true;
    const int oldCols = m_model->cols;
    m_model->setAll(cols, std::move(rows));
    // setAll always makes FixedRows 1, so the header is shown even if it was hidden before.
    horizontalHeader()->setVisible(true);
    // The reset gave every header section the default size back.
    for (int c = 0; c < m_model->cols; ++c)
        applyColWidth(c);
    // Row 1 is the first data row, and placeCurrent clears the selection when there is none; the
    // column is kept if it still exists, else column 0.
    placeCurrent(1, m_col < oldCols ? m_col : 0, true);
    scrollToTop();
    m_busy = false;
    notifyIfMoved();
}

std::vector<QString> FlexGrid::releaseContents()
{
    // With only the header there is nothing to hand over, and the model is not reset.
    if (m_model->rows == m_model->fixed)
        return {};
    m_busy = true;
    std::vector<QString> storage = m_model->dropData();
    // dropData resets the model, so widths are reapplied; notifyIfMoved is not called, so no
    // RowColChange is raised.
    for (int c = 0; c < m_model->cols; ++c)
        applyColWidth(c);
    m_busy = false;
    return storage;
}

// --- events ---

void FlexGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Scroll requests for a valid index announce the grid row first, so handlers can size it
    // before the base class measures it.
    if (index.isValid())
        emit aboutToShowRow(index.row() + m_model->fixed);
    QTableView::scrollTo(index, hint);
}

void FlexGrid::keyPressEvent(QKeyEvent *e)
{
    // Emitted before the view handles the key, so handlers still see the row the key was pressed
    // on.
    emit KeyDown(e->key(), e->text());
    QTableView::keyPressEvent(e);
}

void FlexGrid::mousePressEvent(QMouseEvent *e)
{
    // The base handler runs first, so Click arrives after the current row has moved to the pressed
    // cell; presses outside any cell raise nothing.
    QTableView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    // Same order for double clicks: base handling first, then DblClick only for a left double
    // click on a cell.
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid())
        emit DblClick();
}

QItemSelectionModel::SelectionFlags FlexGrid::selectionCommand(const QModelIndex &index,
                                                               const QEvent *event) const
{
    // A Ctrl+click on the selected row would deselect it; the current row of
    // a FlexGrid stays selected.
    QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    // Any deselect, such as a Ctrl+click on the current row, becomes a selection of that row
    // alone.
    if (flags & QItemSelectionModel::Deselect)
        flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return flags;
}

void FlexGrid::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    // Row height follows the font, so a new font re-derives it.
    if (e->type() == QEvent::FontChange)
        applyRowHeight();
}

// --- helpers ---

void FlexGrid::applyColWidth(int col)
{
    const int twips = m_model->widths[size_t(col)];
    // Width 0 hides the column instead of giving it zero pixels; any other width shows it at least
    // 1 pixel wide.
    if (twips == 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, std::max(1, twipsToPixels(twips)));
    }
}

void FlexGrid::applyRowHeight()
{
    // Font line height plus 6 pixels, the default height of every row.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
}

int FlexGrid::firstVisibleCol(int from) const
{
    // Looks from `from` rightward first, then leftward. Example: 4 columns with 2 and 3 hidden,
    // from 3, returns 1; all hidden returns -1; a negative `from` searches from 0.
    for (int c = std::max(from, 0); c < m_model->cols; ++c)
        if (!isColumnHidden(c))
            return c;
    for (int c = std::min(from, m_model->cols) - 1; c >= 0; --c)
        if (!isColumnHidden(c))
            return c;
    return -1;
}

void FlexGrid::placeCurrent(int row, int col, bool autoCol)
{
    const int cols = m_model->cols;
    if (cols > 0) {
        // The column is clamped first; autoCol then steps off a hidden column if any column is
        // shown.
        col = std::clamp(col, 0, cols - 1);
        if (autoCol && isColumnHidden(col)) {
            const int shown = firstVisibleCol(col);
            if (shown >= 0)
                col = shown;
        }
    }
    // Never negative, so with no columns the current column stays 0.
    m_col = std::max(col, 0);
    QItemSelectionModel *sel = selectionModel();
    const int fixed = m_model->fixed;
    // No data rows or no columns: nothing can be current, so the selection is cleared and
    // placeCurrent returns before reporting.
    if (m_model->rows <= fixed || cols == 0) {
        sel->clear();
        return;
    }
    // Rows are clamped into the data rows, so setRows can pass an old row beyond the new end.
    row = std::clamp(row, fixed, m_model->rows - 1);
    const QModelIndex idx = m_model->index(row - fixed, m_col);
    // The index is set only when it or the row selection differs, avoiding a redundant
    // currentChanged.
    if (sel->currentIndex() != idx || !sel->isRowSelected(row - fixed, {}))
        sel->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Outside structural changes the move is reported at once; inside one, the caller reports
    // after m_busy is cleared.
    if (!m_busy)
        notifyIfMoved();
}

void FlexGrid::scrollToRow(int row)
{
    int col = Col();
    // Scrolls by a shown column; with no shown column there is no scroll.
    if (col < 0 || isColumnHidden(col))
        col = firstVisibleCol(col);
    if (col >= 0)
        scrollTo(m_model->index(row - m_model->fixed, col));
}

void FlexGrid::notifyIfMoved()
{
    const int row = Row();
    const int col = Col();
    // Only a real change of the reported pair raises RowColChange.
    if (row == m_lastRow && col == m_lastCol)
        return;
    m_lastRow = row;
    m_lastCol = col;
    // The new pair is recorded even at row -1, so the next data row counts as a change, but -1
    // itself raises nothing.
    if (row >= 0)
        emit RowColChange();
}
