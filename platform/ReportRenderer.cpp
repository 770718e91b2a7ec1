#include "ReportRenderer.h"

#include "NumberText.h"
#include "PrinterPort.h"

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
constexpr int LinePen = 15;       // twips: a thin rule, one screen pixel at 100 %
constexpr int CornerRadius = 120; // twips, for rounded boxes and bands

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
} // namespace

ReportRenderer::ReportRenderer(const ReportLayout &layout) : m_layout(layout) {}

ReportRenderer::~ReportRenderer() = default;

int ReportRenderer::sectionHeight(SectionKind kind) const
{
    const ReportSection &s = m_layout.section(kind);
    return s.visible ? qMax(0, s.height) : 0;
}

int ReportRenderer::layoutBodyHeight() const
{
    const QSizeF paper = m_layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = m_layout.marginsTwips();
    return int(std::floor(paper.height() * 20.0 - m.top() - m.bottom()));
}

QString ReportRenderer::functionText(const QString &itemName) const
{
    for (const auto &list : m_prepared)
        for (const Prepared &p : list)
            if (p.item->kind == ItemKind::Function && p.item->name.compare(itemName, Qt::CaseInsensitive) == 0)
                return p.text;
    return QString();
}

void ReportRenderer::prepare()
{
    const ReportData &data = m_layout.data();
    const QString date = LongDate(data.date.isValid() ? data.date : QDate());
    m_fonts.clear();
    m_laidOut.clear();
    m_laidOutCount = 0;
    for (int k = 1; k <= 5; ++k) {
        std::vector<Prepared> &out = m_prepared[size_t(k - 1)];
        out.clear();
        for (const ReportItem &item : m_layout.section(SectionKind(k)).items) {
            Prepared p;
            p.item = &item;
            p.spec = item.hasFont ? item.font : m_layout.defaultFont();
            p.rect = QRect(item.rect.left, item.rect.top, item.rect.width, item.rect.height);
            if (isText(item.kind)) {
                p.font = ReportFont(p.spec);
                p.family = p.font.family();
                if (p.rect.height() <= 0)
                    p.rect.setHeight(int(std::ceil(QFontMetricsF(p.font).height())));
            }
            switch (item.kind) {
            case ItemKind::Label:
                p.text = item.caption;
                p.text.replace(QLatin1String("%D"), date);
                break;
            case ItemKind::TextBox:
                p.column = data.columnIndex(item.dataField);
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
                // A figure wider than its box prints in a smaller size of
                // its font: whole, and clear of the figure beside it.
                const qreal wide = p.text.isEmpty() ? 0 : QFontMetricsF(p.font).horizontalAdvance(p.text);
                if (p.rect.width() > 0 && wide > p.rect.width()) {
                    p.font.setPixelSize(qMax(1, int(p.font.pixelSize() * p.rect.width() / wide)));
                    p.spec.size = p.font.pixelSize() / 20.0;
                }
                break;
            }
            default:
                break;
            }
            if (isText(item.kind)) {
                const auto same = std::find(m_fonts.begin(), m_fonts.end(), p.font);
                p.fontId = int(same - m_fonts.begin());
                if (same == m_fonts.end())
                    m_fonts.push_back(p.font);
            }
            out.push_back(std::move(p));
        }
    }
    m_laidOut.resize(m_fonts.size());
}

void ReportRenderer::paginate(int bodyHeight)
{
    prepare();
    m_pages.clear();
    const int rh = sectionHeight(SectionKind::ReportHeader);
    const int ph = sectionHeight(SectionKind::PageHeader);
    const int pf = sectionHeight(SectionKind::PageFooter);
    const int dh = sectionHeight(SectionKind::Detail);
    const int rf = sectionHeight(SectionKind::ReportFooter);
    const int bottom = bodyHeight - pf; // the page footer's top
    const int rows = m_layout.rowCount();

    // A fresh page holds only its page header; it takes at least one row,
    // so that a report always ends.
    auto fresh = [](const ReportPage &pg) { return !pg.reportHeader && pg.rowCount == 0; };
    ReportPage page;
    page.reportHeader = true;
    int y = rh + ph;
    int next = 0;
    while (next < rows) {
        int fit = dh <= 0 ? rows - next : (bottom - y) / dh;
        if (fit <= 0) {
            if (!fresh(page)) {
                m_pages.push_back(page);
                page = ReportPage();
                page.firstRow = next;
                y = ph;
                continue;
            }
            fit = 1;
        }
        fit = qMin(fit, rows - next);
        page.rowCount += fit;
        next += fit;
        y += fit * qMax(0, dh);
        if (next < rows) {
            m_pages.push_back(page);
            page = ReportPage();
            page.firstRow = next;
            y = ph;
        }
    }
    if (y + rf > bottom && !fresh(page)) {
        m_pages.push_back(page);
        page = ReportPage();
        page.firstRow = rows;
        y = ph;
    }
    page.reportFooterTop = y;
    m_pages.push_back(page);
    m_bodyHeight = bodyHeight;
}

void ReportRenderer::beginTwips(QPainter &painter, double dpiX, double dpiY, const QPointF &originTwips)
{
    painter.scale(dpiX / 1440.0, dpiY / 1440.0);
    painter.translate(originTwips);
}

size_t ReportRenderer::TextHash::operator()(const QString &s) const noexcept
{
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size())));
}

// Texts laid out once: a plain single line, with no blank at either end
// (blanks at the end measure differently), no control character (tabs, line
// breaks) and nothing written right to left, of an item whose texts repeat.
// Everything else is laid out where it is drawn.
const ReportRenderer::LaidOut *ReportRenderer::laidOut(Prepared &prep, const QString &text,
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
    auto &texts = m_laidOut[size_t(prep.fontId)];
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
    auto layout = std::make_unique<QTextLayout>(text, m_fonts[size_t(prep.fontId)]);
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

void ReportRenderer::drawText(QPainter &p, PainterState &state, Prepared &prep, const QRect &r, const QString &text,
                              bool clip)
{
    const ReportItem &item = *prep.item;
    if (!state.textPen || state.textColor != item.foreColor) {
        p.setPen(item.foreColor);
        state.textPen = true;
        state.linePen = false;
        state.textColor = item.foreColor;
    }
    // Wrapped texts and texts in the middle of their box's height go through
    // QPainter's own layout.
    const LaidOut *laid = item.wordWrap || item.middle ? nullptr : laidOut(prep, text, p.layoutDirection());
    if (!laid) {
        if (state.font != &m_fonts[size_t(prep.fontId)]) {
            p.setFont(prep.font);
            state.font = &m_fonts[size_t(prep.fontId)];
        }
        const int flags = alignFlags(item.align) | (item.middle ? Qt::AlignVCenter : Qt::AlignTop)
                          | (item.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine)
                          | (clip || item.wordWrap ? 0 : Qt::TextDontClip);
        p.drawText(r, flags, text);
        return;
    }
    // Placed as QPainter::drawText places one line at the top of its box:
    // aligned by its advance, clipped to the box only where its ink would
    // leave it.
    qreal x = 0, inkX = 0;
    switch (item.align) {
    case Align::Right:
        x = r.width() - laid->advance;
        inkX = r.width() - laid->naturalWidth;
        break;
    case Align::Center:
        x = (r.width() - laid->advance) / 2;
        inkX = (r.width() - laid->naturalWidth) / 2;
        break;
    case Align::Left:
        break;
    }
    const QRectF box(r);
    const bool cut = clip && !box.contains(QRectF(box.x() + inkX, box.y(), laid->naturalWidth, laid->height));
    if (cut) {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
    }
    laid->layout->lineAt(0).draw(&p, QPointF(box.x() + x, box.y()));
    if (cut)
        p.restore();
}

void ReportRenderer::drawSection(QPainter &p, PainterState &state, SectionKind kind, int top, int page, int row)
{
    const ReportSection &section = m_layout.section(kind);
    if (!section.visible)
        return;
    const ReportData &data = m_layout.data();
    for (Prepared &prep : m_prepared[slot(kind)]) {
        const ReportItem &item = *prep.item;
        if (!item.visible)
            continue;
        const QRect r = prep.rect.translated(0, top);
        QString text;
        switch (item.kind) {
        case ItemKind::Line:
            if (!state.linePen || state.lineColor != item.foreColor) {
                p.setPen(QPen(item.foreColor, LinePen, Qt::SolidLine, Qt::FlatCap));
                state.linePen = true;
                state.textPen = false;
                state.lineColor = item.foreColor;
            }
            p.drawLine(r.left(), r.top(), r.left() + prep.rect.width(), r.top() + prep.rect.height());
            break;
        case ItemKind::RoundedBox:
        case ItemKind::Band: {
            const qreal radius = qMin<qreal>(CornerRadius, qMin(r.width(), r.height()) / 4.0);
            if (item.kind == ItemKind::Band)
                p.setPen(Qt::NoPen);
            else
                p.setPen(QPen(item.foreColor, LinePen));
            state.linePen = state.textPen = false;
            p.setBrush(item.backColor.isValid() ? QBrush(item.backColor) : QBrush(Qt::NoBrush));
            p.drawRoundedRect(QRectF(r), radius, radius);
            p.setBrush(Qt::NoBrush);
            break;
        }
        case ItemKind::TextBox:
        case ItemKind::Label:
        case ItemKind::Function: {
            // Only a left-aligned text in a detail box is cut at its box's
            // end, where it would run into the next column. Everything else
            // prints whole, even past its box: a number or a date that lost
            // digits would be read wrongly.
            bool clip = false;
            if (item.kind == ItemKind::TextBox) {
                if (row >= 0 && prep.column >= 0 && prep.column < data.columns.size()) {
                    const Value &v = data.at(row, prep.column);
                    text = item.format.apply(v);
                    clip = item.align == Align::Left && v.kind() == Value::Kind::Text;
                }
            } else {
                text = prep.text;
                clip = item.cut;
            }
            if (item.backColor.isValid())
                p.fillRect(r, item.backColor);
            if (!text.isEmpty())
                drawText(p, state, prep, r, text, clip);
            break;
        }
        }
        if (m_recording) {
            DrawnItem d;
            d.page = page;
            d.section = kind;
            d.row = kind == SectionKind::Detail ? row : -1;
            d.name = item.name;
            d.kind = item.kind;
            d.text = text;
            d.rect = r;
            d.align = item.align;
            if (isText(item.kind)) {
                d.family = QFontInfo(prep.font).family();
                d.pointSize = prep.spec.size;
                d.bold = prep.font.bold();
                d.italic = prep.font.italic();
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
        drawSection(painter, state, SectionKind::ReportHeader, y, page, -1);
        y += sectionHeight(SectionKind::ReportHeader);
    }
    drawSection(painter, state, SectionKind::PageHeader, y, page, -1);
    y += sectionHeight(SectionKind::PageHeader);
    const int dh = sectionHeight(SectionKind::Detail);
    // Rows laid out for data that has since been replaced are not drawn.
    const int end = qMin(pg.firstRow + pg.rowCount, m_layout.rowCount());
    for (int r = pg.firstRow; r < end; ++r, y += dh)
        drawSection(painter, state, SectionKind::Detail, y, page, r);
    if (pg.reportFooterTop >= 0)
        drawSection(painter, state, SectionKind::ReportFooter, pg.reportFooterTop, page, -1);
    drawSection(painter, state, SectionKind::PageFooter, m_bodyHeight - sectionHeight(SectionKind::PageFooter), page,
                -1);
    painter.restore();
}

bool ReportRenderer::render(QPagedPaintDevice &device, const Progress &progress, int first, int last)
{
    const QRectF body = device.pageLayout().paintRect(QPageLayout::Point);
    paginate(int(std::floor(body.height() * 20.0)));
    if (last < 0 || last >= pageCount())
        last = pageCount() - 1;
    first = qBound(0, first, last);

    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(QStringLiteral("The printer could not be started for the report \"%1\".")
                             .arg(m_layout.caption()));
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    for (int page = first; page <= last; ++page) {
        if (page > first && !device.newPage()) {
            painter.end();
            throw PrintError(QStringLiteral("The printer did not accept page %1 of the report \"%2\".")
                                 .arg(page + 1).arg(m_layout.caption()));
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
    const QSizeF paper = m_layout.pageSize().size(QPageSize::Inch);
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
