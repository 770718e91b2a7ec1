// The sale invoice window on both engines, driven as a cashier drives it:
// opening, the states and what each enables, finalising with its checks,
// payment, reopening, the header lookups and keys, the lines, the totals,
// printing and the failures a cashier may meet.

#include "FlexGrid.h"
#include "InvoiceBook.h"
#include "InvoiceStaging.h"
#include "InvoiceWindow.h"
#include "NumberText.h"
#include "frmInvVw.h"
#include "frmMD.h"
#include "frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>

using namespace TestSupport;
using namespace SalesFixture;
using namespace InvoiceTest;

namespace {

// Returns the stored invoice headers in number order, each row's fields joined by "|", which is
// the form the expected strings below use. The columns are number, table, QT number, waiter, order
// type, persons, net total, tax and the locked flag, so "1|1|Q1|1|1|0|200|32|True" is invoice 1 at
// table 1 with net 200 and tax 32.
QStringList invoices()
{
    // The fixed ORDER BY keeps comparisons of the whole list stable when several invoices exist.
    return queryRows(Conn, "SELECT InvNo, TNO, QTNo, WID, OrdID, Persons, Ntotal, Stax, Locked FROM InvM ORDER BY InvNo");
}

// Returns what finalising actually wrote for one invoice, in line-number order, as distinct from
// what the line grid shows or what is staged.
QStringList savedLines(int invNo)
{
    // Only the stored columns are read here, so the editable flag that win.lines() carries as its
    // last field has no place in these strings.
    return queryRows(Conn, "SELECT SNO, MCode, MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO", {invNo});
}

// "enabled" flags of Save, Paid, the code box and the quantity box.
QString buttons(const Window &w)
{
    // Folding four flags into one string lets a test assert the whole state in a single
    // comparison. A finalised invoice, for example, reads "WB1=0 WB5=1 code=0 qty=0".
    return QStringLiteral("WB1=%1 WB5=%2 code=%3 qty=%4")
        .arg(w.enabled("WB1"))
        .arg(w.enabled("WB5"))
        .arg(w.enabled("txtCode"))
        .arg(w.enabled("txtQty"));
}

} // namespace

// Each test builds its own Cafe and Window, so no test depends on another's invoices. The expected
// times rely on the Cafe's default clock, which the assertions below read as half past eleven in
// the morning shift.
class TestFrmInv : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test: first the engine check, then a font that the rendering and width
    // checks can measure with.
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    // Every test starts signed in with the default rights. The tests that need other rights sign
    // in again before they open their window.
    void init() { signInCashier(); }

    // ------------------------------------------------------------ opening --

    void opensAsANewInvoice()
    {
        // The only stored invoice is unlocked, so it books no table. It still makes the forecast
        // number 2, one past the highest number stored.
        Cafe cafe;
        addInvoice({.table = 4, .locked = false, .qt = "old"});
        Window win;
        QCOMPARE(win.w->windowTitle(), QStringLiteral("Sale Invoice"));
        QCOMPARE(win.text("lblTitle"), QStringLiteral("SALE INVOICE"));
        QVERIFY(win.w->windowState() & Qt::WindowMaximized);
        // The forecast number, today, the time, the shift and the first order type.
        QCOMPARE(win.text("Text1"), QStringLiteral("2"));
        QCOMPARE(win.text("Text6"), QStringLiteral("14 - Dec - 2026"));
        QCOMPARE(win.text("Text7"), TimeText(QTime(11, 30, 0)));
        QCOMPARE(win.text("Combo4"), QStringLiteral("1    Morning"));
        QCOMPARE(win.text("Text9"), QStringLiteral("1"));
        QCOMPARE(win.text("LblOrd"), QStringLiteral("Dine In"));
        QCOMPARE(win.text("Label6"), QStringLiteral("STS: ( 16 % )"));
        QCOMPARE(win.text("LblLogin"), QStringLiteral("[Nadia]"));
        QCOMPARE(win.text("txtSNO"), QStringLiteral("1"));
        QCOMPARE(win.text("Text8"), QStringLiteral("0.00"));
        QCOMPARE(win.text("Text10"), QStringLiteral("0.00"));
        QCOMPARE(win.text("Label16"), QStringLiteral("0.00"));
        QCOMPARE(win.text("Label13"), QStringLiteral("  Items : 0        Qty : 0"));
        QCOMPARE(win.text("Label14"), QStringLiteral("Rs : 0.00"));
        // The grid holds no lines yet, but its row 0 is the header, which still reads back.
        QCOMPARE(win.gridRows("MSD"), 0);
        QCOMPARE(win.gridRow("MSD", 0), (QStringList{"S.NO", "SNO", "Code", "Name", "Qty", "Rate", "Cost", "Total", "Edt"}));
        // A new invoice starts at the table box, and its order type is already proposed.
        QCOMPARE(win.focusName(), QStringLiteral("Text3"));
        // Save starts enabled on a new invoice. Paid stays off until an invoice is finalised.
        QCOMPARE(buttons(win), QStringLiteral("WB1=1 WB5=0 code=1 qty=1"));
        QVERIFY(win.enabled("Text10"));
        QVERIFY(!win.c("MSS")->isVisible());
        QVERIFY(!win.c("List1")->isVisible());
        for (const char *hidden : {"LbSTS", "LbSTSR", "LblDisc", "txtCost"})
            QVERIFY(!win.c(hidden)->isVisible());
        QCOMPARE(win.text("lblHelp2"), QStringLiteral("F8 : Load and Edit previous invoices"));
        // Opening the window raises no message at all.
        QCOMPARE(win.boxes.count(), 0);
    }

    // The invoice number shows in the barcode face: the bars of its digits,
    // the digits themselves in its tooltip.
    void theInvoiceNumberShowsAsBars()
    {
        Cafe cafe;
        // The number this helper returns is renumbered to 4070 on the next line. That shows the
        // forecast, 4071, is one past the highest stored number and not a row count.
        const int n = addInvoice({.table = 4, .locked = false, .qt = "old"});
        Conn.exec("UPDATE InvM SET InvNo=? WHERE InvNo=?", {4070, n});
        Window win;
        auto *box = win.c<QLineEdit>("Text1");
        QCOMPARE(box->text(), QStringLiteral("4071"));
        QCOMPARE(box->toolTip(), QStringLiteral("4071"));
        // Rendering at four times the box size gives the barcode reader enough pixels for each
        // bar. The white fill is the background the bars are read against.
        QImage image(box->size() * 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.scale(4, 4);
            box->render(&p);
        }
        // One scan line through the middle, across the full width, is decoded as Code 128 and must
        // give back the shown number.
        QCOMPARE(readCode128(image, image.height() / 2, 0, image.width() - 1), QStringLiteral("4071"));
    }

    void rightsGateSaveAndDiscount()
    {
        Cafe cafe;
        // Signed in without either right, Save and the discount box start disabled.
        signInCashier(false, false);
        Window win;
        QVERIFY(!win.enabled("WB1"));
        QVERIFY(!win.enabled("Text10"));
        // A line enables Save whatever the rights.
        win.item("T1", "1");
        // A staged line enables Save even though the right was withheld, while the discount box
        // stays as the right set it.
        QVERIFY(win.enabled("WB1"));
    }

    void proposesTheShiftByTheTimeOfDay_data()
    {
        QTest::addColumn<QTime>("at");
        QTest::addColumn<QString>("shift");
        // These rows probe the boundaries. Exactly ten o'clock already counts as Evening and one
        // second later as Morning. Morning therefore covers only the times strictly after ten and
        // before noon, and noon itself is Evening.
        QTest::newRow("ten sharp") << QTime(10, 0, 0) << "2    Evening";
        QTest::newRow("just after ten") << QTime(10, 0, 1) << "1    Morning";
        QTest::newRow("just before noon") << QTime(11, 59, 59) << "1    Morning";
        QTest::newRow("noon") << QTime(12, 0, 0) << "2    Evening";
        QTest::newRow("half past ten at night") << QTime(22, 30, 0) << "2    Evening";
    }
    void proposesTheShiftByTheTimeOfDay()
    {
        QFETCH(QTime, at);
        QFETCH(QString, shift);
        // The Cafe is built at the row's time on the test day, so only the time of day varies
        // between rows.
        Cafe cafe(QDateTime(Today, at));
        Window win;
        QCOMPARE(win.text("Combo4"), shift);
    }

    // The main window's "Sale Invoice", its toolbar key and the launcher's
    // "Invoice" open one window, maximised in the workspace; F12 creates it
    // first when it is not open.
    void theMainWindowAndTheLauncherOpenIt()
    {
        Cafe cafe;
        // This test has no Window wrapper, so ScriptedMessageBoxes records any box. The count at
        // the end shows that none was raised on these paths.
        ScriptedMessageBoxes boxes;
        RegisterSalesWindows();
        frmMD md;
        md.show();
        frmMD::EnableToolbar(); // as a sign-in leaves them
        frmMD::EnableDatabaseEntries();

        // The clear-invoice entry, F12 in the test's own comment, creates the window when none is
        // open and maximises it in the workspace.
        md.mnuClearInv->trigger();
        // The QPointer turns null once the window is deleted. The closing step below waits for
        // that.
        QPointer<frmInv> w = frmInv::Current();
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->metaObject()->className(), "QMdiSubWindow");
        QVERIFY(w->parentWidget()->isMaximized());
        // A second route to the window must hand back the same instance, not open a second one.
        md.mnuSaleInv->trigger();
        QCOMPARE(frmInv::Current(), w.data());
        auto *launcher = new frmMain;
        WindowHost::showChild(launcher);
        // The launcher's button activates the existing window as well.
        QTest::mouseClick(launcher->Boton2, Qt::LeftButton);
        QCOMPARE(frmInv::Current(), w.data());
        QCOMPARE(md.mdiArea->activeSubWindow()->widget(), w.data());
        // The toolbar key does the same and makes it the active sub-window again.
        WindowDriver(md.TbMain).click("M3");
        QCOMPARE(md.mdiArea->activeSubWindow()->widget(), w.data());
        QCOMPARE(boxes.count(), 0);

        // Close frees it; F12 brings a new one.
        QTest::mouseClick(w->WanButton2, Qt::LeftButton);
        QTRY_VERIFY(w.isNull());
        md.mnuClearInv->trigger();
        QVERIFY(frmInv::Current());
        // A new window now exists, and this test deletes it itself.
        delete frmInv::Current();
    }

    // ------------------------------------------------------------- states --

    void theStatesAndWhatEachEnables()
    {
        Cafe cafe;
        Window win;
        // new, empty: Save does nothing, Clear and Close ask nothing.
        win.click("WB1");
        QCOMPARE(win.boxes.count(), 0);
        QCOMPARE(buttons(win), QStringLiteral("WB1=1 WB5=0 code=1 qty=1"));

        // new, lines entered
        win.dineIn("1", "Q1");
        win.item("T1", "2");
        QCOMPARE(buttons(win), QStringLiteral("WB1=1 WB5=0 code=1 qty=1"));
        // Each answer is queued before the click that raises its box. Answering No to Cancel keeps
        // the one staged line.
        win.answer(Msg::Answer::No);
        win.click("WanButton24");
        QCOMPARE(win.boxes.last().text, QStringLiteral("The Invoice is not saved. Do you want to cancel it?"));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Cancel"));
        QCOMPARE(win.boxes.last().defaultButton, Msg::Answer::No);
        QCOMPARE(win.lines().size(), 1);
        win.answer(Msg::Answer::No);
        win.click("WanButton2");
        QCOMPARE(win.boxes.last().text, QStringLiteral("Current Invoice is not save. Do you want to Close it?"));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Close"));
        QCOMPARE(win.boxes.last().defaultButton, Msg::Answer::No);
        // Answering No to Close leaves the window open.
        QVERIFY(frmInv::Current());

        // Save: the question, then finalised, open.
        win.boxes.clear();
        // A No to the finalise question stores nothing, which the empty invoice list confirms.
        win.answer(Msg::Answer::No);
        win.click("WB1");
        QCOMPARE(win.boxes.last().text, QStringLiteral("Do you want to finalize this invoice?"));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Save"));
        QCOMPARE(win.boxes.last().icon, Msg::Icon::Question);
        QCOMPARE(win.boxes.last().defaultButton, Msg::Answer::No);
        QCOMPARE(invoices().size(), 0);
        // Finalising stores invoice 1 at table 1 with QT Q1, waiter 1, order type 1, no persons,
        // net 200, tax 32 and locked. The tax is 16 % of 2 × 100.
        win.save();
        QCOMPARE(invoices(), QStringList{"1|1|Q1|1|1|0|200|32|True"});
        // Once finalised, Save and the entry row are disabled and Paid is enabled.
        QCOMPARE(buttons(win), QStringLiteral("WB1=0 WB5=1 code=0 qty=0"));
        QCOMPARE(win.lines(), QStringList{"1|T1|TEA|2|100|200|True"});
        // A second Save does nothing; Clear and Close would ask nothing.
        win.boxes.clear();
        win.click("WB1");
        QCOMPARE(win.boxes.count(), 0);

        // Paid: the question (Yes default), then the table is free.
        win.answer(Msg::Answer::No);
        win.click("WB5");
        QCOMPARE(win.boxes.last().text, QStringLiteral("Do you want to save this invoice?"));
        QCOMPARE(win.boxes.last().defaultButton, Msg::Answer::Yes);
        // Until the invoice is paid, the received amount is 0 and it stays locked.
        QCOMPARE(queryRows(Conn, "SELECT Rec, Locked FROM InvM"), QStringList{"0|True"});
        win.pay();
        // Paying stores 232 as received, the net 200 plus the tax 32, and unlocks the invoice,
        // which frees its table. The flags stay as they were after finalising.
        QCOMPARE(queryRows(Conn, "SELECT Rec, Locked FROM InvM"), QStringList{"232|False"});
        QCOMPARE(buttons(win), QStringLiteral("WB1=0 WB5=1 code=0 qty=0"));
        QCOMPARE(win.lines().size(), 1);

        // reopened: nothing changed yet, so Clear asks nothing but Close does.
        win.inv()->EditInvoice(1);
        QCOMPARE(buttons(win), QStringLiteral("WB1=0 WB5=1 code=1 qty=1"));
        QCOMPARE(win.text("Text1"), QStringLiteral("1"));
        win.boxes.clear();
        win.answer(Msg::Answer::No);
        win.click("WanButton2");
        // Close asks about a reopened invoice even when nothing changed: exactly one box.
        QCOMPARE(win.boxes.count(), 1);
        // reopened, changed: a header edit enables Save; Clear asks.
        win.type("Text5", "3");
        // A header edit alone is enough to enable Save on a reopened invoice.
        QCOMPARE(buttons(win), QStringLiteral("WB1=1 WB5=1 code=1 qty=1"));
        win.answer(Msg::Answer::No);
        // With No, ClearF12 keeps invoice 1 on screen.
        win.inv()->ClearF12();
        QCOMPARE(win.boxes.last().title, QStringLiteral("Cancel"));
        QCOMPARE(win.text("Text1"), QStringLiteral("1"));
        // F12 with Yes: a new invoice; after a reopened one no order type is proposed.
        win.answer(Msg::Answer::Yes);
        win.inv()->ClearF12();
        // The forecast moves to 2 because invoice 1 is now stored.
        QCOMPARE(win.text("Text1"), QStringLiteral("2"));
        QCOMPARE(win.text("Text9"), QString());
        QCOMPARE(buttons(win), QStringLiteral("WB1=1 WB5=0 code=1 qty=1"));
        // No order type is proposed here, so the focus waits at the order-type box.
        QCOMPARE(win.focusName(), QStringLiteral("Text9"));

        // Close without lines waiting frees the window at once.
        win.boxes.clear();
        // The pointer is taken before the click, because the click frees the window.
        QPointer<QWidget> w = win.w;
        win.click("WanButton2");
        QCOMPARE(win.boxes.count(), 0);
        QTRY_VERIFY(w.isNull());
    }

    // ------------------------------------------------------- finalising --

    void validationRefusesInOrder_data()
    {
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("focus");
        // The icons travel through the data table as int, which is why the test compares int(icon)
        // below.
        const int excl = int(Msg::Icon::Exclamation), crit = int(Msg::Icon::Critical);
        // Each row breaks one check and passes every check before it. The message therefore shows
        // the order in which the checks run: order type, then table, then QT number, then waiter.
        QTest::newRow("no order type") << "" << "1" << "A" << "1" << "Select a valid Order Type please."
                                       << "Order Type" << excl << "Text9";
        QTest::newRow("unknown order type") << "9" << "1" << "A" << "1" << "Select a valid Order Type please."
                                            << "Order Type" << excl << "Text9";
        QTest::newRow("dine-in without a table") << "1" << "" << "A" << "1" << "Enter a valid table # Please."
                                                 << "Table" << crit << "Text3";
        QTest::newRow("dine-in at table 0") << "1" << "0" << "A" << "1" << "Enter a valid table # Please."
                                            << "Table" << crit << "Text3";
        // Table 77 does not exist, and it meets the same message as an empty table or table 0.
        QTest::newRow("dine-in at no such table") << "1" << "77" << "A" << "1" << "Enter a valid table # Please."
                                                  << "Table" << crit << "Text3";
        // Table 4 is held by a locked invoice set up below, and that gives a separate message.
        QTest::newRow("dine-in at a booked table")
            << "1" << "4" << "A" << "1" << "The selected table is already booked. Try another table please."
            << "Table" << excl << "Text3";
        // Two spaces count as no QT number, so blanks are not accepted as a number.
        QTest::newRow("no QT number") << "1" << "1" << "  " << "1" << "Enter a valid QTNo please." << "QT #"
                                      << excl << "Text4";
        // "PAID" matches the unlocked invoice's QT number. A paid invoice still owns its number.
        QTest::newRow("QT number of a paid invoice")
            << "1" << "1" << "PAID" << "1" << "The inserted QTNo is already used. Try another Number please."
            << "QT#" << excl << "Text4";
        // "gone" is refused against the stored "GONE". The comparison ignores case, and a
        // cancelled invoice still owns its number.
        QTest::newRow("QT number of a cancelled invoice, other case")
            << "3" << "1" << "gone" << "1" << "The inserted QTNo is already used. Try another Number please."
            << "QT#" << excl << "Text4";
        QTest::newRow("no waiter") << "1" << "1" << "A" << "" << "Select a valud waiter please." << "Waiter"
                                   << excl << "Text2";
        // A take-away at table 0 passes the table checks, so here it is the unknown waiter 5 that
        // is refused.
        QTest::newRow("unknown waiter") << "2" << "0" << "A" << "5" << "Select a valud waiter please." << "Waiter"
                                        << excl << "Text2";
    }
    void validationRefusesInOrder()
    {
        QFETCH(QString, orderType);
        QFETCH(QString, table);
        QFETCH(QString, qt);
        QFETCH(QString, waiter);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(QString, focus);
        Cafe cafe;
        // The three invoices are a locked one at table 4, a paid one with QT "PAID" and a
        // cancelled one with QT "GONE".
        addInvoice({.table = 4, .qt = "open"});
        addInvoice({.table = 2, .locked = false, .qt = "PAID"});
        addInvoice({.table = 3, .locked = false, .qt = "GONE", .cancelled = true});
        Window win;
        // A line is staged first, because an empty new invoice makes Save do nothing.
        win.item("T1", "1");
        // The boxes as typed, without their lookups.
        win.type("Text9", orderType);
        win.type("Text3", table);
        win.type("Text4", qt);
        win.type("Text2", waiter);
        const QStringList before = invoices();
        win.boxes.clear();
        win.save();
        // There are two boxes: the finalise question, then the refusal.
        QCOMPARE(win.boxes.count(), 2);
        QCOMPARE(win.boxes.last().text, text);
        QCOMPARE(win.boxes.last().title, title);
        QCOMPARE(int(win.boxes.last().icon), icon);
        QCOMPARE(win.boxes.last().buttons, Msg::Buttons::OK);
        QCOMPARE(win.focusName(), focus);
        // A refusal stores nothing, keeps the staged line and leaves the invoice in its new state.
        QCOMPARE(invoices(), before);
        QCOMPARE(win.lines().size(), 1);
        QCOMPARE(buttons(win), QStringLiteral("WB1=1 WB5=0 code=1 qty=1"));
    }

    // A control character that came in by paste is refused with a plain
    // message where the box is looked up or stored, before the database is
    // asked; the box keeps the focus and nothing is stored.
    void controlCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("save");
        QTest::newRow("QT number at Save") << "Text4" << true;
        QTest::newRow("table lookup") << "Text3" << false;
        QTest::newRow("waiter lookup") << "Text2" << false;
        QTest::newRow("item code") << "txtCode" << false;
    }
    void controlCharactersAreRefused()
    {
        QFETCH(QString, box);
        QFETCH(bool, save);
        Cafe cafe;
        Window win;
        win.item("T1", "1");
        win.dineIn("1", "A1");
        const QStringList before = invoices();
        const QStringList lines = win.lines();
        // setText puts the character in without typing it, as a paste would.
        win.c<QLineEdit>(box)->setText(QStringLiteral("A\x01"));
        win.boxes.clear();
        // The QT number is checked only when saving. The other boxes are checked when Enter runs
        // their lookup.
        if (save)
            win.save();
        else
            win.enter(box);
        QCOMPARE(win.boxes.last().title, QStringLiteral("Text"));
        QCOMPARE(win.boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(win.focusName(), box);
        // Neither the stored invoices nor the staged lines change.
        QCOMPARE(invoices(), before);
        QCOMPARE(win.lines(), lines);
    }

    void takeAwayPassesWithoutTableChecksAndPersonsDefaultToZero()
    {
        Cafe cafe;
        // A take-away at table 0 already exists. Order type 2 is still accepted at table 0, so
        // table 0 is never treated as booked for take-away.
        addInvoice({.table = 0, .qt = "other take-away", .orderType = 2});
        Window win;
        // Order type 2 puts 0 in the table box, makes the box read-only and moves on to the QT
        // number.
        win.orderType("2");
        QCOMPARE(win.text("Text3"), QStringLiteral("0"));
        QCOMPARE(win.text("LblTB"), QStringLiteral("Take Away"));
        QVERIFY(win.c<QLineEdit>("Text3")->isReadOnly());
        QCOMPARE(win.focusName(), QStringLiteral("Text4"));
        win.qt("T-1");
        win.waiter("12");
        win.type("Text5", "");
        win.item("C1", "1");
        win.save();
        // Only the finalise question appears, so no check refused anything.
        QCOMPARE(win.boxes.count(), 1);
        // Persons left empty is stored and shown as 0.
        QCOMPARE(win.text("Text5"), QStringLiteral("0"));
        // The net is 150, one coffee. Order type 2 adds no tax, so the stored tax is 0.
        QCOMPARE(invoices().last(), QStringLiteral("2|0|T-1|12|2|0|150|0|True"));
        // Order type 1 then 2 then 1 unlocks the table box, keeping "0".
        win.inv()->ClearAll();
        win.orderType("2");
        win.orderType("1");
        // Returning to dine-in makes the table box editable again but does not clear it.
        QVERIFY(!win.c<QLineEdit>("Text3")->isReadOnly());
        QCOMPARE(win.text("Text3"), QStringLiteral("0"));
    }

    void aReopenedInvoiceKeepsItsQtNumberAndItsOwnFacts()
    {
        Cafe cafe;
        // The invoice is two days old, unlocked, cancelled and has 116 received. These let the
        // test see which of its facts finalising keeps and which it resets.
        const int paid = addInvoice({.table = 2, .locked = false, .qt = "Q7", .dat = Today.addDays(-2),
                                     .cancelled = true, .rec = Decimal(116)});
        addLine(paid, 1, "T1", "TEA", 1, 100);
        Window win;
        win.inv()->EditInvoice(paid);
        QCOMPARE(win.text("Text1"), QString::number(paid));
        QCOMPARE(win.text("Text4"), QStringLiteral("Q7"));
        // Its own QT number shows as used, and yet it may keep it.
        QCOMPARE(win.base("Text4"), QColor(255, 192, 192));
        QCOMPARE(win.text("Text6"), QStringLiteral("12 - Dec - 2026"));
        QCOMPARE(win.text("Text7"), TimeText(QTime(9, 15, 0)));
        QCOMPARE(win.text("LblTB"), QStringLiteral("Garden"));
        QCOMPARE(win.text("LblWN"), QStringLiteral("Ali"));
        QCOMPARE(win.text("Combo4"), QStringLiteral("1    Morning"));
        QCOMPARE(win.lines(), QStringList{"1|T1|TEA|1|100|100|True"});
        // Save waits for a change.
        QVERIFY(!win.enabled("WB1"));
        win.type("Text5", "3");
        win.save();
        // Only the finalise question appears: no check refused the invoice's own QT number.
        QCOMPARE(win.boxes.count(), 1);
        QCOMPARE(queryRows(Conn, "SELECT Persons FROM InvM WHERE InvNo=?", {paid}), QStringList{"3"});
        // Saving keeps the original date, time and received amount. It also locks the invoice
        // again, clears its cancelled flag, stores ".." as remarks and stores UID 5.
        QCOMPARE(queryRows(Conn, "SELECT Dat, InvTime, Rec, Remarks, Locked, Cancelled, UID FROM InvM WHERE InvNo=?",
                           {paid}),
                 QStringList{QStringLiteral("%1|%2|116|..|True|False|5")
                                 .arg(Value(Today.addDays(-2)).toText(), Value(QTime(9, 15, 0)).toText())});
        // The saved line comes back unchanged and is not duplicated.
        QCOMPARE(savedLines(paid), QStringList{"1|T1|TEA|1|100|100"});
        // The clock leaves a reopened invoice's time alone.
        QTest::qWait(1200);
        QCOMPARE(win.text("Text7"), TimeText(QTime(9, 15, 0)));
    }

    // A QT number longer than its box shows from its first character, as the
    // invoice is reopened and after it is typed and the cashier moves on.
    void aLongQtNumberShowsItsBeginning()
    {
        Cafe cafe;
        const QString qt = QStringLiteral("TERRACE-2026-12-14-EVENING-PARTY-0042");
        // The QT number is far wider than its box, which the advance check below confirms.
        const int held = addInvoice({.table = 2, .qt = qt});
        addLine(held, 1, "T1", "TEA", 1, 100);
        Window win;
        win.inv()->EditInvoice(held);
        const auto *box = win.c<QLineEdit>("Text4");
        QCOMPARE(box->text(), qt);
        QVERIFY(box->fontMetrics().horizontalAdvance(qt) > box->width()); // it takes scrolling
        // After reopening, the box shows the number from its first character, not its end.
        QCOMPARE(shownFrom(win, "Text4"), qt);

        win.type("Text4", "GARDEN-2026-12-14-LUNCH-0043");
        // While typing, the view follows the caret, so the beginning is scrolled out.
        QVERIFY(shownFrom(win, "Text4") != box->text()); // typing: the caret and its end in view
        win.enter("Text4"); // on to the waiter
        QCOMPARE(win.focusName(), QStringLiteral("Text2"));
        // Leaving the box by Enter scrolls it back to its start.
        QCOMPARE(shownFrom(win, "Text4"), QStringLiteral("GARDEN-2026-12-14-LUNCH-0043"));
    }

    // A long item name shows whole in the line grid and in the item search
    // list: smaller, or wrapped within its row.
    void aLongItemNameShowsWhole()
    {
        Cafe cafe;
        // The item with category 1 is listed by the search grid, and its name is far longer than a
        // default column.
        Conn.exec("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID) VALUES (?,?,?,?,?,?,?)",
                  {5, "K1", "Chicken Karahi Family Platter with Garlic Naan and Raita", Decimal(900), Decimal(2400),
                   1, 0});
        Window win;
        win.item("K1", "1");
        QCOMPARE(win.gridRows("MSD"), 1);
        // Neither the line grid nor, after the search, the search grid may report cut text.
        QCOMPARE(cutText(win, "MSD"), QString());
        win.type("txtCode", "Chicken");
        win.enter("txtCode");
        QVERIFY(shownIn(win, "MSS"));
        QCOMPARE(cutText(win, "MSS"), QString());
    }

    void theForecastNumberTakenMeanwhile()
    {
        Cafe cafe;
        Window win;
        // An empty book forecasts 1.
        QCOMPARE(win.text("Text1"), QStringLiteral("1"));
        win.dineIn("1", "mine");
        win.item("T1", "1");
        win.item("C1", "2");
        // Another workstation finalises first and takes number 1.
        Connection other;
        // The second connection acts as another workstation sharing the same database.
        cafe.db.openSecond(other);
        {
            // The other side stages its line under its own workstation name and finalises number 1
            // from what it staged.
            InvoiceStaging theirs(other, "OTHERPC");
            InvoiceBook book(other, theirs);
            InvoiceStaging::Line l;
            l.invNo = 1;
            l.sno = 1;
            l.code = "J1";
            l.name = "JUICE";
            l.rate = l.total = Decimal(120);
            l.qty = 1;
            theirs.insert(InvoiceStaging::Table::New, l);
            InvoiceBook::Header h;
            h.date = Today;
            h.waiter = h.orderType = 1;
            h.table = 2;
            h.qtNo = "theirs";
            QCOMPARE(book.finalise(1, std::nullopt, true, withStagedLines(h, theirs, 1)).invNo, 1);
        }
        // The other connection is closed before this window saves.
        other.close();
        // Save finds number 1 taken and stores under 2, and the shown number follows. Each set of
        // lines stays under its own invoice.
        win.save();
        QCOMPARE(win.text("Text1"), QStringLiteral("2"));
        QCOMPARE(savedLines(2), (QStringList{"1|T1|TEA|1|100|100", "2|C1|COFFEE|2|150|300"}));
        QCOMPARE(savedLines(1), QStringList{"1|J1|JUICE|1|120|120"});
        // Neither workstation leaves staged lines behind.
        QCOMPARE(queryRows(Conn, "SELECT count(*) FROM TempInv"), QStringList{"0"});
        // Paid acts on the number shown.
        win.pay();
        // Paid acts on invoice 2, the number now shown, and leaves the other workstation's invoice
        // locked.
        QCOMPARE(queryRows(Conn, "SELECT Locked FROM InvM WHERE InvNo=?", {2}), QStringList{"False"});
        QCOMPARE(queryRows(Conn, "SELECT Locked FROM InvM WHERE InvNo=?", {1}), QStringList{"True"});
    }

    // ------------------------------------------------------------ header --

    void tableLookup_data()
    {
        QTest::addColumn<QString>("orderType");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("table");    // Text3 afterwards
        QTest::addColumn<QString>("name");     // LblTB afterwards
        QTest::addColumn<QString>("focus");
        // List1's entries are a key, four spaces and a name.
        QTest::addColumn<QStringList>("picks"); // List1's items when it opens
        // An exact number shows the table's name in capitals. The stored name is "Garden", as the
        // list entries show.
        QTest::newRow("exact number") << "1" << "2" << "2" << "GARDEN" << "Text4" << QStringList{};
        // "sid" matches inside a name with case ignored, and only table 3 does.
        QTest::newRow("part of a name") << "1" << "sid" << "3" << "GARDEN SIDE" << "Text4" << QStringList{};
        // More than one match opens List1 on its first entry. The typed text stays and the name
        // label stays empty.
        QTest::newRow("several") << "1" << "garden" << "garden" << "" << "List1"
                                 << QStringList{"2    Garden", "3    Garden Side"};
        QTest::newRow("none") << "1" << "99" << "99" << "" << "Text3" << QStringList{};
        // Table 1 is held by a locked invoice. For dine-in, no lookup finds it.
        QTest::newRow("dine-in: a held table is not found by number") << "1" << "1" << "1" << "" << "Text3"
                                                                       << QStringList{};
        QTest::newRow("dine-in: nor by name") << "1" << "window" << "window" << "" << "Text3" << QStringList{};
        // Order type 3 finds the held table by its name.
        QTest::newRow("other order types find held tables") << "3" << "window" << "1" << "WINDOW" << "Text4"
                                                            << QStringList{};
        // "0" matches table 0 by its number and table 4 through the 0 in "50%".
        QTest::newRow("0 typed finds the take-away table") << "3" << "0" << "0" << "" << "List1"
                                                           << QStringList{"0    Take Away", "4    Terrace 50%_off"};
        QTest::newRow("a name matching nothing finds no table") << "3" << "xyz" << "xyz" << "" << "Text3"
                                                                << QStringList{};
        QTest::newRow("% and _ typed stand for themselves") << "1" << "%_" << "4" << "TERRACE 50%_OFF" << "Text4"
                                                            << QStringList{};
    }
    void tableLookup()
    {
        QFETCH(QString, orderType);
        QFETCH(QString, typed);
        QFETCH(QString, table);
        QFETCH(QString, name);
        QFETCH(QString, focus);
        QFETCH(QStringList, picks);
        Cafe cafe;
        // This locked invoice holds table 1.
        addInvoice({.table = 1, .qt = "held"});
        Window win;
        win.orderType(orderType);
        // The name label is cleared so that the name seen afterwards comes from the lookup alone.
        win.c<QLabel>("LblTB")->clear();
        win.table(typed);
        QCOMPARE(win.text("Text3"), table);
        QCOMPARE(win.text("LblTB"), name);
        QCOMPARE(win.focusName(), focus);
        QCOMPARE(win.items("List1"), picks);
        QCOMPARE(win.c("List1")->isVisible(), !picks.isEmpty());
        QCOMPARE(win.boxes.count(), 0);
        if (!picks.isEmpty()) {
            // The list opens with its first entry current. Down then Enter picks the second.
            QCOMPARE(win.c<QListWidget>("List1")->currentRow(), 0);
            win.key("List1", Qt::Key_Down);
            win.enter("List1");
            // The pick puts the key in the table box and the name in capitals in the label.
            // left(1) and mid(5) take apart entries of this shape for one-digit keys.
            QCOMPARE(win.text("Text3"), picks[1].left(1));
            QCOMPARE(win.text("LblTB"), picks[1].mid(5).toUpper());
            QCOMPARE(win.focusName(), QStringLiteral("Text4"));
            QVERIFY(!win.c("List1")->isVisible());
            QCOMPARE(win.items("List1"), QStringList{});
        }
    }

    void waiterLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("picks");
        // A typed number shows the waiter's name as stored, in mixed case.
        QTest::newRow("exact number, name as stored") << "12" << "12" << "Zed" << "Text5" << QStringList{};
        // The beginning of a name matches regardless of case. One match acts like an exact number.
        QTest::newRow("beginning of one name") << "ze" << "12" << "Zed" << "Text5" << QStringList{};
        QTest::newRow("beginning of several names") << "ali" << "ali" << "" << "List1"
                                                    << QStringList{"1    Ali", "2    Alina"};
        // An empty box lists all three waiters.
        QTest::newRow("nothing typed lists every waiter") << "" << "" << "" << "List1"
                                                          << QStringList{"1    Ali", "2    Alina", "12    Zed"};
        // Only the beginning of a name counts, so "lin" finds nothing and the focus stays.
        QTest::newRow("the middle of a name is not found") << "lin" << "lin" << "" << "Text2" << QStringList{};
        QTest::newRow("_ typed stands for itself") << "_" << "_" << "" << "Text2" << QStringList{};
    }
    void waiterLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, waiter);
        QFETCH(QString, name);
        QFETCH(QString, focus);
        QFETCH(QStringList, picks);
        Cafe cafe;
        Window win;
        win.waiter(typed);
        QCOMPARE(win.text("Text2"), waiter);
        QCOMPARE(win.text("LblWN"), name);
        QCOMPARE(win.focusName(), focus);
        QCOMPARE(win.items("List1"), picks);
        // Only the full list has three entries, and its last entry has a two-digit key.
        if (picks.size() == 3) {
            // The last entry, key 12: the key and the rest in capitals.
            win.key("List1", Qt::Key_End);
            win.enter("List1");
            // A pick from the list shows the name in capitals, unlike the exact-number path above.
            QCOMPARE(win.text("Text2"), QStringLiteral("12"));
            QCOMPARE(win.text("LblWN"), QStringLiteral("ZED"));
            QCOMPARE(win.focusName(), QStringLiteral("Text5"));
        }
    }

    void theKeyboardRingAndF8()
    {
        Cafe cafe;
        Window win;
        // This is the order the Right arrow walks through the header to the code box.
        const QStringList ring{"Text1", "Text9", "Text3", "Text4", "Text2", "Text5", "txtCode"};
        win.focus("Text1");
        for (int i = 1; i < ring.size(); ++i) {
            win.key(ring[i - 1], Qt::Key_Right);
            QCOMPARE(win.focusName(), ring[i]);
        }
        win.focus("txtCode");
        // Right stops at the code box and does not wrap.
        win.key("txtCode", Qt::Key_Right);
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));
        win.focus("Text5");
        for (int i = ring.size() - 2; i > 0; --i) {
            win.key(ring[i], Qt::Key_Left);
            QCOMPARE(win.focusName(), ring[i - 1]);
        }
        // Left wraps from the first box round to the code box.
        win.key("Text1", Qt::Key_Left);
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));
        win.focus("txtQty");
        // Left in the quantity box goes back to the code box.
        win.key("txtQty", Qt::Key_Left);
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));

        // Enter where no lookup runs.
        const QList<QPair<QString, QString>> enters{
            {"Text1", "Text9"}, {"Text4", "Text2"}, {"Text5", "txtCode"}, {"Text8", "txtCode"}};
        // On a box without a lookup, Enter just moves on. Both persons and the service charge lead
        // to the code box.
        for (const auto &[from, to] : enters) {
            win.focus(from);
            win.enter(from);
            QCOMPARE(win.focusName(), to);
        }

        // F8 reaches the held orders from the header and the entry row.
        for (const char *from : {"Text9", "Text3", "Text4", "Text2", "Text5", "txtCode", "txtQty"}) {
            win.focus(from);
            win.key(from, Qt::Key_F8);
            QCOMPARE(win.focusName(), QStringLiteral("List4"));
        }
        // In the number box F8 is ignored.
        win.focus("Text1");
        win.key("Text1", Qt::Key_F8);
        QCOMPARE(win.focusName(), QStringLiteral("Text1"));
        // ... and from the line grid while lines wait to be saved.
        win.item("T1", "1");
        win.focus("MSD");
        win.key("MSD", Qt::Key_F8);
        QCOMPARE(win.focusName(), QStringLiteral("List4"));
    }

    void focusAndQtColours()
    {
        Cafe cafe;
        // An unlocked invoice with QT "used" exists for the colour check.
        addInvoice({.table = 2, .locked = false, .qt = "used"});
        Window win;
        const QColor yellow(255, 255, 128), white(255, 255, 255);
        // Each header box is yellow while it has the focus and white after it loses it.
        for (const char *box : {"Text1", "Text9", "Text3", "Text2", "Text5"}) {
            win.focus(box);
            QCOMPARE(win.base(box), yellow);
            win.focus("txtCode");
            QCOMPARE(win.base(box), white);
        }
        win.focus("Text4");
        QCOMPARE(win.base("Text4"), yellow);
        // "USE" is only the beginning of "used", so it does not count as used and shows green.
        // Adding "D" makes a full match with case ignored, and the box turns pink.
        QTest::keyClicks(win.c("Text4"), "USE");
        QCOMPARE(win.base("Text4"), QColor(192, 255, 192));
        QTest::keyClicks(win.c("Text4"), "D");
        QCOMPARE(win.base("Text4"), QColor(255, 192, 192));
        win.focus("Text2");
        // On leaving, the QT box turns white whatever the match.
        QCOMPARE(win.base("Text4"), white);
        // The service charge is grey until it has the focus.
        QCOMPARE(win.base("Text8"), QColor(192, 192, 192));
        win.focus("Text8");
        QCOMPARE(win.base("Text8"), white);
        win.focus("Text2");
        QCOMPARE(win.base("Text8"), QColor(192, 192, 192));
        // Persons left empty reads 0; letters and points are not typed.
        win.type("Text5", "");
        win.focus("Text2");
        QCOMPARE(win.text("Text5"), QStringLiteral("0"));
        // Only digits go in. Persons "4a.5" becomes "45", and the service charge drops the point
        // too, so "12.5x" becomes "125".
        win.type("Text5", "4a.5");
        QCOMPARE(win.text("Text5"), QStringLiteral("45"));
        win.type("Text8", "12.5x");
        QCOMPARE(win.text("Text8"), QStringLiteral("125"));
        // Without a line nothing is marked changed.
        QCOMPARE(win.boxes.count(), 0);
        // Header edits alone do not mark a new invoice as changed, so Clear asks nothing.
        win.click("WanButton24");
        QCOMPARE(win.boxes.count(), 0);
    }

    // ------------------------------------------------------------- lines --

    void anItemByCodeOrFromTheSearchGrid()
    {
        Cafe cafe;
        Window win;
        // By its exact code (any case): quantity 0 is proposed.
        win.type("txtCode", "t1");
        win.enter("txtCode");
        QCOMPARE(win.text("txtName"), QStringLiteral("TEA"));
        QCOMPARE(win.text("txtRate"), QStringLiteral("100"));
        QCOMPARE(win.text("txtCost"), QStringLiteral("40"));
        // A code lookup proposes quantity 0, so the cashier must type one.
        QCOMPARE(win.text("txtQty"), QStringLiteral("0"));
        QCOMPARE(win.text("txtTotal"), QStringLiteral("0"));
        QCOMPARE(win.focusName(), QStringLiteral("txtQty"));
        // Enter with quantity 0 is refused, and nothing is staged.
        win.enter("txtQty");
        QCOMPARE(win.boxes.last().text, QStringLiteral("Enter Quantity please."));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Qty?"));
        QCOMPARE(win.boxes.last().icon, Msg::Icon::Exclamation);
        QCOMPARE(win.focusName(), QStringLiteral("txtQty"));
        QCOMPARE(win.lines().size(), 0);
        win.type("txtQty", "3");
        // The total follows the typed quantity: 3 × 100 = 300.
        QCOMPARE(win.text("txtTotal"), QStringLiteral("300"));
        win.enter("txtQty");
        // The code is staged as typed.
        QCOMPARE(win.lines(), QStringList{"1|t1|TEA|3|100|300|True"});
        // The next line number is 2. The entry row clears, and the quantity goes back to 0.
        QCOMPARE(win.text("txtSNO"), QStringLiteral("2"));
        QCOMPARE(win.text("txtCode"), QString());
        QCOMPARE(win.text("txtQty"), QStringLiteral("0"));
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));

        // An empty code lists every item that has a category.
        win.type("txtCode", "");
        win.enter("txtCode");
        QVERIFY(win.c("MSS")->isVisible());
        QCOMPARE(win.focusName(), QStringLiteral("MSS"));
        QCOMPARE(win.gridRow("MSS", 0), (QStringList{"S.NO", "SNO", "Code", "Item Name", "Rate", "Cost", "Category"}));
        // Three items are listed. The item without a category, met at the end of this test, is
        // left out.
        QCOMPARE(win.gridRows("MSS"), 3);
        // The arrow keys move along the items.
        win.key("MSS", Qt::Key_Down);
        // Row 1 is the first item under the header, so Down moves to 2 and Up moves back.
        QCOMPARE(win.c<FlexGrid>("MSS")->Row(), 2);
        win.key("MSS", Qt::Key_Up);
        QCOMPARE(win.c<FlexGrid>("MSS")->Row(), 1);
        // Esc closes it without taking anything.
        win.key("MSS", Qt::Key_Escape);
        QVERIFY(!win.c("MSS")->isVisible());
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));
        QCOMPARE(win.text("txtName"), QString());

        // The beginning of a name; picking proposes quantity 1.
        win.type("txtCode", "co");
        win.enter("txtCode");
        QCOMPARE(win.gridRows("MSS"), 1);
        // mid(1) drops the S.NO column, leaving SNO, code, name, rate, cost and category.
        QCOMPARE(win.gridRow("MSS", 1).mid(1), (QStringList{"2", "C1", "Coffee", "150", "60", "Drinks"}));
        win.enter("MSS");
        QVERIFY(!win.c("MSS")->isVisible());
        QCOMPARE(win.text("txtCode"), QStringLiteral("C1"));
        QCOMPARE(win.text("txtName"), QStringLiteral("COFFEE"));
        // A pick from the grid proposes quantity 1, unlike a code lookup, so the total is 150 at
        // once.
        QCOMPARE(win.text("txtQty"), QStringLiteral("1"));
        QCOMPARE(win.text("txtTotal"), QStringLiteral("150"));
        QCOMPARE(win.focusName(), QStringLiteral("txtQty"));
        win.enter("txtQty");
        QCOMPARE(win.lines().last(), QStringLiteral("2|C1|COFFEE|1|150|150|True"));

        // Typing something that matches nothing hides the grid; a double
        // click picks like Enter.
        win.type("txtCode", "j");
        win.enter("txtCode");
        QVERIFY(win.c("MSS")->isVisible());
        // "zz" makes "jzz", which matches nothing. The grid hides while typing, and Enter then
        // does not reopen it.
        QTest::keyClicks(win.c("txtCode"), "zz");
        QVERIFY(!win.c("MSS")->isVisible());
        win.enter("txtCode");
        QVERIFY(!win.c("MSS")->isVisible());
        win.type("txtCode", "j");
        win.enter("txtCode");
        // A double click on the code column of row 1 picks like Enter.
        win.dblClickRow("MSS", 1, 3);
        QCOMPARE(win.text("txtCode"), QStringLiteral("J1"));
        QCOMPARE(win.text("txtQty"), QStringLiteral("1"));

        // An item without its category is counted but not listed: the grid
        // opens empty.
        win.type("txtCode", "wat");
        win.enter("txtCode");
        QVERIFY(win.c("MSS")->isVisible());
        QCOMPARE(win.gridRows("MSS"), 0);
        // Enter on the empty grid picks nothing and leaves the grid open.
        win.enter("MSS");
        QVERIFY(win.c("MSS")->isVisible());
    }

    void theSameItemTwice()
    {
        Cafe cafe;
        // A saved invoice with one tea line serves the reopened case at the end.
        const int saved = addInvoice({.table = 2, .qt = "re"});
        addLine(saved, 1, "T1", "TEA", 1, 100);
        Window win;
        win.item("T1", "1");
        // The helper checks that the last box is the Duplicate refusal, with its exact text, title
        // and icon.
        const auto duplicate = [&] {
            const Msg::Box b = win.boxes.last();
            return b.text == QStringLiteral("Selected Item is already entered.") && b.title == QStringLiteral("Duplicate")
                && b.icon == Msg::Icon::Critical;
        };
        // By code.
        win.boxes.clear();
        win.type("txtCode", "T1");
        win.enter("txtCode");
        QVERIFY(duplicate());
        // A refused code leaves the name box empty.
        QCOMPARE(win.text("txtName"), QString());
        // From the grid: it stays open with the focus.
        win.boxes.clear();
        win.type("txtCode", "te");
        win.enter("txtCode");
        win.enter("MSS");
        QVERIFY(duplicate());
        QVERIFY(win.c("MSS")->isVisible());
        QCOMPARE(win.focusName(), QStringLiteral("MSS"));
        win.key("MSS", Qt::Key_Escape);
        // At the quantity box, after the code was changed.
        win.boxes.clear();
        win.type("txtCode", "C1");
        win.enter("txtCode");
        // setText swaps the code after the lookup, so only the quantity step can catch the
        // duplicate. Catching it sends the focus back to the code box.
        win.c<QLineEdit>("txtCode")->setText("T1");
        win.type("txtQty", "2");
        win.enter("txtQty");
        QVERIFY(duplicate());
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));
        QCOMPARE(win.lines().size(), 1);

        // A reopened invoice may hold an item twice.
        win.inv()->EditInvoice(saved);
        win.boxes.clear();
        win.item("T1", "2");
        QCOMPARE(win.boxes.count(), 0);
        QCOMPARE(win.lines(), (QStringList{"1|T1|TEA|1|100|100|True", "2|T1|TEA|2|100|200|True"}));
    }

    void deletingAndChangingLines()
    {
        Cafe cafe;
        Window win;
        win.item("T1", "1");
        win.item("C1", "2");
        win.item("J1", "3");
        // Delete asks, No by default.
        win.clickRow("MSD", 2);
        // Delete on the selected row asks first, and its default No keeps all three lines.
        win.key("MSD", Qt::Key_Delete);
        QCOMPARE(win.boxes.last().text, QStringLiteral("Do you want to delete this item?"));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Delete"));
        QCOMPARE(win.boxes.last().defaultButton, Msg::Answer::No);
        QCOMPARE(win.lines().size(), 3);
        win.answer(Msg::Answer::Yes);
        win.clickRow("MSD", 2);
        win.key("MSD", Qt::Key_Delete);
        // The line after the deleted one moves up, juice from 3 to 2. The next number stays 4.
        QCOMPARE(win.lines(), (QStringList{"1|T1|TEA|1|100|100|True", "2|J1|JUICE|3|120|360|True"}));
        QCOMPARE(win.text("txtSNO"), QStringLiteral("4"));
        // The net is 460: tea 100 plus three juices at 360.
        QCOMPARE(win.text("Label9"), QStringLiteral("460.00"));
        win.item("C1", "1");
        // The coffee added next takes the unchanged number 4.
        QCOMPARE(win.lines().last(), QStringLiteral("4|C1|COFFEE|1|150|150|True"));

        // Changing line 2: its values come into the entry row; another item
        // taken by code keeps the quantity and the line keeps its number.
        win.dblClickRow("MSD", 2);
        QCOMPARE(win.text("txtSNO"), QStringLiteral("2"));
        QCOMPARE(win.text("txtCode"), QStringLiteral("J1"));
        QCOMPARE(win.text("txtQty"), QStringLiteral("3"));
        QCOMPARE(win.text("txtTotal"), QStringLiteral("360"));
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));
        win.type("txtCode", "T1"); // its own line may hold an item already entered
        win.enter("txtCode");
        // The quantity 3 stays with the new item, so the total becomes 3 × 100 = 300.
        QCOMPARE(win.text("txtQty"), QStringLiteral("3"));
        win.enter("txtQty");
        QCOMPARE(win.lines(), (QStringList{"1|T1|TEA|1|100|100|True", "2|T1|TEA|3|100|300|True",
                                           "4|C1|COFFEE|1|150|150|True"}));
        // Changing a line leaves the next number at 5.
        QCOMPARE(win.text("txtSNO"), QStringLiteral("5"));
        // While a line is changed, the search grid still refuses a staged item.
        win.dblClickRow("MSD", 3);
        win.type("txtCode", "jui");
        win.enter("txtCode");
        win.boxes.clear();
        win.type("txtCode", "te");
        win.enter("txtCode");
        win.enter("MSS");
        QCOMPARE(win.boxes.last().title, QStringLiteral("Duplicate"));
    }

    // Reopening drops the lines a new invoice had staged: they never come
    // back under a later new invoice; and a line added to a reopened
    // invoice takes a number after every saved one, also past a gap.
    void reopeningDropsWhatWasOnScreen()
    {
        Cafe cafe;
        // The saved lines are numbered 1, 2 and 4, leaving a gap at 3.
        const int saved = addInvoice({.table = 2, .qt = "gap"});
        addLine(saved, 1, "T1", "TEA", 1, 100);
        addLine(saved, 2, "C1", "COFFEE", 1, 150);
        addLine(saved, 4, "J1", "JUICE", 1, 120);
        Window win;
        // These two staged lines are dropped when the saved invoice is reopened.
        win.item("T1", "1");
        win.item("C1", "1");
        win.inv()->EditInvoice(saved);
        // The next number is 5, one past the highest saved number 4, not the count of three lines
        // plus one.
        QCOMPARE(win.text("txtSNO"), QStringLiteral("5"));
        win.item("T1", "2");
        QCOMPARE(win.lines().last(), QStringLiteral("5|T1|TEA|2|100|200|True"));
        win.save();
        // Storing gives the three saved lines plus the new one.
        QCOMPARE(savedLines(saved).size(), 4);

        win.answer(Msg::Answer::Yes);
        // F12 with Yes starts a new invoice with no lines.
        win.inv()->ClearF12();
        QCOMPARE(win.lines(), QStringList{});
        win.item("T1", "3");
        QCOMPARE(win.lines(), QStringList{"1|T1|TEA|3|100|300|True"});
        // Exactly one staged row remains, so the two lines from before the reopening are gone for
        // good.
        QCOMPARE(queryRows(Conn, "SELECT count(*) FROM TempInv"), QStringList{"1"});
    }

    void linesAUserMayNotTouch()
    {
        Cafe cafe;
        const int saved = addInvoice({.table = 2, .qt = "re"});
        addLine(saved, 1, "T1", "TEA", 1, 100);
        addLine(saved, 2, "C1", "COFFEE", 1, 150);
        // Signed in with the second right withheld, unlike the default sign-in.
        signInCashier(true, false);
        Window win;
        // Right after finalising nothing in the grid reacts.
        win.dineIn("3", "fin");
        win.item("J1", "1");
        win.save();
        win.boxes.clear();
        // Right after finalising, a double click loads nothing and Delete asks nothing.
        win.dblClickRow("MSD", 1);
        win.key("MSD", Qt::Key_Delete);
        QCOMPARE(win.text("txtCode"), QString());
        QCOMPARE(win.boxes.count(), 0);

        win.inv()->EditInvoice(saved);
        // Under these rights the saved lines' last field reads False.
        QCOMPARE(win.lines(), (QStringList{"1|T1|TEA|1|100|100|False", "2|C1|COFFEE|1|150|150|False"}));
        win.dblClickRow("MSD", 1);
        QCOMPARE(win.text("txtCode"), QString());
        win.clickRow("MSD", 2);
        win.key("MSD", Qt::Key_Delete);
        // Delete and F8 on the grid do nothing here. No box appears, and the focus stays on the
        // grid.
        win.key("MSD", Qt::Key_F8);
        QCOMPARE(win.boxes.count(), 0);
        QCOMPARE(win.focusName(), QStringLiteral("MSD"));
        // A line added here may be changed and deleted.
        win.item("J1", "2");
        // A line added after reopening takes number 3 and reads True, so it can be changed and
        // deleted.
        QCOMPARE(win.lines().last(), QStringLiteral("3|J1|JUICE|2|120|240|True"));
        win.dblClickRow("MSD", 3);
        QCOMPARE(win.text("txtCode"), QStringLiteral("J1"));
        win.answer(Msg::Answer::Yes);
        win.key("MSD", Qt::Key_Delete);
        QCOMPARE(win.lines().size(), 2);
    }

    // ------------------------------------------------------------ totals --

    void totalsFollowEveryChange_data()
    {
        QTest::addColumn<int>("price");
        QTest::addColumn<bool>("tax");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("typed"); // discount typed, or empty
        // Label9 is the net, Label10 the tax, Label12 the total with the charge, Text10 the
        // discount and Label16 the payable.
        QTest::addColumn<QStringList>("expected"); // Label9, Label10, Label12, Text10, Label16
        // The net is 1250, and 16 % tax is 200. The charge of 50 makes 1500. The order type's 10 %
        // of that is 150, leaving 1350.
        QTest::newRow("1250, 16 %, charge 50, 10 % off") << 1250 << true << 16 << 10 << "50" << ""
                                                         << QStringList{"1250.00", "200.00", "1500.00", "150.00", "1350.00"};
        // 17 % of 1005 is 170.85, giving a total of 1175.85. The payable is rounded to the whole
        // rupee, 1176.00.
        QTest::newRow("1005, 17 %") << 1005 << true << 17 << 0 << "0" << ""
                                    << QStringList{"1005.00", "170.85", "1175.85", "0.00", "1176.00"};
        // 5 % of 1010 is 50.50, giving 1060.50. The half rounds up, so the payable is 1061.00.
        QTest::newRow("1010, 5 %") << 1010 << true << 5 << 0 << "0" << ""
                                   << QStringList{"1010.00", "50.50", "1060.50", "0.00", "1061.00"};
        // Without tax, a typed discount of 100 leaves 700. The discount shows as typed, without
        // decimals.
        QTest::newRow("800, typed 100") << 800 << false << 0 << 0 << "0" << "100"
                                        << QStringList{"800.00", "0.00", "800.00", "100", "700.00"};
        // A typed 850 against 800 gives -50.00, so the payable is not held at zero.
        QTest::newRow("typed discount above the net") << 800 << false << 0 << 0 << "0" << "850"
                                                      << QStringList{"800.00", "0.00", "800.00", "850", "-50.00"};
    }
    void totalsFollowEveryChange()
    {
        QFETCH(int, price);
        QFETCH(bool, tax);
        QFETCH(int, percent);
        QFETCH(int, discount);
        QFETCH(QString, charge);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        Cafe cafe;
        // Order type 7 carries the row's tax flag, tax percent and discount percent.
        Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
                  {7, "Special", tax, Decimal(percent), Decimal(discount)});
        // A single item at the row's price, so the net equals that price.
        Conn.exec("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID) VALUES (?,?,?,?,?,?,?)",
                  {9, "X1", "Platter", Decimal(1), Decimal(price), 1, 0});
        Window win;
        win.orderType("7");
        QCOMPARE(win.text("Label6"), QStringLiteral("STS: ( %1 % )").arg(percent));
        win.item("X1", "1");
        win.type("Text8", charge);
        if (!typed.isEmpty())
            win.type("Text10", typed);
        QCOMPARE((QStringList{win.text("Label9"), win.text("Label10"), win.text("Label12"), win.text("Text10"),
                              win.text("Label16")}),
                 expected);
        // Label14 repeats the net.
        QCOMPARE(win.text("Label14"), "Rs : " + expected[0]);
        QCOMPARE(win.text("Label13"), QStringLiteral("  Items : 1        Qty : 1"));
        // Finalising stores the figures shown.
        win.qt("tot");
        win.waiter("1");
        win.save();
        // The stored net, tax, charge and discount must equal the shown figures read back as
        // numbers.
        const QString stored = QStringList{ReadNumber(expected[0]).toString(), ReadNumber(expected[1]).toString(),
                                           ReadNumber(charge).toString(), ReadNumber(expected[3]).toString()}
                                   .join('|');
        QCOMPARE(queryRows(Conn, "SELECT Ntotal, Stax, ServiceCh, Disc FROM InvM"), QStringList{stored});
        win.pay();
        // Paying stores the payable, Label16, as the received amount.
        QCOMPARE(queryRows(Conn, "SELECT Rec FROM InvM"), QStringList{ReadNumber(expected[4]).toString()});
    }

    void amountsBeyondTheirRangeAreRefused()
    {
        Cafe cafe;
        Window win;
        // Nine nines is refused as too large, and the focus stays in the quantity box.
        win.item("C1", "999999999");
        QCOMPARE(win.boxes.last().title, QStringLiteral("Qty?"));
        QVERIFY(win.boxes.last().text.contains("too large"));
        QCOMPARE(win.focusName(), QStringLiteral("txtQty"));
        QCOMPARE(win.lines().size(), 0);
        // Nothing is staged for the refused quantity.
        QCOMPARE(queryRows(Conn, "SELECT count(*) FROM TempInv"), QStringList{"0"});
        // A smaller quantity typed into the same box then stages the line.
        win.type("txtQty", "2");
        win.enter("txtQty");
        QCOMPARE(win.lines().size(), 1);
    }

    // --------------------------------------------------- print, inv view --

    void printChecksTheStateFirst()
    {
        Cafe cafe;
        QList<QPair<int, InvoiceHeaderTexts>> printed;
        // setPrintRoute returns the route it replaces. The test captures each printout and puts
        // that route back at the end.
        const frmInv::PrintRoute previous = frmInv::setPrintRoute(
            [&](int n, const InvoiceHeaderTexts &h) { printed << qMakePair(n, h); });
        {
            Window win;
            win.dineIn("1", "p1");
            win.item("T1", "1");
            // Before finalising, Print refuses and prints nothing.
            win.click("WB3");
            QCOMPARE(win.boxes.last().text, QStringLiteral("Save the invoice and then try to print."));
            QCOMPARE(win.boxes.last().title, QStringLiteral("Print"));
            QCOMPARE(win.boxes.last().icon, Msg::Icon::Critical);
            QVERIFY(printed.isEmpty());
            win.save();
            win.click("WB3");
            // After finalising, invoice 1 prints once.
            QCOMPARE(printed.size(), 1);
            QCOMPARE(printed[0].first, 1);
            // Table, order type and time are printed in capitals, while the shift keeps its stored
            // case.
            QCOMPARE(printed[0].second.table, QStringLiteral("WINDOW"));
            QCOMPARE(printed[0].second.orderType, QStringLiteral("DINE IN"));
            QCOMPARE(printed[0].second.date, Today);
            QCOMPARE(printed[0].second.time, TimeText(QTime(11, 30, 0)).toUpper());
            QCOMPARE(printed[0].second.shift, QStringLiteral("Morning"));
            // A header edit after finalising holds printing back again.
            win.type("Text5", "2");
            win.click("WB3");
            QCOMPARE(printed.size(), 1);
            // A reopened invoice prints at once.
            win.inv()->EditInvoice(1);
            win.click("WB3");
            QCOMPARE(printed.size(), 2);
        }
        frmInv::setPrintRoute(previous);
    }

    // "Inv View" lists the invoice log afresh and shows it; this window
    // stays as it is.
    void invViewShowsTheInvoiceLog()
    {
        Cafe cafe;
        Window win;
        win.dineIn("1", "Q1");
        win.item("T1", "1");
        win.save();
        // WanButton1 opens the invoice log window.
        win.click("WanButton1");
        QVERIFY(frmInvVw::Current());
        TestSupport::WindowDriver log(frmInvVw::Current());
        // The log shows one invoice, and its first row holds the number this window shows.
        QCOMPARE(log.text("Label4"), QStringLiteral("1"));
        QCOMPARE(log.gridRow("MSM", 1)[1], win.text("Text1"));
        QCOMPARE(win.lines().size(), 1);
        QCOMPARE(win.boxes.count(), 1); // the question of Save
        // The log window is deleted here by the test.
        delete frmInvVw::Current();
    }

    // ----------------------------------------------------------- failures --

    void aFailingStatementLeavesTheWindowUsable()
    {
        Cafe cafe;
        Window win;
        // Renaming the waiter table makes the waiter lookup's statement fail.
        Conn.exec("ALTER TABLE Waiters RENAME TO WaitersGone");
        win.waiter("1");
        // The failure surfaces as a critical Database box, and the window stays open.
        QCOMPARE(win.boxes.last().title, QStringLiteral("Database"));
        QCOMPARE(win.boxes.last().icon, Msg::Icon::Critical);
        QVERIFY(frmInv::Current());
        // Staging an item does not touch the renamed table and still works.
        win.item("T1", "1");
        QCOMPARE(win.lines().size(), 1);

        // The order-type lookup ignores its errors: the take-away rule still
        // holds for the typed number.
        Conn.exec("ALTER TABLE Orders RENAME TO OrdersGone");
        win.boxes.clear();
        // With the order table gone, no box appears. Order type 2 still gives Take Away and moves
        // on to the QT number.
        win.orderType("2");
        QCOMPARE(win.boxes.count(), 0);
        QCOMPARE(win.text("LblTB"), QStringLiteral("Take Away"));
        QCOMPARE(win.focusName(), QStringLiteral("Text4"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmInv)
#include "tst_frminv.moc"
