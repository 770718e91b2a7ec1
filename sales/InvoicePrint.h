#pragma once
// Printing a saved invoice on the laser or the thermal layout. The sale
// invoice window and the invoice log share everything here; they differ only
// in where the header texts come from.

#include <QDate>
#include <QString>

// The header texts of a printed invoice as the caller gives them (the
// invoice number is printed from the number itself).
struct InvoiceHeaderTexts {
    QString table;     // the table's name, or "Take Away"
    QString orderType; // the order type's name
    QDate date;        // printed "dd-MMM-yyyy"
    QString time;      // the time as the caller shows it
    QString shift;     // the shift's name
};

// The header texts as the sale invoice window gives them: the table's name
// (LblTB), the order type's name (LblOrd) and the time in capitals, the
// date, and the shift's name from the shift box (Combo4: its text less the
// first three characters, the shift number, trimmed). The date and the time
// are the invoice's stored ones, so a print from the window and a reprint
// from the invoice log show the same. The invoice log gives its row's texts
// as they stand instead.
InvoiceHeaderTexts InvoiceWindowHeader(const QString &LblTB, const QString &LblOrd, const QDate &date,
                                       const QString &time, const QString &Combo4);

// Prints invoice InvNo: reads its InvM row (when there is none nothing
// happens and nothing is shown), chooses the layout by the main window's
// print setting, and hands the layout with the query of the invoice's lines
// to ShowReport (preview, or printed at once as the print setting says); the
// header and the footer are written only once the lines are read. Failures
// throw (DbError, ReportError) for the caller's window action to show.
void PrintInvoice(int InvNo, const InvoiceHeaderTexts &header);
