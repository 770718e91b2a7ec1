// The invoice log on both engines, driven as the back office drives it:
// opening from every entry, the rights, the day's list with the lines of the
// selected invoice, reprinting, cancelling (also against a list that another
// workstation has made stale) and reopening in the sale invoice window.

#include "FlexGrid.h"
#include "InvoiceWindow.h"
#include "NumberText.h"
#include "PrintSettings.h"
#include "ReportPreview.h"
#include "Schema.h"
#include "WholeText.h"
#include "frmInvVw.h"
#include "rptInvL.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

using namespace TestSupport;
using InvoiceTest::Cafe;
using SalesFixture::Today;

namespace {

const QDate Yesterday = Today.addDays(-1);

// The signed-in user's rights: the four of the master tables (or only the
// first three of them) and the sale counter's "Account".
void grant(int masterRights, bool account)
{
    InvoiceTest::signInCashier();
    CurRights.Sect2Acc1 = account;
    bool *master[] = {&CurRights.Sect6SV, &CurRights.Sect6Edt, &CurRights.Sect6Dlt, &CurRights.Sect6Rpt};
    for (int i = 0; i < 4; ++i)
        *master[i] = i < masterRights;
}

// An invoice of the café with its total and two lines; returns its number.
int invoice(const SalesFixture::Invoice &i, const char *total = "100")
{
    const int no = SalesFixture::addInvoice(i);
    Conn.exec("UPDATE InvM SET Ntotal=? WHERE InvNo=?", {Decimal::fromString(total), no});
    SalesFixture::addLine(no, 1, "T1", "Tea", 1, 100);
    SalesFixture::addLine(no, 2, "C1", "Coffee", no, 150);
    return no;
}

// The state of an invoice's row: "Cancelled|Locked|Rec".
QString stored(int invNo)
{
    return queryRows(Conn, "SELECT Cancelled, Locked, Rec FROM InvM WHERE InvNo=?", {invNo}).value(0);
}

// The invoice log as the back office meets it, opened as the launcher's
// "Invoice View" opens it (listed afresh), or as the main window's entry
// does (listed once, by its load).
class Log : public WindowDriver {
public:
    explicit Log(bool fromLauncher = true)
    {
        RegisterSalesWindows();
        if (fromLauncher)
            Subsystems().InvoiceSummary();
        else
            Subsystems().InvoiceLog();
        w = frmInvVw::Current();
        if (!w)
            qFatal("the invoice log did not open");
    }
    ~Log()
    {
        delete frmInvVw::Current();
        delete frmInv::Current();
        ReportPreview::hideFor(rptInvL());
    }
    FlexGrid *list() const { return c<FlexGrid>("MSM"); }
    // The listed invoice numbers, top to bottom.
    QStringList listed() const { return gridColumn("MSM", 1); }
    // The invoice whose row is selected, and the item names of the lines shown.
    QString selected() const { return list()->Row() > 0 ? list()->TextMatrix(list()->Row(), 1) : QString(); }
    QStringList lineNames() const { return gridColumn("MSD", 3); }
    // Selects the listed invoice by clicking its row.
    void select(int invNo) { clickRow("MSM", int(listed().indexOf(QString::number(invNo))) + 1); }
    void answer(Msg::Answer a) { boxes.answerNext(a); }

    ScriptedMessageBoxes boxes;
};

} // namespace

class TstInvVw : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    void init()
    {
        grant(4, true);
        PrintSettings::setDirect(true);
        PrintSettings::setLaser(true);
    }

    // The launcher's "Invoice View" and the sale invoice window's "Inv View"
    // list afresh, then show the log; the main window's entry and toolbar key
    // only show it. It is a maximised child of the main window; Close frees it.
    void opensFromEveryEntry()
    {
        Cafe cafe;
        invoice({});
        ScriptedMessageBoxes boxes;
        MainWindowWithLauncher program;
        frmMD &md = program.md;
        RegisterSalesWindows();

        QTest::mouseClick(program.launcher->Boton1, Qt::LeftButton);
        QPointer<frmInvVw> log = frmInvVw::Current();
        QVERIFY(log);
        QCOMPARE(log->windowTitle(), QString("Invoice View"));
        auto *frame = qobject_cast<QMdiSubWindow *>(log->parentWidget());
        QVERIFY(frame);
        QCOMPARE(frame->mdiArea(), md.mdiArea);
        QVERIFY(frame->isMaximized());
        QCOMPARE(md.mdiArea->activeSubWindow(), frame);
        WindowDriver d(log);
        QCOMPARE(d.text("Label11"), QString("Invoice Log"));
        QCOMPARE(d.text("Label4"), QString("1"));

        invoice({2, true, "Q2"});
        md.mnuInvVw->trigger();
        QCOMPARE(frmInvVw::Current(), log.data());
        WindowDriver(md.TbMain).click("M4");
        QCOMPARE(frmInvVw::Current(), log.data());
        QCOMPARE(d.text("Label4"), QString("1")); // shown as it was

        QTest::mouseClick(program.launcher->Boton1, Qt::LeftButton);
        QCOMPARE(d.text("Label4"), QString("2"));

        invoice({3, true, "Q3"});
        md.mnuSaleInv->trigger();
        QVERIFY(frmInv::Current());
        WindowDriver(frmInv::Current()).click("WanButton1");
        QCOMPARE(d.text("Label4"), QString("3"));
        QCOMPARE(md.mdiArea->activeSubWindow(), frame);

        d.click("WB5");
        QVERIFY(!frmInvVw::Current());
        QTRY_VERIFY(log.isNull());
        md.mnuInvVw->trigger();
        QVERIFY(frmInvVw::Current());
        delete frmInvVw::Current();
        delete frmInv::Current();
        QCOMPARE(boxes.count(), 0);
    }

    // Only a user with all four master rights chooses the day and reopens
    // invoices; everyone else gets today's invoices, also after Refresh.
    // Cancelling follows the sale counter's "Account" right.
    void rights_data()
    {
        QTest::addColumn<int>("masterRights");
        QTest::addColumn<bool>("account");
        QTest::newRow("every right") << 4 << true;
        QTest::newRow("three master rights") << 3 << true;
        QTest::newRow("no right") << 0 << false;
    }
    void rights()
    {
        QFETCH(int, masterRights);
        QFETCH(bool, account);
        Cafe cafe;
        const int today1 = invoice({1, true, "Q1"});
        const int old = invoice({2, true, "Q2", Yesterday});
        const int today2 = invoice({3, true, "Q3"});
        grant(masterRights, account);
        Log log;
        const bool chooser = masterRights == 4;
        QCOMPARE(shownIn(log, "DTP"), chooser);
        QCOMPARE(shownIn(log, "Label1"), chooser);
        QCOMPARE(shownIn(log, "WB1"), chooser);
        QCOMPARE(log.c("WB2")->isEnabled(), account);
        QCOMPARE(log.c<QDateEdit>("DTP")->date(), Today);
        QCOMPARE(log.c<QDateEdit>("DTP")->text(), QString("14-Dec-2026"));
        const QStringList todays{QString::number(today2), QString::number(today1)};
        QCOMPARE(log.listed(), todays);

        if (chooser) {
            QVERIFY(chooseDate(log, "DTP", Yesterday));
            QCOMPARE(log.listed(), QStringList{QString::number(old)});
            QCOMPARE(log.text("Label4"), QString("1"));
        } else {
            // A picker the user cannot see changes nothing.
            log.c<QDateEdit>("DTP")->setDate(Yesterday);
            QCOMPARE(log.listed(), todays);
        }
        log.click("WanButton1");
        QCOMPARE(log.c<QDateEdit>("DTP")->date(), Today);
        QCOMPARE(log.listed(), todays);
        QCOMPARE(log.text("Label4"), QString("2"));
        QCOMPARE(shownIn(log, "WB1"), chooser);
        QCOMPARE(log.boxes.count(), 0);
    }

    // The list: the day's invoices newest first, cancelled and paid ones
    // included, with the columns, widths and fonts of the log; the lines
    // grid and the total follow the selected invoice, by click and by the
    // arrow keys. The total is the invoice's Ntotal before its charges.
    void listAndSelection()
    {
        Cafe cafe;
        const int a = invoice({1, true, "Q1"}, "10.5");
        const int b = invoice({2, false, "Q2", Today, false, 2, 1, Decimal(160)}, "160");
        const int c = invoice({0, false, "Q3", Today, true}, "1234.567");
        invoice({3, true, "Q4", Yesterday});
        Log log(false);

        QCOMPARE(log.listed(), QStringList({QString::number(c), QString::number(b), QString::number(a)}));
        QCOMPARE(log.text("Label4"), QString("3"));
        QCOMPARE(gridHeader(log, "MSM"),
                 QStringList({"S.NO", "InvNo", "Dated", "QTNo", "Orders", "TableN", "Waiter", "Total", "STS", "SrCh",
                              "Disc", "Rec", "Locked", "Cancelled", "InvTime", "ShiftName"}));
        QCOMPARE(gridWidths(log, "MSM"),
                 QList<int>({0, 510, 1000, 570, 1155, 855, 1470, 840, 675, 600, 570, 0, 0, 0, 0, 0}));
        const QStringList row = log.gridRow("MSM", 3);
        QCOMPARE(row.mid(2), QStringList({ShortDate(Today), "Q1", "Dine In", "Window", "Ali", row[7], row[8], "0", "0",
                                          "0", "True", "False", TimeText(QTime(9, 15)), "Morning"}));
        QCOMPARE(log.gridRow("MSM", 1)[13], QString("True")); // the cancelled one stays listed
        QCOMPARE(log.gridRow("MSM", 1)[12], QString("False"));
        QCOMPARE(log.gridRow("MSM", 1)[5], QString("Take Away"));
        QCOMPARE(log.gridRow("MSM", 2)[4], QString("Take Away")); // the order type
        QVERIFY(log.list()->font().bold());
        QCOMPARE(log.list()->font().pointSizeF(), 9.0);
        QCOMPARE(log.c("MSD")->font().pointSizeF(), 6.75);

        // The newest invoice comes selected with its lines.
        QCOMPARE(log.selected(), QString::number(c));
        QCOMPARE(gridHeader(log, "MSD"), QStringList({"S.NO", "SNO", "MCode", "MName", "STP", "Qty", "NET"}));
        QCOMPARE(gridWidths(log, "MSD"), QList<int>({0, 600, 600, 2000, 585, 510, 660}));
        QCOMPARE(log.lineNames(), QStringList({"Tea", "Coffee"}));
        QCOMPARE(log.gridRow("MSD", 2)[5], QString::number(c));
        QCOMPARE(log.text("Label3"), QString("1234.57"));

        // The arrow keys move from the list's first selection on.
        log.key("MSM", Qt::Key_Down);
        QCOMPARE(log.selected(), QString::number(b));
        QCOMPARE(log.gridRow("MSD", 2)[5], QString::number(b));
        QCOMPARE(log.text("Label3"), QString("160.00"));

        log.select(a);
        QCOMPARE(log.selected(), QString::number(a));
        QCOMPARE(log.gridRow("MSD", 2)[5], QString::number(a));
        QCOMPARE(log.text("Label3"), QString("10.50"));
        log.key("MSM", Qt::Key_Up);
        QCOMPARE(log.selected(), QString::number(b));
        QCOMPARE(log.gridRow("MSD", 2)[5], QString::number(b));
        QCOMPARE(log.text("Label3"), QString("160.00"));
        log.key("MSM", Qt::Key_Up);
        QCOMPARE(log.selected(), QString::number(c));
        QCOMPARE(log.text("Label3"), QString("1234.57"));
        log.key("MSM", Qt::Key_Down);
        log.key("MSM", Qt::Key_Down);
        QCOMPARE(log.selected(), QString::number(a));
        QCOMPARE(log.text("Label3"), QString("10.50"));

        // The lines of an invoice that cannot be read are skipped quietly;
        // the total still follows.
        Conn.exec("ALTER TABLE Invoice RENAME TO InvoiceGone");
        log.select(b);
        QCOMPARE(log.text("Label3"), QString("160.00"));
        QCOMPARE(log.boxes.count(), 0);
        Conn.exec("ALTER TABLE InvoiceGone RENAME TO Invoice");
    }

    // Every text of the log reads whole at the log's own column widths: the
    // date (at the list's own size), table, waiter and order type names of
    // one word or several, long item names and codes, long numbers. The
    // headings too; the columns keep their widths and their order.
    void everyTextIsWhole_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("invNo"); // 0: as the database numbers it
        QTest::newRow("the cafe's own names") << "Window" << "Ali" << "Dine In" << "Tea" << "T1" << "100" << 0;
        QTest::newRow("a table name a little too wide")
            << "Window 12" << "Alina" << "Take Away" << "Coffee" << "C1" << "1234.5" << 0;
        QTest::newRow("names of several words")
            << "Window Table Upstairs Left" << "Muhammad Abdul Rahman Al-Farsi bin Khalid" << "Take Away Counter"
            << "Chicken Tikka Masala with Garlic Naan and Raita" << "CTM1" << "1234.5" << 0;
        QTest::newRow("one long word") << "Verandahterrace" << "Bartholomewsdottirsdottir" << "Takeaway"
                                       << "Supercalifragilisticexpialidocious" << "ABCDEFGHIJ"
                                       << "99999999999.9999" << 0;
        QTest::newRow("a year of invoices") << "Garden" << "Zed" << "Dine In" << "Tea" << "T1" << "10.5" << 123456;
        // The names have no length limit: whatever was typed is shown.
        QTest::newRow("a name as long as it was typed")
            << QString("Terrace ").repeated(12).trimmed() << QString("Abdul ").repeated(20).trimmed()
            << "Dine In" << QString("Masala ").repeated(15).trimmed() << "T1" << "100" << 0;
    }
    void everyTextIsWhole()
    {
        QFETCH(QString, table);
        QFETCH(QString, waiter);
        QFETCH(QString, orderType);
        QFETCH(QString, item);
        QFETCH(QString, code);
        QFETCH(QString, total);
        QFETCH(int, invNo);
        Cafe cafe;
        Conn.exec("UPDATE Tables SET Tablename=? WHERE TNO=?", {table, 1});
        Conn.exec("UPDATE Waiters SET WaiterName=? WHERE WID=?", {waiter, 1});
        Conn.exec("UPDATE Orders SET OrderType=? WHERE OrdID=?", {orderType, 1});
        invoice({2, false, "Q0", Today, false, 2, 12});
        int no = invoice({1, true, "Q1"}, qPrintable(total));
        SalesFixture::addLine(no, 3, code, item, 12, 99999);
        if (invNo > 0) {
            Conn.exec("UPDATE InvM SET InvNo=? WHERE InvNo=?", {invNo, no});
            Conn.exec("UPDATE Invoice SET InvNo=? WHERE InvNo=?", {invNo, no});
            no = invNo;
        }
        Log log(false);

        QCOMPARE(log.selected(), QString::number(no));
        const QStringList row = log.gridRow("MSM", 1);
        QCOMPARE(row.mid(1, 7),
                 QStringList({QString::number(no), ShortDate(Today), "Q1", orderType, table, waiter, total}));
        QCOMPARE(log.lineNames().value(2), item);
        QCOMPARE(cutText(log, "MSM"), QString());
        QCOMPARE(cutText(log, "MSD"), QString());
        // The date reads at the list's own size.
        QCOMPARE(ShortDate(Today), QString("14-Dec-26"));
        QCOMPARE(WholeText::cell(*log.list(), 1, 2).font.pointSizeF(), 9.0);
        QCOMPARE(WholeText::cell(*log.list(), 1, 2).lines, QStringList{"14-Dec-26"});
        QCOMPARE(gridWidths(log, "MSM"),
                 QList<int>({0, 510, 1000, 570, 1155, 855, 1470, 840, 675, 600, 570, 0, 0, 0, 0, 0}));
        QCOMPARE(gridWidths(log, "MSD"), QList<int>({0, 600, 600, 2000, 585, 510, 660}));

        // A row of the list that holds only short texts keeps its height.
        QCOMPARE(log.gridRow("MSM", 2)[3], QString("Q0"));
        QCOMPARE(log.list()->rowHeight(1), log.list()->verticalHeader()->defaultSectionSize());
        // Refreshed, the list still shows every text whole.
        log.click("WanButton1");
        QCOMPARE(cutText(log, "MSM"), QString());
    }

    // A day without invoices: the count says 0; Print and Cancel Invoice do
    // nothing; Edit Invoice shows the sale invoice window as it is.
    void aDayWithoutInvoices()
    {
        Cafe cafe;
        invoice({1, true, "Q1", Yesterday});
        RecordingPrinter printer;
        MainWindowWithLauncher program;
        Log log;
        QCOMPARE(log.gridRows("MSM"), 0);
        QCOMPARE(log.text("Label4"), QString("0"));
        QCOMPARE(log.text("Label3"), QString("0.00"));
        log.click("WB3");
        log.click("WB2");
        QCOMPARE(printer.jobs.size(), 0);
        QVERIFY(!previewShown(rptInvL()));
        QCOMPARE(log.boxes.count(), 0);

        log.click("WB1");
        QVERIFY(frmInv::Current());
        QCOMPARE(program.md.mdiArea->activeSubWindow()->widget(), frmInv::Current());
        WindowDriver inv(frmInv::Current());
        QCOMPARE(inv.text("Text1"), QString("2"));
        QCOMPARE(inv.gridRows("MSD"), 0);
        QCOMPARE(log.boxes.count(), 0);
        QVERIFY(frmInvVw::Current());
    }

    // Print reprints the selected invoice, paid and cancelled ones too, with
    // the row's texts as listed in the header.
    void reprints_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("locked");
        QTest::newRow("open") << false << true;
        QTest::newRow("paid") << false << false;
        QTest::newRow("cancelled") << true << false;
    }
    void reprints()
    {
        QFETCH(bool, cancelled);
        QFETCH(bool, locked);
        Cafe cafe;
        const int no = invoice({4, locked, "Q1", Today, cancelled});
        invoice({2, true, "Q2"});
        RecordingPrinter printer;
        Log log;
        log.select(no);
        log.click("WB3");
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs[0].layout, QString("rptInvL"));
        QStringList header;
        for (const char *name : {"Label24", "Label25", "Label26", "Label27", "Label28", "Label29"})
            header << drawnText(printer.jobs[0].drawn, name);
        QCOMPARE(header, QStringList({QString::number(no), "Terrace 50%_off", "Dine In", "14-Dec-2026",
                                      TimeText(QTime(9, 15)), "Morning"}));
        QCOMPARE(detailTexts(printer.jobs[0].drawn).size(), 2);
        QCOMPARE(log.boxes.count(), 0);
    }

    // A reprint names what is stored: an invoice moved to another table
    // after the list was drawn is not printed under the table listed; the
    // log says so and lists the day again, and then prints it as it is.
    void aReprintStatesTheInvoiceAsListed()
    {
        Cafe cafe;
        const int no = invoice({2, true, "Q2"});
        RecordingPrinter printer;
        Log log;
        {
            Connection second;
            cafe.db.openSecond(second);
            second.exec("UPDATE InvM SET TNO=? WHERE InvNo=?", {4, no});
            second.close();
        }
        log.click("WB3");
        QCOMPARE(printer.jobs.size(), 0);
        QCOMPARE(log.boxes.count(), 1);
        QCOMPARE(log.boxes.last().title, QString("Print"));
        QVERIFY(log.boxes.last().text.endsWith("Nothing was printed. The day is listed again."));
        QCOMPARE(log.gridRow("MSM", 1)[5], QString("Terrace 50%_off"));
        log.click("WB3");
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(drawnText(printer.jobs[0].drawn, "Label25"), QString("Terrace 50%_off"));
    }

    // A paid or a cancelled invoice is refused with its message; nothing is
    // written.
    void refusals_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << "This invoice is already Cancelled. cannot Cancel it again.";
        QTest::newRow("paid") << false << "This invoice is already saved. cannot Cancel it.";
    }
    void refusals()
    {
        QFETCH(bool, cancelled);
        QFETCH(QString, message);
        Cafe cafe;
        const int no = invoice({1, false, "Q1", Today, cancelled, 1, 1, Decimal(116)});
        const QString before = stored(no);
        Log log;
        log.select(no);
        log.click("WB2");
        QCOMPARE(log.boxes.count(), 1);
        QCOMPARE(log.boxes.last().text, message);
        QCOMPARE(log.boxes.last().title, QString("Cancel"));
        QCOMPARE(log.boxes.last().icon, Msg::Icon::Information);
        QCOMPARE(stored(no), before);
    }

    // An open invoice is cancelled after a question that defaults to No: it
    // stays listed, now cancelled, and its table is free again for dine-in;
    // cancelling it again is refused.
    void cancelsAnOpenInvoice()
    {
        Cafe cafe;
        const int other = invoice({1, true, "Q1"});
        const int no = invoice({2, true, "Q2"});
        invoice({3, true, "Q3"});
        Log log;
        log.select(no);

        log.answer(Msg::Answer::No);
        log.click("WB2");
        QCOMPARE(log.boxes.count(), 1);
        const Msg::Box question = log.boxes.last();
        QCOMPARE(question.text, "Do you want to cancel Invoice No:" + QString::number(no));
        QCOMPARE(question.title, QString("Cancel"));
        QCOMPARE(question.icon, Msg::Icon::Question);
        QCOMPARE(question.buttons, Msg::Buttons::YesNo);
        QCOMPARE(question.defaultButton, Msg::Answer::No);
        QCOMPARE(stored(no), QString("False|True|0"));

        log.answer(Msg::Answer::Yes);
        log.click("WB2");
        QCOMPARE(log.boxes.count(), 3);
        QCOMPARE(log.boxes.last().text, QString("Invoice Cancelled"));
        QCOMPARE(log.boxes.last().title, QString("Cancel"));
        QCOMPARE(log.boxes.last().icon, Msg::Icon::Information);
        QCOMPARE(stored(no), QString("True|False|0"));
        QCOMPARE(stored(other), QString("False|True|0"));
        QCOMPARE(log.text("Label4"), QString("3"));
        QCOMPARE(log.selected(), QString::number(no));
        QCOMPARE(log.list()->TextMatrix(log.list()->Row(), 13), QString("True"));

        log.click("WB2");
        QCOMPARE(log.boxes.count(), 4);
        QCOMPARE(log.boxes.last().text, QString("This invoice is already Cancelled. cannot Cancel it again."));

        // The sale invoice window offers the table again for dine-in.
        InvoiceTest::Window inv;
        inv.dineIn("2", "Q9");
        QCOMPARE(inv.text("Text3"), QString("2"));
        QCOMPARE(inv.text("LblTB"), QString("GARDEN"));
    }

    // Another workstation paid or cancelled the invoice after the list was
    // read: the database refuses the cancellation, the log says why with
    // its usual message and lists the day afresh; it never claims
    // "Invoice Cancelled".
    void aStaleListCancelsNothing_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("after");
        QTest::newRow("paid elsewhere") << "UPDATE InvM SET Rec=116, Locked=? WHERE InvNo=?"
                                        << "This invoice is already saved. cannot Cancel it." << "False|False|116";
        QTest::newRow("cancelled elsewhere") << "UPDATE InvM SET Cancelled=?, Locked=? WHERE InvNo=?"
                                             << "This invoice is already Cancelled. cannot Cancel it again."
                                             << "True|False|0";
        // Gone altogether (data cleared): the list no longer shows it.
        QTest::newRow("deleted elsewhere") << "DELETE FROM InvM WHERE InvNo=?" << "" << "";
    }
    void aStaleListCancelsNothing()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, message);
        QFETCH(QString, after);
        Cafe cafe;
        const int no = invoice({2, true, "Q2"});
        Log log;
        QCOMPARE(log.gridRow("MSM", 1)[12], QString("True"));

        Connection second;
        cafe.db.openSecond(second);
        const Params values[] = {{no}, {false, no}, {true, false, no}};
        second.exec(elsewhere, values[elsewhere.count('?') - 1]);
        second.close();

        log.answer(Msg::Answer::Yes);
        log.click("WB2");
        QCOMPARE(stored(no), after);
        if (message.isEmpty()) {
            QCOMPARE(log.boxes.count(), 1); // the question alone
            QCOMPARE(log.gridRows("MSM"), 0);
            QCOMPARE(log.text("Label4"), QString("0"));
            return;
        }
        QCOMPARE(log.boxes.count(), 2);
        QCOMPARE(log.boxes.last().text, message);
        QCOMPARE(log.boxes.last().title, QString("Cancel"));
        QCOMPARE(log.boxes.last().icon, Msg::Icon::Information);
        // The list shows the invoice as it now stands.
        QCOMPARE(log.gridRow("MSM", 1)[12], QString("False"));
        QCOMPARE(log.gridRow("MSM", 1)[13], after.section('|', 0, 0));
    }

    // The invoice listed was moved on at another workstation after the list
    // was drawn: moved to another table, saved again with a line more, or
    // the sale records cleared and a new invoice of that number made at
    // another table. Nothing is cancelled; the log says so and lists the day
    // again. With the other transaction held open, the log waits for it.
    void aCancelStatesTheInvoiceAsListed_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("heldOpen");
        QTest::addColumn<QString>("listedAfter"); // table name | total | open
        QTest::newRow("moved to another table") << "move" << false << "Terrace 50%_off|100|True";
        QTest::newRow("saved again with a line more") << "resave" << false << "Garden|250|True";
        QTest::newRow("cleared, a new invoice of its number") << "renew" << false << "Terrace 50%_off|100|True";
        QTest::newRow("moved, held open while the log cancels") << "move" << true << "Terrace 50%_off|100|True";
    }
    void aCancelStatesTheInvoiceAsListed()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, heldOpen);
        QFETCH(QString, listedAfter);
        Cafe cafe;
        const int no = invoice({2, true, "Q2"});
        QCOMPARE(no, 1);
        Log log;
        QCOMPARE(log.gridRow("MSM", 1)[5], QString("Garden"));
        const auto write = [&](Connection &c) {
            if (elsewhere == "move") {
                c.exec("UPDATE InvM SET TNO=? WHERE InvNo=?", {4, no});
            } else if (elsewhere == "resave") {
                SalesFixture::addLine(no, 3, "J1", "Juice", 1, 150, c);
                c.exec("UPDATE InvM SET Ntotal=? WHERE InvNo=?", {Decimal(250), no});
            } else {
                c.exec("DELETE FROM Invoice");
                c.exec("DELETE FROM InvM");
                Schema::restartInvoiceNumbers(c);
                QCOMPARE(SalesFixture::addInvoice({4, true, "Q9"}, c), no);
            }
        };
        log.answer(Msg::Answer::Yes);
        if (heldOpen) {
            WriteHeldOpen other(cafe.db, write);
            log.click("WB2");
            QCOMPARE(other.finish(), QString());
        } else {
            Connection second;
            cafe.db.openSecond(second);
            write(second);
            second.close();
            log.click("WB2");
        }
        QCOMPARE(queryRows(Conn, "SELECT Cancelled, Locked FROM InvM"), QStringList{"False|True"});
        QCOMPARE(log.boxes.count(), 2);
        QCOMPARE(log.boxes.last().title, QString("Cancel"));
        QVERIFY2(log.boxes.last().text.startsWith("Invoice 1 was changed at another workstation after this list was "
                                                  "drawn"),
                 qPrintable(log.boxes.last().text));
        QVERIFY(log.boxes.last().text.contains("Nothing was cancelled."));
        // The day is listed again: the invoice as it now stands.
        const QStringList row = log.gridRow("MSM", 1);
        QCOMPARE(QStringList({row[5], row[7], row[12]}).join('|'), listedAfter);
        // Cancelled now, from the list as it stands.
        log.answer(Msg::Answer::Yes);
        log.click("WB2");
        QCOMPARE(log.boxes.last().text, QString("Invoice Cancelled"));
        QCOMPARE(queryRows(Conn, "SELECT Cancelled, Locked FROM InvM"), QStringList{"True|False"});
    }

    // Edit Invoice reopens the selected invoice in the sale invoice window
    // and brings that window to the front; the log stays open behind it.
    void reopensAnInvoice()
    {
        Cafe cafe;
        const int no = invoice({2, false, "Q2"});
        invoice({3, true, "Q3"});
        MainWindowWithLauncher program;
        Log log;
        log.select(no);
        log.click("WB1");
        QVERIFY(frmInv::Current());
        QCOMPARE(program.md.mdiArea->activeSubWindow()->widget(), frmInv::Current());
        InvoiceTest::Window inv;
        QCOMPARE(inv.text("Text1"), QString::number(no));
        QCOMPARE(inv.text("Text4"), QString("Q2"));
        QCOMPARE(inv.lines().size(), 2);
        QVERIFY(frmInvVw::Current());
        QCOMPARE(log.boxes.count(), 0);
    }

    // The day reaches the database as a date and finds its invoices through
    // the index on the invoice date.
    void theDayUsesTheDateIndex()
    {
        Cafe cafe;
        const QString plan = queryPlan(Conn, frmInvVw::ListQuery, {Today});
        QVERIFY2(plan.contains("invm_dat", Qt::CaseInsensitive), qPrintable(plan));
    }
};

QTEST_MAIN(TstInvVw)
#include "tst_invvw.moc"
