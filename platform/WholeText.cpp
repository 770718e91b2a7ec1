#include "WholeText.h"

#include "FlexGrid.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace WholeText {
namespace {

constexpr double SmallestPoints = 6.0;
constexpr int SmallestPixels = 8; // 6 points on a screen of 96 dots an inch

// The blank at each side of a cell's text, as the item views leave it.
int cellMargin(const QWidget *view)
{
    const QStyle *style = view ? view->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
}

// The blank at each side of a heading's text, inside the section's edge.
int headingMargin(const QWidget *header)
{
    const QStyle *style = header ? header->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 1;
}

QFont resized(const QFont &font, double size, bool points)
{
    QFont f(font);
    if (points)
        f.setPointSizeF(size);
    else
        f.setPixelSize(int(size));
    return f;
}

QString withoutTrailingBlanks(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

// The font of a heading: the model's, over the header's own.
QFont headingFont(const QHeaderView &header, int section)
{
    const QVariant v = header.model() ? header.model()->headerData(section, header.orientation(), Qt::FontRole)
                                      : QVariant();
    return v.canConvert<QFont>() ? qvariant_cast<QFont>(v).resolve(header.font()) : header.font();
}

QString headingText(const QHeaderView &header, int section)
{
    return header.model() ? header.model()->headerData(section, header.orientation(), Qt::DisplayRole).toString()
                          : QString();
}

class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The style draws the cell (its background, selection and focus);
        // the text is drawn here, whole.
        opt.text.clear();
        const QWidget *view = opt.widget;
        QStyle *style = view ? view->style() : QApplication::style();
        p->save(); // the style may leave its pen, brush or clip behind
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, view);
        p->restore();
        if (text.isEmpty())
            return;
        const int margin = cellMargin(view);
        const QRect box = opt.rect.adjusted(margin, 0, -margin, 0);
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        p->save();
        p->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                 : QPalette::Text));
        drawLines(p, box, fit(text, opt.font, box.width()),
                  QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        p->restore();
    }
};

class Heading final : public QHeaderView {
public:
    explicit Heading(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    int room(int section) const { return sectionSize(section) - 2 * headingMargin(this); }

protected:
    void paintSection(QPainter *p, const QRect &rect, int section) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        initStyleOptionForIndex(&opt, section);
        opt.rect = rect;
        const QString text = headingText(*this, section);
        opt.text.clear();
        p->save(); // the style leaves its pen, brush or clip behind
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
        p->restore();
        if (text.isEmpty())
            return;
        const int margin = headingMargin(this);
        const QRect box = rect.adjusted(margin, 0, -margin, 0);
        p->save();
        p->setPen(opt.palette.color(QPalette::ButtonText));
        drawLines(p, box, fit(text, headingFont(*this, section), box.width()),
                  QStyle::visualAlignment(layoutDirection(), opt.textAlignment));
        p->restore();
    }

    QSize sectionSizeFromContents(int section) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(section);
        const Fit f = fit(headingText(*this, section), headingFont(*this, section), room(section));
        if (f.lines.size() > 1) {
            const int edge = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
            size.setHeight(std::max(size.height(), linesHeight(f) + 2 * edge + 2));
        }
        return size;
    }
};

// How much smaller than `font` the text may print to stay on one line.
double leastScale(const QString &text, const QFont &font)
{
    const bool points = font.pointSizeF() > 0;
    const double size = points ? font.pointSizeF() : double(font.pixelSize());
    const bool severalWords = text.trimmed().contains(u' ');
    return std::min(1.0, std::max(severalWords ? 0.75 : 2.0 / 3.0,
                                  (points ? SmallestPoints : double(SmallestPixels)) / size));
}

// Gives the rows that are shown the height their texts need, and the last
// rows of the list too, so that the end of the scroll bar shows the last row
// whole: as the grid scrolls (by its bar, by keys, by the program), as its
// view changes size, and once the program is idle after a fill, a changed
// cell or a changed column width. The other rows keep the plain height until
// they come into view: a long list costs no more than the rows a person sees.
class RowKeeper final : public QObject {
public:
    explicit RowKeeper(FlexGrid &grid) : QObject(&grid), m_grid(grid)
    {
        // The scroll bar counts rows: where its end lies follows the heights
        // of the last rows alone, which are kept fitted.
        grid.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        const QAbstractItemModel *m = grid.model();
        connect(m, &QAbstractItemModel::modelReset, this, &RowKeeper::later);
        connect(m, &QAbstractItemModel::rowsInserted, this, &RowKeeper::later);
        connect(m, &QAbstractItemModel::rowsRemoved, this, &RowKeeper::later);
        connect(m, &QAbstractItemModel::dataChanged, this, &RowKeeper::later);
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, &RowKeeper::later);
        connect(grid.verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { run(-1); });
        connect(&grid, &FlexGrid::aboutToShowRow, this, [this](int row) { run(row - m_grid.FixedRows()); });
        grid.installEventFilter(this);
        grid.viewport()->installEventFilter(this);
    }

    // Fits the rows in view and the last rows now.
    void fitShown() { run(-1); }

private:
    // A pass: the rows in view and the last rows; with a data row `around`,
    // first the rows that may be shown with it, above and below, as the grid
    // is about to scroll to it. When rows changed height, the grid's scroll
    // range is set for them at once; when that moved the view, the rows then
    // in view are fitted too.
    void run(int around)
    {
        m_pending = false;
        if (m_running) {
            m_again = true;
            return;
        }
        m_running = true;
        m_changed = false;
        measures();
        const int rows = dataRows();
        if (around >= 0 && around < rows) {
            fitUp(around);
            fitDown(around, 0);
        }
        for (int round = 0; round < 4; ++round) {
            m_again = false;
            const QHeaderView &side = *m_grid.verticalHeader();
            if (const int top = side.logicalIndexAt(0); top >= 0)
                fitDown(top, side.sectionViewportPosition(top));
            if (rows > 0)
                fitUp(rows - 1);
            if (m_changed) {
                m_changed = false;
                QMetaObject::invokeMethod(&m_grid, "updateGeometries");
            }
            if (!m_again)
                break;
        }
        m_running = false;
    }

    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_grid.viewport() && e->type() == QEvent::Resize)
            run(-1);
        else if (watched == &m_grid && e->type() == QEvent::FontChange)
            later();
        return false;
    }

    // Several changes in a row cost one pass, once the program is idle.
    void later()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pending)
                    run(-1);
            },
            Qt::QueuedConnection);
    }

    int dataRows() const { return m_grid.Rows() - m_grid.FixedRows(); }

    // Rows from `row` down, the first at `y` in the view, until the view is
    // filled.
    void fitDown(int row, int y)
    {
        const int rows = dataRows();
        const int height = m_grid.viewport()->height();
        for (; row < rows && y < height; ++row) {
            fitRow(row);
            y += m_grid.rowHeight(row);
        }
    }

    // Rows from `row` up, until they fill the view.
    void fitUp(int row)
    {
        const int height = m_grid.viewport()->height();
        for (int y = 0; row >= 0 && y < height; --row) {
            fitRow(row);
            y += m_grid.rowHeight(row);
        }
    }

    // The rooms and fonts of the cells now; the heights known for texts are
    // forgotten when these changed.
    void measures()
    {
        const int cols = m_grid.Cols();
        std::vector<int> rooms(size_t(std::max(cols, 0)));
        for (int c = 0; c < cols; ++c)
            rooms[size_t(c)] = m_grid.isColumnHidden(c) ? -1 : room(m_grid, m_grid.FixedRows(), c);
        const QFont font = m_grid.font();
        const int plain = m_grid.verticalHeader()->defaultSectionSize();
        if (m_quick && rooms == m_rooms && font == m_font && plain == m_plain)
            return;
        m_rooms = std::move(rooms);
        m_font = font;
        m_bold = font;
        m_bold.setBold(true);
        m_plain = plain;
        m_quick.emplace(font);
        m_known.assign(m_rooms.size(), {});
    }

    // The height of a row that holds the text in `font` in a room `width`.
    int needs(const QString &text, const QFont &font, int width) const
    {
        // One line, in its size or a smaller one that surely fits (a tenth
        // more room kept for the hinting of the smaller sizes).
        if (QFontMetrics(font).horizontalAdvance(text) * leastScale(text, font) <= width * 0.9)
            return m_plain;
        const Fit f = fit(text, font, width);
        return f.lines.size() > 1 ? m_plain - QFontMetrics(f.font).height() + linesHeight(f) : m_plain;
    }

    void fitRow(int row)
    {
        const int gridRow = row + m_grid.FixedRows();
        int height = m_plain;
        for (int c = 0; c < int(m_rooms.size()); ++c) {
            const int width = m_rooms[size_t(c)];
            if (width < 0)
                continue;
            const QString text = m_grid.TextMatrix(gridRow, c);
            if (text.isEmpty())
                continue;
            if (m_grid.CellFontBold(gridRow, c)) {
                height = std::max(height, needs(text, m_bold, width));
                continue;
            }
            // A text that surely fits on one line once made as small as it
            // may be keeps the row plain; a tenth more room is kept for the
            // hinting of the smaller sizes.
            if (m_quick->surelyFits(text, width * 0.9 / leastScale(text, m_font)))
                continue;
            // Each text measured once: a list repeats its names and figures.
            QHash<QString, int> &column = m_known[size_t(c)];
            auto found = column.constFind(text);
            if (found == column.constEnd())
                found = column.insert(text, needs(text, m_font, width));
            height = std::max(height, *found);
        }
        if (m_grid.rowHeight(row) != height) {
            m_grid.setRowHeight(row, height);
            m_changed = true;
        }
    }

    FlexGrid &m_grid;
    bool m_pending = false; // a pass waits for the program to be idle
    bool m_running = false;
    bool m_again = false;   // the view moved during a pass
    bool m_changed = false; // a row changed height during a pass
    std::vector<int> m_rooms; // by column; -1 hidden
    QFont m_font, m_bold;
    int m_plain = 0;
    std::optional<QuickWidth> m_quick;
    std::vector<QHash<QString, int>> m_known; // by column: text -> row height
};

} // namespace

int linesHeight(const Fit &f)
{
    const QFontMetrics fm(f.font);
    return fm.height() + fm.lineSpacing() * int(std::max<qsizetype>(f.lines.size() - 1, 0));
}

void drawLines(QPainter *p, const QRect &box, const Fit &f, Qt::Alignment alignment)
{
    p->setFont(f.font);
    const QFontMetrics fm(f.font);
    const int total = linesHeight(f);
    int y = box.top() + (box.height() - total) / 2;
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() + 1 - total;
    const int across = int(alignment & Qt::AlignHorizontal_Mask);
    for (const QString &line : f.lines) {
        p->drawText(QRect(box.left(), y, box.width(), fm.height()), across | Qt::AlignVCenter | Qt::TextSingleLine,
                    line);
        y += fm.lineSpacing();
    }
}

Fit fit(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty())
        return {font, {}};
    const int advance = QFontMetrics(font).horizontalAdvance(text);
    if (advance <= width || width <= 0)
        return {font, {text}};

    // A little smaller, when that is enough: the width of a text follows its
    // size closely, so the search starts near the size that fits.
    const bool points = font.pointSizeF() > 0;
    const double size = points ? font.pointSizeF() : double(font.pixelSize());
    const double step = points ? 0.25 : 1.0;
    const double smallest = size * leastScale(text, font);
    double tried = std::min(std::floor(size * width / advance / step) * step, size - step);
    for (; tried >= smallest - 1e-9; tried -= step) {
        const QFont smaller = resized(font, tried, points);
        if (QFontMetrics(smaller).horizontalAdvance(text) <= width)
            return {smaller, {text}};
    }

    // Otherwise in its own size, on as many lines as it takes.
    return {font, breakLines(text, font, width)};
}

Fit fitBox(const QString &text, const QFont &font, const QSize &room)
{
    Fit whole = fit(text, font, room.width());
    if (whole.lines.size() <= 1 || linesHeight(whole) <= room.height())
        return whole;
    // Fewer lines of a smaller size: the largest size whose lines the box holds.
    const bool points = font.pointSizeF() > 0;
    const double size = points ? font.pointSizeF() : double(font.pixelSize());
    const double step = points ? 0.25 : 1.0;
    const double smallest = size * leastScale(text, font);
    for (double tried = size - step; tried >= smallest - 1e-9; tried -= step) {
        Fit smaller{resized(font, tried, points), {}};
        smaller.lines = breakLines(text, smaller.font, room.width());
        if (linesHeight(smaller) <= room.height())
            return smaller;
    }
    return whole;
}

QStringList breakLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString piece = withoutTrailingBlanks(text.mid(line.textStart(), line.textLength()));
        if (!piece.isEmpty())
            lines << piece;
    }
    layout.endLayout();
    return lines;
}

namespace {
// The characters whose advances QuickWidth keeps.
constexpr char16_t FirstKnown = 0x20, LastKnown = 0x24f;
} // namespace

QuickWidth::QuickWidth(const QFont &font) : m_metrics(font) {}

bool QuickWidth::surelyFits(const QString &text, qreal room)
{
    if (m_advance.empty())
        m_advance.assign(size_t(LastKnown - FirstKnown + 1), -1.0f);
    // Kerning may move a pair a little apart: a margin covers it.
    const qreal limit = (room - 4) / 1.02;
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < FirstKnown || u > LastKnown)
            return false;
        float &a = m_advance[size_t(u - FirstKnown)];
        if (a < 0)
            a = float(m_metrics.horizontalAdvance(c));
        sum += a;
        if (sum > limit)
            return false;
    }
    return true;
}

void install(FlexGrid &grid)
{
    grid.setItemDelegate(new CellDelegate(&grid));
    grid.setTextElideMode(Qt::ElideNone);

    // The heading row, drawn whole as well, set as the grid sets its own.
    const QHeaderView *old = grid.horizontalHeader();
    auto *heading = new Heading(&grid);
    heading->setSectionResizeMode(QHeaderView::Fixed);
    heading->setMinimumSectionSize(old->minimumSectionSize());
    heading->setDefaultSectionSize(old->defaultSectionSize());
    heading->setSectionsClickable(old->sectionsClickable());
    heading->setHighlightSections(old->highlightSections());
    heading->setStretchLastSection(old->stretchLastSection());
    heading->setDefaultAlignment(old->defaultAlignment());
    heading->setVisible(!old->isHidden());
    grid.setHorizontalHeader(heading);
    // The new heading starts with default widths: the columns get theirs back.
    for (int c = 0; c < grid.Cols(); ++c)
        grid.setColWidth(c, grid.ColWidth(c));

    new RowKeeper(grid);
}

bool installed(const FlexGrid &grid)
{
    return dynamic_cast<const CellDelegate *>(grid.itemDelegate()) != nullptr;
}

int room(const FlexGrid &grid, int row, int col)
{
    if (col < 0 || col >= grid.Cols() || grid.isColumnHidden(col))
        return 0;
    if (row < grid.FixedRows())
        return grid.horizontalHeader()->sectionSize(col) - 2 * headingMargin(grid.horizontalHeader());
    return grid.columnWidth(col) - (grid.showGrid() ? 1 : 0) - 2 * cellMargin(&grid);
}

Fit cell(const FlexGrid &grid, int row, int col)
{
    const int width = room(grid, row, col);
    if (row < grid.FixedRows()) {
        const QHeaderView &header = *grid.horizontalHeader();
        return fit(headingText(header, col), headingFont(header, col), width);
    }
    const QModelIndex index = grid.model()->index(row - grid.FixedRows(), col);
    const QVariant font = index.data(Qt::FontRole);
    return fit(index.data().toString(), font.canConvert<QFont>() ? qvariant_cast<QFont>(font).resolve(grid.font())
                                                                  : grid.font(),
               width);
}

void fitRows(FlexGrid &grid)
{
    // The keeper is no Q_OBJECT: findChild would take any child for it.
    for (QObject *child : grid.children())
        if (auto *keeper = dynamic_cast<RowKeeper *>(child)) {
            keeper->fitShown();
            return;
        }
}

} // namespace WholeText
