/*
 * Runs every read and write of the two staging tables, each statement bound to this workstation's
 * name. A window stages lines with insert, update and remove and reads them back with linesQuery
 * or lines, while reopening fills TempInvEdit through copyFromInvoice. Finalising then calls
 * copyToInvoice and removeStaged inside its own transaction. clear, remove, copyFromInvoice and
 * removeStaged each run in one Transaction that commits only after their last statement.
 */
#include "InvoiceStaging.h"

#include <vector>

// Reads columns by position 0 to 6, so the caller's SELECT must list them in this order, with Cost
// before Rate and Qty.
InvoiceLine InvoiceLineFrom(const RecordSet &rs)
{
    return {int(rs.value(0).toInt()), rs.value(1).toText(), rs.value(2).toText(), rs.value(3).toDecimal(),
            rs.value(4).toDecimal(), int(rs.value(5).toInt()), rs.value(6).toDecimal()};
}

InvoiceStaging::InvoiceStaging(Connection &conn, const QString &workstation)
    : m_conn(conn), m_workstation(workstation)
{
}

QString InvoiceStaging::tableName(Table t)
{
    // Every value other than Reopened names TempInv, and the name spliced into SQL through %1 is
    // only ever one of these two fixed strings.
    return t == Table::Reopened ? QStringLiteral("TempInvEdit") : QStringLiteral("TempInv");
}

void InvoiceStaging::clear()
{
    Transaction tx(m_conn);
    m_conn.exec(QStringLiteral("DELETE FROM TempInv WHERE Workstation=?"), {m_workstation});
    m_conn.exec(QStringLiteral("DELETE FROM TempInvEdit WHERE Workstation=?"), {m_workstation});
    tx.commit();
}

int InvoiceStaging::countCode(const QString &code)
{
    RecordSet rs = m_conn.query(QStringLiteral("SELECT count(*) FROM TempInv WHERE Workstation=? AND Code=?"),
                                {m_workstation, code});
    // When no result row is read the count is 0.
    return rs.next() ? int(rs.value(0).toInt()) : 0;
}

void InvoiceStaging::insert(Table t, const Line &line)
{
    // The ten columns in their fixed order, then the workstation.
    m_conn.exec(QStringLiteral("INSERT INTO %1 VALUES (?,?,?,?,?,?,?,?,?,?,?)").arg(tableName(t)),
                {line.invNo, line.sno, line.code, line.name, line.cost, line.rate, line.qty, line.total, 0, true,
                 m_workstation});
}

void InvoiceStaging::update(Table t, const Line &line)
{
    m_conn.exec(QStringLiteral("UPDATE %1 SET Code=?, Name=?, Qty=?, Rate=?, Cost=?, Total=?"
                               " WHERE Workstation=? AND InvNo=? AND SNO=?")
                    .arg(tableName(t)),
                {line.code, line.name, line.qty, line.rate, line.cost, line.total, m_workstation, line.invNo,
                 line.sno});
}

void InvoiceStaging::remove(Table t, int invNo, int sno)
{
    const QString table = tableName(t);
    // The delete and the renumbering share one transaction, so a failure leaves neither a gap nor
    // a half-renumbered set.
    Transaction tx(m_conn);
    m_conn.exec(QStringLiteral("DELETE FROM %1 WHERE Workstation=? AND InvNo=? AND SNO=?").arg(table),
                {m_workstation, invNo, sno});
    std::vector<int> numbers;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT SNO FROM %1 WHERE Workstation=? AND InvNo=? ORDER BY SNO").arg(table),
            {m_workstation, invNo});
        while (rs.next())
            numbers.push_back(int(rs.value(0).toInt()));
    }
    // In ascending order each line takes a number that no later line holds.
    for (size_t k = 0; k < numbers.size(); ++k) {
        const int wanted = int(k) + 1;
        if (numbers[k] != wanted)
            m_conn.exec(QStringLiteral("UPDATE %1 SET SNO=? WHERE Workstation=? AND InvNo=? AND SNO=?").arg(table),
                        {wanted, m_workstation, invNo, numbers[k]});
    }
    tx.commit();
}

InvoiceStaging::Query InvoiceStaging::linesQuery(Table t, int invNo) const
{
    return {QStringLiteral("SELECT SNO, Code, Name, Qty, Rate, Cost, Total, Edt FROM %1"
                           " WHERE Workstation=? AND InvNo=? ORDER BY SNO")
                .arg(tableName(t)),
            {m_workstation, invNo}};
}

std::vector<InvoiceLine> InvoiceStaging::lines(Table t, int invNo)
{
    std::vector<InvoiceLine> out;
    // The columns follow InvoiceLineFrom's order, not the grid order of linesQuery.
    RecordSet rs = m_conn.query(QStringLiteral("SELECT SNO, Code, Name, Cost, Rate, Qty, Total FROM %1"
                                               " WHERE Workstation=? AND InvNo=? ORDER BY SNO")
                                    .arg(tableName(t)),
                                {m_workstation, invNo});
    while (rs.next())
        out.push_back(InvoiceLineFrom(rs));
    return out;
}

InvoiceStaging::Copied InvoiceStaging::copyFromInvoice(int invNo, bool editable)
{
    Transaction tx(m_conn);
    // Deleting first makes a repeated copy replace the reopened lines rather than add to them.
    m_conn.exec(QStringLiteral("DELETE FROM TempInvEdit WHERE Workstation=? AND InvNo=?"), {m_workstation, invNo});
    // The casts give the bound Saved and Edt values explicit types in the select list.
    m_conn.exec(QStringLiteral("INSERT INTO TempInvEdit (InvNo, SNO, Code, Name, Cost, Rate, Qty, Total, Saved, Edt,"
                               " Workstation)"
                               " SELECT InvNo, SNO, MCode, MName, Cost, STP, Qty, Net, CAST(? AS INTEGER),"
                               " CAST(? AS BOOLEAN), ? FROM Invoice WHERE InvNo=?"),
                {1, editable, m_workstation, invNo});
    Copied copied;
    {
        RecordSet rs = m_conn.query(
            QStringLiteral("SELECT count(*), max(SNO) FROM TempInvEdit WHERE Workstation=? AND InvNo=?"),
            {m_workstation, invNo});
        // With no row read, Copied keeps 0 lines and a highest number of 0.
        if (rs.next()) {
            copied.lines = int(rs.value(0).toInt());
            copied.highestSno = int(rs.value(1).toInt());
        }
    }
    tx.commit();
    return copied;
}

int InvoiceStaging::copyToInvoice(Table t, int stagingNo, int invNo)
{
    // Opens no transaction of its own; rows are picked by stagingNo and stored under invNo, so the
    // two numbers may differ.
    return m_conn.exec(QStringLiteral("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
                                      " SELECT CAST(? AS INTEGER), SNO, Code, Name, Cost, Rate, Qty, Total FROM %1"
                                      " WHERE Workstation=? AND InvNo=?")
                           .arg(tableName(t)),
                       {invNo, m_workstation, stagingNo});
}

void InvoiceStaging::removeStaged(int stagingNo)
{
    Transaction tx(m_conn);
    // Both tables, since lines under stagingNo may sit in either.
    m_conn.exec(QStringLiteral("DELETE FROM TempInv WHERE Workstation=? AND InvNo=?"), {m_workstation, stagingNo});
    m_conn.exec(QStringLiteral("DELETE FROM TempInvEdit WHERE Workstation=? AND InvNo=?"), {m_workstation, stagingNo});
    tx.commit();
}
