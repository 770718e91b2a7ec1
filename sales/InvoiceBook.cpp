#include "InvoiceBook.h"

#include "SalesValues.h"

#include <algorithm>
#include <stdexcept>

namespace {
// The advisory lock key of the invoice book on PostgreSQL ("tabrel" in ASCII).
constexpr long long BookLockKey = 0x746162726560LL;

// The columns of an InvM row that the window keeps, in this order.
const QString RowColumns = QStringLiteral(
    "InvNo, Locked, Cancelled, WID, OrdID, TNO, Persons, SIT, QTNo, Ntotal, Stax, ServiceCh, Disc");

InvoiceRow rowFrom(const RecordSet &rs, int first)
{
    const auto v = [&](int i) { return rs.value(first + i); };
    InvoiceRow r;
    r.invNo = int(v(0).toInt());
    r.locked = v(1).toBool();
    r.cancelled = v(2).toBool();
    InvoiceValues &x = r.values;
    x.waiter = int(v(3).toInt());
    x.orderType = int(v(4).toInt());
    x.table = int(v(5).toInt());
    x.persons = int(v(6).toInt());
    x.shift = int(v(7).toInt());
    x.qtNo = v(8).toText();
    x.total = v(9).toDecimal();
    x.salesTax = v(10).toDecimal();
    x.serviceCharge = v(11).toDecimal();
    x.discount = v(12).toDecimal();
    return r;
}
} // namespace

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
        out.push_back({int(rs.value(0).toInt()), rs.value(1).toText(), rs.value(2).toText(), rs.value(3).toDecimal(),
                       rs.value(4).toDecimal(), int(rs.value(5).toInt()), rs.value(6).toDecimal()});
    return out;
}

InvoiceBook::InvoiceBook(Connection &conn, InvoiceStaging &staging)
    : m_conn(conn), m_staging(staging)
{
}

void InvoiceBook::lock()
{
    // SQLite: the transaction began with BEGIN IMMEDIATE and holds the write
    // lock already.
    if (m_conn.engine() == Engine::PostgreSQL) {
        RecordSet rs = m_conn.query(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {BookLockKey});
        rs.next();
    }
}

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

InvoiceBook::Finalised InvoiceBook::finalise(int stagingNo, bool reopened, bool dineIn, const Header &h,
                                              const std::optional<InvoiceRow> &expected, bool stagedLines)
{
    h.checkAmounts();
    const std::optional<int> own = reopened ? std::optional<int>(stagingNo) : std::nullopt;

    Transaction tx(m_conn);
    lock();
    if (expected) {
        // The stored invoice must still be the row the window read: nothing
        // another workstation stored since is written over.
        const std::optional<InvoiceRow> now = row(stagingNo, true);
        if (!now || !(*now == *expected))
            return {Refusal::Moved, 0, {}};
    }
    if (dineIn && tableBooked(h.table, own))
        return {Refusal::TableBooked, 0, {}};
    if (qtNoUsed(h.qtNo, own))
        return {Refusal::QtNoUsed, 0, {}};

    const Params always{h.waiter, h.qtNo, h.orderType, h.table, h.persons, h.total, h.salesTax, h.serviceCharge,
                        h.discount, h.shift, h.user, false, true};
    int invNo = stagingNo;
    if (!reopened) {
        invNo = int(m_conn.insertReturningId(
            QStringLiteral("INSERT INTO InvM (Dat, InvTime, Rec, Remarks, WID, QTNo, OrdID, TNO, Persons, Ntotal,"
                           " Stax, ServiceCh, Disc, SIT, UID, Cancelled, Locked)"
                           " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            Params{h.date, h.time, Decimal(0), QStringLiteral("..")} << always, QStringLiteral("InvNo")));
    } else {
        const int changed = m_conn.exec(
            QStringLiteral("UPDATE InvM SET WID=?, QTNo=?, OrdID=?, TNO=?, Persons=?, Ntotal=?, Stax=?, ServiceCh=?,"
                           " Disc=?, SIT=?, UID=?, Cancelled=?, Locked=? WHERE InvNo=?"),
            Params(always) << stagingNo);
        if (changed == 0)
            throw std::runtime_error(
                QStringLiteral("Invoice %1 is no longer stored; it cannot be saved again.").arg(stagingNo).toStdString());
    }
    if (!reopened || stagedLines) {
        m_conn.exec(QStringLiteral("DELETE FROM Invoice WHERE InvNo=?"), {invNo});
        m_staging.copyToInvoice(reopened ? InvoiceStaging::Table::Reopened : InvoiceStaging::Table::New, stagingNo,
                                invNo);
    }
    m_staging.removeStaged(stagingNo);
    Finalised done{Refusal::None, invNo, *row(invNo)};
    tx.commit();
    return done;
}

InvoiceBook::Payment InvoiceBook::pay(int invNo, const std::optional<Decimal> &shownDue)
{
    Transaction tx(m_conn);
    // The row is read under a lock (SQLite's write lock, taken when the
    // transaction began; a row lock on PostgreSQL), so the amount received
    // is that of the invoice as it is stored when it is paid.
    Payment p;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT Ntotal, Stax, ServiceCh, Disc, Locked, Cancelled FROM InvM WHERE InvNo=?")
                + forUpdate(),
            {invNo});
        if (!rs.next())
            return p;
        if (rs.value(5).toBool()) {
            p.outcome = PayOutcome::Cancelled;
            return p;
        }
        if (!rs.value(4).toBool()) {
            p.outcome = PayOutcome::AlreadyPaid;
            return p;
        }
        const Decimal due = AmountDue(rs.value(0).toDecimal(), rs.value(1).toDecimal(), rs.value(2).toDecimal(),
                                      rs.value(3).toDecimal());
        p.due = due;
        if (shownDue && *shownDue != due) {
            p.outcome = PayOutcome::AmountDiffers;
            return p;
        }
        p.received = AmountToStore(due, QStringLiteral("The amount received"));
    }
    // The row's state is part of the statement's own condition as well.
    if (m_conn.exec(QStringLiteral("UPDATE InvM SET Rec=?, Locked=? WHERE InvNo=? AND Locked=? AND Cancelled=?"),
                    {p.received, false, invNo, true, false})
        == 0) {
        p.outcome = PayOutcome::AlreadyPaid;
        return p;
    }
    tx.commit();
    p.outcome = PayOutcome::Paid;
    return p;
}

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
        const int at[] = {3, 4, 5, 6, 7, 8, 11, 12};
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

InvoiceBook::Swapped InvoiceBook::swap(int from, int to)
{
    Transaction tx(m_conn);
    lock();
    // The open orders of both tables, locked as they are read: a payment or
    // a cancellation at another workstation waits for the swap, or the swap
    // sees its outcome.
    Swapped s;
    std::vector<int> atTarget;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT InvNo, TNO FROM InvM WHERE (TNO=? OR TNO=?) AND Locked=? ORDER BY InvNo")
                + forUpdate(),
            {from, to, true});
        while (rs.next()) {
            const int n = int(rs.value(0).toInt());
            if (rs.value(1).toInt() == from && s.invNo == 0)
                s.invNo = n;
            else if (rs.value(1).toInt() == to)
                atTarget.push_back(n);
        }
    }
    if (s.invNo == 0)
        return {}; // the lists were drawn before the table's order was paid, cancelled or moved
    // Each order moves as it was read, or the swap moves none.
    const auto move = [this](int n, int at, int table) {
        return m_conn.exec(QStringLiteral("UPDATE InvM SET TNO=? WHERE InvNo=? AND TNO=? AND Locked=?"),
                           {table, n, at, true})
               == 1;
    };
    if (!move(s.invNo, from, to))
        return {};
    for (int n : atTarget)
        if (!move(n, to, from))
            return {};
    tx.commit();
    s.moved = true;
    s.returned = std::move(atTarget);
    return s;
}

InvoiceBook::CancelOutcome InvoiceBook::cancel(int invNo)
{
    Transaction tx(m_conn);
    const int changed = m_conn.exec(
        QStringLiteral("UPDATE InvM SET Cancelled=?, Locked=? WHERE InvNo=? AND Locked=? AND Cancelled=?"),
        {true, false, invNo, true, false});
    CancelOutcome outcome = CancelOutcome::Cancelled;
    if (changed == 0) {
        RecordSet rs = m_conn.query(QStringLiteral("SELECT Cancelled FROM InvM WHERE InvNo=?"), {invNo});
        if (!rs.next())
            outcome = CancelOutcome::NoInvoice;
        else
            outcome = rs.value(0).toBool() ? CancelOutcome::AlreadyCancelled : CancelOutcome::Paid;
    }
    tx.commit();
    return outcome;
}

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

std::vector<int> InvoiceBook::occupiedTables()
{
    std::vector<int> out;
    RecordSet rs = m_conn.query(QStringLiteral("SELECT TNO FROM InvM WHERE TNO<>? AND Locked=? ORDER BY TNO"),
                                {0, true});
    while (rs.next())
        out.push_back(int(rs.value(0).toInt()));
    return out;
}
