/*
 * Keeps the invoice book: invoice headers in InvM and their lines in Invoice, reached through one
 * Connection and a staging area for lines being edited. A held (open) invoice has Locked true;
 * paying or cancelling sets Locked false, so Locked, Cancelled and Rec together tell an invoice's
 * state. Each write runs in a Transaction: the rows are read, locked and compared with what the
 * window holds, and only then updated, with commit as the last step. Any refusal returns before
 * commit. finalise and swap first call lock() so that workstations doing these take turns.
 */
#include "InvoiceBook.h"

#include "SalesValues.h"

#include <algorithm>
#include <stdexcept>

namespace {
// The advisory lock key of the invoice book on PostgreSQL ("tabrel" in ASCII).
constexpr long long BookLockKey = 0x746162726560LL;

// The columns of an InvM row that the window keeps, in this order.
const QStringList RowColumnNames{"InvNo", "Dat", "InvTime", "Locked", "Cancelled", "WID", "OrdID", "TNO",
                                 "Persons", "SIT", "QTNo", "Ntotal", "Stax", "ServiceCh", "Disc"};
// Every SELECT of a whole row uses this list, so rowFrom's indexes 0 to 14 and the table `at` in
// read() depend on the order of RowColumnNames; moving a name shifts them all.
const QString RowColumns = RowColumnNames.join(QStringLiteral(", "));

// An invoice row from its values in RowColumnNames' order.
template <class ValueAt>
InvoiceRow rowFrom(const ValueAt &v)
{
    // `v` is any callable giving the value at an index of RowColumnNames; it reads from a record
    // set or, in heldAsStored, from a RowAsRead. The lines are left empty, for the caller to fill
    // or compare apart.
    InvoiceRow r;
    r.invNo = int(v(0).toInt());
    r.date = v(1).toDate();
    r.time = v(2).toTime();
    r.locked = v(3).toBool();
    r.cancelled = v(4).toBool();
    InvoiceValues &x = r.values;
    x.waiter = int(v(5).toInt());
    x.orderType = int(v(6).toInt());
    x.table = int(v(7).toInt());
    x.persons = int(v(8).toInt());
    x.shift = int(v(9).toInt());
    x.qtNo = v(10).toText();
    x.total = v(11).toDecimal();
    x.salesTax = v(12).toDecimal();
    x.serviceCharge = v(13).toDecimal();
    x.discount = v(14).toDecimal();
    return r;
}

InvoiceRow rowFrom(const RecordSet &rs, int first)
{
    // `first` is where InvNo stands in the record set: 0 for row(), 6 for read(), where six
    // display columns come first.
    return rowFrom([&](int i) { return rs.value(first + i); });
}
} // namespace

// Added only to SELECTs run inside a Transaction, where the row lock lasts until commit or the
// transaction's end.
QString InvoiceBook::forUpdate() const
{
    // SQLite: the transaction began with BEGIN IMMEDIATE and holds the write
    // lock already.
    return m_conn.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

std::vector<InvoiceLine> InvoiceBook::lines(int invNo)
{
    std::vector<InvoiceLine> out;
    RecordSet rs = m_conn.query(
        QStringLiteral("SELECT SNO, MCode, MName, Cost, STP, Qty, Net FROM Invoice WHERE InvNo=? ORDER BY SNO"), {invNo});
    while (rs.next())
        out.push_back(InvoiceLineFrom(rs));
    return out;
}

InvoiceBook::InvoiceBook(Connection &conn, InvoiceStaging &staging)
    : m_conn(conn), m_staging(staging)
{
}

// On PostgreSQL a transaction-level advisory lock, released when the transaction ends, makes
// finalise and swap on different workstations run one after the other.
void InvoiceBook::lock()
{
    // SQLite: the transaction began with BEGIN IMMEDIATE and holds the write
    // lock already.
    if (m_conn.engine() == Engine::PostgreSQL) {
        RecordSet rs = m_conn.query(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {BookLockKey});
        rs.next();
    }
}

// Counts held invoices on the table; `except` keeps a reopened invoice from counting itself. For
// example, table 5 with invoice 42 reopened gives "TNO=5 AND Locked=true AND InvNo<>42".
bool InvoiceBook::tableBooked(int table, std::optional<int> except)
{
    QString sql = QStringLiteral("SELECT count(*) FROM InvM WHERE TNO=? AND Locked=?");
    Params p{table, true};
    if (except) {
        sql += QStringLiteral(" AND InvNo<>?");
        p << *except;
    }
    RecordSet rs = m_conn.query(sql, p);
    return rs.next() && rs.value(0).toInt() > 0;
}

// Unlike tableBooked, any invoice counts here, held, paid or cancelled.
bool InvoiceBook::qtNoUsed(const QString &qtNo, std::optional<int> except)
{
    QString sql = QStringLiteral("SELECT count(*) FROM InvM WHERE QTNo=?");
    Params p{qtNo};
    if (except) {
        sql += QStringLiteral(" AND InvNo<>?");
        p << *except;
    }
    RecordSet rs = m_conn.query(sql, p);
    return rs.next() && rs.value(0).toInt() > 0;
}

// Checks run in this order, each refusal returning before commit: the stored row and lines
// unchanged, the lines to store equal to the window's, the table free, the QTNo unused. For a
// reopened invoice stagingNo is its own invoice number, which the check on stored->invNo requires.
InvoiceBook::Finalised InvoiceBook::finalise(int stagingNo, const std::optional<InvoiceRow> &stored, bool dineIn,
                                              const Header &h, bool stagedLines)
{
    h.checkAmounts();
    const bool reopened = stored.has_value();
    const std::optional<int> own = reopened ? std::optional<int>(stagingNo) : std::nullopt;

    Transaction tx(m_conn);
    lock();
    // The stored invoice must still be the row the window holds: nothing
    // another workstation stored since is written over.
    const std::optional<RowAsRead> asStored = reopened ? heldAsStored(*stored) : std::nullopt;
    if (reopened && (stored->invNo != stagingNo || !asStored))
        return {Refusal::Moved, 0, {}};
    // The lines that will be stored are the ones the window shows, or
    // nothing is stored.
    const InvoiceStaging::Table staged = reopened ? InvoiceStaging::Table::Reopened : InvoiceStaging::Table::New;
    // A reopened invoice whose lines were not staged keeps the lines it has stored; otherwise the
    // staged lines are the ones written.
    const std::vector<InvoiceLine> toStore =
        reopened && !stagedLines ? stored->values.lines : m_staging.lines(staged, stagingNo);
    if (toStore != h.lines)
        return {Refusal::LinesDiffer, 0, {}};
    if (dineIn && tableBooked(h.table, own))
        return {Refusal::TableBooked, 0, {}};
    if (qtNoUsed(h.qtNo, own))
        return {Refusal::QtNoUsed, 0, {}};

    // The INSERT below lists its columns after Rec and Remarks in this same order, so the two must
    // change together.
    const std::vector<RowAsRead::Column> values{
        {"WID", h.waiter},         {"QTNo", h.qtNo},           {"OrdID", h.orderType},
        {"TNO", h.table},          {"Persons", h.persons},     {"Ntotal", h.total},
        {"Stax", h.salesTax},      {"ServiceCh", h.serviceCharge}, {"Disc", h.discount},
        {"SIT", h.shift},          {"UID", h.user},            {"Cancelled", false},
        {"Locked", true}};
    int invNo = stagingNo;
    if (!reopened) {
        // A new invoice starts held: nothing received (Rec 0) and Locked true.
        Params p{h.date, h.time, Decimal(0), QStringLiteral("..")};
        for (const RowAsRead::Column &c : values)
            p << c.value;
        invNo = int(m_conn.insertReturningId(
            QStringLiteral("INSERT INTO InvM (Dat, InvTime, Rec, Remarks, WID, QTNo, OrdID, TNO, Persons, Ntotal,"
                           " Stax, ServiceCh, Disc, SIT, UID, Cancelled, Locked)"
                           " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            p, QStringLiteral("InvNo")));
    } else if (!asStored->update(m_conn, values)) {
        return {Refusal::Moved, 0, {}};
    }
    // The old lines are deleted first so that copying the staged lines cannot leave two sets under
    // one number.
    if (!reopened || stagedLines) {
        m_conn.exec(QStringLiteral("DELETE FROM Invoice WHERE InvNo=?"), {invNo});
        m_staging.copyToInvoice(staged, stagingNo, invNo);
    }
    m_staging.removeStaged(stagingNo);
    // Read back inside the transaction, before commit, so the caller gets the row exactly as it
    // was written.
    Finalised done{Refusal::None, invNo, *row(invNo)};
    tx.commit();
    return done;
}

// Reads the row with a lock (every column but the key) and rebuilds an InvoiceRow from it for
// comparison. The header and the lines are compared separately, and any difference gives nullopt.
// The returned RowAsRead lets a later update go through only while the row is unchanged.
std::optional<RowAsRead> InvoiceBook::heldAsStored(const InvoiceRow &held)
{
    std::optional<RowAsRead> now = RowAsRead::read(m_conn, QStringLiteral("InvM"), {{"InvNo", held.invNo}},
                                                   RowColumnNames.mid(1), true);
    if (!now)
        return std::nullopt;
    // Compared as the window reads a row (a NULL stored where the program
    // writes a number reads as 0 on both sides); the lines apart.
    InvoiceRow header = held;
    header.values.lines.clear();
    // Index 0 is the key (InvNo); indexes 1 to 14 are values()[0..13], in RowColumnNames.mid(1)
    // order.
    const auto valueAt = [&](int i) { return i == 0 ? now->key().front().value : now->values()[size_t(i - 1)].value; };
    if (rowFrom(valueAt) != header)
        return std::nullopt;
    if (lines(held.invNo) != held.values.lines)
        return std::nullopt;
    return now;
}

bool InvoiceBook::isStored(const InvoiceRow &held)
{
    return heldAsStored(held).has_value();
}

// When the row is not as held, the current row is read to say why; `due` is then set to the stored
// amount so the caller can show the changed figure.
InvoiceBook::Payment InvoiceBook::pay(const InvoiceRow &held, const Decimal &shownDue)
{
    Transaction tx(m_conn);
    // The row is held from here to the end (SQLite's write lock, taken when
    // the transaction began; a row lock on PostgreSQL), so the amount
    // received is that of the invoice as it is stored when it is paid.
    Payment p;
    const std::optional<RowAsRead> asStored = heldAsStored(held);
    if (!asStored) {
        // Why not: what became of the invoice the window holds.
        const std::optional<InvoiceRow> now = row(held.invNo);
        // A different date or time under the same number means the held invoice is gone and
        // another now has its number.
        if (!now || now->date != held.date || now->time != held.time)
            p.outcome = PayOutcome::NoInvoice; // gone, or another invoice under its number
        else if (now->cancelled)
            p.outcome = PayOutcome::Cancelled;
        else if (!now->locked)
            p.outcome = PayOutcome::AlreadyPaid;
        else if ((p.due = now->values.amountDue()) != shownDue)
            p.outcome = PayOutcome::AmountDiffers;
        else
            p.outcome = PayOutcome::Changed;
        return p;
    }
    // Past this point the stored row equals `held`, so its flags and amounts are the stored ones.
    if (held.cancelled) {
        p.outcome = PayOutcome::Cancelled;
        return p;
    }
    if (!held.locked) {
        p.outcome = PayOutcome::AlreadyPaid;
        return p;
    }
    p.due = held.values.amountDue();
    if (p.due != shownDue) {
        p.outcome = PayOutcome::AmountDiffers;
        return p;
    }
    // The whole amount due is recorded as received; Locked false marks the invoice paid.
    p.received = AmountToStore(p.due, QStringLiteral("The amount received"));
    if (!asStored->update(m_conn, {{"Rec", p.received}, {"Locked", false}})) {
        p.outcome = PayOutcome::Changed;
        return p;
    }
    tx.commit();
    p.outcome = PayOutcome::Paid;
    return p;
}

// The inner block ends the record set before lines() runs its own query. `lock` adds FOR UPDATE on
// PostgreSQL only.
std::optional<InvoiceRow> InvoiceBook::row(int invNo, bool lock)
{
    std::optional<InvoiceRow> r;
    {
        RecordSet rs = m_conn.query(QStringLiteral("SELECT ") + RowColumns + QStringLiteral(" FROM InvM WHERE InvNo=?")
                                        + (lock ? forUpdate() : QString()),
                                    {invNo});
        if (!rs.next())
            return r;
        r = rowFrom(rs, 0);
    }
    r->values.lines = lines(invNo);
    return r;
}

// QSaleInvM gives six display columns first, then RowColumns, so the row's values start at index
// 6.
std::optional<InvoiceBook::Stored> InvoiceBook::read(int invNo)
{
    Stored s;
    {
        RecordSet rs = m_conn.query(QStringLiteral("SELECT WaiterName, Tablename, OrderType, ShiftName, Dat, InvTime, ")
                                        + RowColumns + QStringLiteral(" FROM QSaleInvM WHERE InvNo=?"),
                                    {invNo});
        if (!rs.next())
            return std::nullopt;
        Value *names[] = {&s.waiterName, &s.tableName, &s.orderTypeName, &s.shiftName, &s.date, &s.time};
        for (int i = 0; i < int(std::size(names)); ++i)
            *names[i] = rs.value(i);
        const int first = int(std::size(names));
        // The values as the row holds them, in RowColumns' order.
        Value *values[] = {&s.waiter, &s.orderType, &s.table, &s.persons, &s.shift, &s.qtNo,
                           &s.serviceCharge, &s.discount};
        // Positions in RowColumnNames: 5 WID, 6 OrdID, 7 TNO, 8 Persons, 9 SIT, 10 QTNo, 13
        // ServiceCh, 14 Disc; they must match the order of `values`.
        const int at[] = {5, 6, 7, 8, 9, 10, 13, 14};
        for (int i = 0; i < int(std::size(values)); ++i)
            *values[i] = rs.value(first + at[i]);
        s.row = rowFrom(rs, first);
    }
    return s;
}

InvoiceStaging::Copied InvoiceBook::reopen(int invNo, bool editable)
{
    return m_staging.copyFromInvoice(invNo, editable);
}

// Where invoice n sits after a swap. For example, with from 3 and to 7, moved invoice 12 and
// returned {9}: tableOf(12,3,7) is 7, tableOf(9,3,7) is 3, and any other number gives nullopt.
std::optional<int> InvoiceBook::Swapped::tableOf(int n, int from, int to) const
{
    if (!moved)
        return std::nullopt;
    if (n == invNo)
        return to;
    if (std::find(returned.begin(), returned.end(), n) != returned.end())
        return from;
    return std::nullopt;
}

// The lowest-numbered held order on `from` moves to `to`, and every held order on `to` moves to
// `from`. A failed conditional update returns an empty Swapped, with moved false and no commit.
InvoiceBook::Swapped InvoiceBook::swap(int from, int to)
{
    Transaction tx(m_conn);
    lock();
    // The open orders of both tables, locked as they are read: a payment or
    // a cancellation at another workstation waits for the swap, or the swap
    // sees its outcome.
    Swapped s;
    std::optional<RowAsRead> moving;
    std::vector<RowAsRead> atTarget;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT InvNo, TNO, Dat, InvTime, Locked FROM InvM WHERE (TNO=? OR TNO=?) AND Locked=?"
                           " ORDER BY InvNo")
                + forUpdate(),
            {from, to, true});
        while (rs.next()) {
            RowAsRead order(QStringLiteral("InvM"), {{"InvNo", rs.value(0)}},
                            {{"TNO", rs.value(1)}, {"Dat", rs.value(2)}, {"InvTime", rs.value(3)},
                             {"Locked", rs.value(4)}});
            // Only the first order found on `from` moves; any further ones there stay.
            if (rs.value(1).toInt() == from && !moving)
                moving = std::move(order);
            else if (rs.value(1).toInt() == to)
                atTarget.push_back(std::move(order));
        }
    }
    if (!moving)
        return {}; // the lists were drawn before the table's order was paid, cancelled or moved
    // Each order moves as it was read, or the swap moves none.
    if (!moving->update(m_conn, {{"TNO", to}}))
        return {};
    for (const RowAsRead &order : atTarget) {
        if (!order.update(m_conn, {{"TNO", from}}))
            return {};
        s.returned.push_back(int(order.value(QStringLiteral("InvNo")).toInt()));
    }
    tx.commit();
    s.moved = true;
    s.invNo = int(moving->value(QStringLiteral("InvNo")).toInt());
    return s;
}

// `asListed` runs once the row is read and locked, inside the transaction, so the caller can check
// that its list still matches; false gives Moved.
InvoiceBook::CancelOutcome InvoiceBook::cancel(int invNo, const std::function<bool()> &asListed)
{
    Transaction tx(m_conn);
    const std::optional<RowAsRead> now = RowAsRead::read(m_conn, QStringLiteral("InvM"), {{"InvNo", invNo}},
                                                         {"Locked", "Cancelled"}, true);
    if (!now)
        return CancelOutcome::NoInvoice;
    if (now->value(QStringLiteral("Cancelled")).toBool())
        return CancelOutcome::AlreadyCancelled;
    if (!now->value(QStringLiteral("Locked")).toBool())
        return CancelOutcome::Paid;
    if (asListed && !asListed())
        return CancelOutcome::Moved;
    if (!now->update(m_conn, {{"Cancelled", true}, {"Locked", false}}))
        return CancelOutcome::Moved;
    tx.commit();
    return CancelOutcome::Cancelled;
}

// Pairs of (table, invoice number) for held invoices, newest first, optionally only those of one
// day.
std::vector<InvoiceBook::HeldOrder> InvoiceBook::heldOrders(std::optional<QDate> day)
{
    QString sql = QStringLiteral("SELECT TNO, InvNo FROM InvM WHERE Locked=?");
    Params p{true};
    if (day) {
        sql += QStringLiteral(" AND Dat=?");
        p << *day;
    }
    sql += QStringLiteral(" ORDER BY InvNo DESC");
    std::vector<HeldOrder> out;
    RecordSet rs = m_conn.query(sql, p);
    while (rs.next())
        out.emplace_back(int(rs.value(0).toInt()), int(rs.value(1).toInt()));
    return out;
}

// Table 0 is left out; with no DISTINCT, a table appears once for each held invoice on it.
std::vector<int> InvoiceBook::occupiedTables()
{
    std::vector<int> out;
    RecordSet rs = m_conn.query(QStringLiteral("SELECT TNO FROM InvM WHERE TNO<>? AND Locked=? ORDER BY TNO"),
                                {0, true});
    while (rs.next())
        out.push_back(int(rs.value(0).toInt()));
    return out;
}
