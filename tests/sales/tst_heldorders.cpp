// The held orders and the table swap of the sale invoice window on both
// engines: what the lists show, reopening by arrowing through the held
// orders, and swapping or moving open orders between tables.

#include "InvoiceWindow.h"

#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>

using namespace TestSupport;
using namespace SalesFixture;
using namespace InvoiceTest;

namespace {

// Builds the text of one held-order row as the tests expect it: the table number, twenty spaces,
// then the invoice number, so held(3, 42) gives "3", twenty spaces, "42".
QString held(int table, int invNo)
{
    return QString::number(table) + QString(20, ' ') + QString::number(invNo);
}

// Reads each invoice's TNO from InvM in the order given, so the result can be compared position by
// position with an expected list of tables.
QList<int> tablesOf(const QList<int> &invoices)
{
    QList<int> out;
    for (int n : invoices)
        out << int(LookupValue("InvM", "TNO", "InvNo=?", {n}).toInt());
    return out;
}

} // namespace

// Qt Test runs each private slot as a test function; initTestCase runs once before all of them,
// and init runs before each one, so every test starts with a cashier signed in.
class TestHeldOrders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    void init() { signInCashier(); }

    void theListsShowOpenOrdersAndTables()
    {
        Cafe cafe;
        // Dated a day earlier, so it appears in List4 only once Check1 is ticked.
        const int yesterday = addInvoice({.table = 3, .qt = "a", .dat = Today.addDays(-1)});
        const int away = addInvoice({.table = 0, .qt = "b", .orderType = 2});
        // Not locked, so it is left out of List4, and its table 2 is left out of List2.
        addInvoice({.table = 2, .locked = false, .qt = "paid"});
        const int window = addInvoice({.table = 1, .qt = "d"});
        Window win;
        QCOMPARE(win.text("Check1"), QStringLiteral("All "));
        QVERIFY(!win.checked("Check1"));
        // Today's open orders, newest first; take-away with table 0.
        QCOMPARE(win.items("List4"), (QStringList{held(1, window), held(0, away)}));
        // List2 lists occupied tables: table 3 comes from yesterday's order even though List4
        // hides it, and the take-away's table 0 is not listed.
        QCOMPARE(win.items("List2"), (QStringList{"1", "3"}));
        // List3 offers every table, occupied or not.
        QCOMPARE(win.items("List3"), (QStringList{"1", "2", "3", "4"}));
        // The table numbers' room (555 twips) and a scroll bar's.
        QCOMPARE(win.c("List4")->width(), 37 + win.c("List4")->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QCOMPARE(win.c("List4")->font().pointSizeF(), 14.25);
        QVERIFY(win.c("List4")->font().bold());
        // "All " lists earlier days too.
        win.click("Check1");
        QCOMPARE(win.items("List4"), (QStringList{held(1, window), held(0, away), held(3, yesterday)}));
        win.click("Check1");
        QCOMPARE(win.items("List4").size(), 2);

        // Finalising and paying refresh the lists.
        win.dineIn("2", "new");
        win.item("T1", "1");
        win.save();
        // Relies on the next invoice number directly following the last one added.
        const int fresh = window + 1;
        QCOMPARE(win.items("List4").first(), held(2, fresh));
        QCOMPARE(win.items("List2"), (QStringList{"1", "2", "3"}));
        // Paying takes the new order off the open lists, so table 2 leaves List2 again.
        win.pay();
        QCOMPARE(win.items("List4").first(), held(1, window));
        QCOMPARE(win.items("List2"), (QStringList{"1", "3"}));
        QCOMPARE(win.boxes.count(), 2);
    }

    // More held orders than the list can show: a scroll bar says so.
    void manyHeldOrdersShowAScrollBar()
    {
        Cafe cafe;
        // All forty are dated yesterday, so List4 starts out empty and without a scroll bar.
        for (int i = 0; i < 40; ++i)
            addInvoice({.table = 0, .qt = QString::number(i), .dat = Today.addDays(-1), .orderType = 2});
        Window win;
        auto *list = win.c<QListWidget>("List4");
        QVERIFY(!list->verticalScrollBar()->isVisible());
        win.click("Check1");
        QCOMPARE(win.items("List4").size(), 40);
        // Retried rather than checked once, because the scroll bar may only show after the list
        // has laid itself out again.
        QTRY_VERIFY(list->verticalScrollBar()->isVisible());
        // The last held order can be reached.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // After scrolling to the maximum, the fortieth row lies at least partly inside the visible
        // area.
        QVERIFY(list->viewport()->rect().intersects(list->visualItemRect(list->item(39))));
    }

    void arrowingThroughHeldOrdersReopensEach()
    {
        Cafe cafe;
        const int first = addInvoice({.table = 1, .qt = "one"});
        addLine(first, 1, "T1", "TEA", 1, 100);
        const int second = addInvoice({.table = 2, .qt = "two", .waiter = 12});
        addLine(second, 1, "C1", "COFFEE", 2, 150);
        addLine(second, 2, "J1", "JUICE", 1, 120);
        Window win;
        // F8 into the list chooses nothing yet.
        win.focus("Text4");
        win.key("Text4", Qt::Key_F8);
        QCOMPARE(win.focusName(), QStringLiteral("List4"));
        // With no row chosen, Text1 still holds the next free invoice number.
        QCOMPARE(win.text("Text1"), QString::number(second + 1));

        // The first Down reaches the newest order, which is the second invoice added.
        win.key("List4", Qt::Key_Down);
        QCOMPARE(win.text("Text1"), QString::number(second));
        QCOMPARE(win.text("Text4"), QStringLiteral("two"));
        QCOMPARE(win.text("LblWN"), QStringLiteral("Zed"));
        QCOMPARE(win.lines().size(), 2);
        // The sum of both lines: 2 × 150 + 1 × 120 = 420.00.
        QCOMPARE(win.text("Label9"), QStringLiteral("420.00"));
        // The next line serial follows the two loaded lines.
        QCOMPARE(win.text("txtSNO"), QStringLiteral("3"));
        win.key("List4", Qt::Key_Down);
        QCOMPARE(win.text("Text1"), QString::number(first));
        // A line's fields joined by "|": serial, code, name, quantity, price, amount and a flag.
        QCOMPARE(win.lines(), QStringList{"1|T1|TEA|1|100|100|True"});
        // The list stays as it was while invoices are reopened.
        QCOMPARE(win.c<QListWidget>("List4")->currentRow(), 1);
        QCOMPARE(win.items("List4").size(), 2);
        win.key("List4", Qt::Key_Up);
        QCOMPARE(win.text("Text1"), QString::number(second));
        // Enter goes on to the item code.
        win.enter("List4");
        QCOMPARE(win.focusName(), QStringLiteral("txtCode"));
        // Moving between held orders and pressing Enter raise no message box.
        QCOMPARE(win.boxes.count(), 0);
    }

    void aHeldOrderOfAnyNumberReopens()
    {
        Cafe cafe;
        // Numbers beyond seven digits.
        if (engineUnderTest() == Engine::SQLite)
            Conn.exec("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {"InvM", 123456788});
        else
            Conn.exec("SELECT setval(pg_get_serial_sequence(?, ?), ?)", {"invm", "invno", 123456788});
        const int big = addInvoice({.table = 3, .qt = "big"});
        QCOMPARE(big, 123456789);
        addLine(big, 1, "J1", "JUICE", 1, 120);
        Window win;
        QCOMPARE(win.items("List4"), QStringList{held(3, big)});
        QVERIFY(win.chooseItem("List4", held(3, big)));
        QCOMPARE(win.text("Text1"), QStringLiteral("123456789"));
        QCOMPARE(win.lines(), QStringList{"1|J1|JUICE|1|120|120|True"});
    }

    void swapping_data()
    {
        // One row per case: the starting tables, the tables picked in List2 and List3, the
        // expected tables afterwards and the expected List2 contents.
        QTest::addColumn<QList<int>>("tables"); // the open invoices' tables
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<QStringList>("occupied"); // List2 afterwards
        QTest::newRow("two occupied tables exchange") << QList<int>{1, 2} << "1" << "2" << QList<int>{2, 1}
                                                      << QStringList{"1", "2"};
        QTest::newRow("to a free table moves") << QList<int>{1, 2} << "1" << "4" << QList<int>{4, 2}
                                               << QStringList{"2", "4"};
        // Invoices at tables 3, 3 and 2: the first one at 3 goes to 2, the one at 2 goes to 3, and
        // the second one at 3 stays, which gives {2, 3, 3}.
        QTest::newRow("two open invoices at the source: the first moves")
            << QList<int>{3, 3, 2} << "3" << "2" << QList<int>{2, 3, 3} << QStringList{"2", "3", "3"};
    }
    void swapping()
    {
        QFETCH(QList<int>, tables);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, after);
        QFETCH(QStringList, occupied);
        Cafe cafe;
        QList<int> numbers;
        for (int t : tables)
            numbers << addInvoice({.table = t, .qt = QString("q%1").arg(numbers.size())});
        Window win;
        QVERIFY(win.chooseItem("List2", from));
        QVERIFY(win.chooseItem("List3", to));
        // The answer is set before the click, so the swap question gets No and no invoice moves.
        win.answer(Msg::Answer::No);
        win.click("WB2");
        QCOMPARE(win.boxes.last().text, QStringLiteral("Do you want to swap these tables?"));
        QCOMPARE(win.boxes.last().title, QStringLiteral("Swap"));
        QCOMPARE(win.boxes.last().icon, Msg::Icon::Question);
        QCOMPARE(win.boxes.last().defaultButton, Msg::Answer::Yes);
        // A No leaves every invoice at its table.
        QCOMPARE(tablesOf(numbers), tables);
        // Both tables are chosen again before the second try, which is answered Yes.
        QVERIFY(win.chooseItem("List2", from));
        QVERIFY(win.chooseItem("List3", to));
        win.answer(Msg::Answer::Yes);
        win.click("WB2");
        QCOMPARE(tablesOf(numbers), after);
        QCOMPARE(win.items("List2"), occupied);
        // Swapping closes no order, so List4 still holds one row for each invoice.
        QCOMPARE(win.items("List4").size(), tables.size());
    }

    void aSwapNeedsTwoDifferentChosenTables()
    {
        Cafe cafe;
        const int a = addInvoice({.table = 1, .qt = "a"});
        const int b = addInvoice({.table = 2, .qt = "b"});
        addInvoice({.table = 0, .qt = "c", .orderType = 2});
        Window win;
        // Nothing chosen, or only one side: nothing asked, nothing moved.
        win.click("WB2");
        // Second case: only a List3 table chosen.
        QVERIFY(win.chooseItem("List3", "2"));
        win.click("WB2");
        // Clearing List3 sets up the third case, where only a List2 table is chosen.
        win.c<QListWidget>("List3")->clearSelection();
        QVERIFY(win.chooseItem("List2", "1"));
        win.click("WB2");
        // The same table in both lists.
        QVERIFY(win.chooseItem("List3", "1"));
        win.click("WB2");
        // None of the four clicks raised a question.
        QCOMPARE(win.boxes.count(), 0);
        QCOMPARE(tablesOf({a, b}), (QList<int>{1, 2}));
    }

    void theWindowFollowsItsInvoiceToTheNewTable()
    {
        Cafe cafe;
        const int mine = addInvoice({.table = 1, .qt = "mine"});
        addLine(mine, 1, "T1", "TEA", 1, 100);
        Window win;
        // Opens the invoice in the window, so the swap below must also update the fields on
        // screen.
        win.inv()->EditInvoice(mine);
        QCOMPARE(win.text("Text3"), QStringLiteral("1"));
        QVERIFY(win.chooseItem("List2", "1"));
        QVERIFY(win.chooseItem("List3", "3"));
        win.answer(Msg::Answer::Yes);
        win.click("WB2");
        QCOMPARE(tablesOf({mine}), QList<int>{3});
        QCOMPARE(win.text("Text3"), QStringLiteral("3"));
        // The table label follows the new table's name from the fixture.
        QCOMPARE(win.text("LblTB"), QStringLiteral("GARDEN SIDE"));
        // Saving the reopened invoice keeps it at its new table.
        win.type("Text5", "4");
        win.save();
        // Saving writes the invoice back at table 3, not at the table it was opened with.
        QCOMPARE(tablesOf({mine}), QList<int>{3});
        QCOMPARE(win.boxes.count(), 2);
    }
};

// Generates the main function that runs every test slot of TestHeldOrders.
QTEST_MAIN(TestHeldOrders)
#include "tst_heldorders.moc"
