#pragma once
// What the sales tests share: a café's master data and invoices written
// straight into the database of the engine under test.

#include "Connection.h"
#include "InvoiceBook.h"
#include "Decimal.h"
#include "Module1.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace SalesFixture {

inline const QDate Today(2026, 12, 14);

// Order types 1 "Dine In" (16 % tax), 2 "Take Away" (no tax) and 3
// "Delivery" (no tax, 10 % discount); shifts 1 and 2; tables 1 "Window",
// 2 "Garden", 3 "Garden Side", 4 "Terrace 50%_off"; waiters 1 "Ali",
// 2 "Alina", 12 "Zed"; category 1 "Drinks" with items T1 "Tea" 40/100,
// C1 "Coffee" 60/150, J1 "Juice" 50/120, and W1 "Water" 5/30 without a
// category row.
inline void addMasterData(Connection &c = Conn)
{
    c.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
           {1, "Dine In", true, Decimal(16), Decimal(0)});
    c.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
           {2, "Take Away", false, Decimal(0), Decimal(0)});
    c.exec("INSERT INTO Orders (OrdID, OrderType, STS, STSValue, Disc) VALUES (?,?,?,?,?)",
           {3, "Delivery", false, Decimal(0), Decimal(10)});
    c.exec("INSERT INTO Shifts (SIT, ShiftName, Ftime, ToTime) VALUES (?,?,?,?)", {1, "Morning", "8", "16"});
    c.exec("INSERT INTO Shifts (SIT, ShiftName, Ftime, ToTime) VALUES (?,?,?,?)", {2, "Evening", "16", "24"});
    const QStringList tables{"Window", "Garden", "Garden Side", "Terrace 50%_off"};
    for (int i = 0; i < tables.size(); ++i)
        c.exec("INSERT INTO Tables (TNO, Tablename, Location) VALUES (?,?,?)", {i + 1, tables[i], "Hall"});
    c.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {1, "Ali", "1"});
    c.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {2, "Alina", "2"});
    c.exec("INSERT INTO Waiters (WID, WaiterName, ContactNo) VALUES (?,?,?)", {12, "Zed", "3"});
    c.exec("INSERT INTO MCategory (CTID, CategName, Remarks) VALUES (?,?,?)", {1, "Drinks", ".."});
    const auto item = [&c](int sno, const QString &code, const QString &name, int cost, int price, int ctid) {
        c.exec("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID) VALUES (?,?,?,?,?,?,?)",
               {sno, code, name, Decimal(cost), Decimal(price), ctid, 0});
    };
    item(1, "T1", "Tea", 40, 100, 1);
    item(2, "C1", "Coffee", 60, 150, 1);
    item(3, "J1", "Juice", 50, 120, 1);
    item(4, "W1", "Water", 5, 30, 9);
}

struct Invoice {
    int table = 1;
    bool locked = true;
    QString qt;
    QDate dat = Today;
    bool cancelled = false;
    int orderType = 1;
    int waiter = 1;
    Decimal rec = Decimal(0);
};

// An invoice header as finalising writes it; returns its number.
inline int addInvoice(const Invoice &i, Connection &c = Conn)
{
    return int(c.insertReturningId(
        "INSERT INTO InvM (Dat, InvTime, QTNo, OrdID, TNO, WID, SIT, Persons, Ntotal, Stax, ServiceCh, Disc, Rec,"
        " Remarks, UID, Cancelled, Locked) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {i.dat, QTime(9, 15, 0), i.qt, i.orderType, i.table, i.waiter, 1, 2, Decimal(100), Decimal(16),
         Decimal(0), Decimal(0), i.rec, "..", 1, i.cancelled, i.locked},
        "InvNo"));
}

// A saved line of an invoice.
inline void addLine(int invNo, int sno, const QString &code, const QString &name, int qty, int price,
                    Connection &c = Conn)
{
    c.exec("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net) VALUES (?,?,?,?,?,?,?,?)",
           {invNo, sno, code, name, Decimal(price / 2), Decimal(price), qty, Decimal(price * qty)});
}

// What another workstation's Paid does right after it opened an invoice: it
// pays the invoice as stored now.
inline InvoiceBook::Payment payAsStored(InvoiceBook &book, int invNo)
{
    InvoiceRow held;
    held.invNo = invNo;
    if (const std::optional<InvoiceRow> stored = book.row(invNo))
        held = *stored;
    return book.pay(held, held.values.amountDue());
}

// A header that finalises the lines staged under `stagingNo`, as the window
// that staged them shows them.
inline InvoiceBook::Header withStagedLines(InvoiceBook::Header h, InvoiceStaging &staging, int stagingNo,
                                           InvoiceStaging::Table t = InvoiceStaging::Table::New)
{
    h.lines = staging.lines(t, stagingNo);
    return h;
}

} // namespace SalesFixture
