// The names the sale invoice window shows under its header boxes (the order
// type, the table, the waiter) and the signed-in cashier's name, on both
// engines: each shows whole when its label can hold it (a little smaller, or
// on a second line), otherwise as its beginning ending in "…"; never a piece
// from the middle of it.

#include "InvoiceWindow.h"

using namespace TestSupport;
using namespace SalesFixture;
using namespace InvoiceTest;

namespace {
// The café's screen, on which the window is maximised.
void cafeScreen()
{
    useOffscreenScreen({1366, 768});
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(cafeScreen)

class TestNameLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        REQUIRE_ENGINE();
        requireUsableFont();
    }
    void init() { signInCashier(); }

    void headerNames_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("waiter");
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<bool>("whole"); // room enough for each name
        QTest::newRow("short") << "Dine In" << "Window" << "Ali" << "Nadia" << true;
        QTest::newRow("a little smaller or on two lines")
            << "Take Away Counter" << "Garden Terrace" << "Maria Gonzalez Fernandez" << "Nadia Rahman" << true;
        QTest::newRow("longer than the room")
            << "Home Delivery Through The Back Door Of The Kitchen"
            << "Garden Terrace Corner Table Beside the Old Olive Tree by Gate"
            << "Maria Gonzalez Fernandez de la Cruz"
            << "Muhammad Abdullah ibn Rashid al-Farouqi of the Northern Quarter, Head Cashier of the Evening Shift"
            << false;
    }
    void headerNames()
    {
        QFETCH(QString, order);
        QFETCH(QString, table);
        QFETCH(QString, waiter);
        QFETCH(QString, cashier);
        QFETCH(bool, whole);
        Cafe cafe;
        Conn.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
                  {4, order, false, Decimal(0), Decimal(0)});
        Conn.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {7, table, "Hall"});
        Conn.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {8, waiter, "8"});
        CurUserName = cashier;
        Window win;
        win.orderType("4");
        win.table("7");
        win.waiter("8");

        // The names as stored (a table's in capitals), whole behind the label.
        QCOMPARE(win.text("LblOrd"), order);
        QCOMPARE(win.text("LblTB"), table.toUpper());
        QCOMPARE(win.text("LblWN"), waiter);
        QCOMPARE(win.text("LblLogin"), "[" + cashier + "]");
        QStringList faults;
        for (const char *label : {"LblOrd", "LblTB", "LblWN", "LblLogin"}) {
            if (const QString cut = cutName(win, label); !cut.isEmpty())
                faults << cut;
            else if (whole && shownLines(win, label).join(QString()).endsWith(u'…'))
                faults << QStringLiteral("%1: shortened to '%2'").arg(label, shownLines(win, label).join(u'|'));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestNameLabels)
#include "tst_namelabels.moc"
