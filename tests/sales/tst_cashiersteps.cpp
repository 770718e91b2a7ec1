// Sequences of a cashier's steps in the sale invoice window, on both
// engines: after each step the amounts shown and stored are those of the
// invoice on screen alone; Paid and Print act only on what is stored as
// shown; and another workstation (a second connection under another
// computer's name) paying, cancelling, finalising or printing meanwhile
// never makes this one store or print a wrong amount.

#include "CopyLock.h"
#include "FlexGrid.h"
#include "InvoiceBook.h"
#include "Schema.h"
#include "InvoiceStaging.h"
#include "InvoiceWindow.h"
#include "NumberText.h"
#include "PrintSettings.h"
#include "ReportPreview.h"
#include "frmInvVw.h"
#include "rptInvL.h"

#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

using namespace TestSupport;
using namespace SalesFixture;
using namespace InvoiceTest;

namespace {

// What the window shows of the money of the invoice on screen: total, tax,
// net, discount and amount due; the hidden tax flag, tax percent and
// discount percent; the order type's, table's and waiter's names.
QString shown(const Window &w)
{
    QStringList figures;
    for (const char *name : {"Label9", "Label10", "Label12", "Text10", "Label16"})
        figures << w.text(name);
    return figures.join(' ') + '|' + QStringList{w.text("LbSTS"), w.text("LbSTSR"), w.text("LblDisc")}.join(',')
           + '|' + w.text("LblOrd") + '|' + w.text("LblTB") + '|' + w.text("LblWN");
}

// The stored row of the invoice whose number the window shows: total, tax,
// service charge, discount, received, open; "-" when none is stored.
QString stored(const Window &w)
{
    const QStringList rows = queryRows(Conn, "SELECT Ntotal, Stax, ServiceCh, Disc, Rec, Locked FROM InvM WHERE InvNo=?",
                                       {w.text("Text1").toInt()});
    return rows.isEmpty() ? QStringLiteral("-") : rows.first();
}

// A saved Delivery invoice (no tax, 10 % discount) at table 1 by waiter 1:
// eight teas, 800 less 80.
int addDeliveryInvoice()
{
    const int n = addInvoice({.table = 1, .qt = "DLV", .orderType = 3});
    Conn.exec("UPDATE InvM SET Ntotal=?, Stax=?, Disc=? WHERE InvNo=?", {Decimal(800), Decimal(0), Decimal(80), n});
    addLine(n, 1, "T1", "TEA", 8, 100);
    return n;
}

// One step of a cashier, as the sequence tables write it; returns the
// titles of the messages it met, questions left out.
QStringList step(Window &w, const QString &action)
{
    const QStringList a = action.split(' ');
    const QString verb = a[0];
    w.boxes.clear();
    w.answer(Msg::Answer::Yes); // a question, if one comes, is answered Yes
    if (verb == "order")
        w.orderType(a[1]);
    else if (verb == "type-order") { // typed without Enter, then the next box
        w.type("Text9", a[1]);
        w.focus("Text4");
    } else if (verb == "table")
        w.table(a[1]);
    else if (verb == "type-table") // typed without Enter
        w.type("Text3", a[1]);
    else if (verb == "qt")
        w.qt(a[1]);
    else if (verb == "waiter")
        w.waiter(a[1]);
    else if (verb == "item")
        w.item(a[1], a[2]);
    else if (verb == "charge")
        w.type("Text8", a[1]);
    else if (verb == "discount")
        w.type("Text10", a[1]);
    else if (verb == "persons")
        w.type("Text5", a[1]);
    else if (verb == "shift")
        w.type("Combo4", a[1]);
    else if (verb == "print")
        w.click("WB3");
    else if (verb == "save")
        w.click("WB1");
    else if (verb == "paid")
        w.click("WB5");
    else if (verb == "clear")
        w.click("WanButton24");
    else if (verb == "f12")
        w.inv()->ClearF12();
    else if (verb == "reopen")
        w.inv()->EditInvoice(a[1].toInt());
    else if (verb == "delete-line") { // a line chosen, Delete, Yes
        w.clickRow("MSD", a[1].toInt());
        w.key("MSD", Qt::Key_Delete);
    } else if (verb == "tax") // the dine-in tax rate changed in the master data
        Conn.exec("UPDATE Orders SET STSValue=? WHERE OrdID=?", {Decimal(a[1].toInt()), 1});
    else
        qFatal("unknown step %s", qPrintable(action));
    QStringList said;
    for (const Msg::Box &b : w.boxes.shown())
        if (b.icon != Msg::Icon::Question)
            said << b.title;
    w.boxes.clear();
    return said;
}

struct Workstation2 {
    Connection conn;
    std::unique_ptr<InvoiceStaging> staging;
    std::unique_ptr<InvoiceBook> book;
    explicit Workstation2(Cafe &cafe)
    {
        cafe.db.openSecond(conn);
        staging = std::make_unique<InvoiceStaging>(conn, QStringLiteral("OTHERPC"));
        book = std::make_unique<InvoiceBook>(conn, *staging);
    }
};

// Another workstation's steps in a sequence of this one's: it re-saves,
// cancels, pays or swaps through its own connection, as its window would.
void otherStep(Workstation2 &other, const QStringList &a)
{
    const QString verb = a[0];
    const int n = a.value(1).toInt();
    if (verb == "other-resave") { // a coffee added: 250 and its 16 % tax
        addLine(n, 2, "C1", "COFFEE", 1, 150, other.conn);
        other.conn.exec("UPDATE InvM SET Ntotal=?, Stax=? WHERE InvNo=?", {Decimal(250), Decimal(40), n});
    } else if (verb == "other-cancel") {
        QCOMPARE(other.book->cancel(n), InvoiceBook::CancelOutcome::Cancelled);
    } else if (verb == "other-pay") {
        QCOMPARE(int(payAsStored(*other.book, n).outcome), int(InvoiceBook::PayOutcome::Paid));
    } else if (verb == "other-swap") {
        QVERIFY(other.book->swap(a[1].toInt(), a[2].toInt()).moved);
    } else if (verb == "other-clear-new") { // sale records cleared, a new invoice 1 at the table: a tea
        Transaction tx(other.conn);
        other.conn.exec("DELETE FROM Invoice");
        other.conn.exec("DELETE FROM InvM");
        Schema::restartInvoiceNumbers(other.conn);
        QCOMPARE(addInvoice({.table = a[1].toInt(), .qt = "NEW"}, other.conn), 1);
        addLine(1, 1, "T1", "TEA", 1, 100, other.conn);
        tx.commit();
    } else {
        qFatal("unknown step %s", qPrintable(a.join(' ')));
    }
}

// The figures shown (total, tax, net, discount, amount due) and the table's
// name.
QString figures(const Window &w)
{
    QStringList f;
    for (const char *name : {"Label9", "Label10", "Label12", "Text10", "Label16"})
        f << w.text(name);
    return f.join(' ') + '|' + w.text("LblTB");
}

// The stored row of the invoice on screen, as Save and Paid write it:
// order type, table, persons, shift, total, tax, service charge, discount,
// received, open, cancelled; "-" when none is stored.
QString storedRow(const Window &w)
{
    const QStringList rows = queryRows(
        Conn, "SELECT OrdID, TNO, Persons, SIT, Ntotal, Stax, ServiceCh, Disc, Rec, Locked, Cancelled FROM InvM"
              " WHERE InvNo=?",
        {w.text("Text1").toInt()});
    return rows.isEmpty() ? QStringLiteral("-") : rows.first();
}

} // namespace

class TestCashierSteps : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    void init() { signInCashier(); }
    void cleanup()
    {
        ReportPreview::hideFor(rptInvL());
        PrintSettings::setDirect(false);
        PrintSettings::setLaser(true);
    }

    // ---------------------------------------------- what a reset leaves --

    // Each row: steps, each "action => shown => stored" (see shown() and
    // stored()). A Delivery invoice 1 (800 less 10 %) is stored beforehand.
    void eachStepShowsAndStoresTheInvoiceOnScreenAlone_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QString zero = "0.00 0.00 0.00 0.00 0.00";
        const QString dineIn = "|1,16,0|Dine In|";
        QTest::newRow("new, lines, Save, Paid, F12, new") << QStringList{
            "table 2 => " + zero + dineIn + "GARDEN| => -",
            "qt A => " + zero + dineIn + "GARDEN| => -",
            "waiter 1 => " + zero + dineIn + "GARDEN|Ali => -",
            "item C1 2 => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN|Ali => -",
            "save => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN|Ali => 300|48|0|0|0|True",
            "paid => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN|Ali => 300|48|0|0|348|False",
            "f12 => " + zero + dineIn + "| => -",
            "item T1 1 => 100.00 16.00 116.00 0.00 116.00" + dineIn + "| => -"};
        QTest::newRow("a discount, F12, a dine-in invoice") << QStringList{
            "order 3 => " + zero + "|0,0,10|Delivery|| => -",
            "qt D => " + zero + "|0,0,10|Delivery|| => -",
            "waiter 1 => " + zero + "|0,0,10|Delivery||Ali => -",
            "item T1 8 => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery||Ali => -",
            "save => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery||Ali => 800|0|0|80|0|True",
            "paid => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery||Ali => 800|0|0|80|720|False",
            "f12 => " + zero + dineIn + "| => -",
            "item C1 2 => 300.00 48.00 348.00 0.00 348.00" + dineIn + "| => -",
            "table 2 => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN| => -",
            "qt E => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN| => -",
            "waiter 1 => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN|Ali => -",
            "save => 300.00 48.00 348.00 0.00 348.00" + dineIn + "GARDEN|Ali => 300|48|0|0|0|True"};
        QTest::newRow("a discount, Save, Paid, Clear") << QStringList{
            "order 3 => " + zero + "|0,0,10|Delivery|| => -",
            "item T1 8 => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery|| => -",
            "qt D => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery|| => -",
            "waiter 1 => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery||Ali => -",
            "save => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery||Ali => 800|0|0|80|0|True",
            "paid => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery||Ali => 800|0|0|80|720|False",
            "clear => " + zero + dineIn + "| => -",
            "item J1 1 => 120.00 19.20 139.20 0.00 139.00" + dineIn + "| => -"};
        QTest::newRow("reopen, change, Clear, new") << QStringList{
            "reopen 1 => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery|Window|Ali => 800|0|0|80|0|True",
            "item C1 1 => 950.00 0.00 950.00 95.00 855.00|0,0,10|Delivery|Window|Ali => 800|0|0|80|0|True",
            // Clearing a reopened invoice proposes no order type.
            "clear => " + zero + "|0,0,0||| => -",
            "type-order 1 => " + zero + dineIn + "| => -",
            "item T1 1 => 100.00 16.00 116.00 0.00 116.00" + dineIn + "| => -"};
        QTest::newRow("reopen, Paid at once, F12") << QStringList{
            "reopen 1 => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery|Window|Ali => 800|0|0|80|0|True",
            "paid => 800.00 0.00 800.00 80.00 720.00|0,0,10|Delivery|Window|Ali => 800|0|0|80|720|False",
            // The paid invoice is still the reopened one: no order type is
            // proposed, and none of its figures stay.
            "f12 => " + zero + "|0,0,0||| => -"};
        QTest::newRow("an order type typed without Enter brings its own discount") << QStringList{
            "type-order 3 => " + zero + "|0,0,10|Delivery|| => -",
            "item T1 2 => 200.00 0.00 200.00 20.00 180.00|0,0,10|Delivery|| => -",
            "type-order 1 => 200.00 32.00 232.00 20.00 212.00" + dineIn + "| => -"};
    }
    void eachStepShowsAndStoresTheInvoiceOnScreenAlone()
    {
        QFETCH(QStringList, steps);
        Cafe cafe;
        QCOMPARE(addDeliveryInvoice(), 1);
        Window win;
        for (const QString &s : steps) {
            const QStringList parts = s.split(" => ");
            step(win, parts[0]);
            QCOMPARE(QString(parts[0] + " => " + shown(win)), QString(parts[0] + " => " + parts[1]));
            QCOMPARE(QString(parts[0] + " => " + stored(win)), QString(parts[0] + " => " + parts[2]));
        }
    }

    // Sequences that mix the main paths, one workstation's steps among
    // another's. Each step: "action => figures => stored row[ => said]" (see
    // figures() and storedRow(); said: the titles of the messages met, and
    // "printed N" for an invoice printed). Invoice 1, dine-in at table 2 by
    // waiter 1 for two persons, a tea (100 and 16 tax), is open beforehand.
    // After every step the amount due shown, the stored row and what Paid
    // records agree, or Paid and Print refuse.
    void mixedSequencesKeepShownStoredAndPaidAgreed_data()
    {
        QTest::addColumn<QStringList>("steps");
        const QString none = "0.00 0.00 0.00 0.00 0.00|";
        const QString tea = "100.00 16.00 116.00 0.00 116.00|";
        const QString one = "1|2|2|1|100|16|0|0|0|True|False";
        // A new dine-in tea at table 3 ("Garden Side") under the QT number.
        const auto teaAtThree = [&](const QString &qt) {
            return QStringList{"table 3 => " + none + "GARDEN SIDE => -", "qt " + qt + " => " + none + "GARDEN SIDE => -",
                               "waiter 1 => " + none + "GARDEN SIDE => -", "item T1 1 => " + tea + "GARDEN SIDE => -"};
        };
        QTest::newRow("Tab out of the order box after Save") << teaAtThree("A") + QStringList{
            "save => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "type-order 2 => 100.00 0.00 100.00 0.00 100.00|GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "paid => 100.00 0.00 100.00 0.00 100.00|GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False => NOT Saved",
            "print => 100.00 0.00 100.00 0.00 100.00|GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False => Print",
            "save => 100.00 0.00 100.00 0.00 100.00|GARDEN SIDE => 2|3|0|1|100|0|0|0|0|True|False",
            "paid => 100.00 0.00 100.00 0.00 100.00|GARDEN SIDE => 2|3|0|1|100|0|0|0|100|False|False",
            "print => 100.00 0.00 100.00 0.00 100.00|GARDEN SIDE => 2|3|0|1|100|0|0|0|100|False|False => printed 2 at GARDEN SIDE as TAKE AWAY, Morning"};
        QTest::newRow("the shift changed after Save") << teaAtThree("B") + QStringList{
            "save => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "shift 2 => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "print => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False => Print",
            "paid => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False => NOT Saved",
            "save => " + tea + "GARDEN SIDE => 1|3|0|2|100|16|0|0|0|True|False",
            "paid => " + tea + "GARDEN SIDE => 1|3|0|2|100|16|0|0|116|False|False"};
        QTest::newRow("a table typed without Enter after Save") << teaAtThree("T") + QStringList{
            "save => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "type-table 1 => " + tea + "WINDOW => 1|3|0|1|100|16|0|0|0|True|False",
            "print => " + tea + "WINDOW => 1|3|0|1|100|16|0|0|0|True|False => Print",
            "save => " + tea + "WINDOW => 1|1|0|1|100|16|0|0|0|True|False",
            "print => " + tea + "WINDOW => 1|1|0|1|100|16|0|0|0|True|False => printed 2 at WINDOW as DINE IN, Morning"};
        // What is printed names what is stored, and the names on the window
        // follow their numbers.
        QTest::newRow("the stored table typed again, a shift by its number") << teaAtThree("R") + QStringList{
            "save => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "type-table 3 => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "print => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False => printed 2 at GARDEN SIDE as DINE IN, Morning",
            "shift 2 => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "save => " + tea + "GARDEN SIDE => 1|3|0|2|100|16|0|0|0|True|False",
            "print => " + tea + "GARDEN SIDE => 1|3|0|2|100|16|0|0|0|True|False => printed 2 at GARDEN SIDE as DINE IN, Evening"};
        QTest::newRow("a reopened invoice's table typed again") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "type-table 2 => " + tea + "GARDEN => " + one,
            "print => " + tea + "GARDEN => " + one + " => printed 1 at GARDEN as DINE IN, Morning"};
        QTest::newRow("Print after another workstation moved the invoice") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "other-swap 2 4 => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False",
            "print => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False => Print",
            "reopen 1 => " + tea + "Terrace 50%_off => 1|4|2|1|100|16|0|0|0|True|False",
            "print => " + tea + "Terrace 50%_off => 1|4|2|1|100|16|0|0|0|True|False => printed 1 at TERRACE 50%_OFF as DINE IN, Morning"};
        QTest::newRow("Paid after the sale records were cleared and the number used again") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "persons 3 => " + tea + "Garden => " + one,
            "save => " + tea + "Garden => 1|2|3|1|100|16|0|0|0|True|False",
            "other-clear-new 4 => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False",
            "paid => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False => Paid",
            "print => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False => Print",
            "persons 5 => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False",
            "save => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False => Save"};
        QTest::newRow("a reopened invoice without lines is not saved") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "delete-line 1 => " + none + "Garden => " + one,
            "save => " + none + "Garden => " + one + " => Save",
            "paid => " + none + "Garden => " + one + " => NOT Saved",
            "item C1 1 => 150.00 24.00 174.00 0.00 174.00|Garden => " + one,
            "save => 150.00 24.00 174.00 0.00 174.00|Garden => 1|2|2|1|150|24|0|0|0|True|False"};
        QTest::newRow("persons changed after Save, Save, Paid") << teaAtThree("C") + QStringList{
            "save => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "persons 4 => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False",
            "paid => " + tea + "GARDEN SIDE => 1|3|0|1|100|16|0|0|0|True|False => NOT Saved",
            "save => " + tea + "GARDEN SIDE => 1|3|4|1|100|16|0|0|0|True|False",
            "save => " + tea + "GARDEN SIDE => 1|3|4|1|100|16|0|0|0|True|False",
            "paid => " + tea + "GARDEN SIDE => 1|3|4|1|100|16|0|0|116|False|False"};
        QTest::newRow("reopen; another workstation re-saves; Paid, Save here") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "other-resave 1 => " + tea + "Garden => 1|2|2|1|250|40|0|0|0|True|False",
            "paid => " + tea + "Garden => 1|2|2|1|250|40|0|0|0|True|False => Paid",
            "persons 3 => " + tea + "Garden => 1|2|2|1|250|40|0|0|0|True|False",
            "save => " + tea + "Garden => 1|2|2|1|250|40|0|0|0|True|False => Save",
            "reopen 1 => 250.00 40.00 290.00 0.00 290.00|Garden => 1|2|2|1|250|40|0|0|0|True|False",
            "paid => 250.00 40.00 290.00 0.00 290.00|Garden => 1|2|2|1|250|40|0|0|290|False|False"};
        QTest::newRow("reopen; another workstation cancels; Save here") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "persons 3 => " + tea + "Garden => " + one,
            "other-cancel 1 => " + tea + "Garden => 1|2|2|1|100|16|0|0|0|False|True",
            "save => " + tea + "Garden => 1|2|2|1|100|16|0|0|0|False|True => Save",
            "paid => " + tea + "Garden => 1|2|2|1|100|16|0|0|0|False|True => NOT Saved"};
        QTest::newRow("reopen; another workstation pays; Save here") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "persons 3 => " + tea + "Garden => " + one,
            "other-pay 1 => " + tea + "Garden => 1|2|2|1|100|16|0|0|116|False|False",
            "save => " + tea + "Garden => 1|2|2|1|100|16|0|0|116|False|False => Save"};
        QTest::newRow("reopen; another workstation swaps its table; Save here") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "persons 3 => " + tea + "Garden => " + one,
            "other-swap 2 4 => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False",
            "save => " + tea + "Garden => 1|4|2|1|100|16|0|0|0|True|False => Save"};
        QTest::newRow("the tax changed in master data; reopen, Paid") << QStringList{
            "tax 17 => " + none + " => -",
            "reopen 1 => 100.00 17.00 117.00 0.00 117.00|Garden => " + one,
            "paid => 100.00 17.00 117.00 0.00 117.00|Garden => " + one + " => NOT Saved",
            "print => 100.00 17.00 117.00 0.00 117.00|Garden => " + one + " => Print",
            "save => 100.00 17.00 117.00 0.00 117.00|Garden => 1|2|2|1|100|17|0|0|0|True|False",
            "paid => 100.00 17.00 117.00 0.00 117.00|Garden => 1|2|2|1|100|17|0|0|117|False|False",
            "print => 100.00 17.00 117.00 0.00 117.00|Garden => 1|2|2|1|100|17|0|0|117|False|False => printed 1 at GARDEN as DINE IN, Morning"};
        QTest::newRow("a paid invoice reopened and changed is open again") << QStringList{
            "other-pay 1 => " + none + " => -",
            "reopen 1 => " + tea + "Garden => 1|2|2|1|100|16|0|0|116|False|False",
            "persons 3 => " + tea + "Garden => 1|2|2|1|100|16|0|0|116|False|False",
            "save => " + tea + "Garden => 1|2|3|1|100|16|0|0|116|True|False",
            "paid => " + tea + "Garden => 1|2|3|1|100|16|0|0|116|False|False"};
        QTest::newRow("a reopened dine-in invoice finds its own table") << QStringList{
            "reopen 1 => " + tea + "Garden => " + one,
            "table 2 => " + tea + "GARDEN => " + one,
            "persons 3 => " + tea + "GARDEN => " + one,
            "save => " + tea + "GARDEN => 1|2|3|1|100|16|0|0|0|True|False",
            "print => " + tea + "GARDEN => 1|2|3|1|100|16|0|0|0|True|False => printed 1 at GARDEN as DINE IN, Morning"};
        QTest::newRow("a service charge beyond what an amount holds") << teaAtThree("K") + QStringList{
            "charge 99999999999 => 100.00 16.00 10000000115.00 0.00 10000000115.00|GARDEN SIDE => - => Error",
            "save => 100.00 16.00 10000000115.00 0.00 10000000115.00|GARDEN SIDE"
            " => 1|3|0|1|100|16|9999999999|0|0|True|False",
            "paid => 100.00 16.00 10000000115.00 0.00 10000000115.00|GARDEN SIDE"
            " => 1|3|0|1|100|16|9999999999|0|10000000115|False|False"};
        QTest::newRow("a discount below what an amount holds") << teaAtThree("M") + QStringList{
            "discount -99999999999 => 100.00 16.00 116.00 -9999999999 10000000115.00|GARDEN SIDE => - => Error",
            "save => 100.00 16.00 116.00 -9999999999 10000000115.00|GARDEN SIDE"
            " => 1|3|0|1|100|16|0|-9999999999|0|True|False",
            "paid => 100.00 16.00 116.00 -9999999999 10000000115.00|GARDEN SIDE"
            " => 1|3|0|1|100|16|0|-9999999999|10000000115|False|False"};
        QTest::newRow("a discount typed with more places than stored") << QStringList{
            "order 2 => " + none + "Take Away => -", "qt L => " + none + "Take Away => -",
            "waiter 1 => " + none + "Take Away => -",
            "item T1 1 => 100.00 0.00 100.00 0.00 100.00|Take Away => -",
            "discount 0.50001 => 100.00 0.00 100.00 0.50001 100.00|Take Away => -",
            "save => 100.00 0.00 100.00 0.50 100.00|Take Away => 2|0|0|1|100|0|0|0.5|0|True|False",
            "paid => 100.00 0.00 100.00 0.50 100.00|Take Away => 2|0|0|1|100|0|0|0.5|100|False|False"};
    }
    void mixedSequencesKeepShownStoredAndPaidAgreed()
    {
        QFETCH(QStringList, steps);
        Cafe cafe;
        QCOMPARE(addInvoice({.table = 2, .qt = "S1"}), 1);
        addLine(1, 1, "T1", "TEA", 1, 100);
        QStringList printed;
        const frmInv::PrintRoute previous =
            frmInv::setPrintRoute([&](int n, const InvoiceHeaderTexts &h) {
                printed << QString("printed %1 at %2 as %3, %4").arg(n).arg(h.table, h.orderType, h.shift);
            });
        const std::shared_ptr<void> restore(nullptr, [&](void *) { frmInv::setPrintRoute(previous); });
        Workstation2 other(cafe);
        Window win;
        win.orderType("1");
        for (const QString &s : steps) {
            const QStringList parts = s.split(" => ");
            const QString action = parts[0];
            QStringList said;
            if (action.startsWith("other-"))
                otherStep(other, action.split(' '));
            else
                said = step(win, action);
            said += printed;
            printed.clear();
            QCOMPARE(QString(action + " => " + figures(win)), QString(action + " => " + parts[1]));
            QCOMPARE(QString(action + " => " + storedRow(win)), QString(action + " => " + parts[2]));
            QCOMPARE(QString(action + " => " + said.join(',')), QString(action + " => " + parts.value(3)));
        }
    }

    // An order type whose figures would pass what an amount holds puts its
    // box back, with its name, tax and discount, like an amount box: the
    // header and the figures shown and stored always belong together.
    void anOrderTypeBeyondTheAmountLimitGoesBack_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("by Enter") << true;
        QTest::newRow("by Tab") << false;
    }
    void anOrderTypeBeyondTheAmountLimitGoesBack()
    {
        QFETCH(bool, byEnter);
        Cafe cafe;
        Window win;
        win.orderType("3");
        win.qt("L");
        win.waiter("1");
        win.item("T1", "1");
        win.type("Text8", "99999999890");
        const QString before = shown(win);
        QCOMPARE(before, QStringLiteral("100.00 0.00 99999999990.00 9999999999.00 89999999991.00|0,0,10|Delivery||Ali"));
        win.boxes.clear();
        if (byEnter) {
            win.orderType("1");
        } else {
            win.type("Text9", "1");
            win.focus("Text4");
        }
        QCOMPARE(win.boxes.count(), 1);
        QVERIFY2(win.boxes.last().text.contains("the largest amount is 99,999,999,999.9999."),
                 qPrintable(win.boxes.last().text));
        QCOMPARE(win.text("Text9"), QStringLiteral("3"));
        QCOMPARE(shown(win), before);
        win.save();
        win.pay();
        QCOMPARE(queryRows(Conn, "SELECT OrdID, Ntotal, Stax, ServiceCh, Disc, Rec, Locked FROM InvM"),
                 QStringList{"3|100|0|99999999890|9999999999|89999999991|False"});
    }

    // A second copy of the program under this computer's name (started
    // twice, or on a terminal server) is told that the first holds this
    // workstation's sale invoice window; and whatever such a copy does to the
    // staged lines, Save stores exactly the lines shown, or nothing.
    void aSecondCopyIsToldTheFirstHoldsTheWindow()
    {
        Cafe cafe;
        RegisterSalesWindows();
        TestSupport::ScriptedMessageBoxes boxes;
        {
            const std::unique_ptr<CopyLock> first = frmInv::WorkstationLock();
            QVERIFY(first->tryHold());
            Subsystems().SaleInvoice();
            QVERIFY(!frmInv::Current());
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().title, QStringLiteral("Sale Invoice"));
            QVERIFY2(boxes.last().text.contains("(TESTPC) is open in another copy"), qPrintable(boxes.last().text));
        }
        Window win;
        QVERIFY(!frmInv::WorkstationLock()->tryHold());
    }

    void saveStoresExactlyTheLinesShown_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QStringList>("shownAfter");
        QTest::addColumn<QStringList>("storedAtLast");
        QTest::newRow("the lines emptied by the other copy's reset")
            << "clear" << QStringList{} << QStringList{"1|J1|JUICE|1|120|120"};
        QTest::newRow("a line staged by the other copy")
            << "insert" << QStringList{"1|T1|TEA|1|100|100|True", "2|C1|COFFEE|1|150|150|True", "3|W1|WATER|2|30|60|True"}
            << QStringList{"1|T1|TEA|1|100|100", "2|C1|COFFEE|1|150|150", "3|W1|WATER|2|30|60", "4|J1|JUICE|1|120|120"};
    }
    void saveStoresExactlyTheLinesShown()
    {
        QFETCH(QString, theirs);
        QFETCH(QStringList, shownAfter);
        QFETCH(QStringList, storedAtLast);
        Cafe cafe;
        Window win;
        win.dineIn("3", "A");
        win.item("T1", "1");
        win.item("C1", "1");
        {
            Connection second;
            cafe.db.openSecond(second);
            InvoiceStaging copy(second, QStringLiteral("TESTPC"));
            if (theirs == "clear") {
                copy.clear();
            } else {
                InvoiceStaging::Line l;
                l.invNo = 1;
                l.sno = 3;
                l.code = "W1";
                l.name = "WATER";
                l.cost = Decimal(5);
                l.rate = Decimal(30);
                l.qty = 2;
                l.total = Decimal(60);
                copy.insert(InvoiceStaging::Table::New, l);
            }
            second.close();
        }
        win.save();
        QCOMPARE(win.boxes.last().title, QStringLiteral("Save"));
        QVERIFY2(win.boxes.last().text.contains("another copy of the program under this computer's name"),
                 qPrintable(win.boxes.last().text));
        QCOMPARE(queryRows(Conn, "SELECT count(*) FROM InvM"), QStringList{"0"});
        QCOMPARE(win.lines(), shownAfter);
        // What the window shows now is what Save stores.
        win.item("J1", "1");
        win.save();
        QCOMPARE(queryRows(Conn, "SELECT SNO, MCode, MName, Qty, STP, Net FROM Invoice WHERE InvNo=1 ORDER BY SNO"),
                 storedAtLast);
    }

    // A busy table typed into a dine-in invoice is not found: the caption
    // of the table chosen before goes, and Save refuses the table.
    void aBusyTableLeavesNoStaleCaption()
    {
        Cafe cafe;
        addInvoice({.table = 1, .qt = "held"});
        Window win;
        win.orderType("2");
        QCOMPARE(win.text("LblTB"), QStringLiteral("Take Away"));
        win.orderType("1");
        win.table("1");
        QCOMPARE(win.text("LblTB"), QString());
        QCOMPARE(win.focusName(), QStringLiteral("Text3"));
        win.qt("B1");
        win.waiter("1");
        win.item("T1", "1");
        win.save();
        QCOMPARE(win.boxes.last().text, QStringLiteral("The selected table is already booked. Try another table please."));
        QCOMPARE(queryRows(Conn, "SELECT count(*) FROM InvM"), QStringList{"1"});
    }

    // ----------------------------------------------------------- lines --

    // A line being changed while another is deleted: the delete renumbers
    // the lines, so the change ends and no line is written under a number
    // that now stands for another line.
    void deletingALineEndsAChangeInProgress()
    {
        Cafe cafe;
        Window win;
        win.item("T1", "1");
        win.item("C1", "1");
        win.item("J1", "1");
        win.dblClickRow("MSD", 2);
        QCOMPARE(win.text("txtSNO"), QStringLiteral("2"));
        win.answer(Msg::Answer::Yes);
        win.clickRow("MSD", 1);
        win.key("MSD", Qt::Key_Delete);
        QCOMPARE(win.lines(), (QStringList{"1|C1|COFFEE|1|150|150|True", "2|J1|JUICE|1|120|120|True"}));
        // The entry row is a new line again.
        QCOMPARE(win.text("txtSNO"), QStringLiteral("4"));
        QCOMPARE(win.text("txtCode"), QString());
        QCOMPARE(win.text("txtName"), QString());
        win.type("txtQty", "5");
        win.enter("txtQty");
        QCOMPARE(win.lines(), (QStringList{"1|C1|COFFEE|1|150|150|True", "2|J1|JUICE|1|120|120|True"}));
        win.item("T1", "5");
        QCOMPARE(win.lines().last(), QStringLiteral("4|T1|TEA|5|100|500|True"));
    }

    // The line staged is always the item whose code the box shows, also
    // when the code was retyped without Enter after another item was taken.
    void aRetypedCodeStagesItsOwnItem()
    {
        Cafe cafe;
        Window win;
        win.type("txtCode", "J1");
        win.enter("txtCode");
        QCOMPARE(win.text("txtName"), QStringLiteral("JUICE"));
        win.type("txtCode", "T1");
        QCOMPARE(win.text("txtName"), QString()); // no longer the juice's name
        QCOMPARE(win.text("txtRate"), QString());
        win.type("txtQty", "2");
        win.enter("txtQty");
        QCOMPARE(win.lines(), QStringList{"1|T1|TEA|2|100|200|True"});
        QCOMPARE(queryRows(Conn, "SELECT Code, Name, Rate, Qty, Total FROM TempInv"), QStringList{"T1|TEA|100|2|200"});

        // A line being changed keeps its own rate while its code stands.
        Conn.exec("UPDATE MenuItem SET SPrice=? WHERE MCode=?", {Decimal(110), "T1"});
        win.dblClickRow("MSD", 1);
        win.type("txtQty", "3");
        win.enter("txtQty");
        QCOMPARE(win.lines(), QStringList{"1|T1|TEA|3|100|300|True"});
    }

    // ------------------------------------------------------------ Paid --

    // Paid is refused while the window holds anything not stored as shown;
    // nothing is received then, and Close still asks before dropping it.
    void paidIsRefusedOnUnsavedChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("reopened");
        QTest::newRow("reopened, a line added") << "add" << true;
        QTest::newRow("reopened, a line deleted") << "delete" << true;
        QTest::newRow("reopened, a service charge") << "charge" << true;
        QTest::newRow("finalised, a service charge") << "charge" << false;
    }
    void paidIsRefusedOnUnsavedChanges()
    {
        QFETCH(QString, change);
        QFETCH(bool, reopened);
        Cafe cafe;
        const int saved = addInvoice({.table = 2, .qt = "R"}); // 100 + 16 tax
        addLine(saved, 1, "T1", "TEA", 1, 100);
        addLine(saved, 2, "C1", "COFFEE", 1, 150);
        Window win;
        int n = saved;
        if (reopened) {
            win.inv()->EditInvoice(saved);
        } else {
            win.dineIn("1", "F");
            win.item("T1", "10");
            win.save();
            n = win.text("Text1").toInt();
        }
        const QString before = queryRows(Conn, "SELECT Ntotal, Stax, ServiceCh, Disc, Rec, Locked FROM InvM WHERE InvNo=?", {n}).first();
        if (change == "add") {
            win.item("J1", "1");
        } else if (change == "delete") {
            win.answer(Msg::Answer::Yes);
            win.clickRow("MSD", 2);
            win.key("MSD", Qt::Key_Delete);
            QCOMPARE(win.lines().size(), 1);
        } else {
            win.type("Text8", "500");
        }
        win.boxes.clear();
        win.click("WB5");
        QCOMPARE(win.boxes.count(), 1);
        QCOMPARE(win.boxes.last().text,
                 QStringLiteral("This invoice is not saved. Save it and then try to receive the amount."));
        QCOMPARE(win.boxes.last().title, QStringLiteral("NOT Saved"));
        QCOMPARE(win.boxes.last().icon, Msg::Icon::Critical);
        QCOMPARE(queryRows(Conn, "SELECT Ntotal, Stax, ServiceCh, Disc, Rec, Locked FROM InvM WHERE InvNo=?", {n}).first(),
                 before);
        // Print refuses as well: the stored invoice is not what is shown.
        win.click("WB3");
        QCOMPARE(win.boxes.last().text, QStringLiteral("Save the invoice and then try to print."));
        if (reopened) {
            win.answer(Msg::Answer::No);
            win.click("WanButton2");
            QCOMPARE(win.boxes.last().title, QStringLiteral("Close"));
            QVERIFY(frmInv::Current());
        }
    }

    // Paid on an invoice another workstation paid or cancelled meanwhile
    // stores nothing, says so and redraws the lists.
    void paidAfterAnotherWorkstation_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled there") << true;
        QTest::newRow("paid there") << false;
    }
    void paidAfterAnotherWorkstation()
    {
        QFETCH(bool, cancel);
        Cafe cafe;
        Window win;
        win.dineIn("1", "X");
        win.item("T1", "1");
        win.save();
        const int n = win.text("Text1").toInt();
        QCOMPARE(win.items("List2"), QStringList{"1"});
        {
            Workstation2 other(cafe);
            if (cancel)
                QCOMPARE(other.book->cancel(n), InvoiceBook::CancelOutcome::Cancelled);
            else
                QCOMPARE(int(payAsStored(*other.book, n).outcome), int(InvoiceBook::PayOutcome::Paid));
        }
        win.boxes.clear();
        win.pay();
        QCOMPARE(win.boxes.count(), 2);
        QCOMPARE(win.boxes.last().text, QStringLiteral("Invoice %1 was %2 at another workstation. Nothing was received here.")
                                            .arg(n)
                                            .arg(cancel ? "cancelled" : "paid"));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Paid"));
        QCOMPARE(queryRows(Conn, "SELECT Rec, Locked, Cancelled FROM InvM"),
                 QStringList{cancel ? "0|False|True" : "116|False|False"});
        QCOMPARE(win.items("List2"), QStringList());
    }

    // Paid twice here: the payment stands; nothing is said.
    void paidTwiceHereRepeatsQuietly()
    {
        Cafe cafe;
        Window win;
        win.dineIn("1", "X");
        win.item("C1", "1");
        win.save();
        win.pay();
        win.boxes.clear();
        win.pay();
        QCOMPARE(win.boxes.count(), 1); // the question only
        QCOMPARE(queryRows(Conn, "SELECT Rec, Locked FROM InvM"), QStringList{"174|False"});
    }

    // ----------------------------------------------------------- Print --

    // A new invoice's number is a forecast: when another workstation
    // finalises an invoice under it, Print on the blank window prints none.
    void printOnANewInvoicePrintsNothing()
    {
        Cafe cafe;
        QList<int> printed;
        // Printing goes to the list for this test only, also when it fails.
        const std::shared_ptr<void> routed(
            nullptr, [previous = frmInv::setPrintRoute([&](int n, const InvoiceHeaderTexts &) { printed << n; })](
                         void *) { frmInv::setPrintRoute(previous); });
        {
            Window win;
            QCOMPARE(win.text("Text1"), QStringLiteral("1"));
            {
                Workstation2 other(cafe);
                addInvoice({.table = 3, .qt = "theirs"}, other.conn);
                addLine(1, 1, "T1", "TEA", 1, 100, other.conn);
            }
            win.click("WB3");
            QVERIFY(printed.isEmpty());
            QCOMPARE(win.boxes.count(), 0);
            // After a Clear, still nothing; a reopened invoice prints.
            win.click("WanButton24");
            win.click("WB3");
            QVERIFY(printed.isEmpty());
            win.inv()->EditInvoice(1);
            win.click("WB3");
            QCOMPARE(printed, QList<int>{1});
        }
    }

    // A print that fails while the previous invoice's preview is open
    // leaves that preview's labels as they were.
    void aFailedPrintLeavesThePreviousPreviewWhole()
    {
        Cafe cafe;
        PrintSettings::setDirect(false);
        PrintSettings::setLaser(true);
        const int first = addInvoice({.table = 1, .qt = "one"});
        addLine(first, 1, "T1", "TEA", 1, 100);
        const int second = addInvoice({.table = 2, .qt = "two"});
        Conn.exec("UPDATE InvM SET Ntotal=?, Stax=?, Disc=? WHERE InvNo=?",
                  {Decimal(150), Decimal(24), Decimal(7), second});
        addLine(second, 1, "C1", "COFFEE", 1, 150);
        Window win;
        win.inv()->EditInvoice(first);
        win.click("WB3");
        QVERIFY(previewShown(rptInvL()));
        const auto labels = [] {
            QStringList out;
            for (const char *l : {"Label24", "Label25", "Label12"})
                out << rptInvL().item(l).caption;
            out << (rptInvL().item("Label12").visible ? "discount shown" : "no discount");
            return out;
        };
        const QStringList before = labels();
        QCOMPARE(before.first(), QString::number(first));

        win.inv()->EditInvoice(second);
        Conn.exec("ALTER TABLE Invoice RENAME TO InvoiceGone");
        win.boxes.clear();
        win.click("WB3");
        QCOMPARE(win.boxes.last().title, QStringLiteral("Database"));
        QCOMPARE(labels(), before);
        QCOMPARE(drawnText(drawnItems(rptInvL()), "Label24"), QString::number(first));
        Conn.exec("ALTER TABLE InvoiceGone RENAME TO Invoice");
    }

    // A finalised invoice prints its stored time, from the sale invoice
    // window as from the invoice log, however late it is printed.
    void aPrintShowsTheStoredTime()
    {
        Cafe cafe;
        PrintSettings::setDirect(false);
        Window win;
        win.dineIn("1", "T");
        win.item("T1", "1");
        win.save();
        cafe.clock.set(QDateTime(Today, QTime(12, 45, 10)));
        QTRY_COMPARE(win.text("Text7"), TimeText(QTime(12, 45, 10))); // the window's clock goes on
        win.click("WB3");
        const QString fromWindow = rptInvL().item("Label28").caption;
        QCOMPARE(fromWindow, TimeText(QTime(11, 30, 0)).toUpper());

        win.click("WanButton1"); // the invoice log
        frmInvVw *log = frmInvVw::Current();
        QVERIFY(log);
        WindowDriver logDriver(log);
        logDriver.clickRow("MSM", 1);
        rptInvL().item("Label28").caption.clear();
        logDriver.click("WB3");
        QCOMPARE(rptInvL().item("Label28").caption, fromWindow);
        delete log;
    }

    // --------------------------------------------------------- numbers --

    // A number beyond what amounts hold is refused at the keystroke, never
    // read as a limit: the box keeps the amount that last added up, and the
    // figures, the stored row and the payment are those of the box.
    void aNumberBeyondRangeIsRefused()
    {
        Cafe cafe;
        Window win;
        win.dineIn("1", "N");
        win.item("T1", "1");
        win.boxes.clear();
        win.type("Text10", "99999999999999999999");
        QVERIFY(win.boxes.count() > 0);
        QVERIFY2(win.boxes.last().text.startsWith(QStringLiteral("The number 9999")), qPrintable(win.boxes.last().text));
        QVERIFY(win.boxes.last().text.endsWith(QStringLiteral("is too large. The largest number is 99,999,999,999.9999.")));
        QCOMPARE(win.text("Text10"), QStringLiteral("99999999999"));
        QCOMPARE(win.text("Label16"), QStringLiteral("-99999999883.00"));
        win.save();
        QCOMPARE(queryRows(Conn, "SELECT Disc FROM InvM"), QStringList{"99999999999"});
        win.pay();
        QCOMPARE(queryRows(Conn, "SELECT Rec, Locked FROM InvM"), QStringList{"-99999999883|False"});
    }

    // ------------------------------------------------------ risky paths --

    // The table taken by another workstation between the checks and the
    // write: the finalising transaction refuses, says so, puts the focus on
    // the table, and the lines stay staged for another try.
    void aRefusalInsideTheFinalisingTransaction()
    {
        Cafe cafe;
        Window win;
        win.inv()->Timer1->stop(); // the clock below is read by Save alone
        win.dineIn("1", "RACE");
        win.item("T1", "1");
        win.item("J1", "2");
        Workstation2 other(cafe);
        bool armed = true;
        const Clock::Source previous = Clock::setSource([&] {
            if (armed) {
                armed = false;
                addInvoice({.table = 1, .qt = "theirs"}, other.conn);
            }
            return QDateTime(Today, QTime(11, 31, 0));
        });
        win.save();
        Clock::setSource(previous);
        QVERIFY(!armed);
        QCOMPARE(win.boxes.last().text, QStringLiteral("The selected table is already booked. Try another table please."));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Table"));
        QCOMPARE(win.focusName(), QStringLiteral("Text3"));
        QCOMPARE(win.lines().size(), 2);
        QCOMPARE(queryRows(Conn, "SELECT count(*) FROM TempInv"), QStringList{"2"});
        QCOMPARE(queryRows(Conn, "SELECT QTNo FROM InvM"), QStringList{"theirs"});
        // Another table, and the same lines are finalised.
        win.table("2");
        win.save();
        QCOMPARE(queryRows(Conn, "SELECT MCode, Qty FROM Invoice WHERE InvNo=? ORDER BY SNO", {2}),
                 (QStringList{"T1|1", "J1|2"}));
        QCOMPARE(win.text("Text1"), QStringLiteral("2"));
    }

    // Lines deleted and renumbered in a reopened invoice, one added, then
    // finalised: the stored lines and totals are those on screen.
    void deletingInAReopenedInvoiceThenFinalising()
    {
        Cafe cafe;
        const int n = addInvoice({.table = 2, .qt = "RO"});
        addLine(n, 1, "T1", "TEA", 1, 100);
        addLine(n, 2, "C1", "COFFEE", 1, 150);
        addLine(n, 3, "J1", "JUICE", 1, 120);
        Window win;
        win.inv()->EditInvoice(n);
        win.answer(Msg::Answer::Yes);
        win.clickRow("MSD", 1);
        win.key("MSD", Qt::Key_Delete);
        win.item("T1", "2");
        QCOMPARE(win.lines(), (QStringList{"1|C1|COFFEE|1|150|150|True", "2|J1|JUICE|1|120|120|True",
                                           "4|T1|TEA|2|100|200|True"}));
        win.save();
        QCOMPARE(queryRows(Conn, "SELECT SNO, MCode, Qty, Net FROM Invoice WHERE InvNo=? ORDER BY SNO", {n}),
                 (QStringList{"1|C1|1|150", "2|J1|1|120", "4|T1|2|200"}));
        QCOMPARE(queryRows(Conn, "SELECT Ntotal, Stax, Locked FROM InvM WHERE InvNo=?", {n}),
                 QStringList{"470|75.2|True"});
        win.pay();
        QCOMPARE(queryRows(Conn, "SELECT Rec FROM InvM WHERE InvNo=?", {n}), QStringList{"545"});
    }

    // An invoice whose lines are all gone reopens as a new invoice under
    // its own number: finalising it makes a new invoice and leaves the
    // stored one as it was.
    void reopeningAnInvoiceWithoutLinesThenFinalising()
    {
        Cafe cafe;
        const int empty = addInvoice({.table = 3, .qt = "EMPTY"});
        Window win;
        win.inv()->EditInvoice(empty);
        QCOMPARE(win.text("Text1"), QString::number(empty));
        QCOMPARE(win.text("Text4"), QStringLiteral("EMPTY"));
        QVERIFY(!win.enabled("WB5"));
        win.item("C1", "1");
        win.save();
        QCOMPARE(win.boxes.last().title, QStringLiteral("Table")); // the stored invoice holds its table
        win.table("4");
        win.save();
        QCOMPARE(win.boxes.last().title, QStringLiteral("QT#")); // and its QT number
        win.qt("EMPTY2");
        win.save();
        const int made = win.text("Text1").toInt();
        QVERIFY(made != empty);
        QCOMPARE(queryRows(Conn, "SELECT InvNo, TNO, QTNo, Locked FROM InvM ORDER BY InvNo"),
                 (QStringList{QString("%1|3|EMPTY|True").arg(empty), QString("%1|4|EMPTY2|True").arg(made)}));
        QCOMPARE(queryRows(Conn, "SELECT InvNo, MCode FROM Invoice"), QStringList{QString("%1|C1").arg(made)});
    }

    // ----------------------------------------------------------- swaps --

    // The source table's order was paid at another workstation after the
    // lists were drawn: nothing moves, the window says so and redraws.
    void aSwapOnAStaleListMovesNothing()
    {
        Cafe cafe;
        const int atOne = addInvoice({.table = 1, .qt = "one"});
        const int atTwo = addInvoice({.table = 2, .qt = "two"});
        Window win;
        QCOMPARE(win.items("List2"), (QStringList{"1", "2"}));
        {
            Workstation2 other(cafe);
            payAsStored(*other.book, atOne);
        }
        QVERIFY(win.chooseItem("List2", "1"));
        QVERIFY(win.chooseItem("List3", "2"));
        win.boxes.clear();
        win.answer(Msg::Answer::Yes);
        win.click("WB2");
        QCOMPARE(win.boxes.count(), 2);
        QCOMPARE(win.boxes.last().title, QStringLiteral("Swap"));
        QVERIFY(win.boxes.last().text.contains(QStringLiteral("the table lists have changed")));
        QCOMPARE(queryRows(Conn, "SELECT InvNo, TNO, Locked FROM InvM ORDER BY InvNo"),
                 (QStringList{QString("%1|1|False").arg(atOne), QString("%1|2|True").arg(atTwo)}));
        QCOMPARE(win.items("List2"), QStringList{"2"});
    }

    // Another workstation finalises onto the target table after the lists
    // were drawn: the move becomes an exchange, and no order is lost.
    void aSwapRacingAFinaliseOntoTheTarget()
    {
        Cafe cafe;
        const int mine = addInvoice({.table = 1, .qt = "mine"});
        Window win;
        QCOMPARE(win.items("List2"), QStringList{"1"});
        int theirs = 0;
        {
            Workstation2 other(cafe);
            theirs = addInvoice({.table = 2, .qt = "theirs"}, other.conn);
        }
        QVERIFY(win.chooseItem("List2", "1"));
        QVERIFY(win.chooseItem("List3", "2"));
        win.answer(Msg::Answer::Yes);
        win.click("WB2");
        QCOMPARE(queryRows(Conn, "SELECT InvNo, TNO, Locked FROM InvM ORDER BY InvNo"),
                 (QStringList{QString("%1|2|True").arg(mine), QString("%1|1|True").arg(theirs)}));
        QCOMPARE(win.items("List2"), (QStringList{"1", "2"}));
    }

    // Two open orders at table 1, the later a take-away that holds its
    // table number; a swap 1 -> 3 moves the earlier. The window's table box
    // follows only when the order on screen is the one moved, and the
    // invoice on screen then saves at the table its order is at.
    void aSwapMovesTheTableBoxOfItsOwnOrderOnly_data()
    {
        QTest::addColumn<bool>("earlierOnScreen");
        QTest::newRow("the moved order on screen") << true;
        QTest::newRow("the order that stays on screen") << false;
    }
    void aSwapMovesTheTableBoxOfItsOwnOrderOnly()
    {
        QFETCH(bool, earlierOnScreen);
        Cafe cafe;
        const int earlier = addInvoice({.table = 1, .qt = "E"});
        addLine(earlier, 1, "T1", "TEA", 1, 100);
        const int later = addInvoice({.table = 1, .qt = "L", .orderType = 2});
        Conn.exec("UPDATE InvM SET Stax=? WHERE InvNo=?", {Decimal(0), later});
        addLine(later, 1, "T1", "TEA", 1, 100);
        const int onScreen = earlierOnScreen ? earlier : later;
        Window win;
        win.inv()->EditInvoice(onScreen);
        QCOMPARE(win.text("Text3"), QStringLiteral("1"));
        QCOMPARE(win.text("LblTB"), QStringLiteral("Window"));
        QVERIFY(win.chooseItem("List2", "1"));
        QVERIFY(win.chooseItem("List3", "3"));
        win.answer(Msg::Answer::Yes);
        win.click("WB2");
        QCOMPARE(queryRows(Conn, "SELECT InvNo, TNO FROM InvM ORDER BY InvNo"),
                 (QStringList{QString("%1|3").arg(earlier), QString("%1|1").arg(later)}));
        QCOMPARE(win.text("Text3"), earlierOnScreen ? QStringLiteral("3") : QStringLiteral("1"));
        QCOMPARE(win.text("LblTB"), earlierOnScreen ? QStringLiteral("GARDEN SIDE") : QStringLiteral("Window"));
        win.boxes.clear();
        win.type("Text5", "5");
        win.save();
        QCOMPARE(win.boxes.count(), 1); // the question alone
        QCOMPARE(queryRows(Conn, "SELECT TNO, Persons, Locked FROM InvM WHERE InvNo=?", {onScreen}),
                 QStringList{earlierOnScreen ? "3|5|True" : "1|5|True"});
    }

    // Another workstation's write held open while this one acts: the act
    // waits for it and then sees it. A payment of the source table's order
    // during a swap: the swap moves both orders as it finds them or neither;
    // here the paid order has left the source table, so nothing moves, the
    // target's guests stay, and the window says so. A cancellation or a
    // payment during the save of a reopened invoice: nothing is saved over
    // it. Another save during a payment: nothing is received but the amount
    // shown.
    void anActRacingAWriteHeldOpen_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QStringList>("stored"); // InvNo|TNO|Persons|Rec|Locked|Cancelled
        QTest::addColumn<QString>("said");
        QTest::newRow("a swap, a payment")
            << "swap" << "UPDATE InvM SET Rec=116, Locked=? WHERE InvNo=1"
            << QStringList{"1|1|2|116|False|False", "2|2|2|0|True|False"} << "Swap";
        QTest::newRow("a save, a cancellation")
            << "save" << "UPDATE InvM SET Cancelled=?, Locked=? WHERE InvNo=1"
            << QStringList{"1|1|2|0|False|True", "2|2|2|0|True|False"} << "Save";
        QTest::newRow("a save, a payment")
            << "save" << "UPDATE InvM SET Rec=116, Locked=? WHERE InvNo=1"
            << QStringList{"1|1|2|116|False|False", "2|2|2|0|True|False"} << "Save";
        QTest::newRow("a payment, a save with a line more")
            << "paid" << "UPDATE InvM SET Ntotal=250, Stax=40, Locked=? WHERE InvNo=1"
            << QStringList{"1|1|2|0|True|False", "2|2|2|0|True|False"} << "Paid";
        QTest::newRow("a payment, a move to another table")
            << "paid" << "UPDATE InvM SET TNO=3, Ntotal=100, Locked=? WHERE InvNo=1"
            << QStringList{"1|3|2|0|True|False", "2|2|2|0|True|False"} << "Paid";
    }
    void anActRacingAWriteHeldOpen()
    {
        QFETCH(QString, act);
        QFETCH(QString, theirs);
        QFETCH(QStringList, stored);
        QFETCH(QString, said);
        Cafe cafe;
        QCOMPARE(addInvoice({.table = 1, .qt = "one"}), 1);
        addLine(1, 1, "T1", "TEA", 1, 100);
        addInvoice({.table = 2, .qt = "two"});
        Window win;
        if (act == "swap") {
            QVERIFY(win.chooseItem("List2", "1"));
            QVERIFY(win.chooseItem("List3", "2"));
        } else {
            win.inv()->EditInvoice(1);
            if (act == "save")
                win.type("Text5", "6");
        }

        WriteHeldOpen other(cafe.db, [&](Connection &conn) {
            Params p{false};
            if (theirs.contains("Cancelled"))
                p = {true, false};
            else if (theirs.contains("Ntotal"))
                p = {true};
            conn.exec(theirs, p);
        });
        win.boxes.clear();
        win.answer(Msg::Answer::Yes);
        win.click(act == "swap" ? "WB2" : act == "save" ? "WB1" : "WB5");
        const QString failure = other.finish();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(queryRows(Conn, "SELECT InvNo, TNO, Persons, Rec, Locked, Cancelled FROM InvM ORDER BY InvNo"),
                 stored);
        QCOMPARE(win.boxes.last().title, said);
        QVERIFY(win.boxes.last().text.contains(act == "swap" ? "nothing was moved"
                                               : act == "save" ? "Nothing was saved"
                                                               : "Nothing was received"));
        QStringList open;
        for (const QString &row : stored)
            if (row.section('|', 4, 4) == "True")
                open << row.section('|', 1, 1);
        open.sort();
        QCOMPARE(win.items("List2"), open);
    }
};

QTEST_MAIN(TestCashierSteps)
#include "tst_cashiersteps.moc"
