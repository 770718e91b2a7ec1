#pragma once
// Reading texts as numbers and writing numbers, dates and times as texts,
// the way every window of the program does it.

#include "Decimal.h"
#include <QDate>
#include <QString>
#include <QTime>
#include <cstdint>
#include <stdexcept>

// Reads the longest leading part of `text` that forms a number (optional
// blanks, an optional sign, digits, a point and digits); an empty or
// non-numeric text reads as 0. "12abc" -> 12, "3.5.1" -> 3.5, "-.5" -> -0.5,
// "abc" -> 0, " 7" -> 7. A number beyond what an amount holds
// (99,999,999,999.9999 either way) throws NumberTooLarge.
Decimal ReadNumber(const QString &text);

// A number read from a text that lies beyond what an amount holds; what()
// says so in words for the user.
class NumberTooLarge : public std::range_error {
public:
    explicit NumberTooLarge(const QString &number);
};

// Formats with one of the number formats "0", "0.00", "#,##0", "#,##0.00"
// (any count of decimals after the point works: "0.000"), rounding a half
// away from zero. An empty format or "General" gives the plain text form.
// Grouping uses "," and the decimal point "."; -0 after rounding prints "0".
QString FormatNumber(const Decimal &value, const QString &format);

// A running sum held as a 32-bit whole number: each addition rounds the new
// sum to a whole number, a half going to the even neighbour. Throws
// std::overflow_error when the sum leaves the 32-bit range.
class RunningSum {
public:
    void add(const Decimal &value);
    int32_t value() const { return m_sum; }
    void reset() { m_sum = 0; }
private:
    int32_t m_sum = 0;
};

// Date and time texts. Month names are always English ("Dec"), whatever the
// workstation's language, since the layouts are English.
// Patterns used: "dd-MMM-yyyy", "dd - MMM - yyyy", "d MMM yyyy", "dd MMM yyyy".
QString FormatDate(const QDate &date, const QString &pattern);
// The program's short date form, the same on every workstation: "14-Dec-26"
// (every grid shows dates so).
QString ShortDate(const QDate &date);
// The workstation's long date form (reports' %D).
QString LongDate(const QDate &date);
// The workstation's time form, "hh:mm:ss AP" style from the locale's long time
// format (without a time zone).
QString TimeText(const QTime &time);

// The plain text of a whole number ("-12"), as QString::number writes it, but
// written directly: quicker where a grid is filled with thousands of them.
QString WholeNumberText(int64_t value);
