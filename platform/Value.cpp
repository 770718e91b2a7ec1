/*
 * Converts a Value held in a variant to the forms the windows ask for. Each conversion switches on
 * the stored kind, and text is read with ReadNumber, or in ISO form for dates and times.
 */
#include "Value.h"
#include "NumberText.h"

QString Value::toText() const
{
    switch (m_kind) {
    case Kind::Empty:
    case Kind::Null: return {};
    case Kind::Bool: return std::get<bool>(m_v) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int: return QString::number(std::get<int64_t>(m_v));
    case Kind::Decimal: return std::get<::Decimal>(m_v).toString();
    case Kind::Text: return std::get<QString>(m_v);
    case Kind::Date: return ShortDate(std::get<QDate>(m_v));
    case Kind::Time: return TimeText(std::get<QTime>(m_v));
    // Bytes show as lowercase hex, two digits per byte.
    case Kind::Bytes: return QString::fromLatin1(std::get<QByteArray>(m_v).toHex());
    }
    // Reached only by a kind outside the enumeration.
    return {};
}

::Decimal Value::toDecimal() const
{
    switch (m_kind) {
    case Kind::Bool: return std::get<bool>(m_v) ? 1 : 0;
    case Kind::Int: return ::Decimal(static_cast<long long>(std::get<int64_t>(m_v)));
    case Kind::Decimal: return std::get<::Decimal>(m_v);
    case Kind::Text: return ReadNumber(std::get<QString>(m_v));
    default: return {};
    }
}

int64_t Value::toInt() const
{
    // An Int is returned as is, without passing through Decimal.
    if (m_kind == Kind::Int)
        return std::get<int64_t>(m_v);
    // Half to even: 2.5 gives 2, 3.5 gives 4.
    return toDecimal().toInt64(Rounding::HalfEven);
}

bool Value::toBool() const
{
    switch (m_kind) {
    case Kind::Bool: return std::get<bool>(m_v);
    case Kind::Text: {
        const QString t = std::get<QString>(m_v).trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        return !ReadNumber(t).isZero();
    }
    default: return !toDecimal().isZero();
    }
}

QDate Value::toDate() const
{
    if (m_kind == Kind::Date)
        return std::get<QDate>(m_v);
    // Text must be in ISO form; anything else gives an invalid date.
    if (m_kind == Kind::Text)
        return QDate::fromString(std::get<QString>(m_v), Qt::ISODate);
    return {};
}

QTime Value::toTime() const
{
    if (m_kind == Kind::Time)
        return std::get<QTime>(m_v);
    if (m_kind == Kind::Text)
        return QTime::fromString(std::get<QString>(m_v), Qt::ISODate);
    return {};
}

QByteArray Value::toBytes() const
{
    if (m_kind == Kind::Bytes)
        return std::get<QByteArray>(m_v);
    if (m_kind == Kind::Text)
        return std::get<QString>(m_v).toUtf8();
    return {};
}

bool Value::operator==(const Value &o) const
{
    // Kind counts as well as contents: Int 3 and Decimal 3 differ, as do Null and Empty.
    return m_kind == o.m_kind && m_v == o.m_v;
}
