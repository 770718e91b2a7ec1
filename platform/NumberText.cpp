#include "NumberText.h"

#include "Connection.h"

#include <QLocale>

#include <limits>
#include <stdexcept>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// Reading stops at the first character that cannot continue the number.
// Decimals are kept as long as they fit (at most 18 of them, and only as many
// as the 64-bit mantissa can hold with the whole part); the rest are cut off
// (toward zero), never rounded. A number beyond what an amount holds is
// refused: it is never replaced by a limit.
Decimal ReadNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t mag = 0;
    bool tooLarge = false;
    int digits = 0;
    for (; i < n && isDigit(text[i]); ++i, ++digits) {
        const uint64_t d = uint64_t(text[i].unicode() - u'0');
        if (tooLarge)
            continue;
        if (mag > (limit - d) / 10)
            tooLarge = true;
        else
            mag = mag * 10 + d;
    }
    int scale = 0;
    if (i < n && text[i] == u'.') {
        ++i;
        bool full = tooLarge;
        for (; i < n && isDigit(text[i]); ++i, ++digits) {
            if (full)
                continue;
            const uint64_t d = uint64_t(text[i].unicode() - u'0');
            if (scale == Decimal::MaxScale || mag > (limit - d) / 10) {
                full = true;
                continue;
            }
            mag = mag * 10 + d;
            ++scale;
        }
    }
    if (digits == 0)
        return Decimal();
    const Decimal value = Decimal::fromParts(negative ? -int64_t(mag) : int64_t(mag), scale);
    if (tooLarge || value > LargestExactAmount() || value < -LargestExactAmount())
        throw NumberTooLarge(text.mid(start, i - start));
    return value;
}

NumberTooLarge::NumberTooLarge(const QString &number)
    : std::range_error(QStringLiteral("The number %1 is too large. The largest number is %2.")
                           .arg(number.size() > 24 ? number.left(20) + QStringLiteral("\u2026") : number,
                                FormatNumber(LargestExactAmount(), QStringLiteral("#,##0.0000")))
                           .toStdString())
{
}

namespace {

// Splits a number format into its grouping flag and decimal count. Accepted:
// a whole part made of '#', ',' and '0' (a ',' asks for grouping), then
// optionally '.' and any count of '0'. False for anything else.
bool parseFormat(const QString &format, bool *grouping, int *decimals)
{
    const qsizetype point = format.indexOf(u'.');
    const QStringView whole = point < 0 ? QStringView(format) : QStringView(format).left(point);
    const QStringView frac = point < 0 ? QStringView() : QStringView(format).mid(point + 1);
    if (whole.isEmpty() || !whole.endsWith(u'0'))
        return false;
    *grouping = false;
    for (QChar c : whole) {
        if (c == u',')
            *grouping = true;
        else if (c != u'#' && c != u'0')
            return false;
    }
    for (QChar c : frac) {
        if (c != u'0')
            return false;
    }
    *decimals = int(frac.size());
    return true;
}

} // namespace

// Formats other than the accepted shapes (see parseFormat) print the plain
// text form, like "General".
QString FormatNumber(const Decimal &value, const QString &format)
{
    bool grouping = false;
    int decimals = 0;
    if (format.isEmpty() || format.compare(u"General", Qt::CaseInsensitive) == 0
        || !parseFormat(format, &grouping, &decimals))
        return value.toString();
    // toFixed rounds half away from zero and never prints "-0".
    QString text = value.toFixed(decimals);
    if (!grouping)
        return text;
    const qsizetype start = text.startsWith(u'-') ? 1 : 0;
    qsizetype end = text.indexOf(u'.');
    if (end < 0)
        end = text.size();
    for (qsizetype pos = end - 3; pos > start; pos -= 3)
        text.insert(pos, u',');
    return text;
}

void RunningSum::add(const Decimal &value)
{
    // Exact sum first, then one rounding to a whole number (half to even);
    // toInt32 throws std::overflow_error outside the 32-bit range. The sum is
    // only stored when everything succeeded.
    const Decimal sum = Decimal(m_sum) + value;
    m_sum = sum.toInt32(Rounding::HalfEven);
}

QString FormatDate(const QDate &date, const QString &pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, pattern);
}

// The date pickers' form with the year in two digits ("14-Dec-26"): short
// enough for the narrowest date column of a grid, and never read the wrong
// way round as "12/11/26" can be.
QString ShortDate(const QDate &date)
{
    return FormatDate(date, QStringLiteral("dd-MMM-yy"));
}

QString LongDate(const QDate &date)
{
    return QLocale().toString(date, QLocale::LongFormat);
}

namespace {

// The locale's long time format without its time zone part: removes the
// unquoted "t" run, brackets that held only it ("(t)", "[t]") and the blanks
// and comma that separated it from the rest ("h:mm:ss AP, t").
QString withoutTimeZone(const QString &format)
{
    QString out;
    bool quoted = false;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            out += c;
            continue;
        }
        if (quoted || c != u't') {
            out += c;
            continue;
        }
        while (i + 1 < n && format[i + 1] == u't')
            ++i;
        if (!out.isEmpty() && i + 1 < n
            && ((out.back() == u'(' && format[i + 1] == u')')
                || (out.back() == u'[' && format[i + 1] == u']'))) {
            out.chop(1);
            ++i;
        }
        if (!out.trimmed().isEmpty()) {
            while (!out.isEmpty() && (out.back().isSpace() || out.back() == u','))
                out.chop(1);
        } else {
            while (i + 1 < n && format[i + 1].isSpace())
                ++i;
        }
    }
    return out.trimmed();
}

} // namespace

QString TimeText(const QTime &time)
{
    const QLocale locale;
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString WholeNumberText(int64_t value)
{
    char16_t buffer[24];
    char16_t *end = buffer + 24;
    char16_t *p = end;
    // Magnitude as unsigned, so the most negative value works as well.
    uint64_t mag = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    do {
        *--p = char16_t(u'0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (value < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}
