// The sale report window on both engines, driven as the back office drives
// it: opening from the launcher and the main window, the rights, the list
// with its summary line, and the report with the clipboard.

#include "FlexGrid.h"
#include "ModUserRight.h"
#include "Module1.h"
#include "NumberText.h"
#include "PrintSettings.h"
#include "ReportPreview.h"
#include "SalesWindows.h"
#include "TestSupport.h"
#include "WindowHost.h"
#include "frmCashSale.h"
#include "frmMD.h"
#include "frmMain.h"
#include "rptcashSale.h"

#include <QClipboard>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace TestSupport;

namespace {

const QDate Today(2026, 12, 14);

// An invoice of `day` days before today; amounts as texts, in the order
// Ntotal, Stax, ServiceCh, Disc, Rec.
struct Inv {
    int no;
    int day;
    QStringList amounts;
    bool cancelled = false;
    bool locked = false;
};

void addMasters()
{
    Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
              {1, "Dine In", true, 15, 0});
    Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
              {2, "Take Away", false, 0, 0});
    Conn.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {3, "Table 3", "Hall"});
    Conn.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {1, "Sami", "0300"});
    Conn.exec("INSERT INTO Shifts (SIT, ShiftName, Ftime, ToTime) VALUES (?,?,?,?)", {1, "Morning", "8", "16"});
}

void add(const Inv &i)
{
    const bool takeAway = i.no % 2 == 0;
    Conn.exec("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax, ServiceCh,"
              " Disc, Rec, Remarks, UID, Cancelled, Locked) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              {i.no, Today.addDays(-i.day), QTime(9, 5, i.no % 60), QString("Q%1").arg(i.no), takeAway ? 2 : 1,
               takeAway ? 0 : 3, 1, 1, 2, Decimal::fromString(i.amounts[0]), Decimal::fromString(i.amounts[1]),
               Decimal::fromString(i.amounts[2]), Decimal::fromString(i.amounts[3]), Decimal::fromString(i.amounts[4]),
               "..", 1, i.cancelled, i.locked});
}

// The sale report window as the user meets it, opened through the entry
// the launcher and the main window use.
class Window : public WindowDriver {
public:
    Window()
    {
        Subsystems().SaleReport();
        w = frmCashSale::Current();
        if (!w)
            qFatal("the sale report window did not open");
    }
    ~Window()
    {
        delete frmCashSale::Current();
        ReportPreview::hideFor(rptcashSale());
    }
    FlexGrid *list() const { return c<FlexGrid>("MSM"); }
    QString summary() const { return text("Label4"); }
    void range(const QDate &from, const QDate &to)
    {
        c<QDateEdit>("Dt1")->setDate(from);
        c<QDateEdit>("Dt2")->setDate(to);
    }
    // The listed invoice numbers, top to bottom.
    QStringList listed() const { return gridColumn("MSM", 1); }
};

QString summaryLine(int records, int t, int d, int s, int x, int r)
{
    return QString("  Records : %1      TOTAL : %2      Discount : %3      Net.Sale : %4       Service Ch: %5"
                   "       STS : %6       G.Total : %7        Net Received : %8")
        .arg(records).arg(t).arg(d).arg(t - d).arg(s).arg(x).arg(t + s + x - d).arg(r);
}

// The largest amount the data holds.
const QString Max = "99999999999.9999";

// With TABREL_REPORT_SHOTS naming a folder, keeps the report as a PDF there
// for a person to look at.
void saveShot(const ReportLayout &report, const QString &name)
{
    const QString folder = qEnvironmentVariable("TABREL_REPORT_SHOTS");
    if (folder.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    ReportRenderer(report).writePdf(folder + "/" + file + ".pdf");
}

void grant(bool account)
{
    CurRights = UserRightsTable();
    CurRights.Sect2Acc1 = account;
}

} // namespace

class TstCashSale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
        RegisterSalesWindows();
        m_clock = std::make_unique<FixedClock>();
    }
    void init()
    {
        grant(true);
        PrintSettings::setDirect(true); // never applies to this report
    }

    // The launcher's "Sale Report" and the main window's "Cash Sale" open
    // one window, a maximised child of the main window, which Close frees.
    void opensFromTheLauncherAndTheMenu()
    {
        FreshDatabase db;
        ScriptedMessageBoxes boxes;
        MainWindowWithLauncher program;
        frmMD &md = program.md;
        frmMain *launcher = program.launcher;

        QTest::mouseClick(launcher->Boton4, Qt::LeftButton);
        QPointer<frmCashSale> w = frmCashSale::Current();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Sale Report"));
        auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->mdiArea(), md.findChild<QMdiArea *>());
        QVERIFY(frame->isMaximized());
        WindowDriver d(w);
        QVERIFY(d.text("Label4").isEmpty()); // nothing listed before "Show List"

        md.findChild<QAction *>("mnuCashS")->trigger();
        QCOMPARE(frmCashSale::Current(), w.data());

        d.click("WB5");
        QVERIFY(!frmCashSale::Current());
        QTRY_VERIFY(w.isNull());
        md.findChild<QAction *>("mnuCashS")->trigger();
        QVERIFY(frmCashSale::Current());
        QVERIFY(frmCashSale::Current() != nullptr);
        delete frmCashSale::Current();
        QCOMPARE(boxes.count(), 0);
    }

    // Both show buttons follow the sale counter's "Account" right; Close is
    // always there; the dates start at today.
    void rights_data()
    {
        QTest::addColumn<bool>("account");
        QTest::newRow("with the right") << true;
        QTest::newRow("without it") << false;
    }
    void rights()
    {
        QFETCH(bool, account);
        FreshDatabase db;
        grant(account);
        Window win;
        QCOMPARE(win.enabled("WB1"), account);
        QCOMPARE(win.enabled("WB2"), account);
        QVERIFY(win.enabled("WB5"));
        QCOMPARE(win.c<QDateEdit>("Dt1")->date(), Today);
        QCOMPARE(win.c<QDateEdit>("Dt2")->date(), Today);
        QCOMPARE(win.c<QDateEdit>("Dt1")->text(), QString("14-Dec-2026"));
    }

    // The summary line of a list: every sum rounded to a whole number after
    // each addition, a half to the even neighbour; Net.Sale is T - D and
    // G.Total T + S + X - D.
    void summary_data()
    {
        QTest::addColumn<QList<Inv>>("invoices");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two of 10.50 make 20")
            << QList<Inv>{{1, 0, {"10.50", "0", "0", "0", "10.50"}}, {2, 0, {"10.50", "0", "0", "0", "10.50"}}}
            << summaryLine(2, 20, 0, 0, 0, 20);
        QTest::newRow("charges, discounts, an open one")
            << QList<Inv>{{1, 0, {"1000", "150", "100", "51.5", "1198.5"}},
                          {2, 1, {"250.25", "37.54", "0", "0", "287.79"}},
                          {3, 2, {"99.5", "0", "10", "0", "0"}, false, true}}
            // T: 1000, 1250 (1250.25), 1350 (1349.5); X: 150, 188 (187.54);
            // S: 100, 100, 110; D: 52 (51.5), 52, 52; R: 1198 (1198.5), 1486 (1485.79), 1486
            << summaryLine(3, 1350, 52, 110, 188, 1486);
        QTest::newRow("negative discounts")
            << QList<Inv>{{1, 0, {"100", "0", "0", "-2.5", "102.5"}}, {2, 0, {"100", "0", "0", "-10", "110"}}}
            << summaryLine(2, 200, -12, 0, 0, 212);
        QTest::newRow("cancelled and out of range left out")
            << QList<Inv>{{1, 0, {"40", "0", "0", "0", "40"}}, {2, 0, {"500", "0", "0", "0", "0"}, true},
                          {3, 9, {"700", "0", "0", "0", "700"}}}
            << summaryLine(1, 40, 0, 0, 0, 40);
    }
    void summary()
    {
        QFETCH(QList<Inv>, invoices);
        QFETCH(QString, expected);
        FreshDatabase db;
        addMasters();
        for (const Inv &i : invoices)
            add(i);
        Window win;
        win.range(Today.addDays(-3), Today);
        win.click("WB1");
        QCOMPARE(win.summary(), expected);
    }

    // The list: the range's invoices, both days included, cancelled ones
    // left out, open ones with nothing received, newest first, with the
    // columns as the query names them and their widths.
    void list()
    {
        FreshDatabase db;
        addMasters();
        add({1, 5, {"10", "0", "0", "0", "10"}});
        add({2, 3, {"20", "0", "0", "0", "20"}});
        add({3, 2, {"30", "0", "0", "0", "0"}, false, true});
        add({4, 2, {"40", "0", "0", "0", "0"}, true});
        add({5, 1, {"50", "0", "0", "0", "50"}});
        add({6, 0, {"60", "0", "0", "0", "60"}});
        Window win;
        win.range(Today.addDays(-3), Today.addDays(-1));
        win.click("WB1");

        FlexGrid *g = win.list();
        QCOMPARE(win.listed(), QStringList({"5", "3", "2"}));
        QCOMPARE(gridHeader(win, "MSM"), QStringList({"S.NO", "InvNo", "Dated", "InvTime", "QTNo", "Orders", "TableN", "Waiter", "Total",
                                     "STS", "SrCh", "Disc", "Rec", "Locked", "Cancelled", "ShiftName"}));
        QCOMPARE(gridWidths(win, "MSM"), QList<int>({0, 510, 1170, 1185, 855, 1095, 1635, 1200, 900, 1005, 900, 810, 810, 0, 0, 0}));
        QCOMPARE(g->ColAlignment(6), FlexGrid::Align::Left);
        const int open = 2; // invoice 3
        QCOMPARE(g->TextMatrix(open, 6), QString("Table 3"));
        QCOMPARE(g->TextMatrix(open, 12), QString("0"));
        QCOMPARE(g->TextMatrix(open, 13), QString("True"));
        QCOMPARE(g->TextMatrix(open, 14), QString("False"));
        QCOMPARE(g->TextMatrix(3, 6), QString("Take Away")); // invoice 2
        QCOMPARE(win.summary(), summaryLine(3, 100, 0, 0, 0, 70));

        // A from-date after the to-date lists nothing, and the line says 0.
        win.range(Today, Today.addDays(-1));
        win.click("WB1");
        QCOMPARE(g->Rows(), 1);
        QCOMPARE(win.summary(), summaryLine(0, 0, 0, 0, 0, 0));
    }

    // The report: the same invoices oldest first, with the layout's twelve
    // columns, the count beside "TOTAL :" and the sums; it shows on screen
    // whatever the print mode, and needs no list first. The clipboard holds
    // the report's statement.
    void report()
    {
        FreshDatabase db;
        addMasters();
        add({1, 5, {"10", "0", "0", "0", "10"}});
        add({2, 3, {"1234.5", "185.18", "100", "20", "1499.68"}});
        add({3, 2, {"30", "0", "0", "0", "0"}, false, true});
        add({4, 2, {"40", "0", "0", "0", "0"}, true});
        ScriptedMessageBoxes boxes;
        RecordingPrinter printer;
        Window win;
        win.range(Today.addDays(-3), Today);
        win.click("WB2");

        QCOMPARE(boxes.count(), 0);
        QCOMPARE(printer.jobs.size(), 0);
        QVERIFY(previewShown(rptcashSale()));
        QCOMPARE(ReportPreview::find(rptcashSale())->windowTitle(), QString("Cash Sale"));
        QCOMPARE(win.list()->Rows(), 1); // the list is untouched
        const auto drawn = drawnItems(rptcashSale());
        const QString time2 = TimeText(QTime(9, 5, 2)), time3 = TimeText(QTime(9, 5, 3));
        const QList<QStringList> rows{
            {"2", "11 Dec 2026", time2, "Q2", "Take Away", "Take Away", "Sami", "1234.50", "185.18", "100.00", "20.00",
             "1499.68"},
            {"3", "12 Dec 2026", time3, "Q3", "Dine In", "Table 3", "Sami", "30.00", "0.00", "0.00", "0.00", "0.00"}};
        QCOMPARE(detailTexts(drawn), rows);
        QCOMPARE(drawnText(drawn, "Function6"), QString("2")); // a count, not an amount
        QCOMPARE(drawnText(drawn, "Function3"), QString("1,264.50"));
        QCOMPARE(drawnText(drawn, "Function1"), QString("185.18"));
        QCOMPARE(drawnText(drawn, "Function2"), QString("100.00"));
        QCOMPARE(drawnText(drawn, "Function4"), QString("20.00"));
        QCOMPARE(drawnText(drawn, "Function5"), QString("1,499.68"));
        QCOMPARE(drawnText(drawn, "Label17"), "Reporting Date: " + LongDate(Today));
        for (const DrawnItem &d : drawn)
            if (d.name == "Shape1")
                QCOMPARE(d.rect.width(), 1230); // the box around the business's name

        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("SELECT InvNo, Dat AS \"Dated\", InvTime, QTNo, OrderType AS \"Orders\", Tablename AS \"TableN\","
                         " WaiterName AS \"Waiter\", Ntotal AS \"Total\", Stax AS \"STS\", ServiceCh AS \"SrCh\", Disc, Rec"
                         " FROM QSaleInvM WHERE Dat>='2026-12-11' AND Dat<='2026-12-14' AND Cancelled=false"
                         " ORDER BY InvNo"));
    }

    // A day's report prints every value whole and apart: the longest names
    // of order types, tables and waiters, the largest amounts either side of
    // zero, dates and times beside each other; a name too long for its
    // column goes on over further lines of its row. Beside "TOTAL :" stands
    // the number of invoices.
    void reportOfLongestValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("names of a few words") << "Window Table by the Garden Fountain";
        QTest::newRow("names of 200 letters") << QString(200, QChar('W'));
    }
    void reportOfLongestValues()
    {
        QFETCH(QString, name);
        FreshDatabase db;
        addMasters();
        Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
                  {3, "Home Delivery " + name, true, 15, 0});
        Conn.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {4, name, "Garden"});
        Conn.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {5, "Window Table 12", "Hall"});
        Conn.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {2, "Muhammad " + name, "0300"});
        Conn.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {3, "Ali Raza", "0301"});
        // Invoice `no` of today at `time`, with its amounts in the order
        // Ntotal, Stax, ServiceCh, Disc, Rec.
        auto invoice = [](int no, const QTime &time, const QString &qt, int ord, int table, int waiter,
                          const QStringList &amounts) {
            Conn.exec("INSERT INTO InvM (InvNo, Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax,"
                      " ServiceCh, Disc, Rec, Remarks, UID, Cancelled, Locked)"
                      " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                      {no, Today, time, qt, ord, table, waiter, 1, 2, Decimal::fromString(amounts[0]),
                       Decimal::fromString(amounts[1]), Decimal::fromString(amounts[2]),
                       Decimal::fromString(amounts[3]), Decimal::fromString(amounts[4]), "..", 1, false, false});
        };
        // An ordinary day first: the table and waiter, and the date and time,
        // that ran into each other on paper.
        for (int i = 1; i <= 8; ++i)
            invoice(i, QTime(15, 30, 21), QString("Q%1").arg(i), 1 + i % 2, i % 2 ? 5 : 3, 3,
                    {"1234.5", "185.18", "100", "20", "1499.68"});
        // Then the longest names with the largest amounts.
        int no = 2147483645;
        for (const QString &amount : {Max, "-" + Max, Max}) {
            invoice(no, QTime(12, 59, 59), QString("QT-%1-%2").arg(no).arg(name), 3, 4, 2,
                    QStringList(5, amount));
            ++no;
        }
        ScriptedMessageBoxes boxes;
        Window win;
        win.range(Today, Today);
        win.click("WB2");
        QCOMPARE(boxes.count(), 0);
        const auto drawn = drawnItems(rptcashSale());
        saveShot(rptcashSale(), QString("sale-report-%1").arg(QTest::currentDataTag()));

        const QStringList faults = reportTextFaults(drawn);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        const QList<QStringList> rows = detailTexts(drawn);
        QCOMPARE(rows.size(), 11);
        QCOMPARE(rows[0], (QStringList{"1", "14 Dec 2026", TimeText(QTime(15, 30, 21)), "Q1", "Take Away",
                                       "Window Table 12", "Ali Raza", "1234.50", "185.18", "100.00", "20.00",
                                       "1499.68"}));
        const QString widest = "-100000000000.00";
        QCOMPARE(rows[9], (QStringList{"2147483646", "14 Dec 2026", TimeText(QTime(12, 59, 59)),
                                       "QT-2147483646-" + name, "Home Delivery " + name, name, "Muhammad " + name,
                                       widest, widest, widest, widest, widest}));
        QCOMPARE(drawnText(drawn, "Function6"), QString("11"));
        // The list on screen shows the same names whole.
        win.click("WB1");
        QCOMPARE(win.gridRows("MSM"), 11);
        QCOMPARE(cutText(win, "MSM"), QString());
        QCOMPARE(drawnText(drawn, "Function3"), QString("100,000,009,876.00")); // 8 x 1234.50 and the largest
        // A name that took further lines made its row taller: the next row
        // starts below its last line.
        const DrawnItem *table = nullptr, *next = nullptr;
        for (const DrawnItem &d : drawn) {
            if (d.name == "Text6" && d.row == 9)
                table = &d;
            if (d.name == "Text1" && d.row == 10)
                next = &d;
        }
        QVERIFY(table && next);
        QVERIFY(table->lines.size() > 1);
        if (next->page == table->page)
            QVERIFY(next->rect.top() > table->rect.bottom());
    }

    // A report that cannot run says why under "Printer Problem"; the
    // clipboard already holds the statement, and the window stays as it was.
    void reportFailure()
    {
        FreshDatabase db;
        Conn.exec("DROP VIEW QSaleInvM");
        ScriptedMessageBoxes boxes;
        QGuiApplication::clipboard()->setText("before");
        Window win;
        win.click("WB2");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QString("Printer Problem"));
        QCOMPARE(boxes.last().icon, Msg::Icon::Critical);
        QVERIFY2(boxes.last().text.contains("qsaleinvm", Qt::CaseInsensitive), qPrintable(boxes.last().text));
        QVERIFY(QGuiApplication::clipboard()->text().startsWith("SELECT InvNo, Dat AS \"Dated\""));
        QVERIFY(!previewShown(rptcashSale()));
        QVERIFY(frmCashSale::Current());

        // The list reports a failing statement in the program's usual way.
        win.click("WB1");
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().title, QString("Database"));
    }

    // Sums beyond the 32-bit range give a plain message, not a wrong line.
    void sumsOutOfRange_data()
    {
        QTest::addColumn<QList<Inv>>("invoices");
        QTest::newRow("total") << QList<Inv>{{1, 0, {"2000000000", "0", "0", "0", "0"}},
                                             {2, 0, {"2000000000", "0", "0", "0", "0"}}};
        QTest::newRow("grand total only")
            << QList<Inv>{{1, 0, {"2000000000", "200000000", "0", "0", "0"}}};
    }
    void sumsOutOfRange()
    {
        QFETCH(QList<Inv>, invoices);
        FreshDatabase db;
        addMasters();
        for (const Inv &i : invoices)
            add(i);
        ScriptedMessageBoxes boxes;
        Window win;
        win.click("WB1");
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().title, QString("Sale Report"));
        QVERIFY2(boxes.last().text.contains("too large"), qPrintable(boxes.last().text));
        QVERIFY(win.summary().isEmpty());
        QCOMPARE(win.list()->Rows(), invoices.size() + 1);
    }

    // The range reaches the database as two dates and finds its invoices
    // through the index on the invoice date.
    void rangeUsesTheDateIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("list") << frmCashSale::ListQuery;
        QTest::newRow("report") << frmCashSale::ReportQuery;
    }
    void rangeUsesTheDateIndex()
    {
        QFETCH(QString, sql);
        FreshDatabase db;
        addMasters();
        const QString plan = queryPlan(Conn, sql, {Today, Today, false});
        QVERIFY2(plan.contains("invm_dat", Qt::CaseInsensitive), qPrintable(plan));
    }

private:
    std::unique_ptr<FixedClock> m_clock;
};

QTEST_MAIN(TstCashSale)
#include "tst_cashsale.moc"
