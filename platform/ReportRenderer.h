#pragma once
// Draws a report layout with its data onto pages: a printer, a PDF file, an
// image, or the preview window (which draws page images). The same code
// serves all of them.
//
// Pages: the report header stands once at the top of the first page, the page
// header at the top of every page (under the report header on the first), the
// page footer at the bottom of every page. Detail rows follow one another and
// break to the next page between rows. The report footer follows the last row
// and goes to a new page when it does not fit above the page footer.
//
// Units: one twip is 1/1440 inch on paper exactly. Positions are measured from
// the body's top left corner, the page's corner less its margins.

#include "ReportLayout.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QPagedPaintDevice;
class QTextLayout;

// One thing the renderer drew, as tests inspect it.
struct DrawnItem {
    int page = 0;        // 0-based
    SectionKind section = SectionKind::Detail;
    int row = -1;        // the data row of a detail item, else -1
    QString name;        // the item's name
    ItemKind kind = ItemKind::Label;
    QString text;        // the text drawn (empty for shapes)
    QRect rect;          // twips, from the body's top left corner
    QString family;      // the installed face used
    double pointSize = 0;
    bool bold = false, italic = false;
    Align align = Align::Left;
};

// Where the bands of one page stand.
struct ReportPage {
    bool reportHeader = false;
    int firstRow = 0, rowCount = 0;
    int reportFooterTop = -1; // -1: not on this page
};

class ReportRenderer {
public:
    // Called after each page with (pages done, pages in all); return false
    // to stop.
    using Progress = std::function<bool(int done, int total)>;

    explicit ReportRenderer(const ReportLayout &layout);
    ~ReportRenderer();

    // Lays the data out on pages whose body is `bodyHeight` twips tall.
    void paginate(int bodyHeight);
    int pageCount() const { return int(m_pages.size()); }
    const std::vector<ReportPage> &pages() const { return m_pages; }
    // The body height of the layout's own paper.
    int layoutBodyHeight() const;

    // Draws one page (after paginate). The painter's unit must be one twip
    // with the origin at the body's corner (see beginTwips()).
    void drawPage(QPainter &painter, int page);
    // Scales and moves a painter on a device of that resolution so that its
    // unit is one twip and its origin lies `originTwips` from the device's.
    static void beginTwips(QPainter &painter, double dpiX, double dpiY, const QPointF &originTwips = {});

    // Paginates for the device's paint area and draws pages first..last
    // (0-based; -1: to the end), each after the first on a new page. Throws
    // PrintError when the painter cannot start on the device or the device
    // fails; returns false when `progress` asked to stop.
    bool render(QPagedPaintDevice &device, const Progress &progress = {}, int first = 0, int last = -1);
    // Writes the whole report to a PDF file on the layout's paper and margins.
    bool writePdf(const QString &fileName, const Progress &progress = {});
    // One page on the layout's paper, as an image of `dpi` dots per inch
    // (after paginate). The margins are white.
    QImage pageImage(int page, double dpi);

    // What was drawn, kept only while recording is on (off by default: a
    // long report would hold every cell twice).
    void setRecording(bool on) { m_recording = on; }
    const std::vector<DrawnItem> &drawn() const { return m_drawn; }
    void clearDrawn() { m_drawn.clear(); }

    // The texts that the functions print, by item name (after paginate).
    QString functionText(const QString &itemName) const;

private:
    struct Prepared {
        const ReportItem *item = nullptr;
        QFont font;
        int fontId = 0;   // the same for items of equal fonts
        FontSpec spec;
        QString family;
        int column = -1;  // TextBox: the bound column
        QString text;     // Label, Function: the text, fixed for the run
        QRect rect;       // with the text height filled in
        // How often the item's texts were found laid out already; an item
        // whose texts hardly repeat (a running number) stops keeping them.
        int lookups = 0, reuses = 0;
        bool keepsTexts = true;
    };
    // A single line of text laid out once for a font, with the measures that
    // place and clip it.
    struct LaidOut {
        std::unique_ptr<QTextLayout> layout;
        qreal naturalWidth = 0;
        qreal advance = 0;
        qreal height = 0;
    };
    struct TextHash {
        size_t operator()(const QString &s) const noexcept;
    };
    // What the painter was last given, so that it is told only of changes.
    struct PainterState {
        const QFont *font = nullptr;
        QColor textColor;
        QColor lineColor;
        bool linePen = false; // the pen is a line's (else a text's, or unknown)
        bool textPen = false;
    };
    void prepare();
    void drawSection(QPainter &p, PainterState &state, SectionKind kind, int top, int page, int row);
    void drawText(QPainter &p, PainterState &state, Prepared &prep, const QRect &r, const QString &text, bool clip);
    const LaidOut *laidOut(Prepared &prep, const QString &text, Qt::LayoutDirection direction);
    int sectionHeight(SectionKind kind) const;

    const ReportLayout &m_layout;
    std::vector<ReportPage> m_pages;
    int m_bodyHeight = 0;
    std::vector<Prepared> m_prepared[5];
    std::vector<QFont> m_fonts; // by fontId
    // Texts laid out so far, by font; emptied when they grow past a bound.
    std::vector<std::unordered_map<QString, LaidOut, TextHash>> m_laidOut;
    size_t m_laidOutCount = 0;
    Qt::LayoutDirection m_laidOutDirection = Qt::LeftToRight;
    bool m_recording = false;
    std::vector<DrawnItem> m_drawn;
};
