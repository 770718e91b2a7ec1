#pragma once
// Draws a report layout with its data onto pages: a printer, a PDF file, an
// image, or the preview window (which draws page images). The same code
// serves all of them.
//
// Pages: the report header stands once at the top of the first page, the page
// header at the top of every page (under the report header on the first), the
// page footer at the bottom of every page. Detail rows follow one another and
// break to the next page between rows. The report footer follows the last row
// and goes to a new page when it does not fit above the page footer. On roll
// paper (ReportLayout::pageLengthFromContent) each page ends where its content
// ends: its page footer follows its last band, and the paper is cut there.
//
// Texts are made whole, never cut. A text that fits its own box prints in it
// at its size, exactly as the layout places it. A box that the layout lets run
// into its neighbour's loses the overlap, and a gap, to the text whose start
// or end stands there; a text keeps clear of the rules and box outlines beside
// it by that gap. A text wider than its own box has a lane: the width across
// which it may reach, its box widened into the free space beside it, up to a
// gap before the texts and rules beside it on the same line. A text that does
// not fit its lane is
//   - a figure (number, date, time, function, barcode, a label marked
//     singleLine(), a text of digits and separators only): printed on its
//     one line in a smaller size;
//   - any other text: printed a little smaller when that is enough, else
//     broken over further lines of its lane; the section grows by the lines
//     added, and whatever stands below the text moves down with it (boxes and
//     rules around it stretch). A text of more than six lines prints
//     smaller, down to 70 % of its size, and only one of more than thirty
//     lines at that size smaller still.
// A label marked wrapped() breaks within its own box.
//
// Units: one twip is 1/1440 inch on paper exactly. Positions are measured from
// the body's top left corner, the page's corner less its margins.

#include "ReportLayout.h"
#include "WholeText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>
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
    QStringList lines;   // the text as drawn, line by line, top to bottom
    QRect rect;          // twips, from the body's top left corner: a text's
                         // box as it was drawn in (reach and growth included)
    QString family;      // the installed face used; "Code 128" for bars
    QFont font;          // the font drawn with (pixel size in twips)
    double pointSize = 0; // the size drawn (smaller than the layout's when shrunk)
    bool bold = false, italic = false;
    Align align = Align::Left;
    bool middle = false; // a text's lines stand in the middle of its box's height (else at its top)
    int pen = 0;         // twips: the width of a rule or a box's outline
};

// Where the bands of one page stand.
struct ReportPage {
    bool reportHeader = false;
    int firstRow = 0, rowCount = 0;
    int reportFooterTop = -1; // -1: not on this page
    int bodyHeight = 0;       // twips: the page's body (on roll paper its content)
};

class ReportRenderer {
public:
    // Called after each page with (pages done, pages in all); return false
    // to stop.
    using Progress = std::function<bool(int done, int total)>;
    // The least room between two texts side by side, and between a text and
    // the ink of a rule or box outline beside it: about 0.8 mm, three screen
    // pixels at 100 %.
    static constexpr int TextGap = 45;
    // The width of rules and box outlines: one screen pixel at 100 %.
    static constexpr int LinePen = 15;

    explicit ReportRenderer(const ReportLayout &layout);
    ~ReportRenderer();

    // Lays the data out on pages whose body is `bodyHeight` twips tall.
    void paginate(int bodyHeight);
    int pageCount() const { return int(m_pages.size()); }
    const std::vector<ReportPage> &pages() const { return m_pages; }
    // The body height of the layout's own paper.
    int layoutBodyHeight() const;
    // The paper and margins of one page (after paginate): the layout's, or
    // on roll paper as long as the page's content and its margins.
    QPageLayout pageLayout(int page) const;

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
    // One page on its paper (see pageLayout), as an image of `dpi` dots per
    // inch (after paginate). The margins are white.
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
        int fontId = -1;  // texts: the item's own font
        FontSpec spec;
        QString family;
        bool barcode = false; // drawn as Code 128 bars
        bool figure = false;  // made whole on one line, never broken
        int column = -1;  // TextBox: the bound column
        QString text;     // Label, Function: the text, fixed for the run
        QRect rect;       // with the text height filled in
        qreal ownLeft = 0, ownRight = 0;   // where a text that fits prints
        qreal laneLeft = 0, laneRight = 0; // how far across a wider text may reach
        // How often the item's texts were found laid out already; an item
        // whose texts hardly repeat (a running number) stops keeping them.
        int lookups = 0, reuses = 0;
        bool keepsTexts = true;
    };
    // One item as a band places it: a text with its font, lines and box, or
    // a shape, both moved and stretched by the texts that grew above them.
    struct Placed {
        QString text;
        QStringList lines;  // a text broken over lines: its lines (else empty)
        int lineCount = 0;  // 0: nothing to draw
        int fontId = -1;
        QRectF box;         // section coordinates; a text's box as drawn in
        qreal lineHeight = 0;
        qreal textTop = 0;  // from box.top() to the first line
        qreal width = 0;    // the widest line (bars: their width)
    };
    struct Band {
        std::vector<Placed> items; // by the section's item order
        int height = 0;
    };
    // How one text fits its room.
    struct Fit {
        bool own = false;  // within its own box, at its size
        int fontId = -1;
        QStringList lines; // when broken over lines
        int lineCount = 0;
        qreal width = 0;
    };
    // A single line of text laid out once for a font, with the measures that
    // place it.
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
        int fontId = -1;
        QColor textColor;
        QColor lineColor;
        bool linePen = false; // the pen is a line's (else a text's, or unknown)
        bool textPen = false;
    };
    void prepare();
    void setLanes(std::vector<Prepared> &items);
    int fontId(const QFont &font);
    int fontWithPixelSize(int id, int pixelSize);
    qreal advance(int fontId, const QString &text);
    QStringList breakLines(int fontId, const QString &text, qreal room) const;
    Fit fit(const Prepared &prep, const QString &text, bool figure, qreal room, qreal ownRoom);
    QString textOf(const Prepared &prep, int row, bool *figure) const;
    bool mayBreak(const Prepared &prep, int row) const;
    void layBand(SectionKind kind, int row, Band &band, bool heightOnly = false);
    int bandHeight(SectionKind kind) const;
    int rowHeight(int row);
    void drawSection(QPainter &p, PainterState &state, SectionKind kind, const Band &band, int top, int page,
                     int row);
    void drawLine(QPainter &p, PainterState &state, Prepared &prep, int fontId, const QRectF &r,
                  const QString &text);
    const LaidOut *laidOut(Prepared &prep, int fontId, const QString &text, Qt::LayoutDirection direction);
    int sectionHeight(SectionKind kind) const;

    const ReportLayout &m_layout;
    std::vector<ReportPage> m_pages;
    int m_bodyHeight = 0;
    std::vector<Prepared> m_prepared[5];
    Band m_fixed[5];          // the bands whose texts are fixed for the run (all but the detail)
    bool m_detailGrows = false; // some detail box may take further lines
    Band m_row;               // scratch for a detail row
    std::vector<QFont> m_fonts; // by fontId
    std::vector<WholeText::QuickWidth> m_widths; // by fontId: its measures
    // Texts laid out so far, by font; emptied when they grow past a bound.
    std::vector<std::unordered_map<QString, LaidOut, TextHash>> m_laidOut;
    size_t m_laidOutCount = 0;
    Qt::LayoutDirection m_laidOutDirection = Qt::LeftToRight;
    bool m_recording = false;
    std::vector<DrawnItem> m_drawn;
};
