// The report runner on both engines: binding a query to a layout by
// position, showing it, and printing the invoice layouts directly through
// the printer seam.

#include "Module1.h"
#include "PrintSettings.h"
#include "PrinterPort.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "ShowReport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace TestSupport;
using namespace Rpt;

namespace {

// An invoice layout like the laser one: five detail boxes with a rule
// between the first two, and a sum of the amounts in the report footer.
std::unique_ptr<ReportLayout> invoiceLayout(const QString &name)
{
    auto r = std::make_unique<ReportLayout>(name, "Invoice", 9660, FontSpec{"Arial", 8.25});
    r->section(SectionKind::ReportHeader, 600)
        .add(Label("Label24", {3276, 60, 1296}, "").withFont({"Code 128", 9.75, true}));
    r->section(SectionKind::PageHeader, 330).add(Label("Label1", {1908, 30, 360}, "S#"));
    r->section(SectionKind::Detail, 288)
        .add(TextBox("Text3", {1800, 0, 402}, "Old").aligned(Align::Center))
        .add(Line("Line1", {1908, 270, 5916, 0}))
        .add(TextBox("Text1", {2304, 0, 3102}))
        .add(TextBox("Text2", {5436, 0, 474}).aligned(Align::Center))
        .add(TextBox("Text4", {6012, 0, 726}).aligned(Align::Right).formatted(DataFormat::number("0.00")))
        .add(TextBox("Text5", {6768, 0, 1050}).aligned(Align::Right).formatted(DataFormat::number("#,##0.00")));
    r->section(SectionKind::ReportFooter, 600)
        .add(Label("Label9", {1836, 108, 1008}, "TOTAL :"))
        .add(Sum("Function3", {6444, 72, 1350}, "Net").formatted(DataFormat::number("#,##0.00")));
    return r;
}

// A list layout with three boxes.
std::unique_ptr<ReportLayout> listLayout(const QString &name = "rptMenuItems")
{
    auto r = std::make_unique<ReportLayout>(name, "List of Menu Items", 8568, FontSpec{"Arial", 8.25});
    r->section(SectionKind::PageHeader, 360).add(Label("Label1", {0, 60, 612}, "Name"));
    r->section(SectionKind::Detail, 297)
        .add(TextBox("Text1", {0, 0, 3000}))
        .add(TextBox("Text2", {3100, 0, 600}).aligned(Align::Right))
        .add(TextBox("Text3", {3800, 0, 1000}).aligned(Align::Right).formatted(DataFormat::number("#,##0.00")));
    r->section(SectionKind::ReportFooter, 360)
        .add(RowCount("Function1", {1296, 60, 800}, "AmountIn").formatted(DataFormat::number("0")));
    return r;
}

void addInvoices()
{
    addInvoiceLine(1, 1, "Tea", 2, "12.50", "25.00");
    addInvoiceLine(1, 2, "Club Sandwich", 1, "1234.25", "1234.25");
    addInvoiceLine(1, 3, "Water", 3, "0.10", "0.30");
    addInvoiceLine(2, 1, "Coffee", 4, "2.125", "8.50");
    addInvoiceLine(2, 2, "Cake", 1, "3.00", "3.00");
}

const QString LinesQuery = "SELECT SNO, MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO";

} // namespace

class TstShowReport : public QObject {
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
        PrintSettings::setDirect(false);
        ReportProgress::setDelay(500);
    }
    void cleanupTestCase() { PrintSettings::setDirect(false); }

    // Five columns bind the five boxes in order, the line takes none, the
    // box's earlier field is replaced; a sixth and seventh column show nowhere.
    void bindsColumnsByPosition()
    {
        FreshDatabase db;
        addInvoices();
        auto r = invoiceLayout("rptInvL");
        ShowReport(*r, "SELECT SNO, MName, Qty, STP, Net, MCode, Cost FROM Invoice WHERE InvNo=? ORDER BY SNO", {1});

        QCOMPARE(r->item("Text3").dataField, QString("SNO"));
        QCOMPARE(r->item("Text5").dataField, QString("Net"));
        QVERIFY(r->item("Line1").dataField.isEmpty());
        const auto drawn = drawnItems(*r);
        const QList<QStringList> expected = {{"1", "Tea", "2", "12.50", "25.00"},
                                             {"2", "Club Sandwich", "1", "1234.25", "1,234.25"},
                                             {"3", "Water", "3", "0.10", "0.30"}};
        QCOMPARE(detailTexts(drawn), expected);
        QCOMPARE(drawnText(drawn, "Function3"), QString("1,259.55"));

        ReportPreview *p = ReportPreview::find(*r);
        QVERIFY(p && p->isVisible());
        QCOMPARE(p->windowTitle(), QString("Invoice"));
        QVERIFY(!p->isModal());
    }

    // The same layout again with another query: only the new rows, in the
    // same (shown) preview.
    void secondRunReplacesTheData()
    {
        FreshDatabase db;
        addInvoices();
        auto r = listLayout();
        const QString q = "SELECT MName, Qty, Net FROM Invoice WHERE InvNo=? ORDER BY SNO";
        ShowReport(*r, q, {1});
        ReportPreview *first = ReportPreview::find(*r);
        QCOMPARE(r->rowCount(), 3);

        ShowReport(*r, q, {2});
        QCOMPARE(ReportPreview::find(*r), first);
        QVERIFY(first->isVisible());
        const auto drawn = drawnItems(*r);
        const QList<QStringList> expected = {{"Coffee", "4", "8.50"}, {"Cake", "1", "3.00"}};
        QCOMPARE(detailTexts(drawn), expected);
        QCOMPARE(drawnText(drawn, "Function1"), QString("2")); // row count, field absent

        // A query that returns nothing still shows the layout.
        ShowReport(*r, q, {99});
        QCOMPARE(r->rowCount(), 0);
        QVERIFY(first->isVisible());
        QCOMPARE(first->pageCount(), 1);
    }

    // Only the two invoice layouts print directly, and only with the mark.
    void directPrinting_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("direct");
        QTest::addColumn<bool>("printed");
        QTest::newRow("laser, direct") << "rptInvL" << true << true;
        QTest::newRow("thermal, direct") << "rptInvT" << true << true;
        QTest::newRow("laser, on screen") << "rptInvL" << false << false;
        QTest::newRow("thermal, on screen") << "rptInvT" << false << false;
        QTest::newRow("sale report, direct") << "rptcashSale" << true << false;
        QTest::newRow("menu list, direct") << "rptMenuItems" << true << false;
    }
    void directPrinting()
    {
        QFETCH(QString, layout);
        QFETCH(bool, direct);
        QFETCH(bool, printed);
        FreshDatabase db;
        addInvoices();
        RecordingPrinter printer;
        PrintSettings::setDirect(direct);
        auto r = invoiceLayout(layout);
        r->setLabel("Label24", "1");

        ShowReport(*r, LinesQuery, {1});

        QCOMPARE(printer.jobs.size(), printed ? 1 : 0);
        QCOMPARE(previewShown(*r), !printed);
        QVERIFY(!modalDialogOpen());
        if (printed) {
            const RecordingPrinter::Job &job = printer.jobs.first();
            QCOMPARE(job.layout, layout);
            QVERIFY(!job.dialogOpen);
            QVERIFY(!job.previewShown);
            QCOMPARE(job.pages, 1);
            QCOMPARE(detailTexts(job.drawn).size(), 3);
            QCOMPARE(drawnText(job.drawn, "Label24"), QString("1"));
            QCOMPARE(drawnText(job.drawn, "Function3"), QString("1,259.55"));
        }
    }

    // An invoice printed directly after it was shown on screen: the earlier
    // preview is hidden and stays hidden.
    void directPrintingHidesAnEarlierPreview()
    {
        FreshDatabase db;
        addInvoices();
        RecordingPrinter printer;
        auto r = invoiceLayout("rptInvT");
        ShowReport(*r, LinesQuery, {1});
        QVERIFY(previewShown(*r));
        PrintSettings::setDirect(true);
        ShowReport(*r, LinesQuery, {2});
        QVERIFY(!previewShown(*r));
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(detailTexts(printer.jobs.first().drawn).size(), 2);
    }

    void failuresReachTheCaller()
    {
        FreshDatabase db;
        addInvoices();
        RecordingPrinter printer;
        auto r = invoiceLayout("rptInvL");

        // Four columns for five boxes.
        try {
            ShowReport(*r, "SELECT SNO, MName, Qty, STP FROM Invoice WHERE InvNo=?", {1});
            QFAIL("four columns bound five boxes");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains("rptInvL"), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, ShowReport(*r, "SELECT NoSuchColumn FROM Invoice", {}));

        // The printer fails: the caller hears of it, with the printer's text,
        // and the report stays on screen for printing from there.
        PrintSettings::setDirect(true);
        printer.failure = "The printer is out of paper.";
        try {
            ShowReport(*r, LinesQuery, {1});
            QFAIL("a failed print went unnoticed");
        } catch (const PrintError &e) {
            QCOMPARE(e.message(), QString("The printer is out of paper."));
        }
        QVERIFY(previewShown(*r));
        QCOMPARE(r->rowCount(), 3);
    }

    // A long report says how far it got while its rows are read, and the
    // program goes on handling its events meanwhile; the progress window is
    // gone once the report shows.
    void longReportShowsProgress()
    {
        FreshDatabase db;
        {
            Transaction tx(Conn);
            for (int i = 1; i <= 600; ++i)
                addInvoiceLine(7, i, QString("Item %1").arg(i), 1, "1.00", "1.00");
            tx.commit();
        }
        struct Watch : QObject {
            QStringList shown; // title: label of each progress window shown
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show)
                    if (auto *d = qobject_cast<QProgressDialog *>(o))
                        shown << d->windowTitle() + ": " + d->labelText();
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        ReportProgress::setDelay(0);
        bool reading = true, ranWhileReading = false;
        QTimer::singleShot(0, [&] { ranWhileReading = reading; });

        auto r = invoiceLayout("rptInvL");
        ShowReport(*r, LinesQuery, {7});
        reading = false;
        qApp->removeEventFilter(&watch);

        QCOMPARE(r->rowCount(), 600);
        QCOMPARE(watch.shown, QStringList{"Invoice: Preparing the report: 256 rows read"});
        QVERIFY(ranWhileReading);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<QProgressDialog *>(w) && w->isVisible()));
        QVERIFY(previewShown(*r));
    }

    // The preview fits the screen it opens on, frame and title bar included,
    // on a desktop of 1366 x 768 as on one of 1920 x 1080, with or without a
    // panel, on a screen that does not start at 0,0 too: it takes its full
    // 980 x 760 where they fit and gives up only what does not. Moved half
    // off the screen and shown again, it comes back inside at its size.
    void thePreviewFitsItsScreen_data()
    {
        QTest::addColumn<QRect>("area"); // the screen less the desktop's panels
        QTest::newRow("1366x768") << QRect(0, 0, 1366, 768);
        QTest::newRow("1366x768, a panel at the top") << QRect(0, 32, 1366, 736);
        QTest::newRow("1366x768, a task bar at the bottom") << QRect(0, 0, 1366, 728);
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080);
        QTest::newRow("1920x1080, a panel at the top") << QRect(0, 27, 1920, 1053);
        QTest::newRow("1366x768 right of another screen") << QRect(1920, 0, 1366, 728);
    }
    void thePreviewFitsItsScreen()
    {
        QFETCH(QRect, area);
        struct Desktop {
            ReportPreview::ScreenArea previous;
            explicit Desktop(const QRect &area)
                : previous(ReportPreview::setScreenArea([area](const QScreen &) { return area; }))
            {
            }
            ~Desktop() { ReportPreview::setScreenArea(previous); }
        } desktop(area);
        FreshDatabase db;
        addInvoices();
        auto r = listLayout();
        ShowReport(*r, LinesQuery, {1});
        ReportPreview *p = ReportPreview::find(*r);
        QVERIFY(p && p->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(p));

        const QRect frame = p->frameGeometry();
        const QSize edges = frame.size() - p->size(); // the frame around the inside
        QVERIFY2(area.contains(frame), qPrintable(QString("%1,%2 %3x%4").arg(frame.x()).arg(frame.y())
                                                      .arg(frame.width()).arg(frame.height())));
        QCOMPARE(p->size(), QSize(980, 760).boundedTo(area.size() - edges));
        // The page's bottom and the scroll bar's last arrow are on the screen.
        auto *pages = p->findChild<QWidget *>("pageArea");
        QVERIFY(pages);
        QVERIFY(area.contains(QRect(pages->mapToGlobal(QPoint(0, 0)), pages->size())));

        // Moved half off the screen, hidden, and shown by the next report.
        p->move(area.right() - 300, area.bottom() - 200);
        p->hide();
        ShowReport(*r, LinesQuery, {2});
        QCOMPARE(ReportPreview::find(*r), p);
        QVERIFY(p->isVisible());
        QVERIFY(area.contains(p->frameGeometry()));
        QCOMPARE(p->size(), QSize(980, 760).boundedTo(area.size() - edges));
        delete p;
    }

private:
    std::unique_ptr<FixedClock> m_clock;
};

QTEST_MAIN(TstShowReport)
#include "tst_showreport.moc"
