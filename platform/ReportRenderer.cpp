#include "ReportRenderer.h"

#include "Code128.h"
#include "NumberText.h"
#include "PrinterPort.h"
#include "WholeText.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {
constexpr int CornerRadius = 120; // twips, for rounded boxes and bands
// How far a text stands from a rule or box outline beside it: the gap from
// the rule's ink, in whole twips.
constexpr int RuleClearance = ReportRenderer::TextGap + (ReportRenderer::LinePen + 1) / 2;
// How much smaller a text that is not a figure may print to stay on its one
// line; a longer one takes further lines instead.
constexpr qreal LeastScale = 0.8;
// A text takes at most MostLines lines at its size; a longer one prints
// smaller, down to LeastBrokenScale of its size, and beyond that takes as
// many lines as it needs at that size, up to ManyLines; only a text longer
// still prints smaller than that, so that it stays within a page.
constexpr int MostLines = 6;
constexpr qreal LeastBrokenScale = 0.7;
constexpr int ManyLines = 30;

int alignFlags(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

bool isText(ItemKind k)
{
    return k == ItemKind::Label || k == ItemKind::TextBox || k == ItemKind::Function;
}

size_t slot(SectionKind k) { return size_t(int(k) - 1); }

// Whether a text reads as a figure (digits with signs, separators and
// blanks): a number given as text is not broken over lines either.
bool readsAsFigure(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u" +-.,:/%()").contains(c))
            return false;
    }
    return digit;
}

// Whether a data format writes a figure (a number or a date).
bool writesFigure(const DataFormat &f)
{
    return f.kind == DataFormat::Kind::Number || f.kind == DataFormat::Kind::Date;
}

} // namespace

ReportRenderer::ReportRenderer(const ReportLayout &layout) : m_layout(layout) {}

ReportRenderer::~ReportRenderer() = default;

int ReportRenderer::sectionHeight(SectionKind kind) const
{
    const ReportSection &s = m_layout.section(kind);
    return s.visible ? qMax(0, s.height) : 0;
}

int ReportRenderer::bandHeight(SectionKind kind) const
{
    return m_layout.section(kind).visible ? m_fixed[slot(kind)].height : 0;
}

int ReportRenderer::layoutBodyHeight() const
{
    const QSizeF paper = m_layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = m_layout.marginsTwips();
    return int(std::floor(paper.height() * 20.0 - m.top() - m.bottom()));
}

QPageLayout ReportRenderer::pageLayout(int page) const
{
    if (!m_layout.pageLengthFromContent() || page < 0 || page >= pageCount())
        return m_layout.pageLayout();
    const QMarginsF m = m_layout.marginsTwips(); // a point is 20 twips
    const qreal width = m_layout.pageSize().size(QPageSize::Point).width();
    // Whole points, rounded up: the paper never ends inside the content.
    const qreal length = std::ceil((m.top() + m_pages[size_t(page)].bodyHeight + m.bottom()) / 20.0);
    const QPageSize paper(QSizeF(width, length), QPageSize::Point, m_layout.pageSize().name(), QPageSize::ExactMatch);
    return QPageLayout(paper, QPageLayout::Portrait,
                       QMarginsF(m.left() / 20, m.top() / 20, m.right() / 20, m.bottom() / 20), QPageLayout::Point);
}

QString ReportRenderer::functionText(const QString &itemName) const
{
    for (const auto &list : m_prepared)
        for (const Prepared &p : list)
            if (p.item->kind == ItemKind::Function && p.item->name.compare(itemName, Qt::CaseInsensitive) == 0)
                return p.text;
    return QString();
}

// ---------------------------------------------------------------- fonts --

int ReportRenderer::fontId(const QFont &font)
{
    const auto same = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (same != m_fonts.end())
        return int(same - m_fonts.begin());
    m_fonts.push_back(font);
    m_widths.emplace_back(font);
    m_laidOut.emplace_back();
    return int(m_fonts.size()) - 1;
}

int ReportRenderer::fontWithPixelSize(int id, int pixelSize)
{
    QFont font = m_fonts[size_t(id)];
    font.setPixelSize(qMax(1, pixelSize));
    return fontId(font);
}

qreal ReportRenderer::advance(int id, const QString &text)
{
    return m_widths[size_t(id)].metrics().horizontalAdvance(text);
}

// The text broken into lines no wider than `room`: between words, or within
// a word that is wider than the room by itself.
QStringList ReportRenderer::breakLines(int id, const QString &text, qreal room) const
{
    return WholeText::breakLines(text, m_fonts[size_t(id)], room);
}

// How a text fits: within `ownRoom`, the width of its own box, at its size,
// else across `room`, the widest it may stand.
ReportRenderer::Fit ReportRenderer::fit(const Prepared &prep, const QString &text, bool figure, qreal room,
                                        qreal ownRoom)
{
    Fit out;
    out.fontId = prep.fontId;
    if (text.isEmpty())
        return out;
    const int size = m_fonts[size_t(prep.fontId)].pixelSize();
    if (prep.barcode) {
        // One em a character; narrower bars where the digits do not fit.
        out.width = Code128Width(text, size);
        out.own = out.width <= ownRoom;
        if (!out.own && out.width > room) {
            out.fontId = fontWithPixelSize(prep.fontId, int(std::floor(size * room / out.width)));
            out.width = Code128Width(text, m_fonts[size_t(out.fontId)].pixelSize());
        }
        out.lineCount = 1;
        return out;
    }
    const bool breaks = prep.item->wordWrap && !figure;
    if (!breaks && ownRoom > 0 && m_widths[size_t(prep.fontId)].surelyFits(text, ownRoom)) {
        out.own = true;
        out.lineCount = 1;
        return out; // within its box: the box's width places it
    }
    const qreal wide = advance(prep.fontId, text);
    if (!breaks && wide <= ownRoom) {
        out.own = true;
        out.lineCount = 1;
        out.width = wide;
        return out;
    }
    if (wide <= room) {
        out.lineCount = 1;
        out.width = wide;
        return out;
    }
    if (!breaks && (figure || room >= wide * LeastScale)) {
        // One line in a smaller size: as large as fits.
        int smaller = qMax(1, int(std::floor(size * room / wide)));
        int id = fontWithPixelSize(prep.fontId, smaller);
        qreal w = advance(id, text);
        while (w > room && smaller > 1) {
            id = fontWithPixelSize(prep.fontId, --smaller);
            w = advance(id, text);
        }
        out.fontId = id;
        out.lineCount = 1;
        out.width = w;
        return out;
    }
    // Further lines; a text of very many lines in a smaller size.
    int smaller = size, id = prep.fontId;
    QStringList lines = breakLines(id, text, room);
    auto shrinkTo = [&](int most, int least) {
        while (lines.size() > most && smaller > least) {
            const int guess = int(std::floor(smaller * std::sqrt(double(most) / lines.size())));
            smaller = qMax(least, qMin(smaller - 1, guess));
            id = fontWithPixelSize(prep.fontId, smaller);
            lines = breakLines(id, text, room);
        }
    };
    shrinkTo(MostLines, qMax(1, int(std::ceil(size * LeastBrokenScale))));
    shrinkTo(ManyLines, 1);
    auto widest = [&] {
        qreal w = 0;
        for (const QString &line : lines)
            w = qMax(w, advance(id, line));
        return w;
    };
    // A room narrower than a single letter: smaller still.
    for (qreal w = widest(); w > room && smaller > 1; w = widest()) {
        smaller = qMax(1, qMin(smaller - 1, int(std::floor(smaller * room / w))));
        id = fontWithPixelSize(prep.fontId, smaller);
        lines = breakLines(id, text, room);
    }
    out.fontId = id;
    out.lines = lines;
    out.lineCount = int(lines.size());
    out.width = widest();
    return out;
}

// ------------------------------------------------------------- prepare --

void ReportRenderer::prepare()
{
    const ReportData &data = m_layout.data();
    const QString date = LongDate(data.date.isValid() ? data.date : QDate());
    m_fonts.clear();
    m_widths.clear();
    m_laidOut.clear();
    m_laidOutCount = 0;
    m_detailGrows = false;
    for (int k = 1; k <= 5; ++k) {
        std::vector<Prepared> &out = m_prepared[size_t(k - 1)];
        out.clear();
        for (const ReportItem &item : m_layout.section(SectionKind(k)).items) {
            Prepared p;
            p.item = &item;
            p.spec = item.hasFont ? item.font : m_layout.defaultFont();
            p.rect = QRect(item.rect.left, item.rect.top, item.rect.width, item.rect.height);
            if (isText(item.kind)) {
                p.barcode = IsBarcodeFace(p.spec.face);
                p.fontId = fontId(ReportFont(p.spec));
                p.family = p.barcode ? QStringLiteral("Code 128") : m_fonts[size_t(p.fontId)].family();
                p.figure = item.oneLine || item.kind == ItemKind::Function || p.barcode;
                if (p.rect.height() <= 0)
                    p.rect.setHeight(int(std::ceil(m_widths[size_t(p.fontId)].metrics().height())));
            }
            switch (item.kind) {
            case ItemKind::Label:
                p.text = item.caption;
                p.text.replace(QLatin1String("%D"), date);
                break;
            case ItemKind::TextBox:
                p.column = data.columnIndex(item.dataField);
                if (SectionKind(k) == SectionKind::Detail && item.visible && !p.figure && !writesFigure(item.format))
                    m_detailGrows = true;
                break;
            case ItemKind::Function: {
                const int col = data.columnIndex(item.dataField);
                if (item.function == FunctionKind::RowCount) {
                    // Counts rows: the column it names does not matter.
                    p.text = item.format.apply(Value(static_cast<long long>(data.rowCount())));
                } else if (col >= 0) {
                    Decimal sum;
                    for (int row = 0, n = data.rowCount(); row < n; ++row)
                        sum += data.at(row, col).toDecimal();
                    p.text = item.format.apply(Value(sum));
                } // a sum over a column the data lacks prints nothing
                break;
            }
            default:
                break;
            }
            out.push_back(std::move(p));
        }
        setLanes(out);
    }
    for (SectionKind k : {SectionKind::ReportHeader, SectionKind::PageHeader, SectionKind::PageFooter,
                          SectionKind::ReportFooter})
        layBand(k, -1, m_fixed[slot(k)]);
}

// The own boxes and lanes of a section's texts. A rule standing upright and
// each upright side of a rounded box hold the texts beside them on their
// line (their boxes overlap in height) at RuleClearance: a text whose box's
// middle lies right of the rule stays right of it, else left of it.
//
// Two texts share a line where their boxes overlap in height; between two
// such, a boundary with half the gap on either side:
//   - free space between their boxes goes to the text that reaches into it
//     (a left-aligned text reaches right, a right-aligned one left, a
//     centred one both ways), halved when both do;
//   - boxes that run into each other, or stand closer than the gap, part
//     where one's text starts (a left-aligned right neighbour) or ends (a
//     right-aligned left neighbour), else in the middle of the overlap.
//     Boxes that overlap also lose the overlap to that boundary; a box that
//     merely stands close keeps its whole width for a text that fits it.
// Lanes stay within the layout's text span, or the box where it is wider.
void ReportRenderer::setLanes(std::vector<Prepared> &items)
{
    const qreal spanLeft = m_layout.textLeft(), spanRight = m_layout.textRight();
    struct Rule {
        qreal x;
        int top, bottom;
    };
    std::vector<Prepared *> texts;
    std::vector<Rule> rules;
    for (Prepared &p : items) {
        const ReportItem &item = *p.item;
        if (!item.visible)
            continue;
        const int top = qMin(p.rect.top(), p.rect.top() + p.rect.height());
        const int bottom = qMax(p.rect.top(), p.rect.top() + p.rect.height());
        if (item.kind == ItemKind::Line && p.rect.width() == 0 && p.rect.height() != 0)
            rules.push_back({qreal(p.rect.left()), top, bottom});
        if (item.kind == ItemKind::RoundedBox) {
            rules.push_back({qreal(p.rect.left()), top, bottom});
            rules.push_back({qreal(p.rect.left() + p.rect.width()), top, bottom});
        }
        if (!isText(item.kind))
            continue;
        p.ownLeft = p.rect.left();
        p.ownRight = p.rect.left() + p.rect.width();
        p.laneLeft = qMin<qreal>(spanLeft, p.rect.left());
        p.laneRight = qMax<qreal>(spanRight, p.rect.left() + p.rect.width());
        texts.push_back(&p);
    }
    for (Prepared *t : texts)
        for (const Rule &rule : rules) {
            if (!(t->rect.top() < rule.bottom && rule.top < t->rect.top() + t->rect.height()))
                continue; // not on the same line
            if (rule.x <= t->rect.left() + t->rect.width() / 2.0) {
                t->ownLeft = qMax(t->ownLeft, rule.x + RuleClearance);
                t->laneLeft = qMax(t->laneLeft, rule.x + RuleClearance);
            } else {
                t->ownRight = qMin(t->ownRight, rule.x - RuleClearance);
                t->laneRight = qMin(t->laneRight, rule.x - RuleClearance);
            }
        }
    for (size_t a = 0; a < texts.size(); ++a)
        for (size_t b = a + 1; b < texts.size(); ++b) {
            Prepared *i = texts[a], *j = texts[b];
            const int iTop = i->rect.top(), jTop = j->rect.top();
            if (!(iTop < jTop + j->rect.height() && jTop < iTop + i->rect.height()))
                continue; // not on the same line
            if (j->rect.left() < i->rect.left()
                || (j->rect.left() == i->rect.left() && j->rect.width() < i->rect.width()))
                std::swap(i, j);
            const qreal iRight = i->rect.left() + i->rect.width(), jLeft = j->rect.left();
            const Align iAlign = i->item->align, jAlign = j->item->align;
            qreal x;
            if (iRight + TextGap <= jLeft) {
                const bool iReaches = iAlign != Align::Right && !i->item->wordWrap;
                const bool jReaches = jAlign != Align::Left && !j->item->wordWrap;
                if (iReaches && !jReaches)
                    x = jLeft - TextGap / 2.0;
                else if (!iReaches && jReaches)
                    x = iRight + TextGap / 2.0;
                else
                    x = (iRight + jLeft) / 2.0;
            } else {
                const bool jStartsThere = jAlign == Align::Left, iEndsThere = iAlign == Align::Right;
                if (jStartsThere && !iEndsThere)
                    x = jLeft - TextGap / 2.0;
                else if (iEndsThere && !jStartsThere)
                    x = iRight + TextGap / 2.0;
                else
                    x = (qMin<qreal>(iRight, j->rect.left() + j->rect.width()) + jLeft) / 2.0;
                if (iRight > jLeft) {
                    i->ownRight = qMin(i->ownRight, x - TextGap / 2.0);
                    j->ownLeft = qMax(j->ownLeft, x + TextGap / 2.0);
                }
            }
            i->laneRight = qMin(i->laneRight, x - TextGap / 2.0);
            j->laneLeft = qMax(j->laneLeft, x + TextGap / 2.0);
        }
}

// Whether a detail box's value in that row is a text, which may take
// further lines (a figure never does), found without formatting it.
bool ReportRenderer::mayBreak(const Prepared &prep, int row) const
{
    const ReportData &data = m_layout.data();
    if (row < 0 || prep.column < 0 || prep.column >= data.columns.size())
        return false;
    return !writesFigure(prep.item->format) && data.at(row, prep.column).kind() == Value::Kind::Text;
}

QString ReportRenderer::textOf(const Prepared &prep, int row, bool *figure) const
{
    const ReportItem &item = *prep.item;
    *figure = prep.figure;
    if (item.kind != ItemKind::TextBox) {
        *figure = *figure || readsAsFigure(prep.text);
        return prep.text;
    }
    const ReportData &data = m_layout.data();
    if (row < 0 || prep.column < 0 || prep.column >= data.columns.size())
        return QString();
    const Value &v = data.at(row, prep.column);
    if (writesFigure(item.format) || v.kind() != Value::Kind::Text)
        *figure = true;
    QString text = item.format.apply(v);
    *figure = *figure || readsAsFigure(text);
    return text;
}

// Places a section's items for one band: each text in its room, the texts
// that took further lines growing, and everything below them moved down by
// as much (boxes and rules around them stretched). With `heightOnly` only
// the band's height is found.
void ReportRenderer::layBand(SectionKind kind, int row, Band &band, bool heightOnly)
{
    const std::vector<Prepared> &preps = m_prepared[slot(kind)];
    const int base = sectionHeight(kind);
    band.items.resize(preps.size());
    band.height = base;
    struct Growth {
        int top, bottom, extra;
    };
    std::vector<Growth> grown; // allocates only when a text grows
    for (size_t i = 0; i < preps.size(); ++i) {
        const Prepared &prep = preps[i];
        const ReportItem &item = *prep.item;
        if (!item.visible || !isText(item.kind)) {
            if (!heightOnly)
                band.items[i] = Placed{QString(), QStringList(), 0, -1, QRectF(prep.rect), 0, 0, 0};
            continue;
        }
        if (heightOnly && (prep.figure || (item.kind == ItemKind::TextBox && !mayBreak(prep, row))))
            continue; // one line whatever its width
        bool figure = false;
        const QString text = textOf(prep, row, &figure);
        if (heightOnly && (figure || text.isEmpty()))
            continue;
        // The room: from the box's start across the lane; a wrapped label
        // keeps to its own box, and so does a text that fits it.
        const QRectF r(prep.rect);
        qreal roomLeft = prep.laneLeft, roomRight = prep.laneRight;
        if (item.wordWrap) {
            roomLeft = prep.ownLeft;
            roomRight = prep.ownRight;
        }
        if (item.align == Align::Left)
            roomLeft = qMax(roomLeft, r.left());
        if (item.align == Align::Right)
            roomRight = qMin(roomRight, r.right());
        const qreal room = qMax<qreal>(1, roomRight - roomLeft);
        const Fit f = fit(prep, text, figure, room, prep.ownRight - prep.ownLeft);
        if (f.own) {
            roomLeft = prep.ownLeft;
            roomRight = prep.ownRight;
        }
        const qreal lineHeight = m_widths[size_t(f.fontId)].metrics().height();
        const qreal textHeight = f.lineCount * lineHeight;
        if (f.lineCount > 1 && textHeight > r.height()) {
            const int extra = int(std::ceil(textHeight - r.height()));
            grown.push_back({prep.rect.top(), prep.rect.top() + prep.rect.height(), extra});
        }
        if (heightOnly)
            continue;
        Placed &pl = band.items[i];
        pl.text = text;
        pl.lines = f.lines;
        pl.lineCount = f.lineCount;
        pl.fontId = f.fontId;
        pl.lineHeight = lineHeight;
        pl.width = f.width;
        qreal left = 0, width = 0;
        switch (item.align) {
        case Align::Left:
            left = roomLeft;
            width = qMax(f.width, qMin(r.right(), roomRight) - roomLeft);
            break;
        case Align::Right:
            width = qMax(f.width, roomRight - qMax(r.left(), roomLeft));
            left = roomRight - width;
            break;
        case Align::Center:
            width = qMax(f.width, qMin(r.width(), roomRight - roomLeft));
            left = qBound(roomLeft, r.center().x() - width / 2, qMax(roomLeft, roomRight - width));
            break;
        }
        pl.box = QRectF(left, r.top(), width, qMax<qreal>(r.height(), textHeight));
        pl.textTop = item.middle ? qMax<qreal>(0, (r.height() - textHeight) / 2) : 0;
    }
    if (grown.empty())
        return;

    // shift(y): how far what stood at y moves down. A text that grew moves
    // whatever stood at or below its bottom by its growth, on top of its own
    // move.
    std::sort(grown.begin(), grown.end(), [](const Growth &a, const Growth &b) { return a.bottom < b.bottom; });
    std::vector<std::pair<int, int>> steps; // (from y, at least this shift)
    auto shift = [&steps](qreal y) {
        int s = 0;
        for (const auto &step : steps)
            if (step.first <= y)
                s = qMax(s, step.second);
        return s;
    };
    for (const Growth &g : grown)
        steps.emplace_back(g.bottom, shift(g.top) + g.extra);
    band.height = base + shift(base);
    for (const Growth &g : grown) // also a text that reaches below its section
        band.height = qMax(band.height, g.bottom + g.extra + shift(g.top));
    if (heightOnly)
        return;
    for (size_t i = 0; i < preps.size(); ++i) {
        const Prepared &prep = preps[i];
        if (!prep.item->visible)
            continue;
        Placed &pl = band.items[i];
        if (isText(prep.item->kind)) {
            pl.box.translate(0, shift(prep.rect.top()));
        } else {
            const qreal top = prep.rect.top(), bottom = top + prep.rect.height();
            const qreal newTop = top + shift(top);
            pl.box = QRectF(prep.rect.left(), newTop, prep.rect.width(), bottom + shift(bottom) - newTop);
        }
    }
}

int ReportRenderer::rowHeight(int row)
{
    if (!m_layout.section(SectionKind::Detail).visible)
        return 0;
    if (!m_detailGrows)
        return sectionHeight(SectionKind::Detail);
    layBand(SectionKind::Detail, row, m_row, true);
    return m_row.height;
}

// ------------------------------------------------------------- paginate --

void ReportRenderer::paginate(int bodyHeight)
{
    prepare();
    m_pages.clear();
    const bool roll = m_layout.pageLengthFromContent();
    const int rh = bandHeight(SectionKind::ReportHeader);
    const int ph = bandHeight(SectionKind::PageHeader);
    const int pf = bandHeight(SectionKind::PageFooter);
    const int rf = bandHeight(SectionKind::ReportFooter);
    const int bottom = bodyHeight - pf; // the page footer's top
    const int rows = m_layout.rowCount();

    // A fresh page holds only its page header; it takes at least one row,
    // so that a report always ends.
    auto fresh = [](const ReportPage &pg) { return !pg.reportHeader && pg.rowCount == 0; };
    ReportPage page;
    page.reportHeader = true;
    int y = rh + ph;
    auto close = [&](int contentEnd) {
        page.bodyHeight = roll ? contentEnd + pf : bodyHeight;
        m_pages.push_back(page);
    };
    for (int next = 0; next < rows; ++next) {
        const int h = rowHeight(next);
        if (y + h > bottom && !fresh(page)) {
            close(y);
            page = ReportPage();
            page.firstRow = next;
            y = ph;
        }
        ++page.rowCount;
        y += h;
    }
    if (y + rf > bottom && !fresh(page)) {
        close(y);
        page = ReportPage();
        page.firstRow = rows;
        y = ph;
    }
    page.reportFooterTop = y;
    close(y + rf);
    m_bodyHeight = bodyHeight;
}

void ReportRenderer::beginTwips(QPainter &painter, double dpiX, double dpiY, const QPointF &originTwips)
{
    painter.scale(dpiX / 1440.0, dpiY / 1440.0);
    painter.translate(originTwips);
}

// ---------------------------------------------------------------- draw --

size_t ReportRenderer::TextHash::operator()(const QString &s) const noexcept
{
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())));
}

// Texts laid out once: a plain single line, with no blank at either end
// (blanks at the end measure differently), no control character (tabs, line
// breaks) and nothing written right to left, of an item whose texts repeat.
// Everything else is laid out where it is drawn.
const ReportRenderer::LaidOut *ReportRenderer::laidOut(Prepared &prep, int id, const QString &text,
                                                        Qt::LayoutDirection direction)
{
    if (!prep.keepsTexts || text.front().isSpace() || text.back().isSpace())
        return nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text.at(++i).unicode());
        if (c < 0x20 || (c >= 0x7f && c < 0xa0))
            return nullptr;
        switch (QChar::direction(c)) {
        case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO: case QChar::DirLRE:
        case QChar::DirLRO: case QChar::DirPDF: case QChar::DirRLI: case QChar::DirLRI: case QChar::DirFSI:
        case QChar::DirPDI:
            return nullptr;
        default:
            break;
        }
    }
    if (direction != m_laidOutDirection) {
        for (auto &texts : m_laidOut)
            texts.clear();
        m_laidOutCount = 0;
        m_laidOutDirection = direction;
    }
    auto &texts = m_laidOut[size_t(id)];
    ++prep.lookups;
    const auto found = texts.find(text);
    if (found != texts.end()) {
        ++prep.reuses;
        return &found->second;
    }
    if (prep.lookups >= 256 && prep.reuses < prep.lookups / 4) {
        prep.keepsTexts = false;
        return nullptr;
    }
    // Bounded: what is dropped is laid out again when it comes back.
    if (m_laidOutCount >= 8192) {
        for (auto &t : m_laidOut)
            t.clear();
        m_laidOutCount = 0;
    }
    // The line as QPainter::drawText lays out a single line: left aligned,
    // in the painter's direction, on a line too long to break.
    auto layout = std::make_unique<QTextLayout>(text, m_fonts[size_t(id)]);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0., 0.));
    layout->endLayout();
    LaidOut out;
    out.naturalWidth = line.naturalTextWidth();
    out.advance = line.horizontalAdvance();
    out.height = line.height();
    out.layout = std::move(layout);
    ++m_laidOutCount;
    return &texts.emplace(text, std::move(out)).first->second;
}

// One line of text at the top of `r`, aligned as its item says; it fits `r`.
void ReportRenderer::drawLine(QPainter &p, PainterState &state, Prepared &prep, int id, const QRectF &r,
                              const QString &text)
{
    const ReportItem &item = *prep.item;
    if (!state.textPen || state.textColor != item.foreColor) {
        p.setPen(item.foreColor);
        state.textPen = true;
        state.linePen = false;
        state.textColor = item.foreColor;
    }
    const LaidOut *laid = laidOut(prep, id, text, p.layoutDirection());
    if (!laid) {
        if (state.fontId != id) {
            p.setFont(m_fonts[size_t(id)]);
            state.fontId = id;
        }
        p.drawText(r, alignFlags(item.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
        return;
    }
    // Placed as QPainter::drawText places one line at the top of its box,
    // aligned by its advance.
    qreal x = 0;
    switch (item.align) {
    case Align::Right:
        x = r.width() - laid->advance;
        break;
    case Align::Center:
        x = (r.width() - laid->advance) / 2;
        break;
    case Align::Left:
        break;
    }
    laid->layout->lineAt(0).draw(&p, QPointF(r.x() + x, r.y()));
}

void ReportRenderer::drawSection(QPainter &p, PainterState &state, SectionKind kind, const Band &band, int top,
                                 int page, int row)
{
    const ReportSection &section = m_layout.section(kind);
    if (!section.visible)
        return;
    std::vector<Prepared> &preps = m_prepared[slot(kind)];
    for (size_t i = 0; i < preps.size(); ++i) {
        Prepared &prep = preps[i];
        const ReportItem &item = *prep.item;
        if (!item.visible)
            continue;
        const Placed &pl = band.items[i];
        const QRectF box = pl.box.translated(0, top);
        switch (item.kind) {
        case ItemKind::Line:
            if (!state.linePen || state.lineColor != item.foreColor) {
                p.setPen(QPen(item.foreColor, LinePen, Qt::SolidLine, Qt::FlatCap));
                state.linePen = true;
                state.textPen = false;
                state.lineColor = item.foreColor;
            }
            p.drawLine(QPointF(box.left(), box.top()), QPointF(box.left() + box.width(), box.top() + box.height()));
            break;
        case ItemKind::RoundedBox:
        case ItemKind::Band: {
            const qreal radius = qMin<qreal>(CornerRadius, qMin(box.width(), box.height()) / 4.0);
            if (item.kind == ItemKind::Band)
                p.setPen(Qt::NoPen);
            else
                p.setPen(QPen(item.foreColor, LinePen));
            state.linePen = state.textPen = false;
            p.setBrush(item.backColor.isValid() ? QBrush(item.backColor) : QBrush(Qt::NoBrush));
            p.drawRoundedRect(box, radius, radius);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case ItemKind::TextBox:
        case ItemKind::Label:
        case ItemKind::Function:
            if (item.backColor.isValid())
                p.fillRect(box, item.backColor);
            if (pl.lineCount == 0)
                break;
            if (prep.barcode) {
                qreal x = box.left();
                if (item.align == Align::Right)
                    x = box.right() - pl.width;
                else if (item.align == Align::Center)
                    x = box.left() + (box.width() - pl.width) / 2;
                DrawCode128(p, QRectF(x, box.top(), pl.width, prep.rect.height()), pl.text, item.foreColor);
                break;
            }
            if (pl.lines.isEmpty()) {
                const QRectF line(box.left(), box.top() + pl.textTop, box.width(), pl.lineHeight);
                drawLine(p, state, prep, pl.fontId, line, pl.text);
                break;
            }
            for (int l = 0; l < pl.lines.size(); ++l)
                drawLine(p, state, prep, pl.fontId,
                         QRectF(box.left(), box.top() + pl.textTop + l * pl.lineHeight, box.width(), pl.lineHeight),
                         pl.lines[l]);
            break;
        }
        if (m_recording) {
            DrawnItem d;
            d.page = page;
            d.section = kind;
            d.row = kind == SectionKind::Detail ? row : -1;
            d.name = item.name;
            d.kind = item.kind;
            d.align = item.align;
            d.middle = item.middle;
            if (isText(item.kind)) {
                const int id = pl.fontId >= 0 ? pl.fontId : prep.fontId;
                d.text = pl.text;
                d.lines = pl.lines.isEmpty() && pl.lineCount == 1 ? QStringList{pl.text} : pl.lines;
                d.rect = box.toAlignedRect();
                d.font = m_fonts[size_t(id)];
                d.family = prep.barcode ? prep.family : QFontInfo(d.font).family();
                d.pointSize = id == prep.fontId ? prep.spec.size : d.font.pixelSize() / 20.0;
                d.bold = d.font.bold();
                d.italic = d.font.italic();
            } else {
                d.rect = box.toRect();
                d.pen = item.kind == ItemKind::Band ? 0 : LinePen;
            }
            m_drawn.push_back(std::move(d));
        }
    }
}

void ReportRenderer::drawPage(QPainter &painter, int page)
{
    if (page < 0 || page >= pageCount())
        return;
    const ReportPage &pg = m_pages[size_t(page)];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PainterState state;
    int y = 0;
    if (pg.reportHeader) {
        drawSection(painter, state, SectionKind::ReportHeader, m_fixed[slot(SectionKind::ReportHeader)], y, page, -1);
        y += bandHeight(SectionKind::ReportHeader);
    }
    drawSection(painter, state, SectionKind::PageHeader, m_fixed[slot(SectionKind::PageHeader)], y, page, -1);
    y += bandHeight(SectionKind::PageHeader);
    // Rows laid out for data that has since been replaced are not drawn.
    const int end = qMin(pg.firstRow + pg.rowCount, m_layout.rowCount());
    if (m_layout.section(SectionKind::Detail).visible)
        for (int r = pg.firstRow; r < end; ++r) {
            layBand(SectionKind::Detail, r, m_row);
            drawSection(painter, state, SectionKind::Detail, m_row, y, page, r);
            y += m_row.height;
        }
    if (pg.reportFooterTop >= 0)
        drawSection(painter, state, SectionKind::ReportFooter, m_fixed[slot(SectionKind::ReportFooter)],
                    pg.reportFooterTop, page, -1);
    drawSection(painter, state, SectionKind::PageFooter, m_fixed[slot(SectionKind::PageFooter)],
                pg.bodyHeight - bandHeight(SectionKind::PageFooter), page, -1);
    painter.restore();
}

// -------------------------------------------------------------- devices --

bool ReportRenderer::render(QPagedPaintDevice &device, const Progress &progress, int first, int last)
{
    // Roll paper: pages of the layout's paper, each cut to its content;
    // otherwise the pages of the device's paper.
    const bool roll = m_layout.pageLengthFromContent();
    if (roll)
        paginate(layoutBodyHeight());
    else
        paginate(int(std::floor(device.pageLayout().paintRect(QPageLayout::Point).height() * 20.0)));
    if (last < 0 || last >= pageCount())
        last = pageCount() - 1;
    first = qBound(0, first, last);

    if (roll)
        device.setPageLayout(pageLayout(first));
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(QStringLiteral("The printer could not be started for the report \"%1\".")
                             .arg(m_layout.caption()));
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            if (roll)
                device.setPageLayout(pageLayout(page)); // takes effect on the new page
            if (!device.newPage()) {
                painter.end();
                throw PrintError(QStringLiteral("The printer did not accept page %1 of the report \"%2\".")
                                     .arg(page + 1).arg(m_layout.caption()));
            }
        }
        painter.save();
        beginTwips(painter, dpiX, dpiY);
        drawPage(painter, page);
        painter.restore();
        if (progress && !progress(page - first + 1, last - first + 1)) {
            painter.end();
            return false;
        }
    }
    if (!painter.end())
        throw PrintError(QStringLiteral("The report \"%1\" could not be finished on the printer.")
                             .arg(m_layout.caption()));
    return true;
}

bool ReportRenderer::writePdf(const QString &fileName, const Progress &progress)
{
    QPdfWriter pdf(fileName);
    pdf.setResolution(1440); // one device unit is one twip
    pdf.setTitle(m_layout.caption());
    pdf.setCreator(QStringLiteral("Corvanta"));
    pdf.setPageLayout(m_layout.pageLayout());
    try {
        return render(pdf, progress);
    } catch (const PrintError &) {
        throw PrintError(QStringLiteral("The PDF file %1 could not be written.").arg(fileName));
    }
}

QImage ReportRenderer::pageImage(int page, double dpi)
{
    QSizeF paper = m_layout.pageSize().size(QPageSize::Inch);
    if (m_layout.pageLengthFromContent() && page >= 0 && page < pageCount())
        paper = QSizeF(pageLayout(page).fullRectPoints().size()) / 72.0;
    QImage image(qMax(1, qRound(paper.width() * dpi)), qMax(1, qRound(paper.height() * dpi)),
                 QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QMarginsF m = m_layout.marginsTwips();
    beginTwips(painter, dpi, dpi, QPointF(m.left(), m.top()));
    drawPage(painter, page);
    painter.end();
    return image;
}
