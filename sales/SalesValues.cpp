/*
 * Turns box texts into lookup keys, stored whole numbers and amounts, and checks them against the
 * 32-bit and amount limits. It also escapes LIKE patterns and formats and reads invoice dates. The
 * checks return the value or throw range_error naming the figure, so a caller can show the message
 * as it stands.
 */
#include "SalesValues.h"

#include "Connection.h"
#include "NumberText.h"

#include <QLocale>
#include <limits>
#include <stdexcept>

namespace {
const QString DatePattern = QStringLiteral("dd - MMM - yyyy");
} // namespace

QString LikeEscaped(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 4);
    for (const QChar c : typed) {
        // The backslash is escaped too, so a typed one cannot escape the next character: "50%_"
        // becomes "50\%\_".
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

QString LikeEscapeClause()
{
    return QStringLiteral(" ESCAPE '\\'");
}

int BoxKey(const QString &text)
{
    // Normalising first lets a zero fraction such as "12.00" pass the scale test as 12, while
    // "12.5" gives -1.
    const Decimal n = ReadNumber(text).normalized();
    if (n.scale() != 0 || n < Decimal(std::numeric_limits<int32_t>::min())
        || n > Decimal(std::numeric_limits<int32_t>::max()))
        return -1;
    return n.toInt32(Rounding::TowardZero);
}

bool HoldsNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // A leading point is allowed, so ".5" and "-.5" count as numbers, but "-" or "." alone does
    // not.
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

int WholeToStore(const Decimal &value, const QString &what)
{
    // The fraction is cut toward zero before the range test: -3.7 stores as -3, and 2147483647.9
    // still fits as 2147483647.
    const Decimal whole = value.rounded(0, Rounding::TowardZero);
    if (whole < Decimal(std::numeric_limits<int32_t>::min()) || whole > Decimal(std::numeric_limits<int32_t>::max()))
        throw std::range_error(QStringLiteral("%1 (%2) is too large to be stored.")
                                   .arg(what, value.toString())
                                   .toStdString());
    return whole.toInt32(Rounding::TowardZero);
}

Decimal AmountToStore(const Decimal &value, const QString &what)
{
    // The bound is symmetric, so a large negative amount is refused just as a positive one is.
    if (value > LargestExactAmount() || value < -LargestExactAmount())
        throw std::range_error(QStringLiteral("%1 (%2) is too large to be stored; the largest amount is %3.")
                                   .arg(what, FormatNumber(value, QStringLiteral("#,##0.00")),
                                        FormatNumber(LargestExactAmount(), QStringLiteral("#,##0.0000")))
                                   .toStdString());
    return value;
}

Decimal TypedAmount(const QString &text)
{
    return ReadNumber(text).rounded(4, Rounding::HalfAwayFromZero);
}

QString AmountText(const Decimal &amount)
{
    const QString twoPlaces = FormatNumber(amount, QStringLiteral("0.00"));
    // The two-place text is kept only when it reads back as the same value: 12.5 shows as "12.50",
    // while 12.3456 keeps all its places.
    return ReadNumber(twoPlaces) == amount ? twoPlaces : amount.normalized().toString();
}

Decimal AmountDue(const Decimal &Ntotal, const Decimal &Stax, const Decimal &ServiceCh, const Decimal &Disc)
{
    // All four figures are added before the one rounding: 100 + 16 + 10 − 0.5 = 125.5, which
    // rounds to 126.
    return (Ntotal + Stax + ServiceCh - Disc).rounded(0, Rounding::HalfAwayFromZero);
}

QString InvoiceDateText(const QDate &date)
{
    return FormatDate(date, DatePattern);
}

QDate InvoiceDateFromText(const QString &text)
{
    // Reading with English month names matches what the window shows whatever the workstation's
    // language; trimming allows blanks typed around the date.
    return QLocale(QLocale::English, QLocale::UnitedStates).toDate(text.trimmed(), DatePattern);
}
