// The invoice totals as the cashier sees them: the worked figures of the
// trade, both roundings, and sums that leave their range.

#include "InvoiceTotals.h"

#include <QtTest>
#include <stdexcept>

using Lines = QList<QPair<QString, QString>>;

namespace {

// Lines as "qty x total" pairs.
TotalsInput input(const Lines &lines, bool tax, const QString &taxPercent,
                  const QString &charge, const QString &discPercent, const QString &discount)
{
    // Every figure goes in as text, as the cashier types it, so ComputeTotals does its own parsing
    // and rounding.
    TotalsInput in;
    for (const auto &l : lines)
        in.lines.push_back({l.first, l.second});
    // The tax flag travels as the text "1" or "0", not as a bool.
    in.salesTaxApplies = tax ? "1" : "0";
    in.salesTaxPercent = taxPercent;
    in.serviceCharge = charge;
    in.discountPercent = discPercent;
    in.discount = discount;
    return in;
}

} // namespace

class TestInvoiceTotals : public QObject {
    Q_OBJECT
private slots:
    void figures_data()
    {
        QTest::addColumn<QStringList>("totals"); // line totals, quantity 1 each
        QTest::addColumn<bool>("tax");
        QTest::addColumn<QString>("taxPercent");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QString>("discPercent");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QStringList>("expected"); // Label9, Label10, Label12, Text10, Label16
        QTest::addColumn<bool>("computed");

        // Traced: 1000 + 250 = 1250; 16 % tax is 200; net 1250 + 200 + 50 = 1500; 10 % off is 150;
        // due 1350. A percent given makes the discount computed.
        QTest::newRow("tax, charge and discount percent")
            << QStringList{"1000", "250"} << true << "16" << "50" << "10" << "0.00"
            << QStringList{"1250.00", "200.00", "1500.00", "150.00", "1350.00"} << true;
        // 1005 at 17 % is 170.85, the net 1175.85; the amount due is a whole 1176.
        QTest::newRow("a half in the tax rounds away from zero")
            << QStringList{"1005"} << true << "17" << "0" << "0" << "0.00"
            << QStringList{"1005.00", "170.85", "1175.85", "0.00", "1176.00"} << false;
        // 5 % of 1010 is 50.50, the net 1060.50, and its half rounds the due up to 1061.
        QTest::newRow("a half in the net rounds up")
            << QStringList{"1010"} << true << "5" << "0" << "0" << "0.00"
            << QStringList{"1010.00", "50.50", "1060.50", "0.00", "1061.00"} << false;
        // A typed discount without a percent is shown as typed ("100", not "100.00") and is not
        // marked computed.
        QTest::newRow("no tax, typed discount")
            << QStringList{"800"} << false << "0" << "0" << "0" << "100"
            << QStringList{"800.00", "0.00", "800.00", "100", "700.00"} << false;
        // Nothing stops the discount passing the net: the due goes negative, -50.00.
        QTest::newRow("typed discount above the net")
            << QStringList{"100"} << false << "0" << "0" << "0" << "150"
            << QStringList{"100.00", "0.00", "100.00", "150", "-50.00"} << false;
        QTest::newRow("no tax whatever the percent")
            << QStringList{"400"} << false << "16" << "0" << "0" << "0.00"
            << QStringList{"400.00", "0.00", "400.00", "0.00", "400.00"} << false;
        // With no lines the sums are zero, and the net is the service charge alone.
        QTest::newRow("no lines: the net is the charge")
            << QStringList{} << true << "16" << "30" << "0" << "0.00"
            << QStringList{"0.00", "0.00", "30.00", "0.00", "30.00"} << false;
        // Each addition rounds the sum half to even: 12.5 -> 12, 12 + 1.5 =
        // 13.5 -> 14.
        QTest::newRow("running sum rounds half to even")
            << QStringList{"12.5", "1.5"} << false << "0" << "0" << "0" << "0.00"
            << QStringList{"14.00", "0.00", "14.00", "0.00", "14.00"} << false;
        // 17.5 % of 333 is 58.275, shown 58.28; the net is 391.28; 2.5 % of it is 9.782, shown
        // 9.78; 391.28 - 9.78 = 381.50, whose half rounds the due up to 382.
        QTest::newRow("a percent with decimals")
            << QStringList{"333"} << true << "17.5" << "0" << "2.5" << "0.00"
            << QStringList{"333.00", "58.28", "391.28", "9.78", "382.00"} << true;
        // The discount text is shown as typed but counts as zero, so the due equals the net,
        // 90.00.
        QTest::newRow("non-numeric discount counts as none")
            << QStringList{"90"} << false << "0" << "0" << "0" << "abc"
            << QStringList{"90.00", "0.00", "90.00", "abc", "90.00"} << false;
    }
    void figures()
    {
        QFETCH(QStringList, totals);
        QFETCH(bool, tax);
        QFETCH(QString, taxPercent);
        QFETCH(QString, charge);
        QFETCH(QString, discPercent);
        QFETCH(QString, discount);
        QFETCH(QStringList, expected);
        QFETCH(bool, computed);
        Lines lines;
        // Every line gets quantity 1, so each line total in the row is also that line's amount.
        for (const QString &t : totals)
            lines << qMakePair(QStringLiteral("1"), t);
        const TotalsFigures f = ComputeTotals(input(lines, tax, taxPercent, charge, discPercent, discount));
        QCOMPARE((QStringList{f.invoiceTotal, f.salesTax, f.netTotal, f.discount, f.amountDue}), expected);
        QCOMPARE(f.discountComputed, computed);
        // The status total repeats the invoice total after "Rs : ".
        QCOMPARE(f.statusTotal, "Rs : " + expected[0]);
    }

    void statusStripCountsLinesAndQuantity()
    {
        const TotalsFigures f = ComputeTotals(input({{"2", "100"}, {"3", "90"}, {"1.5", "10"}}, false, "0", "0", "0", "0"));
        // 2 + 3 = 5, + 1.5 = 6.5 -> 6 (half to even).
        QCOMPARE(f.statusCount, QStringLiteral("  Items : 3        Qty : 6"));
        // With no lines, both counts are zero and the total reads "0.00".
        const TotalsFigures none = ComputeTotals(input({}, false, "0", "0", "0", "0.00"));
        QCOMPARE(none.statusCount, QStringLiteral("  Items : 0        Qty : 0"));
        QCOMPARE(none.statusTotal, QStringLiteral("Rs : 0.00"));
    }

    void sumsBeyondTheirRangeAreRefused_data()
    {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("charge");
        // 2147483000 + 1000 = 2147484000 passes the largest 32-bit int, 2147483647.
        QTest::newRow("line totals beyond 32 bits")
            << Lines{{"1", "2147483000"}, {"1", "1000"}} << "0";
        // 2147483647 + 1 passes the same limit in the quantity sum.
        QTest::newRow("quantities beyond 32 bits")
            << Lines{{"2147483647", "1"}, {"1", "1"}} << "0";
        QTest::newRow("a service charge beyond every amount")
            << Lines{{"1", "1"}} << "99999999999999999999";
    }
    void sumsBeyondTheirRangeAreRefused()
    {
        QFETCH(Lines, lines);
        QFETCH(QString, charge);
        // Each row must end in a range_error whose text says "too large"; a normal return fails
        // the test.
        try {
            ComputeTotals(input(lines, true, "16", charge, "0", "0"));
            QFAIL("no refusal");
        } catch (const std::range_error &e) {
            QVERIFY(QString::fromUtf8(e.what()).contains("too large"));
        }
    }
};

QTEST_APPLESS_MAIN(TestInvoiceTotals)
#include "tst_invoicetotals.moc"
