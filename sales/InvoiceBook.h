#pragma once
// The invoice book: what the sale invoice window and the invoice log write
// into InvM and Invoice. Finalising, payment, reopening, a table swap and a
// cancellation are each one transaction: all of it happens or none.
//
// Checks that two workstations can race (a table held by an open order, a QT
// number in use) are made again inside the finalising transaction, under a
// lock that every finalise and swap takes (SQLite's write lock; on
// PostgreSQL a transaction-level advisory lock), so two of them take turns.

#include "Connection.h"
#include "Decimal.h"
#include "InvoiceStaging.h"
#include "Value.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <utility>
#include <vector>

class InvoiceBook {
public:
    // The header values that finalising writes.
    struct Header {
        QDate date;   // new invoices only
        QTime time;   // new invoices only
        int waiter = 0, orderType = 0, table = 0, persons = 0, shift = 0, user = 0;
        QString qtNo;
        Decimal total, salesTax, serviceCharge, discount;
    };

    enum class Refusal { None, TableBooked, QtNoUsed };
    struct Finalised {
        Refusal refusal = Refusal::None;
        int invNo = 0; // the number the invoice is stored under
    };

    // An invoice as reopening reads it (QSaleInvM), values as stored.
    struct Stored {
        Value waiter, waiterName, table, tableName, orderType, orderTypeName, shift, shiftName, qtNo, persons,
            date, time, serviceCharge, discount;
    };

    enum class CancelOutcome { Cancelled, NoInvoice, AlreadyCancelled, Paid };

    // (table, invoice number) of an open order.
    using HeldOrder = std::pair<int, int>;

    InvoiceBook(Connection &conn, InvoiceStaging &staging);

    // Whether an open invoice other than `except` holds the table.
    bool tableBooked(int table, std::optional<int> except = std::nullopt);
    // Whether an invoice other than `except` carries the QT number (paid and
    // cancelled ones included; letter case ignored).
    bool qtNoUsed(const QString &qtNo, std::optional<int> except = std::nullopt);

    // Finalises the lines staged under `stagingNo`: a new invoice gets a new
    // InvM row (its number assigned by the database); a reopened invoice
    // (`reopened`, stagingNo its own number) has its row rewritten, keeping
    // Dat, InvTime, Rec and Remarks. Either way the row becomes open
    // (Locked 1, Cancelled 0), the invoice's lines are replaced by the staged
    // ones under the stored number, and the staged rows are removed. A
    // dine-in invoice is refused when its table is booked meanwhile; any
    // invoice when its QT number is taken meanwhile; nothing is stored then.
    Finalised finalise(int stagingNo, bool reopened, bool dineIn, const Header &h);

    // What became of a payment: recorded, or nothing stored because the
    // invoice is no longer an open order (paid or cancelled meanwhile, at
    // another workstation or earlier here) or no longer stored.
    enum class PayOutcome { Paid, AlreadyPaid, Cancelled, NoInvoice };
    struct Payment {
        PayOutcome outcome = PayOutcome::NoInvoice;
        Decimal received; // what Rec now holds (Paid only)
    };
    // Records the amount due of the invoice as stored as received and frees
    // its table, only while the invoice is open and not cancelled.
    Payment pay(int invNo);

    // The invoice as QSaleInvM shows it; nothing when there is no such row.
    std::optional<Stored> read(int invNo);
    // Stages the saved lines of invoice `invNo` for changing.
    InvoiceStaging::Copied reopen(int invNo, bool editable);

    // Exchanges the open orders of two tables: the first open invoice of
    // table `from` (the lowest number) moves to table `to`, and the open
    // invoices that were at `to` move to `from`. To a free table this is a
    // move. When table `from` holds no open order (any more), nothing moves
    // and the result is false.
    bool swap(int from, int to);

    // Cancels an open invoice (Cancelled 1, Locked 0). A paid, an already
    // cancelled or a missing invoice is left alone; the outcome says which.
    CancelOutcome cancel(int invNo);

    // Open orders, newest first: all of them, or those of one day.
    std::vector<HeldOrder> heldOrders(std::optional<QDate> day = std::nullopt);
    // The tables that open orders hold (table 0 left out), ascending, a table
    // once per open order.
    std::vector<int> occupiedTables();

private:
    // Taken first by every finalise and swap.
    void lock();

    Connection &m_conn;
    InvoiceStaging &m_staging;
};
