// Times the sale report and invoice printing on a year of data (100,000
// invoices of about ten lines, 5,000 menu items) against the raw queries
// they need, interleaved and repeated in one run:
//   - the sale report's list of a month and of a year ("Show List": the
//     list filled and the summary line written);
//   - the year's sale report: the rows read into the layout, then every
//     page rendered to a PDF file (pages per second);
//   - invoice printing to PDF: a 1,000-line invoice on each layout, and
//     1,000 two-line invoices one after another (pages per second);
//   - the invoice log of a busy day of 300 invoices ("Refresh": the day
//     listed and the newest invoice's lines shown), and an invoice selected
//     in it (its lines shown).
// Prints one line per figure: name, engine, ratio to the raw query
// (min/median), absolute time (min/median).
//
//   bench_sales_reports [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "FlexGrid.h"
#include "InvoicePrint.h"
#include "ModUserRight.h"
#include "PrintSettings.h"
#include "PrinterPort.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "SalesWindows.h"
#include "WindowHost.h"
#include "ShowReport.h"
#include "frmCashSale.h"
#include "frmInvVw.h"
#include "rptcashSale.h"

#include <QApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Invoices = 100000;
constexpr int TwoLineInvoices = 1000; // invoices 1 to 1000 have two lines
constexpr int LongInvoice = Invoices + 1; // 1,000 lines
const QDate YearStart(2026, 1, 1), YearEnd(2026, 12, 31), MonthStart(2026, 12, 1);

bool sqlite()
{
    return Conn.engine() == Engine::SQLite;
}

// A year of invoices, made by the database itself.
void populate()
{
    const QString n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) ";
    const QString day = sqlite() ? "date('2026-01-01', '+' || ((i - 1) * 365 / 100000) || ' days')"
                                 : "date '2026-01-01' + (i - 1) * 365 / 100000";
    const QString time = sqlite() ? "printf('%02d:%02d:%02d', 9 + i % 14, i % 60, i * 7 % 60)"
                                  : "make_time(9 + i % 14, i % 60, i * 7 % 60)";
    Transaction tx(Conn);
    Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (1, 'Dine In', ?, 15, 0)", {true});
    Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (2, 'Take Away', ?, 0, 0)", {false});
    Conn.exec("INSERT INTO Shifts VALUES (1, 'Morning', '8', '16'), (2, 'Evening', '16', '24')");
    Conn.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
              "INSERT INTO Tables SELECT i, 'Table ' || i, 'Hall' FROM n");
    Conn.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10) "
              "INSERT INTO Waiters SELECT i, 'Waiter ' || i, '0300' FROM n");
    Conn.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
              "INSERT INTO MenuItem SELECT i, 'C' || i, 'Menu item number ' || i, 10, 100 + i % 400, 1, 0 FROM n");
    Conn.exec(n + "INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax,"
                  " ServiceCh, Disc, Rec, Remarks, UID, Cancelled, Locked)"
                  " SELECT i, " + day + ", " + time + ", 'Q' || i, 1 + i % 2,"
                  " CASE WHEN i % 2 = 0 THEN 0 ELSE 1 + i % 20 END, 1 + i % 10, 1 + i % 2, 2,"
                  " 1000 + i % 997 + 0.5, 150 + i % 97 + 0.25, CASE WHEN i % 3 = 0 THEN 100 ELSE 0 END,"
                  " CASE WHEN i % 5 = 0 THEN 50.5 ELSE 0 END, 1200 + i % 997, '..', 1, i % 50 = 0, i % 40 = 0"
                  " FROM n");
    Conn.exec(n + ", s(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM s WHERE k < 10)"
                  " INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
                  " SELECT i, k, 'C' || (i * k % 5000 + 1), 'Menu item number ' || (i * k % 5000 + 1), 10,"
                  " 100 + i * k % 400, 1 + k % 3, (100 + i * k % 400) * (1 + k % 3)"
                  " FROM n, s WHERE k <= CASE WHEN i <= 1000 THEN 2 ELSE 10 END");
    Conn.exec("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax, ServiceCh,"
              " Disc, Rec, Remarks, UID, Cancelled, Locked) VALUES (?,?,?,?,1,1,1,1,2,?,0,0,0,0,'..',1,?,?)",
              {LongInvoice, YearEnd, QTime(12, 0), "QLONG", Decimal(100000), false, true});
    Conn.exec("WITH RECURSIVE s(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM s WHERE k < 1000)"
              " INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
              " SELECT ?, k, 'C' || k, 'Menu item number ' || k, 10, 100, 1, 100 FROM s",
              {LongInvoice});
    tx.commit();
    if (!sqlite())
        Conn.execScript({"ANALYZE InvM", "ANALYZE Invoice"}); // as the server's autovacuum would have by then
}

// The raw query with its values bound the way the program binds them.
void raw(const QString &sql, const QDate &from, const QDate &to)
{
    if (sqlite())
        Bench::rawQuery(sql, {from.toString(Qt::ISODate), to.toString(Qt::ISODate), false});
    else
        Bench::rawQuery(sql, {from, to, false});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Times `action` and `rawWork` alternately, `runs` times each, and prints
// the figure's line; returns the action's times.
std::vector<double> compare(const char *name, int runs, const std::function<void()> &action,
                            const std::function<void()> &rawWork)
{
    std::vector<double> a, r, ratio;
    for (int i = 0; i < runs; ++i) {
        r.push_back(Bench::msOf(rawWork));
        a.push_back(Bench::msOf(action));
        ratio.push_back(a.back() / r.back());
    }
    std::printf("%-44s %-8s ratio %7.2f / %7.2f   %10.1f / %10.1f ms   (raw %8.1f / %8.1f ms)\n", name,
                qPrintable(TestSupport::engineName()), *std::min_element(ratio.begin(), ratio.end()), median(ratio),
                *std::min_element(a.begin(), a.end()), median(a), *std::min_element(r.begin(), r.end()), median(r));
    std::fflush(stdout);
    return a;
}

// Prints invoices into PDF files instead of on a printer, counting pages.
class PdfPort : public Printer::Port {
public:
    void print(const ReportLayout &report) override
    {
        ReportRenderer renderer(report);
        renderer.writePdf(m_dir.filePath("invoice.pdf"));
        pages += renderer.pageCount();
    }
    int pages = 0;
private:
    QTemporaryDir m_dir;
};

void pagesLine(const char *name, int pages, const std::vector<double> &ms)
{
    std::vector<double> rates;
    for (double t : ms)
        rates.push_back(pages / (t / 1000.0));
    std::printf("%-44s %-8s %d pages: %8.1f / %8.1f pages per second (best / median)\n", name,
                qPrintable(TestSupport::engineName()), pages, *std::max_element(rates.begin(), rates.end()),
                median(rates));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!Bench::chooseEngine(argc, argv))
        return 0;
    TestSupport::FreshDatabase db;
    TestSupport::ScriptedMessageBoxes boxes;
    std::printf("engine %s: %d invoices of a year, populated in %.1f s\n", qPrintable(TestSupport::engineName()),
                Invoices, Bench::msOf(populate) / 1000.0);

    // The sale report window, as the user presses "Show List".
    RegisterSalesWindows();
    CurRights.Sect2Acc1 = true;
    Subsystems().SaleReport();
    frmCashSale *w = frmCashSale::Current();
    auto *dt1 = w->findChild<QDateEdit *>("Dt1");
    auto *dt2 = w->findChild<QDateEdit *>("Dt2");
    auto *showList = w->findChild<QPushButton *>("WB1");
    auto *grid = w->findChild<FlexGrid *>("MSM");
    auto list = [&](const QDate &from, const QDate &to) {
        dt1->setDate(from);
        dt2->setDate(to);
        QTest::mouseClick(showList, Qt::LeftButton);
    };
    raw(frmCashSale::ListQuery, YearStart, YearEnd); // warm the cache
    compare("sale report list, a month", 7, [&] { list(MonthStart, YearEnd); },
            [&] { raw(frmCashSale::ListQuery, MonthStart, YearEnd); });
    std::printf("%-44s %d invoices\n", "  listed", grid->Rows() - 1);
    compare("sale report list, a year", 5, [&] { list(YearStart, YearEnd); },
            [&] { raw(frmCashSale::ListQuery, YearStart, YearEnd); });
    std::printf("%-44s %d invoices\n", "  listed", grid->Rows() - 1);

    // The year's report: read into the layout and shown, then every page
    // written to a PDF file.
    const Params year{YearStart, YearEnd, false};
    ReportLayout &report = rptcashSale();
    compare("sale report of a year, rows read and shown", 3,
            [&] { ShowReport(report, frmCashSale::ReportQuery, year); },
            [&] { raw(frmCashSale::ReportQuery, YearStart, YearEnd); });
    QTemporaryDir dir;
    ReportRenderer renderer(report);
    const std::vector<double> pdf = compare("sale report of a year, rendered to PDF", 3,
                                            [&] { renderer.writePdf(dir.filePath("year.pdf")); },
                                            [&] { raw(frmCashSale::ReportQuery, YearStart, YearEnd); });
    pagesLine("sale report of a year, rendered to PDF", renderer.pageCount(), pdf);
    ReportPreview::hideFor(report);

    // Invoices printed straight into PDF files.
    PdfPort port;
    Printer::setPort(&port);
    PrintSettings::setDirect(true);
    const InvoiceHeaderTexts header{"Table 1", "Dine In", YearEnd, "12:00:00 PM", "Morning"};
    const QString linesQuery = "SELECT SNO, MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO";
    for (bool laser : {true, false}) {
        PrintSettings::setLaser(laser);
        port.pages = 0;
        const std::vector<double> t = compare(laser ? "invoice of 1,000 lines, laser, to PDF"
                                                    : "invoice of 1,000 lines, thermal, to PDF",
                                              5, [&] { PrintInvoice(LongInvoice, header); },
                                              [&] { Bench::rawQuery(linesQuery, {LongInvoice}); });
        pagesLine(laser ? "invoice of 1,000 lines, laser, to PDF" : "invoice of 1,000 lines, thermal, to PDF",
                  port.pages / 5, t);

        port.pages = 0;
        const std::vector<double> many = compare(
            laser ? "1,000 two-line invoices, laser, to PDF" : "1,000 two-line invoices, thermal, to PDF", 3,
            [&] {
                for (int i = 1; i <= TwoLineInvoices; ++i)
                    PrintInvoice(i, header);
            },
            [&] {
                for (int i = 1; i <= TwoLineInvoices; ++i)
                    Bench::rawQuery(linesQuery, {i});
            });
        pagesLine(laser ? "1,000 two-line invoices, laser, to PDF" : "1,000 two-line invoices, thermal, to PDF",
                  port.pages / 3, many);
    }
    Printer::setPort(nullptr);
    delete frmCashSale::Current();

    // The invoice log of a busy day: the day's invoices made up to 300 with
    // copies of its first ones (their lines too), the day being today.
    const QDate busyDay(2026, 12, 30);
    {
        RecordSet rs = Conn.query("SELECT count(*) FROM InvM WHERE Dat=?", {busyDay});
        rs.next();
        const int more = 300 - int(rs.value(0).toInt());
        const int shift = 2 * Invoices;
        Transaction tx(Conn);
        Conn.exec("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
                  " SELECT InvNo + ?, SNO, MCode, MName, Cost, STP, Qty, Net FROM Invoice WHERE InvNo IN"
                  " (SELECT InvNo FROM InvM WHERE Dat=? ORDER BY InvNo LIMIT ?)",
                  {shift, busyDay, more});
        Conn.exec("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax,"
                  " ServiceCh, Disc, Rec, Remarks, UID, Cancelled, Locked)"
                  " SELECT InvNo + ?, Dat, InvTime, 'B' || InvNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax,"
                  " ServiceCh, Disc, Rec, Remarks, UID, Cancelled, Locked FROM InvM WHERE Dat=? ORDER BY InvNo"
                  " LIMIT ?",
                  {shift, busyDay, more});
        tx.commit();
    }
    TestSupport::FixedClock clock(QDateTime(busyDay, QTime(22, 0)));
    CurRights.Sect6SV = CurRights.Sect6Edt = CurRights.Sect6Dlt = CurRights.Sect6Rpt = true;
    Subsystems().InvoiceSummary();
    frmInvVw *log = frmInvVw::Current();
    auto *refresh = log->findChild<QPushButton *>("WanButton1");
    auto *invoices = log->findChild<FlexGrid *>("MSM");
    const auto rawDay = [&] {
        Bench::rawQuery(frmInvVw::ListQuery, {sqlite() ? QVariant(busyDay.toString(Qt::ISODate)) : QVariant(busyDay)});
    };
    rawDay(); // warm the cache
    compare("invoice log of a busy day", 15, [&] { QTest::mouseClick(refresh, Qt::LeftButton); }, rawDay);
    std::printf("%-44s %d invoices\n", "  listed", invoices->Rows() - 1);
    const int second = invoices->TextMatrix(2, 1).toInt();
    const QRect row2 = invoices->visualRect(invoices->model()->index(1, 1));
    compare("invoice log, an invoice selected", 15,
            [&] { QTest::mouseClick(invoices->viewport(), Qt::LeftButton, {}, row2.center()); },
            [&] { Bench::rawQuery(frmInvVw::LinesQuery, {second}); });
    delete frmInvVw::Current();
    return 0;
}
