#pragma once
// The staging of one workstation's invoice lines: the only code that reads or
// writes TempInv (the lines of a new invoice) and TempInvEdit (the lines of a
// reopened one).
//
// Every statement is limited to this workstation's rows (the Workstation
// column holds the computer's name), so two workstations that stage lines at
// once, even under the same forecast invoice number, never see, count,
// renumber or delete each other's lines.

#include "Connection.h"
#include "Decimal.h"
#include "InvoiceState.h"

#include <QString>

// A line from a result whose columns are, in this order: line number, code,
// name, cost, rate, quantity, total.
InvoiceLine InvoiceLineFrom(const RecordSet &rs);

class InvoiceStaging {
public:
    // Which staging table: New is TempInv, Reopened TempInvEdit.
    enum class Table { New, Reopened };

    // A line staged under an invoice number.
    struct Line : InvoiceLine {
        int invNo = 0;
    };

    struct Query {
        QString sql;
        Params params;
    };

    struct Copied {
        int lines = 0;      // how many lines were copied
        int highestSno = 0; // the highest line number among them
    };

    InvoiceStaging(Connection &conn, const QString &workstation);

    QString workstation() const { return m_workstation; }
    static QString tableName(Table t);

    // Empties this workstation's rows of both staging tables.
    void clear();
    // This workstation's new-invoice lines that carry the item code (letter
    // case ignored), under any invoice number.
    int countCode(const QString &code);

    // A line typed in the window: Saved 0, Edt 1.
    void insert(Table t, const Line &line);
    // Rewrites the line (line.invNo, line.sno).
    void update(Table t, const Line &line);
    // Deletes line `sno` of invoice `invNo` and numbers the remaining lines
    // 1, 2, 3 ... in their order; all or nothing.
    void remove(Table t, int invNo, int sno);
    // The lines of invoice `invNo` as the line grid shows them:
    // SNO, Code, Name, Qty, Rate, Cost, Total, Edt, in line-number order.
    Query linesQuery(Table t, int invNo) const;
    // The same lines as values.
    std::vector<InvoiceLine> lines(Table t, int invNo);

    // Replaces the reopened lines of invoice `invNo` by a copy of its saved
    // lines: Saved 1, Edt as `editable`; all or nothing.
    Copied copyFromInvoice(int invNo, bool editable);

    // For finalising, inside the caller's transaction: copies the lines
    // staged under `stagingNo` into Invoice under `invNo`, and removes every
    // line staged under `stagingNo` from both tables.
    int copyToInvoice(Table t, int stagingNo, int invNo);
    void removeStaged(int stagingNo);

private:
    Connection &m_conn;
    QString m_workstation;
};
