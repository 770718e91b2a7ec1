#include "WholeText.h"

#include "FlexGrid.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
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

// The height of the lines of a fit: the first line's, then a line spacing
// for each further line.
int linesHeight(const Fit &f)
{
    const QFontMetrics fm(f.font);
    return fm.height() + fm.lineSpacing() * int(std::max<qsizetype>(f.lines.size() - 1, 0));
}

// Draws the lines of a fit in `box`, each aligned as `alignment` says
// across, the block of them as it says up and down.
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

// Measures the rows again once the program is idle after a fill, a changed
// cell or a changed column width; several changes in a row cost one pass.
class RowKeeper final : public QObject {
public:
    explicit RowKeeper(FlexGrid &grid) : QObject(&grid), m_grid(grid)
    {
        const QAbstractItemModel *m = grid.model();
        connect(m, &QAbstractItemModel::modelReset, this, &RowKeeper::later);
        connect(m, &QAbstractItemModel::rowsInserted, this, &RowKeeper::later);
        connect(m, &QAbstractItemModel::dataChanged, this, &RowKeeper::later);
        connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this, &RowKeeper::later);
    }

    // The rows were fitted already: a pass asked for is not needed.
    void cancel() { m_pending = false; }

private:
    void later()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_pending)
                    fitRows(m_grid);
            },
            Qt::QueuedConnection);
    }

    FlexGrid &m_grid;
    bool m_pending = false;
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

} // namespace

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
    // Done now: a pass that a fill or a width asked for is not needed later.
    if (auto *keeper = grid.findChild<RowKeeper *>(QString(), Qt::FindDirectChildrenOnly))
        keeper->cancel();
    const int fixed = grid.FixedRows();
    const int rows = grid.Rows() - fixed;
    const int cols = grid.Cols();
    const int plain = grid.verticalHeader()->defaultSectionSize();
    const QFont gridFont = grid.font();
    QFont boldFont = gridFont;
    boldFont.setBold(true);
    QuickWidth quick(gridFont);
    // The height each column's texts need, found once a text: a long list
    // repeats its names and figures.
    std::vector<QHash<QString, int>> known(size_t(std::max(cols, 0)));
    std::vector<int> rooms(size_t(std::max(cols, 0)));
    for (int c = 0; c < cols; ++c)
        rooms[size_t(c)] = grid.isColumnHidden(c) ? -1 : room(grid, fixed, c);
    const auto needs = [&](const QString &text, const QFont &font, int width) {
        // One line, in its size or a smaller one that surely fits (a tenth
        // more room kept for the hinting of the smaller sizes).
        if (QFontMetrics(font).horizontalAdvance(text) * leastScale(text, font) <= width * 0.9)
            return plain;
        const Fit f = fit(text, font, width);
        return f.lines.size() > 1 ? plain - QFontMetrics(f.font).height() + linesHeight(f) : plain;
    };
    for (int r = 0; r < rows; ++r) {
        int height = plain;
        for (int c = 0; c < cols; ++c) {
            const int width = rooms[size_t(c)];
            if (width < 0)
                continue;
            const QString text = grid.TextMatrix(r + fixed, c);
            if (text.isEmpty())
                continue;
            if (grid.CellFontBold(r + fixed, c)) {
                height = std::max(height, needs(text, boldFont, width));
                continue;
            }
            // A text that surely fits on one line once made as small as it
            // may be keeps the row plain; a tenth more room is kept for the
            // hinting of the smaller sizes.
            if (quick.surelyFits(text, width * 0.9 / leastScale(text, gridFont)))
                continue;
            QHash<QString, int> &column = known[size_t(c)];
            auto found = column.constFind(text);
            if (found == column.constEnd())
                found = column.insert(text, needs(text, gridFont, width));
            height = std::max(height, *found);
        }
        if (grid.rowHeight(r) != height)
            grid.setRowHeight(r, height);
    }
}

} // namespace WholeText
