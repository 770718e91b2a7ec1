#pragma once
// How the sales windows read their boxes into values for the database, and
// the limits those values must keep.

#include "Decimal.h"

#include <QDate>
#include <QString>

// A typed text made into a LIKE pattern piece: '%', '_' and '\' stand for
// themselves. Use with LikeEscapeClause after the pattern's placeholder.
QString LikeEscaped(const QString &typed);
// " ESCAPE '\'": the escape character LikeEscaped uses.
QString LikeEscapeClause();

// The number in a box as a key to look for: its whole value, or -1 (a key
// that no row has) when the number has a fraction or lies beyond the 32-bit
// range. A box without a number gives 0.
int BoxKey(const QString &text);

// Whether the text begins with a number (blanks and a sign allowed before
// its first digit).
bool HoldsNumber(const QString &text);

// A whole number that is about to be stored: its value without a fraction;
// throws std::range_error with `what` named when it lies beyond the 32-bit
// range.
int WholeToStore(const Decimal &value, const QString &what);

// An amount that is about to be stored: throws std::range_error with `what`
// named when it lies beyond LargestExactAmount() either way.
Decimal AmountToStore(const Decimal &value, const QString &what);

// A typed amount as an amount is stored: rounded to four places, a half
// away from zero. Every figure takes the typed amount in this form, so what
// is shown, stored and received agree.
Decimal TypedAmount(const QString &text);
// An amount in a box: "0.00", or every stored place where it has more.
QString AmountText(const Decimal &amount);

// The amount due of a stored invoice: its total, sales tax and service
// charge less its discount, rounded to a whole number (a half away from
// zero). Paid records it as received; the printed invoice shows it as the
// net payable.
Decimal AmountDue(const Decimal &Ntotal, const Decimal &Stax, const Decimal &ServiceCh, const Decimal &Disc);

// The invoice date as the sale invoice window shows it: "dd - MMM - yyyy".
QString InvoiceDateText(const QDate &date);
// ... and read back; an invalid date when the text is not one.
QDate InvoiceDateFromText(const QString &text);
