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
#include "InvoiceState.h"
#include "RowAsRead.h"
#include "Value.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class InvoiceBook {
public:
    // The values that finalising writes, and for a new invoice its date,
    // time and user.
    struct Header : InvoiceValues {
        QDate date;   // new invoices only
        QTime time;   // new invoices only
        int user = 0;
    };

    // Why nothing was stored: the table booked or the QT number used
    // meanwhile, the stored invoice no longer the row the window holds
    // (paid, cancelled, moved or saved again at another workstation), or the
    // staged lines no longer the ones the window shows (another copy of the
    // program under this computer's name emptied or changed them).
    enum class Refusal { None, TableBooked, QtNoUsed, Moved, LinesDiffer };
    struct Finalised {
        Refusal refusal = Refusal::None;
        int invNo = 0;   // the number the invoice is stored under
        InvoiceRow row;  // the invoice as it is stored now
    };

    // An invoice as reopening reads it (QSaleInvM), values as stored; `row`
    // is the same invoice as the window keeps it, without its lines (which
    // reopening stages).
    struct Stored {
        Value waiter, waiterName, table, tableName, orderType, orderTypeName, shift, shiftName, qtNo, persons,
            date, time, serviceCharge, discount;
        InvoiceRow row;
    };

    enum class CancelOutcome { Cancelled, NoInvoice, AlreadyCancelled, Paid, Moved };

    // (table, invoice number) of an open order.
    using HeldOrder = std::pair<int, int>;

    InvoiceBook(Connection &conn, InvoiceStaging &staging);

    // Whether an open invoice other than `except` holds the table.
    bool tableBooked(int table, std::optional<int> except = std::nullopt);
    // Whether an invoice other than `except` carries the QT number (paid and
    // cancelled ones included; letter case ignored).
    bool qtNoUsed(const QString &qtNo, std::optional<int> except = std::nullopt);

    // Finalises an invoice. A new one (`stored` none) gets a new InvM row
    // (its number assigned by the database) and the lines staged under
    // `stagingNo`. A stored one (`stored` the row as the window holds it,
    // stagingNo its number) has its row rewritten, keeping Dat, InvTime, Rec
    // and Remarks, and its lines replaced by the ones staged for it, or kept
    // as they are when `stagedLines` is false. Either way the row becomes
    // open (Locked 1, Cancelled 0) and the staged rows are removed.
    //
    // The lines stored are exactly `h.lines`, the ones the window shows:
    // nothing is stored when the lines staged (or kept) are others. Nothing
    // is stored either when a dine-in invoice's table is booked meanwhile,
    // when the QT number is taken meanwhile, or when the stored invoice is no
    // longer the row the window holds (read under a lock).
    Finalised finalise(int stagingNo, const std::optional<InvoiceRow> &stored, bool dineIn, const Header &h,
                       bool stagedLines = true);

    // What became of a payment: recorded; or nothing stored because the
    // invoice is no longer an open order (paid or cancelled meanwhile, at
    // another workstation or earlier here), no longer stored, its stored
    // amount due not the one the cashier was shown, or otherwise not the
    // row the window holds (moved or saved again elsewhere).
    enum class PayOutcome { Paid, AlreadyPaid, Cancelled, NoInvoice, AmountDiffers, Changed };
    struct Payment {
        PayOutcome outcome = PayOutcome::NoInvoice;
        Decimal received; // what Rec now holds (Paid only)
        Decimal due;      // the amount due as stored (Paid and AmountDiffers)
    };
    // Records the amount due of the invoice `held`, as the window holds it,
    // as received and frees its table, only while it is an open order stored
    // exactly as held (its number, date and time, values and lines) and its
    // amount due is `shownDue`.
    Payment pay(const InvoiceRow &held, const Decimal &shownDue);

    // Whether the invoice is stored exactly as `held`, its lines included.
    // Inside a transaction the row stays so until the transaction ends.
    bool isStored(const InvoiceRow &held);

    // The invoice row and its lines as stored; nothing when there is none.
    // `lock` reads it under a row lock, for a write in the same transaction.
    std::optional<InvoiceRow> row(int invNo, bool lock = false);

    // The invoice as QSaleInvM shows it; nothing when there is no such row.
    std::optional<Stored> read(int invNo);
    // Stages the saved lines of invoice `invNo` for changing.
    InvoiceStaging::Copied reopen(int invNo, bool editable);

    // Exchanges the open orders of two tables: the first open invoice of
    // table `from` (the lowest number) moves to table `to`, and the open
    // invoices that were at `to` move to `from`. To a free table this is a
    // move. The orders are read under a lock and moved as read, all or none:
    // when table `from` holds no open order (any more), nothing moves.
    struct Swapped {
        bool moved = false;
        int invNo = 0;             // the order that went to `to`
        std::vector<int> returned; // the orders that went to `from`
        // The table an invoice is at after the swap, when the swap moved it.
        std::optional<int> tableOf(int invNo, int from, int to) const;
    };
    Swapped swap(int from, int to);

    // Cancels an open invoice (Cancelled 1, Locked 0). A paid, an already
    // cancelled or a missing invoice is left alone; the outcome says which.
    // `asListed`, given, runs inside the cancelling transaction with the
    // invoice's row held, and tells whether the invoice is still the one the
    // caller listed; when it is not, nothing is cancelled (Moved).
    CancelOutcome cancel(int invNo, const std::function<bool()> &asListed = {});

    // Open orders, newest first: all of them, or those of one day.
    std::vector<HeldOrder> heldOrders(std::optional<QDate> day = std::nullopt);
    // The tables that open orders hold (table 0 left out), ascending, a table
    // once per open order.
    std::vector<int> occupiedTables();

private:
    // The invoice's row as stored now, read under its lock, when it is the
    // invoice `held` (its lines included): the row a write then states.
    std::optional<RowAsRead> heldAsStored(const InvoiceRow &held);
    // Taken first by every finalise and swap.
    void lock();
    // What a query appends to lock the rows it reads for a write.
    QString forUpdate() const;
    std::vector<InvoiceLine> lines(int invNo);

    Connection &m_conn;
    InvoiceStaging &m_staging;
};
