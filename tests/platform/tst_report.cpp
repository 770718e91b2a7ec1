// The banded report engine: binding, formats, functions, pages and the
// drawing on paper, in a PDF and in an image. Checks go through the engine's
// record of what it drew and where, in twips.

#include "Code128.h"
#include "NumberText.h"
#include "PrinterPort.h"
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace Rpt;

Q_DECLARE_METATYPE(Value)
Q_DECLARE_METATYPE(DataFormat)
Q_DECLARE_METATYPE(FontSpec)
Q_DECLARE_METATYPE(QList<QRect>)

namespace {

// A small paper, 6 x 4 inches with half-inch margins: the body is 7200 twips
// wide and 4320 tall, so a page breaks after a dozen rows.
//   page 1: report header 900 + page header 300, then 12 rows of 240
//   later:  page header 300, then 15 rows; the page footer (240) at 4080
constexpr int BodyHeight = 4320;
constexpr int FooterTop = 4080;

std::unique_ptr<ReportLayout> testLayout()
{
    auto r = std::make_unique<ReportLayout>("rptTest", "Test Report", 7000, FontSpec{"Arial", 8.25});
    r->setPageSize(QPageSize(QSizeF(432, 288), QPageSize::Point, "6x4", QPageSize::ExactMatch));
    r->setMarginsTwips(QMarginsF(720, 720, 720, 720));

    r->section(SectionKind::ReportHeader, 900)
        .add(Band("Band1", {0, 0, 7000, 420}))
        .add(RoundedBox("Shape1", {60, 30, 2000, 360}))
        .add(Label("Label1", {60, 60, 2000}, "ZODU Zephal").withFont({"Arial Black", 11.25, true}).aligned(Align::Center))
        .add(Label("Label2", {3600, 120, 3300}, "Reporting Date: %D").withFont({"Arial", 6.75, true}).aligned(Align::Right))
        .add(Label("Label3", {0, 480, 3000}, "Hidden note").withFont({"Arial Narrow", 8.25, true}))
        .add(Label("Label4", {3100, 480, 1500}, "12345").withFont({"Code 128", 9.75, true}))
        .add(Label("Label5", {0, 700, 6000}, "Thanks you & visit us again.").withFont({"Monotype Corsiva", 12, true, true}));
    r->section(SectionKind::PageHeader, 300)
        .add(RoundedBox("Shape2", {0, 0, 7000, 280}))
        .add(Label("Label6", {60, 40, 900}, "Code").withFont({"Arial", 9.75}))
        .add(Label("Label7", {1500, 40, 2000}, "Item Description").withFont({"Arial", 9.75}))
        .add(Label("Label8", {3600, 40, 700}, "Qty").withFont({"Arial", 9.75}).aligned(Align::Right))
        .add(Label("Label9", {4400, 40, 1100}, "Net Amount").withFont({"Arial", 9.75}).aligned(Align::Right))
        .add(Label("Label10", {5600, 40, 1300}, "Date").withFont({"Arial", 9.75}));
    r->section(SectionKind::Detail, 240)
        .add(TextBox("Text1", {60, 0, 1300}))
        .add(Line("Line1", {1440, 0, 0, 240}))
        .add(TextBox("Text2", {1500, 0, 2000}))
        .add(TextBox("Text3", {3600, 0, 700}).aligned(Align::Right))
        .add(TextBox("Text4", {4400, 0, 1100}).aligned(Align::Right).formatted(DataFormat::number("#,##0.00")))
        .add(TextBox("Text5", {5600, 0, 1300}).formatted(DataFormat::date("d MMM yyyy")));
    r->section(SectionKind::PageFooter, 240)
        .add(Label("Label11", {0, 0, 3000}, "continued").withFont({"Arial", 6.75}));
    r->section(SectionKind::ReportFooter, 600)
        .add(Line("Line2", {0, 0, 7000, 0}))
        .add(Label("Label12", {60, 60, 1000}, "TOTAL :").withFont({"Arial Narrow", 9, true}))
        .add(RowCount("Function6", {1100, 60, 1000}, "Net").formatted(DataFormat::number("#,##0.00")))
        .add(Sum("Function1", {3300, 60, 1000}, "Qty").formatted(DataFormat::number("#,##0")).aligned(Align::Right))
        .add(Sum("Function3", {4400, 60, 1100}, "net amount").formatted(DataFormat::number("#,##0.00")).aligned(Align::Right))
        .add(Sum("Function4", {5600, 60, 1000}, "AmountIn").formatted(DataFormat::number("0")).aligned(Align::Right));
    return r;
}

const QStringList Columns = {"Code", "Name", "Qty", "Net Amount", "Sold", "Extra"};

// Rows: code "C<i>", name "Item <i>", quantity 100 + i, amount 61.725,
// sold 4 Dec 2026, extra "X<i>".
std::vector<std::vector<Value>> testRows(int n)
{
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({Value(QStringLiteral("C%1").arg(i)), Value(QStringLiteral("Item %1").arg(i)),
                        Value(100 + i), Value(Decimal::fromString("61.725")), Value(QDate(2026, 12, 4)),
                        Value(QStringLiteral("X%1").arg(i))});
    return rows;
}

void fill(ReportLayout &r, int rows)
{
    r.bindByPosition(Columns);
    r.setData(Columns, testRows(rows));
}

std::vector<DrawnItem> drawAll(ReportLayout &r, ReportRenderer &renderer)
{
    renderer.setRecording(true);
    renderer.paginate(BodyHeight);
    QImage scratch(10, 10, QImage::Format_RGB32);
    QPainter p(&scratch);
    for (int page = 0; page < renderer.pageCount(); ++page)
        renderer.drawPage(p, page);
    return renderer.drawn();
}

const DrawnItem *find(const std::vector<DrawnItem> &d, const QString &name, int page = -1, int row = -1)
{
    for (const DrawnItem &i : d)
        if (i.name == name && (page < 0 || i.page == page) && (row < 0 || i.row == row))
            return &i;
    return nullptr;
}

// What the renderer draws on the first page of its layout's paper.
const std::vector<DrawnItem> &drawFirstPage(ReportRenderer &renderer)
{
    renderer.setRecording(true);
    renderer.paginate(renderer.layoutBodyHeight());
    renderer.pageImage(0, 72);
    return renderer.drawn();
}

int countOf(const std::vector<DrawnItem> &d, const QString &name, int page)
{
    int n = 0;
    for (const DrawnItem &i : d)
        n += i.name == name && i.page == page;
    return n;
}

} // namespace


class TstReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // No printer of this machine takes part: the print system answers
        // from a server that is not there.
        qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
        TestSupport::requireUsableFont();
        m_clock = std::make_unique<TestSupport::FixedClock>();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void formats_data()
    {
        QTest::addColumn<Value>("value");
        QTest::addColumn<DataFormat>("format");
        QTest::addColumn<QString>("expected");
        const Decimal half = Decimal::fromString("61.725");
        QTest::newRow("0.00 rounds half away") << Value(half) << DataFormat::number("0.00") << "61.73";
        QTest::newRow("0 rounds half away") << Value(Decimal::fromString("-2.5")) << DataFormat::number("0") << "-3";
        QTest::newRow("#,##0") << Value(1234567) << DataFormat::number("#,##0") << "1,234,567";
        QTest::newRow("#,##0.00") << Value(Decimal::fromString("1234.5")) << DataFormat::number("#,##0.00") << "1,234.50";
        QTest::newRow("numeric text") << Value("12.5") << DataFormat::number("0.00") << "12.50";
        QTest::newRow("other text as is") << Value("Tea") << DataFormat::number("0.00") << "Tea";
        QTest::newRow("none") << Value(Decimal::fromString("7.50")) << DataFormat::none() << "7.5";
        QTest::newRow("general keeps no date")
            << Value(Decimal::fromString("250")) << DataFormat::general("dd MMM yyyy") << "250";
        QTest::newRow("date") << Value(QDate(2026, 12, 4)) << DataFormat::date("d MMM yyyy") << "4 Dec 2026";
        QTest::newRow("date text") << Value("2026-01-09") << DataFormat::date("d MMM yyyy") << "9 Jan 2026";
        QTest::newRow("null") << Value::null() << DataFormat::number("0.00") << "";
    }
    void formats()
    {
        QFETCH(Value, value);
        QFETCH(DataFormat, format);
        QFETCH(QString, expected);
        QCOMPARE(format.apply(value), expected);
    }

    void fonts_data()
    {
        QTest::addColumn<FontSpec>("spec");
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("Arial") << FontSpec{"Arial", 8.25} << "Liberation Sans" << false << false;
        QTest::newRow("MS Sans Serif") << FontSpec{"MS Sans Serif", 8.25, true} << "Liberation Sans" << true << false;
        QTest::newRow("Arial Narrow") << FontSpec{"Arial Narrow", 9.75, true} << "Liberation Sans Narrow" << true << false;
        QTest::newRow("Arial Black") << FontSpec{"Arial Black", 11.25} << "Liberation Sans" << true << false;
        QTest::newRow("Times New Roman") << FontSpec{"Times New Roman", 10} << "Liberation Serif" << false << false;
        QTest::newRow("Monotype Corsiva") << FontSpec{"Monotype Corsiva", 12} << "Z003 [urw]" << false << true;
        QTest::newRow("Code 128") << FontSpec{"Code 128", 9.75} << "Liberation Mono" << false << false;
        QTest::newRow("Verdana") << FontSpec{"Verdana", 8} << "DejaVu Sans" << false << false;
        QTest::newRow("Traditional Arabic") << FontSpec{"Traditional Arabic", 14} << "DejaVu Sans" << false << false;
    }
    void fonts()
    {
        QFETCH(FontSpec, spec);
        QFETCH(QString, family);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        const QFont f = ReportFont(spec);
        // The face really used, not only the one asked for.
        QCOMPARE(QFontInfo(f).family(), family);
        QCOMPARE(QFontInfo(f).bold(), bold);
        QCOMPARE(QFontInfo(f).italic(), italic);
        QCOMPARE(f.pixelSize(), qRound(spec.size * 20)); // one pixel is one twip
    }

    // The detail boxes take the columns in their order; the line between
    // Text1 and Text2 takes none; the sixth column shows nowhere.
    void bindingByPosition()
    {
        auto r = testLayout();
        r->item("Text2").dataField = "stale";
        fill(*r, 3);
        const QStringList bound = {r->item("Text1").dataField, r->item("Text2").dataField, r->item("Text3").dataField,
                                   r->item("Text4").dataField, r->item("Text5").dataField};
        QCOMPARE(bound, QStringList({"Code", "Name", "Qty", "Net Amount", "Sold"}));
        QVERIFY(r->item("Line1").dataField.isEmpty());

        ReportRenderer renderer(*r);
        const auto d = drawAll(*r, renderer);
        const QStringList expected = {"C1", "", "Item 1", "101", "61.73", "4 Dec 2026"};
        QStringList row1;
        for (const DrawnItem &i : d)
            if (i.row == 1)
                row1 << i.text;
        QCOMPARE(row1, expected);
        for (const DrawnItem &i : d)
            QVERIFY2(!i.text.startsWith('X'), qPrintable(i.name + " shows the extra column"));
    }

    void fewerColumnsThanBoxes()
    {
        auto r = testLayout();
        fill(*r, 1);
        try {
            r->bindByPosition({"a", "b", "c", "d"});
            QFAIL("four columns bound five boxes");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains("rptTest"), qPrintable(e.message()));
        }
        QCOMPARE(r->item("Text1").dataField, QString("Code")); // bindings untouched
        QCOMPARE(r->item("Text5").dataField, QString("Sold"));
    }

    // Sums are exact (20 x 61.725 = 1234.50, where binary floating point
    // would lose the half cent); a row count prints the number of rows
    // whatever column it names; a sum over a column the data lacks prints
    // nothing.
    void functions_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sum #,##0") << "Function1" << "2,190";
        QTest::newRow("sum #,##0.00, column named in other case") << "Function3" << "1,234.50";
        QTest::newRow("row count of a missing column") << "Function6" << "20.00";
        QTest::newRow("sum of a missing column") << "Function4" << "";
    }
    void functions()
    {
        QFETCH(QString, item);
        QFETCH(QString, expected);
        auto r = testLayout();
        fill(*r, 20);
        ReportRenderer renderer(*r);
        const auto d = drawAll(*r, renderer);
        const DrawnItem *f = find(d, item);
        QVERIFY(f);
        QCOMPARE(f->text, expected);
        QCOMPARE(f->section, SectionKind::ReportFooter);
        QCOMPARE(f->page, renderer.pageCount() - 1);
    }

    // A sum wider than its box stays whole and clear of its neighbours: at
    // its full size where free space beside its box holds it, else in a
    // smaller size within its room.
    void figureTooWideForItsBox_data()
    {
        QTest::addColumn<int>("neighbourLeft");  // Function1, right-aligned, 1000 wide
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<int>("reachesFrom");    // Function3's text starts at or after this
        QTest::newRow("free space on its left") << 3300 << false << 4300 + 45;
        QTest::newRow("neighbour ending at its box") << 4300 << true << 5300 + 45;
    }
    void figureTooWideForItsBox()
    {
        QFETCH(int, neighbourLeft);
        QFETCH(bool, smaller);
        QFETCH(int, reachesFrom);
        auto r = testLayout();
        r->item("Function3").rect.width = 200;
        r->item("Function3").rect.left = 5300;
        r->item("Function1").rect.left = neighbourLeft;
        fill(*r, 20);
        ReportRenderer renderer(*r);
        renderer.setRecording(true);
        renderer.paginate(renderer.layoutBodyHeight());
        const QImage last = renderer.pageImage(renderer.pageCount() - 1, 144);
        const DrawnItem *sum = find(renderer.drawn(), "Function3");
        QVERIFY(sum);
        QCOMPARE(sum->text, QString("1,234.50"));
        QCOMPARE(sum->pointSize < 8.25, smaller);
        QVERIFY2(sum->rect.left() >= reachesFrom, qPrintable(QString::number(sum->rect.left())));
        QCOMPARE(sum->rect.right() + 1, 5500); // still ends where its box ends
        QVERIFY2(TestSupport::reportTextFaults(renderer.drawn()).isEmpty(),
                 qPrintable(TestSupport::reportTextFaults(renderer.drawn()).join('\n')));
        // On the page: ink in its room, none in the gap before it nor past
        // its box's end. The footer stands at 300 + 8 x 240 on the last page;
        // its text at +60.
        auto inkIn = [&last](int x0, int x1, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (qGray(last.pixel(x, y)) < 160)
                        return true;
            return false;
        };
        const int top = (720 + 300 + 8 * 240 + 60) / 10;
        QVERIFY(inkIn((720 + sum->rect.left()) / 10, (720 + 5500) / 10, top, top + 15));
        QVERIFY(!inkIn((720 + reachesFrom - 35) / 10 + 1, (720 + sum->rect.left()) / 10 - 1, top, top + 15));
        QVERIFY(!inkIn((720 + 5510) / 10, (720 + 5590) / 10, top, top + 15));
    }

    // A text too long for its room is never cut: it goes on over further
    // lines of its row, never into the next column, and the row grows by
    // the lines added.
    void longTextTakesFurtherLines()
    {
        auto r = testLayout();
        const QString name(60, QChar('W'));
        r->bindByPosition(Columns);
        r->setData(Columns, {{Value("C"), Value(name), Value(1), Value(1), Value::null(), Value()},
                             {Value("D"), Value("Tea"), Value(2), Value(2), Value::null(), Value()}});
        ReportRenderer renderer(*r);
        renderer.setRecording(true);
        renderer.paginate(renderer.layoutBodyHeight());
        const QImage first = renderer.pageImage(0, 144);
        const auto &d = renderer.drawn();
        QVERIFY2(TestSupport::reportTextFaults(d).isEmpty(), qPrintable(TestSupport::reportTextFaults(d).join('\n')));
        const DrawnItem *long1 = find(d, "Text2", 0, 0);
        QVERIFY(long1->lines.size() > 1);
        QCOMPARE(long1->lines.join(QString()), name);
        QCOMPARE(long1->pointSize, 8.25);
        QVERIFY(long1->rect.left() == 1500 && long1->rect.right() < 3600 - 20);
        // The row grew by the lines added: the next row starts below them,
        // and the rule beside the text stretches over the whole row.
        const int rowHeight = find(d, "Text1", 0, 1)->rect.top() - 1200;
        QVERIFY(rowHeight > 240);
        QVERIFY(rowHeight >= long1->lines.size() * QFontMetricsF(long1->font).height());
        QCOMPARE(find(d, "Line1", 0, 0)->rect.height(), rowHeight);
        QCOMPARE(find(d, "Line1", 0, 1)->rect.height(), 240);
        auto inkIn = [&first](int x0, int x1, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (qGray(first.pixel(x, y)) < 160)
                        return true;
            return false;
        };
        const int row = (720 + 1200) / 10;
        QVERIFY(inkIn((720 + 3000) / 10, (720 + 3490) / 10, row, row + 15));  // Text2 up to its lane's end
        QVERIFY(!inkIn((720 + 3530) / 10, (720 + 3600) / 10, row, row + 15)); // and not past it
    }

    // Boxes placed side by side as the layouts place them, some running into
    // each other: every text stays whole and apart from its neighbours. A
    // value's box that runs into the next caption's ends before that
    // caption; right-aligned sums whose boxes overlap part where the left
    // one ends; a name and a figure share the free space between them.
    void textsSideBySide_data()
    {
        QTest::addColumn<QList<QRect>>("boxes"); // left, top, width; height 0
        QTest::addColumn<QList<int>>("aligns");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("lines");   // lines each text takes
        QTest::addColumn<QList<bool>>("smaller"); // printed smaller than its font
        const int L = int(Align::Left), R = int(Align::Right), C = int(Align::Center);
        QTest::newRow("value into the next caption")
            << QList<QRect>{{0, 0, 540, 0}, {612, 0, 978, 0}, {1584, 0, 432, 0}, {2052, 0, 792, 0}}
            << QList<int>{L, L, L, L} << QStringList{"Table#", "WINDOW TABLE", "Time:", "03:31:31 PM"}
            << QList<int>{1, 1, 1, 1} << QList<bool>{false, true, false, false};
        QTest::newRow("long value on further lines")
            << QList<QRect>{{0, 0, 540, 0}, {612, 0, 978, 0}, {1584, 0, 432, 0}, {2052, 0, 792, 0}}
            << QList<int>{L, L, L, L}
            << QStringList{"Table#", "WINDOW TABLE BY THE GARDEN FOUNTAIN", "Time:", "03:31:31 PM"}
            << QList<int>{1, 4, 1, 1} << QList<bool>{false, false, false, false};
        QTest::newRow("overlapping sums")
            << QList<QRect>{{972, 0, 825, 0}, {6084, 0, 825, 0}, {6840, 0, 825, 0}, {7776, 0, 825, 0}}
            << QList<int>{R, R, R, R}
            << QStringList{"3", "199,999,999,999.99", "-199,999,999,999.99", "1.00"}
            << QList<int>{1, 1, 1, 1} << QList<bool>{false, false, true, false};
        QTest::newRow("name and figure share the space between")
            << QList<QRect>{{0, 0, 1482, 0}, {1548, 0, 366, 0}, {1980, 0, 402, 0}, {2448, 0, 474, 0}}
            << QList<int>{L, R, R, R}
            << QStringList{"Grilled Fish & Chips Platter with Garden Salad", "2147483647", "100000000000",
                           "100,000,000,000"}
            << QList<int>{3, 1, 1, 1} << QList<bool>{false, true, true, true};
        QTest::newRow("centred numbers reaching into free space")
            << QList<QRect>{{1800, 0, 402, 0}, {2304, 0, 3102, 0}, {5436, 0, 474, 0}}
            << QList<int>{C, L, C} << QStringList{"2147483647", "Tea", "-2147483648"}
            << QList<int>{1, 1, 1} << QList<bool>{false, false, false};
        QTest::newRow("centred numbers hemmed in")
            << QList<QRect>{{0, 0, 537, 0}, {576, 0, 402, 0}, {1000, 0, 3102, 0}}
            << QList<int>{L, C, L} << QStringList{"12", "2147483647", "Tea"}
            << QList<int>{1, 1, 1} << QList<bool>{false, true, false};
    }
    void textsSideBySide()
    {
        QFETCH(QList<QRect>, boxes);
        QFETCH(QList<int>, aligns);
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, lines);
        QFETCH(QList<bool>, smaller);
        auto r = std::make_unique<ReportLayout>("rptSide", "Side by side", 8000, FontSpec{"Arial", 8.25});
        ReportSection &header = r->section(SectionKind::ReportHeader, 600);
        for (int i = 0; i < boxes.size(); ++i)
            header.add(Label(QString("Label%1").arg(i), {boxes[i].left(), boxes[i].top(), boxes[i].width()}, texts[i])
                           .withFont({"Arial Narrow", 8.25, true})
                           .aligned(Align(aligns[i])));
        header.add(Label("Below", {0, 300, 2000}, "Under the line"));
        r->setData({"V"}, {});
        ReportRenderer renderer(*r);
        const auto &d = drawFirstPage(renderer);
        QVERIFY2(TestSupport::reportTextFaults(d).isEmpty(), qPrintable(TestSupport::reportTextFaults(d).join('\n')));
        const int oneLine = int(std::ceil(QFontMetricsF(ReportFont({"Arial Narrow", 8.25, true})).height()));
        int grownBy = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            const DrawnItem *item = find(d, QString("Label%1").arg(i));
            QCOMPARE(item->lines.size(), lines[i]);
            QCOMPARE(item->pointSize < 8.25, smaller[i]);
            // Its start (left-aligned) or end (right-aligned) stays where the
            // layout puts it, unless the box ran into its neighbour's.
            if (aligns[i] == int(Align::Left))
                QCOMPARE(item->rect.left(), boxes[i].left());
            if (aligns[i] == int(Align::Right) && i + 1 < boxes.size() && boxes[i].right() < boxes[i + 1].left())
                QCOMPARE(item->rect.right(), boxes[i].right());
            grownBy = qMax(grownBy, item->rect.height() - oneLine);
        }
        // What stands below moves down by as much as the tallest text grew.
        QVERIFY(find(d, "Below")->rect.top() >= 300 + grownBy);
        QCOMPARE(find(d, "Below")->rect.top() > 300, grownBy > 0);
    }

    // A text that fits its box prints in it at its size, exactly as the
    // layout places it, however close the next box stands (the boxes of a
    // sale report's row): dates as wide as their box, a name all but filling
    // its box 3 twips before the next. Only a text that needs more room than
    // its box ("14 May 2026" is 954 twips wide at 8.25 points) keeps the gap
    // to the text beside it, in a smaller size where the room is short.
    void textThatFitsItsBox_data()
    {
        QTest::addColumn<QDate>("dated");
        QTest::addColumn<QString>("orders");
        QTest::addColumn<bool>("wider"); // the date needs more room than its box
        QTest::newRow("14 Dec 2026") << QDate(2026, 12, 14) << "Dine In" << false;
        QTest::newRow("30 Nov 2026") << QDate(2026, 11, 30) << "Take Away" << false;
        QTest::newRow("1 Jun 2026") << QDate(2026, 6, 1) << "Dine In" << false;
        // The longest beginning of the name that fits its box.
        const QFontMetricsF fm(ReportFont({"Arial", 8.25}));
        QString filling = "Home Delivery Window Table by the Garden";
        while (fm.horizontalAdvance(filling) > 1041)
            filling.chop(1);
        QTest::newRow("name all but filling its box") << QDate(2026, 12, 14) << filling.trimmed() << false;
        QTest::newRow("14 May 2026, wider than its box") << QDate(2026, 5, 14) << "Dine In" << true;
    }
    void textThatFitsItsBox()
    {
        QFETCH(QDate, dated);
        QFETCH(QString, orders);
        QFETCH(bool, wider);
        const QList<QRect> boxes{{0, 0, 537, 0},    {576, 0, 939, 0},  {1548, 0, 825, 0},
                                 {3168, 0, 1041, 0}, {4212, 0, 969, 0}, {6192, 0, 753, 0}};
        auto r = std::make_unique<ReportLayout>("rptRow", "Row", 10161, FontSpec{"Arial", 8.25});
        ReportSection &detail = r->section(SectionKind::Detail, 246);
        for (int i = 0; i < boxes.size(); ++i)
            detail.add(TextBox(QString("Text%1").arg(i + 1), {boxes[i].left(), 0, boxes[i].width()}));
        r->item("Text2").format = DataFormat::date("d MMM yyyy");
        r->item("Text6").aligned(Align::Right).formatted(DataFormat::number("0.00"));
        const QStringList columns{"InvNo", "Dated", "InvTime", "Orders", "TableN", "Total"};
        r->bindByPosition(columns);
        r->setData(columns, {{Value(12), Value(dated), Value("3:30:21 PM"), Value(orders), Value("Window Table 12"),
                              Value(Decimal::fromString("1234.5"))}});
        ReportRenderer renderer(*r);
        const auto &d = drawFirstPage(renderer);
        QVERIFY2(TestSupport::reportTextFaults(d).isEmpty(), qPrintable(TestSupport::reportTextFaults(d).join('\n')));
        const QFontMetricsF fm(find(d, "Text4")->font);
        QVERIFY(fm.horizontalAdvance(orders) <= 1041);
        QCOMPARE(fm.horizontalAdvance(find(d, "Text2")->text) > 939, wider);
        for (int i = 0; i < boxes.size(); ++i) {
            const DrawnItem *item = find(d, QString("Text%1").arg(i + 1));
            QVERIFY2((item->pointSize < 8.25) == (wider && i == 1),
                     qPrintable(QString("%1 at %2 pt").arg(item->text).arg(item->pointSize)));
        }
        for (int i = 0; i < boxes.size(); ++i) {
            const DrawnItem *item = find(d, QString("Text%1").arg(i + 1));
            // A text that fits its box is drawn in it; the time, a little
            // wider than its box, reaches into the free space after it.
            if (item->pointSize == 8.25 && fm.horizontalAdvance(item->text) <= boxes[i].width()) {
                QCOMPARE(item->rect.left(), boxes[i].left());
                QCOMPARE(item->rect.width(), boxes[i].width());
            }
        }
        if (wider) {
            const DrawnItem *date = find(d, "Text2");
            const std::vector<DrawnItem> pair{*date, *find(d, "Text3")};
            QVERIFY2(TestSupport::reportTextFaults(pair, ReportRenderer::TextGap).isEmpty(),
                     qPrintable(TestSupport::reportTextFaults(pair, ReportRenderer::TextGap).join('\n')));
        }
    }

    // Column heads on a rounded box stand inside it, clear of its lines and
    // of a rule between two columns by the gap between two texts, at their
    // size and within their own boxes: a head whose box starts on the box's
    // line, heads whose boxes end or start close to a line.
    void headsInsideTheirBoxes()
    {
        auto r = std::make_unique<ReportLayout>("rptHeads", "Heads", 7200, FontSpec{"Arial", 8.25});
        const FontSpec small{"Arial", 6.75, true};
        const QList<QRect> boxes{{0, 30, 543, 0}, {3000, 30, 480, 0}, {3510, 30, 600, 0}, {6240, 30, 740, 0}};
        const QStringList heads{"Inv#", "Qty", "Rate", "Received"};
        ReportSection &header = r->section(SectionKind::PageHeader, 240);
        header.add(RoundedBox("Shape1", {0, 0, 7000, 225})).add(Line("Line1", {3500, 0, 0, 225}));
        for (int i = 0; i < heads.size(); ++i)
            header.add(Label(QString("Label%1").arg(i + 1), {boxes[i].left(), boxes[i].top(), boxes[i].width()}, heads[i])
                           .withFont(small)
                           .aligned(i == 0 || i == 2 ? Align::Left : Align::Right));
        r->setData({"V"}, {});
        ReportRenderer renderer(*r);
        const auto &d = drawFirstPage(renderer);
        const QStringList faults = TestSupport::reportTextFaults(d, ReportRenderer::TextGap);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        for (int i = 0; i < heads.size(); ++i) {
            const DrawnItem *head = find(d, QString("Label%1").arg(i + 1));
            QCOMPARE(head->text, heads[i]);
            QCOMPARE(head->pointSize, 6.75);
            QVERIFY(head->rect.left() >= boxes[i].left() && head->rect.right() <= boxes[i].right());
        }
    }

    // The Code 128 patterns of code set B: each character three bars and
    // three spaces of 1 to 4 modules, 11 modules in all, an even number of
    // them in bars; no two characters alike; nothing outside the set.
    void code128Table()
    {
        QSet<QString> seen;
        for (char16_t u = 0x20; u <= 0x7f; ++u) {
            const QVector<int> w = Code128Widths(QChar(u));
            QCOMPARE(w.size(), 6);
            int sum = 0, bars = 0;
            QString key;
            for (int i = 0; i < 6; ++i) {
                QVERIFY(w[i] >= 1 && w[i] <= 4);
                sum += w[i];
                bars += i % 2 == 0 ? w[i] : 0;
                key += QString::number(w[i]);
            }
            QCOMPARE(sum, Code128Modules);
            QCOMPARE(bars % 2, 0);
            QVERIFY2(!seen.contains(key), qPrintable(key));
            seen.insert(key);
            QCOMPARE(Code128Value(QChar(u)), int(u - 0x20));
        }
        for (QChar c : {QChar(0x1f), QChar(0x80), QChar(0xe9), QChar(0x0661)}) {
            QVERIFY(Code128Widths(c).isEmpty());
            QCOMPARE(Code128Value(c), -1);
        }
        QCOMPARE(Code128Width("12345", 195), 5 * 195.0);
    }

    // The digits as the Code 128 standard draws them in code set B ("0" is
    // value 16), module by module (1 a bar, 0 a space), read back from the
    // picture that DrawCode128 paints.
    void code128Digits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("modules");
        const QStringList digits{"10011101100", "10011100110", "11001110010", "11001011100", "11001001110",
                                 "11011100100", "11001110100", "11101101110", "11101001100", "11100101100"};
        for (int d = 0; d <= 9; ++d)
            QTest::newRow(qPrintable(QString::number(d))) << QString::number(d) << digits[d];
        QTest::newRow("0123456789") << "0123456789" << digits.join(QString());
        QTest::newRow("invoice 70412") << "70412" << digits[7] + digits[0] + digits[4] + digits[1] + digits[2];
    }
    void code128Digits()
    {
        QFETCH(QString, text);
        QFETCH(QString, modules);
        // The widths table says the same as the modules.
        QString fromTable;
        for (const QChar c : text) {
            const QVector<int> w = Code128Widths(c);
            for (int i = 0; i < w.size(); ++i)
                fromTable += QString(w[i], i % 2 == 0 ? QChar('1') : QChar('0'));
        }
        QCOMPARE(fromTable, modules);
        // Painted at 6 pixels a module, 20 pixels from the left: each
        // module's middle pixel is ink for a bar and paper for a space.
        constexpr int Module = 6, Left = 20;
        QImage img(Left * 2 + int(modules.size()) * Module, 40, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        DrawCode128(p, QRectF(Left, 5, modules.size() * Module, 30), text, Qt::black);
        p.end();
        QString painted;
        for (int m = 0; m < modules.size(); ++m)
            painted += qGray(img.pixel(Left + m * Module + Module / 2, 20)) < 128 ? '1' : '0';
        QCOMPARE(painted, modules);
        QCOMPARE(img.pixel(Left - 2, 20), qRgb(255, 255, 255)); // no start character before
        QCOMPARE(img.pixel(Left + int(modules.size()) * Module + 2, 20), qRgb(255, 255, 255)); // no stop after
        QCOMPARE(TestSupport::readCode128(img, 20, 0, img.width() - 1), text);
        // Where a box is not wide enough, the bars narrow and still read.
        QImage narrow(400, 40, QImage::Format_RGB32);
        narrow.fill(Qt::white);
        QPainter q(&narrow);
        DrawCode128(q, QRectF(10, 5, text.size() * 11 * 3, 30), text, Qt::black);
        q.end();
        QCOMPARE(TestSupport::readCode128(narrow, 20, 0, narrow.width() - 1), text);
    }

    // A layout's "Code 128" label prints its digits as bars, in the preview
    // image and in the PDF alike; the record keeps the digits and the face.
    void barcodeInAReport()
    {
        auto r = testLayout();
        r->setLabel("Label4", "20261214001");
        fill(*r, 1);
        ReportRenderer renderer(*r);
        renderer.setRecording(true);
        renderer.paginate(renderer.layoutBodyHeight());
        const double dpi = 600;
        const QImage img = renderer.pageImage(0, dpi);
        const DrawnItem *code = find(renderer.drawn(), "Label4");
        QCOMPARE(code->family, QString("Code 128"));
        QCOMPARE(code->text, QString("20261214001"));
        auto px = [dpi](double twips) { return int((720 + twips) * dpi / 1440); };
        QCOMPARE(TestSupport::readCode128(img, px(code->rect.center().y()), px(code->rect.left()) - 2,
                                          px(code->rect.right()) + 2),
                 QString("20261214001"));
        // One em a character at 9.75 points, from where the box starts and
        // past its end into the free space.
        QCOMPARE(code->pointSize, 9.75);
        QCOMPARE(code->rect.left(), 3100);
        QVERIFY(qAbs(code->rect.width() - 11 * 195) <= 1);
        QVERIFY(TestSupport::reportTextFaults(renderer.drawn()).isEmpty());
    }

    // Roll paper: each page as long as what it holds and its margins, in
    // the image and in the PDF; a long report goes on over pages no longer
    // than the paper, each with its page header and footer.
    void rollPaper_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("3 rows") << 3 << 1;
        QTest::newRow("60 rows") << 60 << 5;
    }
    void rollPaper()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        auto r = testLayout();
        r->setPageLengthFromContent(true);
        fill(*r, rows);
        QTemporaryDir dir;
        ReportRenderer renderer(*r);
        renderer.setRecording(true);
        QVERIFY(renderer.writePdf(dir.filePath("roll.pdf")));
        QCOMPARE(renderer.pageCount(), pages);
        const QList<double> pdf = TestSupport::pdfPageLengths(dir.filePath("roll.pdf"));
        QCOMPARE(pdf.size(), pages);
        const auto &d = renderer.drawn();
        for (int page = 0; page < pages; ++page) {
            // The page footer follows the page's last band at once...
            int end = 0;
            for (const DrawnItem &i : d)
                if (i.page == page && i.section != SectionKind::PageFooter) {
                    if (i.section == SectionKind::Detail)
                        end = qMax(end, find(d, "Text1", page, i.row)->rect.top() + 240);
                    else if (i.section == SectionKind::ReportFooter)
                        end = qMax(end, find(d, "Line2", page)->rect.top() + 600);
                    else if (i.section == SectionKind::PageHeader)
                        end = qMax(end, find(d, "Label6", page)->rect.top() - 40 + 300);
                }
            QCOMPARE(find(d, "Label11", page)->rect.top(), end);
            QCOMPARE(countOf(d, "Label6", page), 1); // the page header on every page
            // ...and the paper ends a margin below it.
            const double length = std::ceil((720 + end + 240 + 720) / 20.0);
            QCOMPARE(renderer.pageLayout(page).fullRectPoints().height(), int(length));
            QCOMPARE(pdf[page], length);
            QVERIFY(length <= 288);
            renderer.paginate(renderer.layoutBodyHeight());
            QCOMPARE(renderer.pageImage(page, 144).height(), qRound(length * 2));
        }
        QVERIFY(pdf.last() < 288); // the last page is cut where the report ends

        // A printer gets the same lengths of paper, whatever paper it held.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        printer.setPageSize(QPageSize(QPageSize::A4));
        ReportRenderer onPaper(*r);
        QVERIFY(onPaper.render(printer));
        QCOMPARE(TestSupport::pdfPageLengths(dir.filePath("printed.pdf")), pdf);
    }

    void functionsOverNoRows()
    {
        auto r = testLayout();
        fill(*r, 0);
        ReportRenderer renderer(*r);
        renderer.paginate(BodyHeight);
        QCOMPARE(renderer.functionText("Function1"), QString("0"));
        QCOMPARE(renderer.functionText("Function6"), QString("0.00"));
    }

    // Where the bands stand, for row counts around the page breaks.
    void pages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("footerTop"); // the report footer's top on the last page
        QTest::newRow("no rows") << 0 << 1 << 1200;
        QTest::newRow("footer fits") << 9 << 1 << 1200 + 9 * 240;
        QTest::newRow("footer to a new page") << 10 << 2 << 300;
        QTest::newRow("first page full") << 12 << 2 << 300;
        QTest::newRow("one row over") << 13 << 2 << 300 + 240;
        QTest::newRow("second page, footer fits") << 25 << 2 << 300 + 13 * 240;
        QTest::newRow("second page full") << 27 << 3 << 300;
        QTest::newRow("many") << 200 << 14 << 300 + 8 * 240; // 12 + 12 x 15 + 8
    }
    void pages()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, footerTop);
        auto r = testLayout();
        fill(*r, rows);
        ReportRenderer renderer(*r);
        const auto d = drawAll(*r, renderer);
        QCOMPARE(renderer.pageCount(), pages);

        for (int page = 0; page < pages; ++page) {
            // Report header on the first page only, above the page header.
            QCOMPARE(countOf(d, "Label1", page), page == 0 ? 1 : 0);
            QCOMPARE(countOf(d, "Label6", page), 1);
            QCOMPARE(find(d, "Label6", page)->rect.top(), (page == 0 ? 900 : 0) + 40);
            // Page footer at the bottom of every page.
            QCOMPARE(countOf(d, "Label11", page), 1);
            QCOMPARE(find(d, "Label11", page)->rect.top(), FooterTop);
            // The report footer once, on the last page.
            QCOMPARE(countOf(d, "Label12", page), page == pages - 1 ? 1 : 0);
        }
        QCOMPARE(find(d, "Line2")->rect.top(), footerTop);

        // Every row once, in order, one under the other, above the page footer.
        int expectedRow = 0, lastPage = 0, lastTop = -1;
        for (const DrawnItem &i : d) {
            if (i.name != "Text1")
                continue;
            QCOMPARE(i.row, expectedRow++);
            QCOMPARE(i.text, QString("C%1").arg(i.row));
            if (i.page == lastPage && lastTop >= 0)
                QCOMPARE(i.rect.top(), lastTop + 240);
            QVERIFY(i.rect.top() + 240 <= FooterTop);
            lastPage = i.page;
            lastTop = i.rect.top();
            if (i.page == pages - 1)
                QVERIFY(i.rect.top() + 240 <= footerTop); // footer after the last row
        }
        QCOMPARE(expectedRow, rows);
    }

    // A hidden label is not drawn and nothing moves into its place.
    void hiddenLabelLeavesItsSpace()
    {
        auto r = testLayout();
        fill(*r, 2);
        ReportRenderer shown(*r);
        const auto before = drawAll(*r, shown);
        r->setVisible("Label3", false);
        ReportRenderer hidden(*r);
        const auto after = drawAll(*r, hidden);

        QVERIFY(find(before, "Label3"));
        QVERIFY(!find(after, "Label3"));
        QCOMPARE(after.size(), before.size() - 1);
        const QRect gap = find(before, "Label3")->rect;
        for (const DrawnItem &i : after) {
            const DrawnItem *was = find(before, i.name, i.page, i.row);
            QVERIFY(was);
            QCOMPARE(i.rect, was->rect);
            if (!i.text.isEmpty())
                QVERIFY2(!i.rect.intersects(gap), qPrintable(i.name));
        }
        // And on the page itself the place stays white.
        hidden.paginate(hidden.layoutBodyHeight());
        const QImage img = hidden.pageImage(0, 144);
        const QRect px((720 + gap.left()) / 10, (720 + gap.top()) / 10, gap.width() / 10, gap.height() / 10);
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x)
                QCOMPARE(img.pixel(x, y), qRgb(255, 255, 255));
    }

    void dateCodeAndCaptions()
    {
        auto r = testLayout();
        r->setLabel("Label4", "77");
        fill(*r, 1);
        ReportRenderer renderer(*r);
        const auto d = drawAll(*r, renderer);
        QCOMPARE(find(d, "Label2")->text, QString("Reporting Date: Monday, December 14, 2026"));
        QCOMPARE(find(d, "Label4")->text, QString("77"));
        // The run keeps its date: a later clock does not change the report.
        m_clock->set(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
        ReportRenderer again(*r);
        QCOMPARE(find(drawAll(*r, again), "Label2")->text, QString("Reporting Date: Monday, December 14, 2026"));
    }

    void drawnFontsAndPlaces()
    {
        auto r = testLayout();
        fill(*r, 1);
        ReportRenderer renderer(*r);
        const auto d = drawAll(*r, renderer);
        const DrawnItem *name = find(d, "Label1");
        QCOMPARE(name->family, QString("Liberation Sans"));
        QVERIFY(name->bold);
        QCOMPARE(name->pointSize, 11.25);
        QCOMPARE(name->align, Align::Center);
        // At the top and in the middle of its box, which gives up its ends
        // on the lines of the rounded box around it.
        QCOMPARE(name->rect.top(), 60);
        QCOMPARE(name->rect.center().x(), QRect(60, 60, 2000, 1).center().x());
        // The barcode face: its digits as text, drawn as bars.
        QCOMPARE(find(d, "Label4")->family, QString("Code 128"));
        QCOMPARE(find(d, "Label4")->text, QString("12345"));
        QVERIFY(find(d, "Label5")->italic);
        // Detail boxes in the report's default font, under both headers.
        const DrawnItem *box = find(d, "Text4", 0, 0);
        QCOMPARE(box->family, QString("Liberation Sans"));
        QCOMPARE(box->pointSize, 8.25);
        QCOMPARE(box->rect.topLeft(), QPoint(4400, 1200));
    }

    // The same report in a PDF: one PDF page per page, on the layout's
    // paper, drawn at the very same places as in the image.
    void pdf()
    {
        auto r = testLayout();
        fill(*r, 30);
        QTemporaryDir dir;
        const QString file = dir.filePath("test.pdf");
        ReportRenderer toPdf(*r);
        toPdf.setRecording(true);
        int progressCalls = 0;
        QVERIFY(toPdf.writePdf(file, [&](int done, int total) {
            ++progressCalls;
            return done <= total;
        }));
        QCOMPARE(toPdf.pageCount(), 3);
        QCOMPARE(progressCalls, 3);

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page\\b(?!s)")), 3);
        const int box = bytes.indexOf("/MediaBox");
        QVERIFY2(box >= 0 && QRegularExpression("^/MediaBox\\s*\\[\\s*0\\s+0\\s+432(\\.0*)?\\s+288(\\.0*)?\\s*\\]")
                                 .match(QString::fromLatin1(bytes.mid(box, 40))).hasMatch(),
                 bytes.mid(box, 40).constData());
        QVERIFY(bytes.contains("LiberationSans"));

        ReportRenderer onScreen(*r);
        const auto shown = drawAll(*r, onScreen);
        QCOMPARE(toPdf.drawn().size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            QCOMPARE(toPdf.drawn()[i].rect, shown[i].rect);
            QCOMPARE(toPdf.drawn()[i].text, shown[i].text);
        }
    }

    void pdfStoppedByProgress()
    {
        auto r = testLayout();
        fill(*r, 30);
        QTemporaryDir dir;
        ReportRenderer renderer(*r);
        int calls = 0;
        QVERIFY(!renderer.writePdf(dir.filePath("stop.pdf"), [&](int, int) { return ++calls < 2; }));
        QCOMPARE(calls, 2);
    }

    void pdfThatCannotBeWritten()
    {
        auto r = testLayout();
        fill(*r, 1);
        ReportRenderer renderer(*r);
        QVERIFY_THROWS_EXCEPTION(PrintError, renderer.writePdf("/nonexistent-folder/x/report.pdf"));
    }

    // Twips map exactly: at 144 dpi one pixel is 10 twips; the vertical line
    // at 1440 twips stands one inch right of the body's corner.
    void imageScale()
    {
        auto r = testLayout();
        fill(*r, 3);
        ReportRenderer renderer(*r);
        renderer.paginate(renderer.layoutBodyHeight());
        const QImage img = renderer.pageImage(0, 144);
        QCOMPARE(img.size(), QSize(864, 576));
        if (qEnvironmentVariableIsSet("TABREL_REPORT_PNG"))
            img.save(qEnvironmentVariable("TABREL_REPORT_PNG"));
        const int lineX = (720 + 1440) / 10;
        const int rowMid = (720 + 1200 + 120) / 10;
        QVERIFY(qGray(img.pixel(lineX, rowMid)) < 128);
        QCOMPARE(img.pixel(lineX + 4, rowMid), qRgb(255, 255, 255));
        QCOMPARE(img.pixel(lineX - 4, rowMid), qRgb(255, 255, 255));
        // Margins stay white.
        for (int x = 0; x < img.width(); x += 7)
            QCOMPARE(img.pixel(x, 30), qRgb(255, 255, 255));
    }

    // The renderer lays a text out once and draws it again and again; the
    // picture must be the one QPainter::drawText makes of it in its box,
    // also for what reaches past its box into the free space beside it, and
    // for texts it leaves to drawText.
    void textsDrawAsDrawTextDrawsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("width");
        QTest::newRow("left") << "Tea with milk" << int(Align::Left) << "Arial" << 1500;
        QTest::newRow("right") << "1,234.50" << int(Align::Right) << "Arial" << 1100;
        QTest::newRow("centre") << "Centred" << int(Align::Center) << "Arial Black" << 2000;
        QTest::newRow("italic face") << "Thanks you & visit us again." << int(Align::Center) << "Monotype Corsiva"
                                     << 4000;
        QTest::newRow("left, too long: reaching right") << "A very long item name that will not fit"
                                                       << int(Align::Left) << "Arial Narrow" << 1000;
        QTest::newRow("right, too long: reaching left") << "999,999.99" << int(Align::Right) << "Arial" << 500;
        QTest::newRow("trailing blanks") << "Tea   " << int(Align::Right) << "Arial" << 1500;
        QTest::newRow("right to left") << QString::fromUtf8("شاي بالحليب") << int(Align::Left) << "Verdana" << 2000;
        QTest::newRow("accents") << QString::fromUtf8("Café crème brûlée") << int(Align::Left) << "Times New Roman"
                                 << 3000;
    }
    void textsDrawAsDrawTextDrawsThem()
    {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(QString, face);
        QFETCH(int, width);
        const FontSpec spec{face, 9.75};
        auto r = std::make_unique<ReportLayout>("rptText", "Texts", 7000, spec);
        r->setPageSize(QPageSize(QSizeF(432, 288), QPageSize::Point, "6x4", QPageSize::ExactMatch));
        r->section(SectionKind::Detail, 240).add(TextBox("Text1", {600, 0, width}).aligned(Align(align)));
        r->bindByPosition({"V"});
        // The same text on every row: laid out on the first, reused after.
        r->setData({"V"}, std::vector<std::vector<Value>>(12, {Value(text)}));
        ReportRenderer renderer(*r);
        renderer.paginate(renderer.layoutBodyHeight());
        const double dpi = 150;
        const QImage drawn = renderer.pageImage(0, dpi);

        QImage expected(drawn.size(), QImage::Format_RGB32);
        expected.setDotsPerMeterX(drawn.dotsPerMeterX());
        expected.setDotsPerMeterY(drawn.dotsPerMeterY());
        expected.fill(Qt::white);
        QPainter p(&expected);
        ReportRenderer::beginTwips(p, dpi, dpi, QPointF(720, 720));
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QFont font = ReportFont(spec);
        p.setFont(font);
        p.setPen(Qt::black);
        const int height = int(std::ceil(QFontMetricsF(font).height()));
        const int flags = (align == int(Align::Right) ? Qt::AlignRight : align == int(Align::Center) ? Qt::AlignHCenter
                                                                                                      : Qt::AlignLeft)
                          | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        for (int row = 0; row < renderer.pages()[0].rowCount; ++row)
            p.drawText(QRect(600, row * 240, width, height), flags, text);
        p.end();
        QCOMPARE(renderer.pages()[0].rowCount, 12);
        QVERIFY(drawn == expected);
    }

    // A layout keeps one preview, titled with its caption; each run's data
    // replaces the last.
    void preview()
    {
        auto r = testLayout();
        fill(*r, 200);
        ReportPreview &p = ReportPreview::of(*r);
        QCOMPARE(&ReportPreview::of(*r), &p);
        p.refresh();
        p.show();
        QCOMPARE(p.windowTitle(), QString("Test Report"));
        QVERIFY(!p.isModal());
        QCOMPARE(p.pageCount(), 14); // the layout's own paper
        p.setPage(5);
        QCOMPARE(p.currentPage(), 5);
        p.setPage(1000);
        QCOMPARE(p.currentPage(), p.pageCount() - 1);
        p.setZoom(2.0);

        fill(*r, 3);
        p.refresh();
        QCOMPARE(p.pageCount(), 1);
        QCOMPARE(p.currentPage(), 0);

        QTemporaryDir dir;
        QVERIFY(p.exportPdf(dir.filePath("p.pdf")));
        QVERIFY(QFile::exists(dir.filePath("p.pdf")));
        ReportPreview::hideFor(*r);
        QVERIFY(p.isHidden());
        QPointer<ReportPreview> alive(&p);
        r.reset();
        QVERIFY(alive.isNull()); // the layout takes its preview with it
    }

    // Boxes and bands at 144 dpi (10 twips a pixel, the body 72 pixels in):
    // the band is filled and has no outline, the box has an outline and no
    // fill, and both have rounded corners.
    void shapes_data()
    {
        QTest::addColumn<QPoint>("twips"); // from the body's corner
        QTest::addColumn<QString>("expected");
        QTest::newRow("band inside") << QPoint(2800, 100) << "band";
        QTest::newRow("band's rounded corner") << QPoint(5, 5) << "white";
        QTest::newRow("above the band: no outline") << QPoint(2800, -15) << "white";
        QTest::newRow("box's left edge") << QPoint(60, 210) << "ink";
        QTest::newRow("inside the box: not filled") << QPoint(150, 330) << "band";
        QTest::newRow("box's rounded corner") << QPoint(65, 35) << "band";
    }
    void shapes()
    {
        QFETCH(QPoint, twips);
        QFETCH(QString, expected);
        auto r = testLayout();
        fill(*r, 1);
        ReportRenderer renderer(*r);
        renderer.paginate(renderer.layoutBodyHeight());
        const QImage img = renderer.pageImage(0, 144);
        const QPoint px((720 + twips.x()) / 10, (720 + twips.y()) / 10);
        // The darkest of the pixel and its neighbours (a thin line falls
        // between pixels).
        int gray = 255;
        for (int dx = -1; dx <= 1; ++dx)
            gray = qMin(gray, qGray(img.pixel(px + QPoint(dx, 0))));
        if (expected == "white")
            QCOMPARE(gray, 255);
        else if (expected == "band")
            QVERIFY2(qAbs(gray - 224) <= 4, qPrintable(QString::number(gray)));
        else
            QVERIFY2(gray < 128, qPrintable(QString::number(gray)));
    }

    // The preview's keys work wherever the focus stands, also in the page
    // box (whose own Page Up/Down would step by ten); a new page shows from
    // its top.
    void previewKeys()
    {
        auto r = testLayout();
        fill(*r, 200); // 14 pages
        ReportPreview &p = ReportPreview::of(*r);
        p.refresh();
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        auto *pageBox = TestSupport::control<QSpinBox>(&p, "pageBox");
        auto *zoomBox = TestSupport::control<QComboBox>(&p, "zoomBox");
        auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };

        for (bool inPageBox : {false, true}) {
            if (inPageBox)
                pageBox->setFocus();
            p.setPage(0);
            key(Qt::Key_PageDown);
            key(Qt::Key_PageDown);
            QCOMPARE(p.currentPage(), 2);
            key(Qt::Key_PageUp);
            QCOMPARE(p.currentPage(), 1);
            QCOMPARE(pageBox->value(), 2);
            key(Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(p.currentPage(), 13);
            key(Qt::Key_PageDown); // stays on the last page
            QCOMPARE(p.currentPage(), 13);
            key(Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(p.currentPage(), 0);
        }

        key(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(p.zoom(), 1.25);
        QCOMPARE(zoomBox->currentText(), QString("125%"));
        key(Qt::Key_Minus, Qt::ControlModifier);
        key(Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(p.zoom(), 0.75);
        QCOMPARE(zoomBox->currentText(), QString("75%"));

        p.setZoom(2.0);
        QApplication::processEvents(); // the page area takes the larger page
        QScrollBar *bar = TestSupport::control<QScrollArea>(&p, "pageArea")->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        key(Qt::Key_PageDown);
        QCOMPARE(bar->value(), 0);

        key(Qt::Key_Escape);
        QVERIFY(p.isHidden());
    }

    // Print asks through the print dialog, for the report's pages; export
    // writes the file chosen, a PDF even when the name was given without
    // its ending.
    void previewPrintAndExport()
    {
        auto r = testLayout();
        fill(*r, 30); // 3 pages
        ReportPreview &p = ReportPreview::of(*r);
        p.refresh();
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));

        // Answers the next modal dialog once it is up (and closes it when
        // the answer did not).
        auto answer = [](const std::function<void(QDialog *)> &with) {
            TestSupport::onNextModal([with](QWidget *w) {
                if (auto *d = qobject_cast<QDialog *>(w)) {
                    with(d);
                    if (d->isVisible())
                        d->reject();
                }
            });
        };

        QString title;
        int maxPage = 0;
        answer([&](QDialog *d) {
            title = d->windowTitle();
            if (auto *pd = qobject_cast<QPrintDialog *>(d))
                maxPage = pd->maxPage();
        });
        QTest::keyClick(&p, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(title, QString("Print Test Report"));
        QCOMPARE(maxPage, 3);
        QVERIFY(p.isVisible());

        // Export opens in the user's documents folder, then in the folder
        // last used; the user picks a folder and types a name without its
        // ending into the dialog's name box.
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath("Documents"));
        const TestSupport::EnvironmentGuard homeGuard("HOME", home.path());
        const TestSupport::EnvironmentGuard configGuard("XDG_CONFIG_HOME", home.filePath("config"));
        QTemporaryDir dir;
        auto exportAs = [&](const QString &folder, const QString &name) {
            QString startedIn;
            p.activateWindow(); // back from the last dialog
            if (!QTest::qWaitForWindowActive(&p))
                return QStringLiteral("<preview not active>");
            answer([&](QDialog *d) {
                auto *fd = qobject_cast<QFileDialog *>(d);
                QVERIFY(fd);
                startedIn = fd->directory().absolutePath();
                fd->setDirectory(folder);
                auto *nameBox = fd->findChild<QLineEdit *>("fileNameEdit");
                QVERIFY(nameBox);
                nameBox->setText(name);
                QMetaObject::invokeMethod(fd, &QDialog::accept);
            });
            QTest::keyClick(&p, Qt::Key_S, Qt::ControlModifier);
            return startedIn;
        };
        QCOMPARE(exportAs(dir.path(), "exported"), QDir(home.filePath("Documents")).absolutePath());
        QFile f(dir.filePath("exported.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5).startsWith("%PDF-"));
        QCOMPARE(exportAs(dir.path(), "again.pdf"), QDir(dir.path()).absolutePath());
        QVERIFY(QFile::exists(dir.filePath("again.pdf")));
        p.hide();
    }

    // Without a printer, printing directly fails with a message that says so.
    void noDefaultPrinter()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer answers here; this test never prints on a real one");
        auto r = testLayout();
        fill(*r, 1);
        try {
            Printer::port().print(*r); // no stand-in installed: the system's printer
            QFAIL("printed without a printer");
        } catch (const PrintError &e) {
            QCOMPARE(e.message(), QString("No default printer is installed."));
        }
    }

private:
    std::unique_ptr<TestSupport::FixedClock> m_clock; // 14 Dec 2026, 11:30
};

QTEST_MAIN(TstReport)
#include "tst_report.moc"
