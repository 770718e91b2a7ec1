#include "InvoiceBook.h"

#include "SalesValues.h"

#include <stdexcept>

namespace {
// The advisory lock key of the invoice book on PostgreSQL ("tabrel" in ASCII).
constexpr long long BookLockKey = 0x746162726560LL;
} // namespace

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

InvoiceBook::Finalised InvoiceBook::finalise(int stagingNo, bool reopened, bool dineIn, const Header &h)
{
    const Decimal total = AmountToStore(h.total, QStringLiteral("The invoice total"));
    const Decimal tax = AmountToStore(h.salesTax, QStringLiteral("The sales tax"));
    const Decimal charge = AmountToStore(h.serviceCharge, QStringLiteral("The service charge"));
    const Decimal discount = AmountToStore(h.discount, QStringLiteral("The discount"));
    const std::optional<int> own = reopened ? std::optional<int>(stagingNo) : std::nullopt;

    Transaction tx(m_conn);
    lock();
    if (dineIn && tableBooked(h.table, own))
        return {Refusal::TableBooked, 0};
    if (qtNoUsed(h.qtNo, own))
        return {Refusal::QtNoUsed, 0};

    const Params always{h.waiter, h.qtNo, h.orderType, h.table, h.persons, total, tax, charge, discount,
                        h.shift, h.user, false, true};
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
    m_conn.exec(QStringLiteral("DELETE FROM Invoice WHERE InvNo=?"), {invNo});
    m_staging.copyToInvoice(reopened ? InvoiceStaging::Table::Reopened : InvoiceStaging::Table::New, stagingNo, invNo);
    m_staging.removeStaged(stagingNo);
    tx.commit();
    return {Refusal::None, invNo};
}

InvoiceBook::Payment InvoiceBook::pay(int invNo)
{
    Transaction tx(m_conn);
    // The row is read under a lock (SQLite's write lock, taken when the
    // transaction began; a row lock on PostgreSQL), so the amount received
    // is that of the invoice as it is stored when it is paid.
    const QString forUpdate = m_conn.engine() == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
    Payment p;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT Ntotal, Stax, ServiceCh, Disc, Locked, Cancelled FROM InvM WHERE InvNo=?") + forUpdate,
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
        p.received = AmountToStore(AmountDue(rs.value(0).toDecimal(), rs.value(1).toDecimal(),
                                             rs.value(2).toDecimal(), rs.value(3).toDecimal()),
                                   QStringLiteral("The amount received"));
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

std::optional<InvoiceBook::Stored> InvoiceBook::read(int invNo)
{
    RecordSet rs = m_conn.query(QStringLiteral("SELECT WID, WaiterName, TNO, Tablename, OrdID, OrderType, SIT,"
                                               " ShiftName, QTNo, Persons, Dat, InvTime, ServiceCh, Disc"
                                               " FROM QSaleInvM WHERE InvNo=?"),
                                {invNo});
    if (!rs.next())
        return std::nullopt;
    Stored s;
    Value *fields[] = {&s.waiter, &s.waiterName, &s.table, &s.tableName, &s.orderType, &s.orderTypeName,
                       &s.shift, &s.shiftName, &s.qtNo, &s.persons, &s.date, &s.time, &s.serviceCharge,
                       &s.discount};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = rs.value(i);
    return s;
}

InvoiceStaging::Copied InvoiceBook::reopen(int invNo, bool editable)
{
    return m_staging.copyFromInvoice(invNo, editable);
}

bool InvoiceBook::swap(int from, int to)
{
    Transaction tx(m_conn);
    lock();
    int moved = 0;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT InvNo FROM InvM WHERE TNO=? AND Locked=? ORDER BY InvNo LIMIT 1"), {from, true});
        if (!rs.next())
            return false; // the lists were drawn before the table's order was paid, cancelled or moved
        moved = int(rs.value(0).toInt());
    }
    m_conn.exec(QStringLiteral("UPDATE InvM SET TNO=? WHERE TNO=? AND Locked=?"), {to, from, true});
    m_conn.exec(QStringLiteral("UPDATE InvM SET TNO=? WHERE TNO=? AND Locked=? AND InvNo<>?"), {from, to, true, moved});
    tx.commit();
    return true;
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
