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

// Prints invoice InvNo: reads its InvM row (when there is none nothing
// happens and nothing is shown), chooses the layout by the main window's
// print setting, writes the header and the footer, and hands the layout with
// the query of the invoice's lines to ShowReport (preview, or printed at once
// as the print setting says). Failures throw (DbError, ReportError) for the
// caller's window action to show.
void PrintInvoice(int InvNo, const InvoiceHeaderTexts &header);
