#pragma once
// Banded report layouts: the model that the report renderer draws and the
// report runner fills.
//
// A layout has a width, a default font, a caption (the title of its preview
// window) and five sections, each with a height and an ordered list of items:
//
//   Section4  report header   once, at the top of the first page
//   Section2  page header     at the top of every page
//   Section1  detail          once per data row
//   Section3  page footer     at the bottom of every page
//   Section5  report footer   once, after the last row
//
// Positions and sizes are in twips (1440 per inch), relative to the top left
// corner of the item's section. Items are drawn in their order, so boxes and
// bands declared first stand behind the texts declared after them. Texts
// stand at the top of their boxes, or in the middle of a box's given height
// when the item says so.
//
// No text is ever cut. A text that fits its box prints in it at its size, as
// the layout places it. A text wider than its box keeps its place and is made
// whole (see ReportRenderer): it reaches into the free space beside its box
// where the section has some; else a figure (a number, a date, a time, a
// function, a label marked singleLine(), a barcode) prints in a smaller size
// of its font on its one line, and any other text takes further lines, its
// section growing to hold them. Two texts never overlap, and a text that
// needs more room than its box keeps a gap before the texts beside it. Texts
// keep that gap from the upright rules and rounded boxes' sides beside them:
// a column head on a rounded box stands inside its lines.
//
// Items:
//   Label       a caption; the program may set its text and visibility before
//               a run. The code "%D" in a caption prints as the run's date in
//               the long date form.
//   TextBox     a detail box showing one column of the current row, through
//               its data format.
//   Function    a sum or a row count over all detail rows, through a number
//               format. A row count prints the number of rows whatever column
//               it names; a sum over a column that the data lacks prints
//               nothing (the report still prints).
//   Line        from (left, top) to (left + width, top + height).
//   RoundedBox  a rounded rectangle outline, optionally filled.
//   Band        a filled rounded rectangle, a background for texts.
//
// Fonts are named as the layouts name them ("Arial", "Arial Narrow", ...);
// ReportFont() maps them onto the faces installed here (see ReportLayout.cpp).
// The face "Code 128" is the engine's own: its texts are drawn as bars
// (Code128.h).
//
// A layout lives as long as the program; each run replaces its data (columns
// and rows, read in full from the query, and the run's date).

#include "Value.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <stdexcept>
#include <vector>

// A report that cannot be bound, drawn or printed. what() and message() carry
// a description fit to show to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

// The five sections; the numbers are those of the sections' names.
enum class SectionKind {
    Detail = 1,       // "Section1"
    PageHeader = 2,   // "Section2"
    PageFooter = 3,   // "Section3"
    ReportHeader = 4, // "Section4"
    ReportFooter = 5  // "Section5"
};
QString sectionName(SectionKind kind); // "Section1" ...

struct FontSpec {
    QString face;      // as the layout names it: "Arial", "Arial Narrow", ...
    double size = 8.25; // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec &) const = default;
};

// The installed face that stands for a layout's font name. For "Code 128",
// which the report engine draws as bars, a readable fixed-pitch face for
// places that can only show text.
QString ReportFontFamily(const QString &face);
// Whether the layout's font name is the barcode face "Code 128".
bool IsBarcodeFace(const QString &face);
// The QFont for a layout font, with its size given as a pixel size in twips
// (size * 20): draw it with a painter whose unit is one twip.
QFont ReportFont(const FontSpec &spec);

enum class Align { Left, Center, Right };
enum class ItemKind { Label, TextBox, Function, Line, RoundedBox, Band };
enum class FunctionKind { Sum, RowCount };

// How a text box or function writes its value.
struct DataFormat {
    enum class Kind {
        None,    // the value's plain text form
        Number,  // FormatNumber with `pattern` ("0", "0.00", "#,##0", "#,##0.00")
        Date,    // FormatDate with `pattern` ("d MMM yyyy")
        General  // the plain text form; `pattern` is kept but not used
    };
    Kind kind = Kind::None;
    QString pattern;

    static DataFormat none() { return {}; }
    static DataFormat number(const QString &p) { return {Kind::Number, p}; }
    static DataFormat date(const QString &p) { return {Kind::Date, p}; }
    static DataFormat general(const QString &storedPattern = {}) { return {Kind::General, storedPattern}; }
    // The value as this format writes it.
    QString apply(const Value &v) const;
};

struct TwipRect {
    int left = 0, top = 0, width = 0;
    int height = 0; // 0 for a text item: one line of its font
};

struct ReportItem {
    QString name;
    ItemKind kind = ItemKind::Label;
    TwipRect rect;
    bool hasFont = false; // false: the layout's default font
    FontSpec font;
    Align align = Align::Left;
    bool visible = true;
    QString caption;       // Label
    QString dataField;     // TextBox, Function: a column name (letter case ignored)
    DataFormat format;     // TextBox, Function
    FunctionKind function = FunctionKind::Sum;
    QColor foreColor = Qt::black; // text and outline
    QColor backColor;             // fill; invalid: none
    bool wordWrap = false;        // Label: wrap within its rectangle
    bool middle = false;          // text centred in its rectangle's height (else at its top)
    bool oneLine = false;         // Label, TextBox: a figure, made whole on its one line

    // Modifiers for readable layout tables.
    ReportItem &withFont(const FontSpec &f) { hasFont = true; font = f; return *this; }
    ReportItem &aligned(Align a) { align = a; return *this; }
    ReportItem &formatted(const DataFormat &f) { format = f; return *this; }
    ReportItem &colors(const QColor &fore, const QColor &back = QColor()) { foreColor = fore; backColor = back; return *this; }
    ReportItem &height(int h) { rect.height = h; return *this; }
    ReportItem &wrapped() { wordWrap = true; return *this; }
    ReportItem &centredVertically() { middle = true; return *this; }
    ReportItem &singleLine() { oneLine = true; return *this; }
    ReportItem &hidden() { visible = false; return *this; }
};

// Item factories for layout tables: name, position and size in twips, then
// the item's content.
namespace Rpt {
ReportItem Label(const QString &name, const TwipRect &r, const QString &caption);
ReportItem TextBox(const QString &name, const TwipRect &r, const QString &dataField = {});
ReportItem Sum(const QString &name, const TwipRect &r, const QString &dataField);
ReportItem RowCount(const QString &name, const TwipRect &r, const QString &dataField = {});
ReportItem Line(const QString &name, const TwipRect &r);
ReportItem RoundedBox(const QString &name, const TwipRect &r);
ReportItem Band(const QString &name, const TwipRect &r, const QColor &fill = QColor(224, 224, 224));
} // namespace Rpt

struct ReportSection {
    SectionKind kind = SectionKind::Detail;
    int height = 0;
    bool visible = true;
    std::vector<ReportItem> items; // in the layout's order

    ReportSection &add(const ReportItem &item) { items.push_back(item); return *this; }
};

// The data of one run: the query's column names in order, every row, and the
// date that "%D" prints. Rows are kept in blocks of a fixed number of rows, so
// that reading 100,000 of them neither allocates once per row nor moves what
// was already read.
class ReportData {
public:
    QStringList columns; // set before the first row is added
    QDate date;

    int rowCount() const { return m_rows; }
    const Value &at(int row, int column) const
    {
        return m_blocks[size_t(row) / BlockRows][size_t(row) % BlockRows * size_t(columns.size()) + size_t(column)];
    }
    // Adds a row whose value in column i is cell(i).
    template <typename Cell>
    void appendRow(Cell &&cell)
    {
        const int n = int(columns.size());
        if (m_rows % BlockRows == 0) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(BlockRows * size_t(n));
        }
        std::vector<Value> &block = m_blocks.back();
        for (int i = 0; i < n; ++i)
            block.push_back(cell(i));
        ++m_rows;
    }
    int columnIndex(const QString &name) const; // letter case ignored; -1 when absent

private:
    static constexpr size_t BlockRows = 1024;
    std::vector<std::vector<Value>> m_blocks;
    int m_rows = 0;
};

class ReportLayout {
public:
    ReportLayout(const QString &name, const QString &caption, int width, const FontSpec &defaultFont);
    ~ReportLayout();
    ReportLayout(const ReportLayout &) = delete;
    ReportLayout &operator=(const ReportLayout &) = delete;

    QString name() const { return m_name; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &c) { m_caption = c; }
    int width() const { return m_width; }
    FontSpec defaultFont() const { return m_font; }

    // Paper: A4 portrait with half-inch margins unless a layout says
    // otherwise. A printer used without a dialog keeps its own paper.
    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize &s) { m_pageSize = s; }
    QMarginsF marginsTwips() const { return m_margins; }
    void setMarginsTwips(const QMarginsF &m) { m_margins = m; }
    // The paper and margins together, for a printer or a PDF writer.
    QPageLayout pageLayout() const;
    // Paper from a roll: each page is as long as what it holds, at most the
    // paper's length; a longer report goes on over further pages.
    void setPageLengthFromContent(bool on) { m_rollPaper = on; }
    bool pageLengthFromContent() const { return m_rollPaper; }
    // How far across texts may reach into free space, in twips from the
    // body's left edge: by default the layout's width.
    void setTextSpan(int left, int right) { m_textLeft = left; m_textRight = right; }
    int textLeft() const { return m_textLeft; }
    int textRight() const { return m_textRight < 0 ? m_width : m_textRight; }

    ReportSection &section(SectionKind kind) { return m_sections[index(kind)]; }
    const ReportSection &section(SectionKind kind) const { return m_sections[index(kind)]; }
    // Convenience: the section's height, then its items are added with add().
    ReportSection &section(SectionKind kind, int height);

    // The item of that name in any section; throws ReportError when absent.
    ReportItem &item(const QString &name);
    const ReportItem &item(const QString &name) const;
    bool hasItem(const QString &name) const;
    // A label's caption and an item's visibility, as the program sets them
    // before a run.
    void setLabel(const QString &name, const QString &caption) { item(name).caption = caption; }
    void setVisible(const QString &name, bool visible) { item(name).visible = visible; }

    // Binds the text boxes of the detail section, in their order, to the
    // columns in their order; other items take no column. Columns beyond the
    // boxes are not shown. Fewer columns than boxes throws ReportError and
    // leaves the bindings as they were.
    void bindByPosition(const QStringList &columns);
    int detailTextBoxCount() const;

    // Replaces the run's data. The date defaults to Clock::today().
    void setData(ReportData data);
    // The same from one list of values per row; throws ReportError when a
    // row's length is not the number of columns.
    void setData(const QStringList &columns, const std::vector<std::vector<Value>> &rows, const QDate &date = {});
    const ReportData &data() const { return m_data; }
    int rowCount() const { return m_data.rowCount(); }

    // The window that previews this layout, if one was made (see ReportPreview).
    // The layout deletes it with itself while the application still runs.
    QWidget *previewWindow() const { return m_preview; }
    void setPreviewWindow(QWidget *w) { m_preview = w; }

private:
    static size_t index(SectionKind k) { return size_t(int(k) - 1); }

    QString m_name, m_caption;
    int m_width;
    FontSpec m_font;
    QPageSize m_pageSize{QPageSize::A4};
    QMarginsF m_margins{720, 720, 720, 720};
    bool m_rollPaper = false;
    int m_textLeft = 0, m_textRight = -1;
    std::array<ReportSection, 5> m_sections;
    ReportData m_data;
    QPointer<QWidget> m_preview;
};
