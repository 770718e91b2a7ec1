// Printing an invoice on both engines: the header from the sale invoice
// window's boxes or from a row of the invoice log, the footer from the
// invoice's row, the layout that the print setting chooses, and preview or
// direct printing; and how the invoices and the sale report of an ordinary
// day stand on paper.

#include "InvoicePrint.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "PrintSettings.h"
#include "ReportPreview.h"
#include "TestSupport.h"
#include "frmCashSale.h"
#include "rptInvL.h"
#include "rptInvT.h"
#include "rptcashSale.h"

#include <QDateEdit>
#include <QRegularExpression>

#include <QtTest>

using namespace TestSupport;

namespace {

const QDate Day(2026, 12, 14);

void addInvoice(int invNo, const char *ntotal, const char *stax = "0", const char *serviceCh = "0",
                const char *disc = "0", bool cancelled = false, bool locked = true)
{
    Conn.exec("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax, ServiceCh,"
              " Disc, Rec, Remarks, UID, Cancelled, Locked) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {invNo, Day, QTime(19, 42, 5), QString("Q%1").arg(invNo), 1, 3, 1, 2, 2, Decimal::fromString(ntotal),
               Decimal::fromString(stax), Decimal::fromString(serviceCh), Decimal::fromString(disc), Decimal(0), "..", 1,
               cancelled, locked});
}

// The texts of the header's value labels, in the order Label24 to Label29.
QStringList headerValues(const std::vector<DrawnItem> &drawn)
{
    QStringList out;
    for (const char *name : {"Label24", "Label25", "Label26", "Label27", "Label28", "Label29"})
        out << drawnText(drawn, name);
    return out;
}

// The names of the footer's items that were drawn, in drawing order.
QStringList footerDrawn(const std::vector<DrawnItem> &drawn)
{
    QStringList out;
    for (const DrawnItem &d : drawn)
        if (d.section == SectionKind::ReportFooter && d.kind == ItemKind::Label)
            out << d.name;
    return out;
}

const InvoiceHeaderTexts LogRow{"Table 3", "Dine In", Day, "07:42:05 pm", "Evening"};

// The largest amount the data holds.
const QString Max = "99999999999.9999";

// With TABREL_REPORT_SHOTS naming a folder, keeps a report as a PDF there
// for a person to look at.
void saveShot(const ReportLayout &report, QString name)
{
    const QString folder = qEnvironmentVariable("TABREL_REPORT_SHOTS");
    if (folder.isEmpty())
        return;
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    ReportRenderer(report).writePdf(folder + "/" + name + ".pdf");
}

} // namespace

class TstInvoicePrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
        m_clock = std::make_unique<FixedClock>();
    }
    void init()
    {
        PrintSettings::setDirect(true);
        PrintSettings::setLaser(true);
    }
    void cleanup()
    {
        ReportPreview::hideFor(rptInvL());
        ReportPreview::hideFor(rptInvT());
    }
    void cleanupTestCase()
    {
        PrintSettings::setDirect(false);
        PrintSettings::setLaser(true);
    }

    // The header as each caller gives it: the sale invoice window's table,
    // order type and time in capitals and the shift's name from its shift
    // box; the log's row as it stands. The number prints as its digits.
    void header_data()
    {
        QTest::addColumn<bool>("laser");
        QTest::addColumn<bool>("fromWindow");
        QTest::addColumn<QStringList>("expected");
        const QStringList window{"1234567", "TABLE 3", "DINE IN", "14-Dec-2026", "07:42:05 PM", "Evening"};
        const QStringList row{"1234567", "Table 3", "Dine In", "14-Dec-2026", "07:42:05 pm", "Evening"};
        QTest::newRow("laser, sale invoice window") << true << true << window;
        QTest::newRow("laser, invoice log") << true << false << row;
        QTest::newRow("thermal, sale invoice window") << false << true << window;
        QTest::newRow("thermal, invoice log") << false << false << row;
    }
    void header()
    {
        QFETCH(bool, laser);
        QFETCH(bool, fromWindow);
        QFETCH(QStringList, expected);
        FreshDatabase db;
        addInvoice(1234567, "100");
        addInvoiceLine(1234567, 1, "Tea", 1, "100", "100");
        RecordingPrinter printer;
        PrintSettings::setLaser(laser);

        const InvoiceHeaderTexts header =
            fromWindow ? InvoiceWindowHeader("Table 3", "Dine In", Day, "07:42:05 pm", "2    Evening") : LogRow;
        PrintInvoice(1234567, header);

        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs[0].layout, laser ? QString("rptInvL") : QString("rptInvT"));
        QCOMPARE(printer.jobs[0].caption, QString("Invoice"));
        QCOMPARE(headerValues(printer.jobs[0].drawn), expected);
        for (const DrawnItem &d : printer.jobs[0].drawn)
            if (d.name == "Shape1")
                QCOMPARE(d.rect.width(), laser ? 1227 : 1047); // the box around the business's name
    }

    // The footer from the invoice's row: each charge shows with its caption
    // unless it is 0 (a negative one shows too); the net payable is rounded
    // to a whole number, a half away from zero, with ".00" after it.
    void footer_data()
    {
        QTest::addColumn<QStringList>("amounts"); // Ntotal, Stax, ServiceCh, Disc
        QTest::addColumn<QStringList>("shown");   // footer labels drawn
        QTest::addColumn<QStringList>("values");  // Label7, Label10, Label12, Label14 as drawn
        const QString no = "<not drawn>";
        QTest::newRow("no charges") << QStringList{"1000", "0", "0", "0"}
                                    << QStringList{"Label9", "Label13", "Label14", "Label32", "Label33"}
                                    << QStringList{no, no, no, "1000.00"};
        QTest::newRow("discount 51.5 on 1000")
            << QStringList{"1000", "0", "0", "51.5"}
            << QStringList{"Label9", "Label11", "Label12", "Label13", "Label14", "Label32", "Label33"}
            << QStringList{no, no, "51.50", "949.00"};
        QTest::newRow("tax and charge, 1234.56 rounds up")
            << QStringList{"984.56", "150", "100", "0"}
            << QStringList{"Label9", "Label2", "Label7", "Label3", "Label10", "Label13", "Label14", "Label32", "Label33"}
            << QStringList{"150.00", "100.00", no, "1235.00"};
        QTest::newRow("negative charge and discount shown")
            << QStringList{"500", "0", "-20", "-0.5"}
            << QStringList{"Label9", "Label3", "Label10", "Label11", "Label12", "Label13", "Label14", "Label32",
                           "Label33"}
            << QStringList{no, "-20.00", "-0.50", "481.00"};
        QTest::newRow("a half below zero rounds away from zero")
            << QStringList{"0", "0", "0", "2.5"}
            << QStringList{"Label9", "Label11", "Label12", "Label13", "Label14", "Label32", "Label33"}
            << QStringList{no, no, "2.50", "-3.00"};
    }
    void footer()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, values);
        FreshDatabase db;
        // An invoice with every charge first: nothing of it may survive
        // into the next print.
        addInvoice(1, "10", "1", "2", "3");
        addInvoice(2, qPrintable(amounts[0]), qPrintable(amounts[1]), qPrintable(amounts[2]), qPrintable(amounts[3]));
        addInvoiceLine(2, 1, "Tea", 1, "10", "10");
        RecordingPrinter printer;
        for (bool laser : {true, false}) {
            PrintSettings::setLaser(laser);
            PrintInvoice(1, LogRow);
            PrintInvoice(2, LogRow);
            const std::vector<DrawnItem> &drawn = printer.jobs.last().drawn;
            QStringList expectedShown = shown;
            if (!laser) // the thermal footer also carries the note and the business's lines
                expectedShown.replace(expectedShown.indexOf("Label32"), "Label4");
            QStringList footer = footerDrawn(drawn);
            if (!laser) {
                footer.removeAll("Label17");
                footer.removeAll("Label30");
                expectedShown.replace(expectedShown.indexOf("Label33"), "Label32");
            }
            QCOMPARE(footer, expectedShown);
            const QStringList got{drawnText(drawn, "Label7"), drawnText(drawn, "Label10"), drawnText(drawn, "Label12"),
                                  drawnText(drawn, "Label14")};
            QCOMPARE(got, values);
        }
    }

    // The lines as each layout prints them: the laser with the line number
    // and two decimals, the thermal without the number, its rate as a whole
    // number and its amount with thousands separators. "TOTAL :" stands
    // beside the sum of the printed lines, whatever the invoice's row holds.
    void lines()
    {
        FreshDatabase db;
        addInvoice(5, "999", "0", "0", "0", true, false); // cancelled: a reprint still works
        addInvoiceLine(5, 1, "Grilled Fish & Chips Platter", 2, "1250.50", "2501.00");
        addInvoiceLine(5, 2, "Tea", 12, "40", "480");
        RecordingPrinter printer;

        PrintInvoice(5, LogRow);
        const std::vector<DrawnItem> &laser = printer.jobs.last().drawn;
        const QList<QStringList> laserRows{{"1", "Grilled Fish & Chips Platter", "2", "1250.50", "2,501.00"},
                                           {"2", "Tea", "12", "40.00", "480.00"}};
        QCOMPARE(detailTexts(laser), laserRows);
        QCOMPARE(drawnText(laser, "Label1"), QString("S#"));
        QCOMPARE(drawnText(laser, "Function1"), QString("14"));
        QCOMPARE(drawnText(laser, "Function3"), QString("2,981.00"));
        QCOMPARE(drawnText(laser, "Label14"), QString("999.00"));

        PrintSettings::setLaser(false);
        PrintInvoice(5, LogRow);
        const std::vector<DrawnItem> &thermal = printer.jobs.last().drawn;
        const QList<QStringList> thermalRows{{"Grilled Fish & Chips Platter", "2", "1251", "2,501"},
                                             {"Tea", "12", "40", "480"}};
        QCOMPARE(detailTexts(thermal), thermalRows);
        for (const DrawnItem &d : thermal)
            QVERIFY2(d.text != "S#", "the thermal invoice has no S# column");
        QCOMPARE(drawnText(thermal, "Function3"), QString("2,981.00"));
        QCOMPARE(drawnText(thermal, "Function1"), QString("14"));
    }

    // The print setting's marks: on screen in the preview titled "Invoice",
    // or straight to the printer without a preview; the layout by the
    // laser mark.
    void previewOrDirect_data()
    {
        QTest::addColumn<bool>("laser");
        QTest::addColumn<bool>("direct");
        QTest::newRow("laser, on screen") << true << false;
        QTest::newRow("laser, direct") << true << true;
        QTest::newRow("thermal, on screen") << false << false;
        QTest::newRow("thermal, direct") << false << true;
    }
    void previewOrDirect()
    {
        QFETCH(bool, laser);
        QFETCH(bool, direct);
        FreshDatabase db;
        addInvoice(7, "12");
        addInvoiceLine(7, 1, "Tea", 1, "12", "12");
        RecordingPrinter printer;
        PrintSettings::setLaser(laser);
        PrintSettings::setDirect(direct);
        ReportLayout &chosen = laser ? rptInvL() : rptInvT();
        ReportLayout &other = laser ? rptInvT() : rptInvL();

        PrintInvoice(7, LogRow);

        QCOMPARE(printer.jobs.size(), direct ? 1 : 0);
        QCOMPARE(previewShown(chosen), !direct);
        QVERIFY(!previewShown(other));
        if (direct) {
            QCOMPARE(printer.jobs[0].layout, chosen.name());
            QVERIFY(!printer.jobs[0].dialogOpen);
            QCOMPARE(printer.jobs[0].pages, 1);
        } else {
            QCOMPARE(ReportPreview::find(chosen)->windowTitle(), QString("Invoice"));
            QCOMPARE(detailTexts(drawnItems(chosen)).size(), 1);
            QCOMPARE(drawnText(drawnItems(chosen), "Label24"), QString("7"));
        }
    }

    // A number with no invoice row (the forecast of a new invoice): nothing
    // printed, nothing shown, nothing said.
    void noInvoiceRow()
    {
        FreshDatabase db;
        addInvoiceLine(8, 1, "Tea", 1, "12", "12"); // lines without their header
        ScriptedMessageBoxes boxes;
        RecordingPrinter printer;
        for (bool direct : {true, false}) {
            PrintSettings::setDirect(direct);
            PrintInvoice(8, LogRow);
        }
        QCOMPARE(printer.jobs.size(), 0);
        QVERIFY(!previewShown(rptInvL()));
        QCOMPARE(boxes.count(), 0);
    }

    // A failing printer reaches the caller, whose window action shows it.
    void printerFailureReachesTheCaller()
    {
        FreshDatabase db;
        addInvoice(9, "12");
        RecordingPrinter printer;
        printer.failure = "The printer is out of paper.";
        QVERIFY_THROWS_EXCEPTION(PrintError, PrintInvoice(9, LogRow));
    }

    // The longest texts and the largest amounts print whole on both
    // layouts: every header value, line and amount within the box it is
    // drawn in, apart from its neighbours; a name too long for its box takes
    // further lines and what stands below it moves down.
    void longestValues_data()
    {
        QTest::addColumn<bool>("laser");
        QTest::addColumn<bool>("fromWindow");
        QTest::addColumn<QString>("name"); // table, order type, shift and item names grow from it
        QTest::addColumn<QStringList>("amounts"); // Ntotal, Stax, ServiceCh, Disc, and a line's rate and amount
        const QString name = "Window Table by the Garden Fountain";
        const QString longest(200, QChar('W'));
        const QStringList largest{Max, Max, Max, "-" + Max, Max, Max};
        const QStringList negative{"-" + Max, "-" + Max, "-" + Max, Max, "-" + Max, "-" + Max};
        for (bool laser : {true, false}) {
            const QString layout = laser ? "laser" : "thermal";
            QTest::newRow(qPrintable(layout + ", window, largest amounts")) << laser << true << name << largest;
            QTest::newRow(qPrintable(layout + ", log, largest amounts below zero"))
                << laser << false << name << negative;
            QTest::newRow(qPrintable(layout + ", window, 200 letters")) << laser << true << longest << largest;
        }
    }
    void longestValues()
    {
        QFETCH(bool, laser);
        QFETCH(bool, fromWindow);
        QFETCH(QString, name);
        QFETCH(QStringList, amounts);
        FreshDatabase db;
        const int no = 2147483647; // the largest invoice number
        addInvoice(no, qPrintable(amounts[0]), qPrintable(amounts[1]), qPrintable(amounts[2]), qPrintable(amounts[3]));
        addInvoiceLine(no, 1, name + " Platter with Mint Raita", 2147483647, qPrintable(amounts[4]),
                       qPrintable(amounts[5]));
        addInvoiceLine(no, 2, "Tea", -2147483647 - 1, qPrintable(amounts[4]), qPrintable(amounts[5]));
        addInvoiceLine(no, 3, "Water", 1, "1", "1");
        RecordingPrinter printer;
        PrintSettings::setLaser(laser);
        const QString table = name, type = "Home Delivery " + name, shift = "Late Night " + name;
        const InvoiceHeaderTexts header = fromWindow
            ? InvoiceWindowHeader(table, type, QDate(2026, 5, 28), "12:59:59 pm", "2    " + shift)
            : InvoiceHeaderTexts{table, type, QDate(2026, 5, 28), "12:59:59 pm", shift};
        PrintInvoice(no, header);
        QCOMPARE(printer.jobs.size(), 1);
        const std::vector<DrawnItem> &drawn = printer.jobs[0].drawn;
        saveShot(laser ? rptInvL() : rptInvT(),
                 QString("invoice-%1-%2").arg(laser ? "laser" : "thermal", QTest::currentDataTag()));

        const QStringList faults = reportTextFaults(drawn);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        // Every header value whole, as the caller gave it.
        auto caps = [fromWindow](const QString &s) { return fromWindow ? s.toUpper() : s; };
        QCOMPARE(headerValues(drawn),
                 (QStringList{"2147483647", caps(table), caps(type), "28-May-2026", caps("12:59:59 pm"), shift}));
        const QString money = amounts[4].startsWith('-') ? "-" : "";
        const QList<QStringList> lines = detailTexts(drawn);
        QCOMPARE(lines.size(), 3);
        const QString item = name + " Platter with Mint Raita";
        if (laser)
            QCOMPARE(lines[0], (QStringList{"1", item, "2147483647", money + "100000000000.00",
                                            money + "100,000,000,000.00"}));
        else
            QCOMPARE(lines[0], (QStringList{item, "2147483647", money + "100000000000", money + "100,000,000,000"}));
        // The number prints in the barcode face, as bars that read back.
        for (const DrawnItem &d : drawn)
            if (d.name == "Label24")
                QCOMPARE(d.family, QString("Code 128"));
        // A long name that took further lines pushed the invoice's
        // particulars below it down: the order type stays under the table.
        const DrawnItem *tableValue = nullptr, *typeValue = nullptr;
        for (const DrawnItem &d : drawn) {
            if (d.name == "Label25")
                tableValue = &d;
            if (d.name == "Label26")
                typeValue = &d;
        }
        QVERIFY(tableValue && typeValue);
        QVERIFY(typeValue->rect.top() > tableValue->rect.bottom());
    }

    // An ordinary day prints as the layouts say: every text at the size its
    // layout gives it and within its box, also a date whose box stands
    // closer to the next one than texts that need more room keep apart; the
    // column heads inside their rounded boxes, clear of the lines by the gap
    // between two texts; nothing cut, nothing overlapping.
    void ordinaryDay_data()
    {
        QTest::addColumn<QString>("report");
        QTest::newRow("laser invoice") << "rptInvL";
        QTest::newRow("thermal invoice") << "rptInvT";
        QTest::newRow("sale report") << "rptcashSale";
    }
    void ordinaryDay()
    {
        QFETCH(QString, report);
        FreshDatabase db;
        Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
                  {1, "Dine In", true, 15, 0});
        Conn.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {3, "Table 3", "Hall"});
        Conn.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {1, "Ali Raza", "0300"});
        Conn.exec("INSERT INTO Shifts (SIT, ShiftName, Ftime, ToTime) VALUES (?,?,?,?)", {2, "Evening", "16", "24"});
        // Dates as wide as their box (its end 33 twips before the time's)
        // and a narrow one.
        const QList<QDate> days{QDate(2026, 6, 1), QDate(2026, 11, 30), Day};
        for (int no = 1; no <= days.size(); ++no) {
            addInvoice(no, "1234.5", "185.18", "100", "20");
            Conn.exec("UPDATE InvM SET Dat=?, InvTime=?, Rec=? WHERE InvNo=?",
                      {days[no - 1], QTime(15, 30, 21), Decimal::fromString("1499.68"), no});
        }
        addInvoiceLine(3, 1, "Chicken Karahi Half", 1, "950", "950");
        addInvoiceLine(3, 2, "Mint Raita", 2, "60", "120");
        addInvoiceLine(3, 3, "Tea", 4, "41.125", "164.5");

        std::vector<DrawnItem> drawn;
        if (report == "rptcashSale") {
            CurRights = UserRightsTable();
            CurRights.Sect2Acc1 = true;
            WindowDriver win(frmCashSale::Open());
            win.c<QDateEdit>("Dt1")->setDate(days.first());
            win.click("WB2");
            drawn = drawnItems(rptcashSale());
            delete win.w;
            ReportPreview::hideFor(rptcashSale());
            QStringList dates;
            for (const QStringList &row : detailTexts(drawn))
                dates << row[1];
            QCOMPARE(dates, (QStringList{"1 Jun 2026", "30 Nov 2026", "14 Dec 2026"}));
        } else {
            RecordingPrinter printer;
            PrintSettings::setLaser(report == "rptInvL");
            PrintInvoice(3, LogRow);
            drawn = printer.jobs.last().drawn;
            QCOMPARE(detailTexts(drawn).size(), 3);
        }
        const ReportLayout &layout = report == "rptInvL" ? rptInvL() : report == "rptInvT" ? rptInvT() : rptcashSale();
        saveShot(layout, "ordinary-" + report);

        for (const DrawnItem &d : drawn) {
            if (d.text.isEmpty())
                continue;
            const ReportItem &item = layout.item(d.name);
            const double size = item.hasFont ? item.font.size : layout.defaultFont().size;
            const QString what = QString("%1 '%2' at %3 pt in %4..%5")
                                     .arg(d.name, d.text)
                                     .arg(d.pointSize)
                                     .arg(d.rect.left())
                                     .arg(d.rect.right() + 1);
            QVERIFY2(d.pointSize == size, qPrintable(what));
            QVERIFY2(d.rect.left() >= item.rect.left && d.rect.right() < item.rect.left + item.rect.width,
                     qPrintable(what));
        }
        QStringList faults = reportTextFaults(drawn);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        std::vector<DrawnItem> heads;
        for (const DrawnItem &d : drawn)
            if (d.section == SectionKind::PageHeader)
                heads.push_back(d);
        QVERIFY(heads.size() > 3);
        faults = reportTextFaults(heads, ReportRenderer::TextGap);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // The invoice number on either layout prints as Code 128 bars of its
    // digits (no start, check or stop character), which read back to it.
    void numberAsBars_data()
    {
        QTest::addColumn<bool>("laser");
        QTest::addColumn<int>("number");
        QTest::newRow("laser") << true << 70412;
        QTest::newRow("thermal") << false << 70412;
        QTest::newRow("laser, ten digits") << true << 2147483647;
        QTest::newRow("thermal, ten digits") << false << 2147483647;
    }
    void numberAsBars()
    {
        QFETCH(bool, laser);
        QFETCH(int, number);
        FreshDatabase db;
        addInvoice(number, "12");
        addInvoiceLine(number, 1, "Tea", 1, "12", "12");
        PrintSettings::setLaser(laser);
        PrintSettings::setDirect(false);
        PrintInvoice(number, LogRow);
        ReportLayout &layout = laser ? rptInvL() : rptInvT();
        ReportRenderer renderer(layout);
        renderer.setRecording(true);
        renderer.paginate(renderer.layoutBodyHeight());
        const double dpi = 1200;
        const QImage page = renderer.pageImage(0, dpi);
        const DrawnItem *code = nullptr;
        for (const DrawnItem &d : renderer.drawn())
            if (d.name == "Label24")
                code = &d;
        QVERIFY(code);
        QCOMPARE(code->text, QString::number(number));
        QCOMPARE(code->family, QString("Code 128"));
        const QMarginsF m = layout.marginsTwips();
        auto px = [dpi](double twips) { return int(twips * dpi / 1440); };
        const int y = px(m.top() + code->rect.center().y());
        QCOMPARE(readCode128(page, y, px(m.left() + code->rect.left()) - 2, px(m.left() + code->rect.right()) + 2),
                 QString::number(number));
    }

    // The thermal receipt's paper is 80 mm wide and as long as the receipt,
    // in the PDF and in the picture alike: a short one is cut right after its
    // footer; a long one goes on over further lengths of at most 297 mm,
    // each with the column heads, the last one as long as what it holds.
    void thermalPaperFollowsTheReceipt_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::newRow("3 lines") << 3 << 1;
        QTest::newRow("60 lines") << 60 << 2;
    }
    void thermalPaperFollowsTheReceipt()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        FreshDatabase db;
        addInvoice(11, "100", "15", "10", "5");
        {
            Transaction tx(Conn);
            for (int i = 1; i <= lines; ++i)
                addInvoiceLine(11, i, QString("Item %1").arg(i), 1, "1", "1");
            tx.commit();
        }
        RecordingPrinter printer;
        PrintSettings::setLaser(false);
        PrintInvoice(11, LogRow);
        const RecordingPrinter::Job &job = printer.jobs.last();
        saveShot(rptInvT(), QString("thermal-%1-lines").arg(lines));
        QCOMPARE(job.pages, pages);
        const QList<double> lengths = pdfPageLengths(job.pdf);
        QCOMPARE(lengths.size(), pages);
        const QMarginsF margins = rptInvT().marginsTwips();
        const double mm = 72 / 25.4; // points
        for (int page = 0; page < pages; ++page) {
            int bottom = 0, heads = 0;
            for (const DrawnItem &d : job.drawn)
                if (d.page == page) {
                    bottom = qMax(bottom, d.rect.bottom() + 1);
                    heads += d.name == "Label5"; // "Item Description"
                }
            QCOMPARE(heads, 1);
            // The paper ends a margin below the last thing printed on it.
            const double content = (margins.top() + bottom + margins.bottom()) / 20.0;
            QVERIFY2(lengths[page] >= content && lengths[page] <= content + 6,
                     qPrintable(QString("page %1: %2 points for %3").arg(page + 1).arg(lengths[page]).arg(content)));
            QVERIFY(lengths[page] <= 297 * mm + 1);
        }
        QVERIFY(lengths.last() < 200 * mm);
        // The preview's pages are the same paper.
        ReportRenderer renderer(rptInvT());
        renderer.paginate(renderer.layoutBodyHeight());
        QCOMPARE(renderer.pageCount(), pages);
        for (int page = 0; page < pages; ++page) {
            const QImage image = renderer.pageImage(page, 72);
            QCOMPARE(image.height(), qRound(lengths[page]));
            QCOMPARE(image.width(), qRound(80 * mm));
        }
    }

    // A thousand lines go on over further pages, each with the column heads;
    // the footer follows the last line.
    void longInvoice()
    {
        FreshDatabase db;
        addInvoice(10, "1000");
        {
            Transaction tx(Conn);
            for (int i = 1; i <= 1000; ++i)
                addInvoiceLine(10, i, QString("Item %1").arg(i), 1, "1", "1");
            tx.commit();
        }
        RecordingPrinter printer;
        for (bool laser : {true, false}) {
            PrintSettings::setLaser(laser);
            PrintInvoice(10, LogRow);
            const RecordingPrinter::Job &job = printer.jobs.last();
            QVERIFY(job.pages > 10);
            int heads = 0;
            for (const DrawnItem &d : job.drawn)
                heads += d.name == "Label5"; // "Item Description"
            QCOMPARE(heads, job.pages);
            QCOMPARE(detailTexts(job.drawn).size(), 1000);
            QCOMPARE(drawnText(job.drawn, "Function3"), QString("1,000.00"));
        }
    }

private:
    std::unique_ptr<FixedClock> m_clock;
};

QTEST_MAIN(TstInvoicePrint)
#include "tst_invoiceprint.moc"
