/*
 * Turns the window's texts into its money figures in one pass. The line totals and quantities are
 * summed first; tax, net, discount and amount due follow in that order, and each later step reads
 * the earlier figure back as it was formatted. An overflow anywhere in the arithmetic becomes one
 * range_error worded for the cashier. AmountToStore's own range_error passes through with its
 * message unchanged.
 */
#include "InvoiceTotals.h"

#include "NumberText.h"
#include "SalesValues.h"

#include <stdexcept>

namespace {
const QString TwoPlaces = QStringLiteral("0.00");
const QString Whole = QStringLiteral("0");
} // namespace

TotalsFigures ComputeTotals(const TotalsInput &in)
{
    try {
        RunningSum total, quantity;
        for (const TotalsInput::Line &line : in.lines) {
            total.add(ReadNumber(line.total));
            quantity.add(ReadNumber(line.qty));
        }
        const Decimal T(total.value());

        TotalsFigures out;
        out.invoiceTotal = FormatNumber(T, TwoPlaces);

        Decimal tax;
        // Tax applies only when the flag reads as exactly 1; any other text leaves the tax at
        // zero.
        if (ReadNumber(in.salesTaxApplies) == Decimal(1)) {
            const Decimal raised = T * ReadNumber(in.salesTaxPercent);
            // Dividing to two more places than the product keeps percent/100 exact before
            // formatting rounds it: 1234 at 16 gives 19744/100 = 197.44.
            tax = raised.divide(Decimal(100), raised.scale() + 2, Rounding::HalfAwayFromZero);
        }
        out.salesTax = FormatNumber(tax, TwoPlaces);

        // The net total adds the tax as shown, rounded to two places; typed
        // amounts count as they are stored.
        const Decimal net = T + ReadNumber(out.salesTax) + TypedAmount(in.serviceCharge);
        AmountToStore(net, QStringLiteral("The net total"));
        out.netTotal = FormatNumber(net, TwoPlaces);

        const Decimal percent = ReadNumber(in.discountPercent);
        // With no positive percent, the discount stays as shown and discountComputed stays false.
        out.discount = in.discount;
        if (percent > Decimal(0)) {
            // The percent is taken of the net as formatted, so the discount matches the figure on
            // screen.
            const Decimal raised = percent * ReadNumber(out.netTotal);
            out.discount = FormatNumber(raised.divide(Decimal(100), raised.scale() + 2, Rounding::HalfAwayFromZero),
                                        TwoPlaces);
            out.discountComputed = true;
        }

        const Decimal due = (ReadNumber(out.netTotal) - TypedAmount(out.discount)).rounded(0, Rounding::HalfAwayFromZero);
        AmountToStore(due, QStringLiteral("The amount due"));
        // The due is whole and ".00" is appended to match the other figures: a net of 1441.44 less
        // 0.00 rounds to 1441 and shows as 1441.00.
        out.amountDue = FormatNumber(due, Whole) + QStringLiteral(".00");
        out.statusTotal = QStringLiteral("Rs : ") + out.invoiceTotal;
        out.statusCount = QStringLiteral("  Items : %1        Qty : %2").arg(in.lines.size()).arg(quantity.value());
        return out;
    } catch (const std::overflow_error &) {
        throw std::range_error("The amounts of this invoice are too large to be added up. "
                               "Lower the quantity, the service charge or the discount, please.");
    }
}
