// Whether the invoice on screen is stored as it is shown: a comparison of
// values, whatever changed them; the limits an invoice's figures keep; and
// typed amounts taken as they are stored.

#include "InvoiceState.h"
#include "SalesValues.h"

#include <QtTest>
#include <functional>
#include <stdexcept>

namespace {

// A dine-in invoice at table 2 by waiter 1 for two persons: a tea and two
// coffees, 400 and 16 % tax.
InvoiceValues invoice()
{
    InvoiceValues v;
    v.waiter = 1;
    v.orderType = 1;
    v.table = 2;
    v.persons = 2;
    v.shift = 1;
    v.qtNo = "Q1";
    v.total = Decimal(400);
    v.salesTax = Decimal(64);
    // The lines fill their fields by position; the second line, quantity 2 at 150, makes 300, so
    // the two line totals sum to the 400 total, and 64 is 16 % of that 400.
    v.lines = {{1, "T1", "TEA", Decimal(40), Decimal(100), 1, Decimal(100)},
               {2, "C1", "COFFEE", Decimal(60), Decimal(150), 2, Decimal(300)}};
    return v;
}

// Wraps the values as a locked row numbered 7; remember() takes this row, storedNo() then reports
// 7, and paid() is checked against its locked flag.
InvoiceRow stored(const InvoiceValues &v)
{
    InvoiceRow r;
    r.invNo = 7;
    r.locked = true;
    r.values = v;
    return r;
}

} // namespace

// The data-driven test below puts std::function values into a QTest column, which needs them
// declared as a meta-type.
Q_DECLARE_METATYPE(std::function<void(InvoiceValues &)>)

class TestInvoiceState : public QObject {
    Q_OBJECT
private slots:
    void aNewInvoiceIsUnsavedOnceItHasALine()
    {
        InvoiceState s;
        InvoiceValues v = invoice();
        // With no row remembered, storedNo() stays empty and an invoice counts as unsaved only
        // while it has at least one line.
        QVERIFY(s.unsaved(v));
        QVERIFY(!s.storedNo());
        v.lines.clear();
        QVERIFY(!s.unsaved(v)); // nothing to store, whatever the header holds
    }

    // Every value Save stores counts, however it changed on screen.
    void anyValueThatDiffersFromTheStoredRowIsUnsaved_data()
    {
        using Change = std::function<void(InvoiceValues &)>;
        // Each row changes exactly one value of a fresh fixture invoice, so a failing row names
        // the one value the comparison missed.
        QTest::addColumn<Change>("change");
        QTest::newRow("waiter") << Change([](InvoiceValues &v) { v.waiter = 2; });
        QTest::newRow("order type") << Change([](InvoiceValues &v) { v.orderType = 2; });
        QTest::newRow("table") << Change([](InvoiceValues &v) { v.table = 3; });
        QTest::newRow("persons") << Change([](InvoiceValues &v) { v.persons = 4; });
        QTest::newRow("shift") << Change([](InvoiceValues &v) { v.shift = 2; });
        QTest::newRow("QT number") << Change([](InvoiceValues &v) { v.qtNo = "Q2"; });
        // Only the letter case differs ("q1" against "Q1"), so the QT number must compare
        // case-sensitively to count as unsaved.
        QTest::newRow("QT number's letter case") << Change([](InvoiceValues &v) { v.qtNo = "q1"; });
        QTest::newRow("total") << Change([](InvoiceValues &v) { v.total = Decimal(401); });
        QTest::newRow("tax") << Change([](InvoiceValues &v) { v.salesTax = Decimal(68); });
        QTest::newRow("service charge") << Change([](InvoiceValues &v) { v.serviceCharge = Decimal(1); });
        QTest::newRow("discount by a hundredth") << Change([](InvoiceValues &v) { v.discount = Decimal::fromString("0.01"); });
        QTest::newRow("a line's quantity") << Change([](InvoiceValues &v) { v.lines[1].qty = 3; });
        // The line total stays 100 here, so the comparison must look at code and name, not only at
        // amounts.
        QTest::newRow("a line's item, same total") << Change([](InvoiceValues &v) {
            v.lines[0].code = "J1";
            v.lines[0].name = "JUICE";
        });
        QTest::newRow("a line's number") << Change([](InvoiceValues &v) { v.lines[1].sno = 3; });
        // Copying the first line adds a line with the same number as an existing one.
        QTest::newRow("a line added") << Change([](InvoiceValues &v) { v.lines.push_back(v.lines[0]); });
        QTest::newRow("a line deleted") << Change([](InvoiceValues &v) { v.lines.pop_back(); });
    }
    void anyValueThatDiffersFromTheStoredRowIsUnsaved()
    {
        QFETCH(std::function<void(InvoiceValues &)>, change);
        InvoiceState s;
        s.remember(stored(invoice()));
        QCOMPARE(s.storedNo(), std::optional<int>(7));
        // The unchanged invoice must compare equal first, so the later unsaved result can come
        // only from the single change.
        QVERIFY(!s.unsaved(invoice()));
        InvoiceValues shown = invoice();
        change(shown);
        QVERIFY(s.unsaved(shown));
    }

    // Amounts compare by value: the database's four places are no change.
    void storedPlacesAreNoChange()
    {
        InvoiceState s;
        s.remember(stored(invoice()));
        InvoiceValues shown = invoice();
        // "400.0000" and "40.00" are the same values as 400 and 40, only written with more places,
        // so neither may count as a change.
        shown.total = Decimal::fromString("400.0000");
        shown.lines[0].cost = Decimal::fromString("40.00");
        QVERIFY(!s.unsaved(shown));
    }

    // The window's own payment and swap keep the row it expects in step.
    void itsOwnPaymentAndSwapKeepTheRowInStep()
    {
        InvoiceState s;
        s.remember(stored(invoice()));
        // paid() clears the remembered row's locked flag without making the shown invoice differ;
        // movedTo(4) then rewrites the remembered table, so the shown table 2 now counts as
        // unsaved.
        s.paid();
        QVERIFY(!s.stored()->locked);
        QVERIFY(!s.unsaved(invoice()));
        s.movedTo(4);
        QCOMPARE(s.stored()->values.table, 4);
        QVERIFY(s.unsaved(invoice()));
        s.forget();
        QVERIFY(!s.storedNo());
    }

    void theAmountDueAndItsLimits_data()
    {
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("due");      // empty: refused
        QTest::addColumn<QString>("refusal");  // the figure named
        // Traced: 400 + 64 tax + 50 charge = 514, minus 14.5 discount = 499.5, which rounds to a
        // due of 500.
        QTest::newRow("ordinary") << "50" << "14.5" << "500" << "";
        // 464 - 0.5 = 463.5 rounds away from zero to 464.
        QTest::newRow("a half away from zero") << "0" << "0.5" << "464" << "";
        // A charge of 99999999999 passes on its own, but 400 + 64 + that charge makes a net total
        // beyond the limit.
        QTest::newRow("largest charge, net beyond") << "99999999999" << "0" << "" << "The net total";
        // The net is 99999999464; a discount of -999 adds 999 to it, so the due, 100000000463, is
        // what goes beyond.
        QTest::newRow("due beyond") << "99999999000" << "-999" << "" << "The amount due";
        QTest::newRow("discount beyond") << "0" << "-100000000000" << "" << "The discount";
        // The net would be beyond as well, yet the refusal must name the service charge, so the
        // charge is refused before the net.
        QTest::newRow("charge beyond") << "100000000000" << "0" << "" << "The service charge";
    }
    void theAmountDueAndItsLimits()
    {
        QFETCH(QString, charge);
        QFETCH(QString, discount);
        QFETCH(QString, due);
        QFETCH(QString, refusal);
        InvoiceValues v = invoice();
        v.serviceCharge = Decimal::fromString(charge);
        v.discount = Decimal::fromString(discount);
        if (refusal.isEmpty()) {
            v.checkAmounts();
            QCOMPARE(v.amountDue(), Decimal::fromString(due));
            return;
        }
        try {
            v.checkAmounts();
            // Reaching this line means checkAmounts() accepted figures that this row expects to be
            // refused.
            QFAIL("refused nothing");
        } catch (const std::range_error &e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(refusal), e.what());
        }
    }

    // A typed amount enters every figure as it is stored; a box shows a
    // stored amount with all its places.
    void typedAmountsAsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("shown");
        // A typed amount keeps four places: 0.50001 becomes 0.5, and AmountText shows at least two
        // places, so it reads "0.50".
        QTest::newRow("more places") << "0.50001" << "0.5" << "0.50";
        // A half of the fourth place rounds away from zero, up for positive and down for negative
        // input.
        QTest::newRow("a half of the last place") << "0.00005" << "0.0001" << "0.0001";
        QTest::newRow("negative half") << "-0.00005" << "-0.0001" << "-0.0001";
        QTest::newRow("whole") << "100" << "100" << "100.00";
        QTest::newRow("four places") << "0.1234" << "0.1234" << "0.1234";
        // Text that is not a number enters as zero.
        QTest::newRow("no number") << "abc" << "0" << "0.00";
    }
    void typedAmountsAsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        QFETCH(QString, shown);
        QCOMPARE(TypedAmount(typed), Decimal::fromString(amount));
        QCOMPARE(AmountText(TypedAmount(typed)), shown);
    }
};

// No widgets are built, so the tests run without an application object.
QTEST_APPLESS_MAIN(TestInvoiceState)
#include "tst_invoicestate.moc"
