#pragma once
// The money figures of the sale invoice on screen, computed from the texts
// that the window shows: the line grid's totals and quantities, the order
// type's tax and discount settings, and the two typed amounts.
//
// Two roundings meet here. The sums of the line totals and of the quantities
// are whole numbers: after every addition the sum is rounded to a whole
// number, a half going to the even neighbour, and it must stay within 32 bits.
// Every figure shown is written with the format "0.00" or "0", a half going
// away from zero. Each later figure reads the earlier one as it is shown.

#include <QString>
#include <vector>

struct TotalsInput {
    struct Line {
        QString qty;   // the line grid's "Qty"
        QString total; // the line grid's "Total"
    };
    std::vector<Line> lines;
    QString salesTaxApplies; // "1" when sales tax applies (LbSTS)
    QString salesTaxPercent; // LbSTSR
    QString discountPercent; // LblDisc
    QString serviceCharge;   // as typed (Text8)
    QString discount;        // as shown (Text10)
};

struct TotalsFigures {
    QString invoiceTotal;     // Label9: T
    QString salesTax;         // Label10
    QString netTotal;         // Label12
    QString discount;         // Text10: computed from the percent, or left as it was
    bool discountComputed = false;
    QString amountDue;        // Label16: whole, then ".00"
    QString statusTotal;      // Label14: "Rs : " and T
    QString statusCount;      // Label13: the number of lines and the total quantity
};

// Throws std::range_error with a message for the cashier when a sum leaves
// the 32-bit range or an amount cannot be represented.
TotalsFigures ComputeTotals(const TotalsInput &in);
