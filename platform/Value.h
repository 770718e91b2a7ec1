#pragma once
// One value read from the database, typed the way the windows need it.
//
// Null stays apart from 0 and from the empty text; bits are booleans shown as
// "True"/"False"; amounts are exact decimals; dates carry no time and times no
// date. Empty is the "nothing found" value of a lookup: it reads as the empty
// text where a text is wanted and as 0 where a number is wanted.

#include "Decimal.h"
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>
#include <cstdint>
#include <variant>

class Value {
public:
    enum class Kind { Empty, Null, Bool, Int, Decimal, Text, Date, Time, Bytes };

    Value() = default; // Empty
    static Value null() { Value v; v.m_kind = Kind::Null; return v; }
    Value(bool b) : m_kind(Kind::Bool), m_v(b) {}
    Value(int i) : m_kind(Kind::Int), m_v(int64_t(i)) {}
    Value(long i) : m_kind(Kind::Int), m_v(int64_t(i)) {}
    Value(long long i) : m_kind(Kind::Int), m_v(int64_t(i)) {}
    Value(const ::Decimal &d) : m_kind(Kind::Decimal), m_v(d) {}
    Value(const QString &s) : m_kind(Kind::Text), m_v(s) {}
    Value(const char *s) : m_kind(Kind::Text), m_v(QString::fromUtf8(s)) {}
    Value(const QDate &d) : m_kind(Kind::Date), m_v(d) {}
    Value(const QTime &t) : m_kind(Kind::Time), m_v(t) {}
    Value(const QByteArray &b) : m_kind(Kind::Bytes), m_v(b) {}

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isEmpty() const { return m_kind == Kind::Empty; }

    // The default text form: numbers unformatted ("2.5", "3"), bits "True" /
    // "False", dates in the short date form, times in the time form, Null and
    // Empty as "". (Grids show Null as "0": that is the grid's rule.)
    QString toText() const;
    // Numbers as they are; a bit is 1/0 (True reads as -1 in no place of this
    // program); a text is read with ReadNumber; Null, Empty, dates: 0.
    ::Decimal toDecimal() const;
    // Whole number, rounding a fraction half to even; 0 where toDecimal is 0.
    int64_t toInt() const;
    // A bit, or a number that is not 0, or the text "True" (any case).
    bool toBool() const;
    QDate toDate() const;
    QTime toTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value &o) const;

private:
    Kind m_kind = Kind::Empty;
    std::variant<std::monostate, bool, int64_t, ::Decimal, QString, QDate, QTime, QByteArray> m_v;
};

using Params = QList<Value>;
