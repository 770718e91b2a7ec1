#pragma once
// What an invoice holds as values, and whether the invoice on screen is
// stored as it is shown.
//
// The sale invoice window keeps the invoice row as it last stored or read
// it. The invoice is unsaved exactly when what Save would store (the header,
// the amounts, the lines) differs from that row, however the values on
// screen came to change; a new invoice is unsaved once it has a line. Writes
// that another workstation can make stale state that row as the one they
// expect to find.

#include "Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

// One line of an invoice: its number, item, rates, quantity and total.
struct InvoiceLine {
    int sno = 0;
    QString code, name;
    Decimal cost, rate;
    int qty = 0;
    Decimal total;
    bool operator==(const InvoiceLine &) const = default;
};

// What Save stores of an invoice.
struct InvoiceValues {
    int waiter = 0, orderType = 0, table = 0, persons = 0, shift = 0;
    QString qtNo;
    Decimal total, salesTax, serviceCharge, discount;
    std::vector<InvoiceLine> lines;

    bool operator==(const InvoiceValues &) const = default;

    // The net total: the invoice total with its tax and service charge.
    Decimal net() const { return total + salesTax + serviceCharge; }
    // What the guests pay: the net less the discount, whole.
    Decimal amountDue() const;
    // Throws std::range_error naming the first figure that lies beyond what
    // an amount holds.
    void checkAmounts() const;
};

// An invoice as it is stored: its number and what tells it apart from a
// later invoice of the same number (its date and time: clearing the sale
// records starts the numbers again), whether it is an open order or
// cancelled, and its values.
struct InvoiceRow {
    int invNo = 0;
    QDate date;
    QTime time;
    bool locked = false, cancelled = false;
    InvoiceValues values;
    bool operator==(const InvoiceRow &) const = default;
};

class InvoiceState {
public:
    // A new invoice: nothing of it is stored.
    void forget() { m_row.reset(); }
    // The row as the window stored or read it.
    void remember(const InvoiceRow &row) { m_row = row; }
    const std::optional<InvoiceRow> &stored() const { return m_row; }
    std::optional<int> storedNo() const;

    // Whether `shown`, what Save would store now, is not stored as shown.
    bool unsaved(const InvoiceValues &shown) const;

    // This window recorded the payment: the row is no longer an open order.
    void paid();
    // This window moved the invoice to another table.
    void movedTo(int table);

private:
    std::optional<InvoiceRow> m_row;
};
