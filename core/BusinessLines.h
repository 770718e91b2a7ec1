#pragma once
// The business's own lines that the printed invoices and reports carry:
// its name, address, numbers and tax note. They belong to the business that
// runs the program: this is the one place to change them.

#include "ReportLayout.h"

#include <QString>

namespace BusinessLines {
inline const QString Name = QStringLiteral("ZODU Zephal");
inline const QString Address = QStringLiteral("Shop 4, Garden Court, Main Boulevard");
inline const QString Phones = QStringLiteral("Tel: 042-35710000   Mobile: 0300-0000000");
inline const QString Email = QStringLiteral("info@zoduzephal.example");
inline const QString Web = QStringLiteral("www.zoduzephal.example");
inline const QString TaxNumber = QStringLiteral("STRN: 0000000-0");
inline const QString TaxNote =
    QStringLiteral("As instructed by the Regional Revenue Authority, 15% STS charges are applied.");

// The heading of the laser invoice and the sale report, added to a report
// header: the name (Label16, Arial Black 11.25) centred in a rounded box
// (Shape1) whose left edge stands at `nameLeft` twips and which is `boxWidth`
// twips wide, and beside it the address (Label35) and the telephone line
// (Label36) on a wider grey band (Shape2) behind them.
void AddHeading(ReportSection &header, int nameLeft, int boxWidth);
} // namespace BusinessLines
