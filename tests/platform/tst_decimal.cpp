// Decimal (exact decimal numbers) and NumberText (reading and writing
// numbers, dates and times). Pure functions: no database.

#include "Decimal.h"
#include "NumberText.h"

#include <QLocale>
#include <QtTest>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Turns a Latin-1 literal into a Decimal through fromString, so a malformed literal throws
// std::invalid_argument (as the parse test expects) rather than yielding a default value; used for
// short inline values in the tests.
Decimal D(const char *text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

// Rounding rules travel through the data tables as ints.
int R(Rounding r)
{
    // QTest data columns are declared as int, so each row stores the enum's integer value and the
    // test slots turn it back with Rounding(mode).
    return int(r);
}

} // namespace

// Failure messages show the numbers (found by QCOMPARE through ADL).
char *toString(const Decimal &d)
{
    // QCOMPARE calls this overload when two Decimals differ and frees the returned buffer with
    // delete[], so it must be heap-allocated; qstrdup allocates that way. For fromParts(-12345, 3)
    // the message reads "-12.345 (scale 3)", so a value mismatch and a scale mismatch can be told
    // apart.
    return qstrdup(QStringLiteral("%1 (scale %2)").arg(d.toString()).arg(d.scale()).toUtf8().constData());
}

// QtTest runs each private slot in declaration order, with initTestCase first. A slot named X_data
// fills the row table that slot X then reads with QFETCH, once per row. Each slot is independent
// except for the default locale, which several slots change and restore.
class TestDecimal : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any other slot, so every later slot starts with the US English default
    // locale.
    void initTestCase();

    // Decimal
    void construction();
    // Each row holds two operand texts, the operator and the expected text and scale of the
    // result. Addition and subtraction take the larger operand scale (1.5 + 2.25 gives scale 2).
    // Multiplication adds the scales (2.5 * 0.4 gives 1.00 at scale 2), and toString drops the
    // trailing zeros, so that result reads "1".
    void arithmetic_data();
    void arithmetic();
    // Each row is an operation whose exact result cannot be held, so the test expects
    // std::overflow_error. Column b is ignored for the negate rows.
    void overflowThrows_data();
    void overflowThrows();
    // Rows give a value, a number of places, a rounding mode as int and the expected text after
    // rounded().
    void rounding_data();
    void rounding();
    // Rows give dividend, divisor, places, mode and the expected text; the quotient's scale must
    // equal places.
    void division_data();
    void division();
    void divisionByZero();
    // Rows give two texts and the expected sign of their comparison. Several rows pair values at
    // different scales whose alignment would not fit in 64 bits.
    void comparison_data();
    void comparison();
    // Rows give a text and the mantissa and scale expected after normalized().
    void normalized_data();
    void normalized();
    // Rows give a value, a mode, whether the rounded integer fits in 32 bits, and the 64-bit
    // result.
    void toInteger_data();
    void toInteger();
    // Rows give a text, whether it parses, and the mantissa and scale when it does. Failing rows
    // carry zeros that the test never reads.
    void parse_data();
    void parse();
    void fromStringThrows();
    // Rows give a double, the places to keep and the expected text.
    void fromDouble_data();
    void fromDouble();
    void fromDoubleRejects();
    void toDouble();
    // Rows give a value, its toString text, a place count and its toFixed text.
    void toText_data();
    void toText();

    // NumberText
    void readNumber_data();
    void readNumber();
    void wholeNumberText();
    // Rows give a value, a format text and the expected output of FormatNumber.
    void formatNumber_data();
    void formatNumber();
    // Rows give a list of additions and the expected value() after each one.
    void runningSum_data();
    void runningSum();
    void runningSumOverflow();
    // Rows give a date, a pattern and the expected FormatDate text.
    void formatDate_data();
    void formatDate();
    // Also checks LongDate, ShortDate and TimeText under several default locales, restoring the
    // default before each comparison.
    void localeTexts();
};

void TestDecimal::initTestCase()
{
    // The workstation forms (ShortDate, LongDate, TimeText) follow the default
    // locale; pin it so the expected texts do not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// ---- Decimal ------------------------------------------------------------

void TestDecimal::construction()
{
    // A default-constructed Decimal is zero with mantissa 0 and scale 0.
    QCOMPARE(Decimal().mantissa(), 0);
    QCOMPARE(Decimal().scale(), 0);
    QVERIFY(Decimal().isZero());
    QCOMPARE(Decimal(-7).mantissa(), -7);
    QCOMPARE(Decimal(1234567890123LL).mantissa(), 1234567890123LL);

    // The value is the mantissa times ten to the minus scale: -12345 at scale 3 is -12.345.
    const Decimal d = Decimal::fromParts(-12345, 3);
    QCOMPARE(d.mantissa(), -12345);
    QCOMPARE(d.scale(), 3);
    QCOMPARE(d.sign(), -1);
    QVERIFY(d.isNegative());
    QCOMPARE(d.toString(), QStringLiteral("-12.345"));

    // Scale 18 is the largest accepted; scale 19 and negative scales are rejected with
    // std::invalid_argument.
    QCOMPARE(Decimal::fromParts(1, 18).toString(), QStringLiteral("0.000000000000000001"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromParts(1, 19));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromParts(1, -1));

    // The compound operators chain exactly: 1.5 + 0.25 = 1.75, then 1.75 - 2 = -0.25, then -0.25 *
    // -4 = 1.00 at scale 2. That equals Decimal(1) because equality compares values, not scales.
    Decimal acc = D("1.5");
    acc += D("0.25");
    QCOMPARE(acc, D("1.75"));
    acc -= D("2");
    QCOMPARE(acc, D("-0.25"));
    acc *= D("-4");
    QCOMPARE(acc, Decimal(1));
    QCOMPARE(-D("2.5"), D("-2.5"));
    // Negating zero yields zero, with no separate negative zero.
    QCOMPARE(-Decimal(), Decimal());
}

void TestDecimal::arithmetic_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("op");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("expected"); // toString()
    QTest::addColumn<int>("scale");        // scale of the result

    QTest::newRow("add same scale") << "1.25" << QChar('+') << "2.50" << "3.75" << 2;
    QTest::newRow("add across scales") << "1.5" << QChar('+') << "2.25" << "3.75" << 2;
    QTest::newRow("add integer and decimals") << "10" << QChar('+') << "0.001" << "10.001" << 3;
    QTest::newRow("0.1 + 0.2 exact") << "0.1" << QChar('+') << "0.2" << "0.3" << 1;
    QTest::newRow("add to negative") << "-1.05" << QChar('+') << "1" << "-0.05" << 2;
    // The result is 0.00 at scale 2: a zero sum keeps the aligned scale and is not reduced.
    QTest::newRow("add to zero keeps larger scale") << "-0.50" << QChar('+') << "0.5" << "0" << 2;
    QTest::newRow("sub across scales") << "1.50" << QChar('-') << "0.5" << "1" << 2;
    QTest::newRow("sub below zero") << "0.1" << QChar('-') << "0.35" << "-0.25" << 2;
    QTest::newRow("sub negative") << "-3" << QChar('-') << "-4.125" << "1.125" << 3;
    // -2^63 - (-1) = -2^63 + 1, which fits, so no overflow is raised near the bottom of the range.
    QTest::newRow("sub from min") << "-9223372036854775808" << QChar('-') << "-1"
                                   << "-9223372036854775807" << 0;
    QTest::newRow("mul adds scales") << "2.5" << QChar('*') << "0.4" << "1" << 2;
    QTest::newRow("mul negative") << "-1.5" << QChar('*') << "1.5" << "-2.25" << 2;
    QTest::newRow("mul two negatives") << "-0.2" << QChar('*') << "-0.3" << "0.06" << 2;
    QTest::newRow("mul by zero") << "123.45" << QChar('*') << "0" << "0" << 2;
    QTest::newRow("mul money by quantity") << "3.4500" << QChar('*') << "3" << "10.35" << 4;
    // Scales 9 + 9 = 18 meet the limit exactly, with mantissa 1.
    QTest::newRow("mul to scale 18") << "0.000000001" << QChar('*') << "0.000000001"
                                     << "0.000000000000000001" << 18;
    // Scales 10 + 10 = 20 give mantissa 10 * 10 = 100 at scale 20. Dropping the two trailing zeros
    // brings it to mantissa 1 at scale 18, inside the limit.
    QTest::newRow("mul scale 20 reduced") << "0.0000000010" << QChar('*') << "0.0000000010"
                                          << "0.000000000000000001" << 18;
    // Scales 18 + 18 = 36 give 10^36 at scale 36. Reduced by 10^18 this becomes mantissa 10^18 at
    // scale 18, which fits, and it prints as "1".
    QTest::newRow("mul scale 36 reduced") << "0.500000000000000000" << QChar('*')
                                          << "2.000000000000000000" << "1" << 18;
    // -2^62 * 2 = -2^63, the most negative int64, fits exactly.
    QTest::newRow("mul to min") << "-4611686018427387904" << QChar('*') << "2"
                                << "-9223372036854775808" << 0;
    // Exact results that fit only after dropping zeros at the end.
    QTest::newRow("add max with 0.0") << "9223372036854775807" << QChar('+') << "0.0"
                                      << "9223372036854775807" << 0;
    // The aligned operand (10 * 10^18) does not fit in 64 bits, the result does.
    QTest::newRow("wide intermediate") << "10" << QChar('+') << "-9.223372036854775808"
                                       << "0.776627963145224192" << 18;
}

// Runs one row: parses both operands, applies the operator, then checks the text, the scale and
// the value.
void TestDecimal::arithmetic()
{
    QFETCH(QString, a);
    QFETCH(QChar, op);
    QFETCH(QString, b);
    QFETCH(QString, expected);
    QFETCH(int, scale);

    const Decimal x = Decimal::fromString(a), y = Decimal::fromString(b);
    Decimal r;
    if (op == u'+')
        r = x + y;
    else if (op == u'-')
        r = x - y;
    else
        r = x * y;
    QCOMPARE(r.toString(), expected);
    QCOMPARE(r.scale(), scale);
    // Equality by value means "0" with scale 2 still equals fromString("0") at scale 0.
    QCOMPARE(r, Decimal::fromString(expected));
    // Addition and multiplication commute; subtraction is the negated sum.
    if (op == u'+')
        QCOMPARE(y + x, r);
    else if (op == u'*')
        QCOMPARE(y * x, r);
}

// The column letter n stands for negation and / for divide with 0 places.
void TestDecimal::overflowThrows_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QChar>("op"); // + - * n(egate) /
    QTest::addColumn<QString>("b");

    QTest::newRow("max + 1") << "9223372036854775807" << QChar('+') << "1";
    // Aligning the maximum to scale 1 overflows, and the exact sum ends in a nonzero tenth, so no
    // trailing zero can be dropped to make it fit.
    QTest::newRow("max + 0.1") << "9223372036854775807" << QChar('+') << "0.1";
    QTest::newRow("min - 1") << "-9223372036854775808" << QChar('-') << "1";
    // 0 - (-2^63) = 2^63, one above the int64 maximum.
    QTest::newRow("0 - min") << "0" << QChar('-') << "-9223372036854775808";
    QTest::newRow("2^62 * 2") << "4611686018427387904" << QChar('*') << "2";
    // 10^10 * 10^10 = 10^20, well above about 9.22 * 10^18.
    QTest::newRow("big * big") << "10000000000" << QChar('*') << "10000000000";
    // Scales 9 + 10 = 19 with product mantissa 1: there is no trailing zero to drop, so the result
    // is refused, not rounded.
    QTest::newRow("mul scale 19") << "0.000000001" << QChar('*') << "0.0000000001";
    // The mantissas 1000000001 and 1234567891 both end in 1, so the scale-19 product ends in a
    // nonzero digit and cannot be reduced to scale 18.
    QTest::newRow("mul many decimals") << "1.000000001" << QChar('*') << "0.1234567891";
    QTest::newRow("negate min") << "-9223372036854775808" << QChar('n') << "0";
    // The maximum divided by 0.1 is about 9.2 * 10^19.
    QTest::newRow("divide result too big") << "9223372036854775807" << QChar('/') << "0.1";
    // 10 divided by 10^-18 is 10^19, above the int64 maximum.
    QTest::newRow("divide by tiny") << "10" << QChar('/') << "0.000000000000000001";
}

// Dispatches on the operator letter. Each case expects std::overflow_error; an unknown letter
// fails the row.
void TestDecimal::overflowThrows()
{
    QFETCH(QString, a);
    QFETCH(QChar, op);
    QFETCH(QString, b);

    const Decimal x = Decimal::fromString(a), y = Decimal::fromString(b);
    switch (op.unicode()) {
    case '+': QVERIFY_THROWS_EXCEPTION(std::overflow_error, x + y); break;
    case '-': QVERIFY_THROWS_EXCEPTION(std::overflow_error, x - y); break;
    case '*': QVERIFY_THROWS_EXCEPTION(std::overflow_error, x * y); break;
    case 'n': QVERIFY_THROWS_EXCEPTION(std::overflow_error, -x); break;
    case '/':
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, x.divide(y, 0, Rounding::HalfAwayFromZero));
        break;
    default: QFAIL("unknown operation");
    }
}

// Three modes are exercised: half away from zero, half to even, and truncation toward zero.
void TestDecimal::rounding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    const int away = R(Rounding::HalfAwayFromZero), even = R(Rounding::HalfEven),
              cut = R(Rounding::TowardZero);
    QTest::newRow("2.5 away") << "2.5" << 0 << away << "3";
    QTest::newRow("-2.5 away") << "-2.5" << 0 << away << "-3";
    QTest::newRow("2.4999 away") << "2.4999" << 0 << away << "2";
    QTest::newRow("-0.5 away") << "-0.5" << 0 << away << "-1";
    // 1.005 is exact here, so the tie rounds up to 1.01. A double holding 1.005 would sit slightly
    // off the tie.
    QTest::newRow("1.005 away") << "1.005" << 2 << away << "1.01";
    QTest::newRow("-1.005 away") << "-1.005" << 2 << away << "-1.01";
    QTest::newRow("2.345 away") << "2.345" << 2 << away << "2.35";
    // 999.5 hundredths rounds to 1000 hundredths, i.e. 10.00, which prints as "10": the carry adds
    // a digit.
    QTest::newRow("9.995 away carries") << "9.995" << 2 << away << "10";
    QTest::newRow("2.5 even") << "2.5" << 0 << even << "2";
    QTest::newRow("3.5 even") << "3.5" << 0 << even << "4";
    QTest::newRow("-2.5 even") << "-2.5" << 0 << even << "-2";
    QTest::newRow("-3.5 even") << "-3.5" << 0 << even << "-4";
    QTest::newRow("0.5 even") << "0.5" << 0 << even << "0";
    QTest::newRow("-0.5 even") << "-0.5" << 0 << even << "0";
    QTest::newRow("2.45 even") << "2.45" << 1 << even << "2.4";
    QTest::newRow("2.55 even") << "2.55" << 1 << even << "2.6";
    QTest::newRow("2.4501 even above half") << "2.4501" << 1 << even << "2.5";
    QTest::newRow("2.7 cut") << "2.7" << 0 << cut << "2";
    QTest::newRow("-2.7 cut") << "-2.7" << 0 << cut << "-2";
    QTest::newRow("-1.999 cut") << "-1.999" << 2 << cut << "-1.99";
    // With places 5 above scale 2 nothing changes, and the scale stays 2 rather than being padded.
    QTest::newRow("fewer decimals untouched") << "1.23" << 5 << away << "1.23";
    QTest::newRow("max scale") << "0.999999999999999999" << 0 << away << "1";
    // The mantissa is the most negative int64. Rounding to 0 places must give -9 without
    // overflowing on that mantissa.
    QTest::newRow("min mantissa") << "-9.223372036854775808" << 0 << away << "-9";
}

// Rounds one value and checks the text, the resulting scale and the sign of zero results.
void TestDecimal::rounding()
{
    QFETCH(QString, value);
    QFETCH(int, places);
    QFETCH(int, mode);
    QFETCH(QString, expected);

    const Decimal v = Decimal::fromString(value);
    const Decimal r = v.rounded(places, Rounding(mode));
    QCOMPARE(r.toString(), expected);
    // The scale never exceeds the requested places, and it is at least 0 even if places were
    // negative.
    QVERIFY(r.scale() <= std::max(places, 0));
    // Rounding never adds digits: 1.23 to 5 places keeps scale 2.
    QCOMPARE(r.scale(), std::min(places, v.scale()));
    // A value that rounds to zero, such as -0.5 to even giving 0, must report sign 0, not a
    // negative zero.
    if (r.isZero())
        QCOMPARE(r.sign(), 0);
}

// Each quotient is rounded to exactly the given number of places in the given mode.
void TestDecimal::division_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");

    const int away = R(Rounding::HalfAwayFromZero), even = R(Rounding::HalfEven),
              cut = R(Rounding::TowardZero);
    QTest::newRow("1/3") << "1" << "3" << 4 << away << "0.3333";
    QTest::newRow("2/3 away") << "2" << "3" << 4 << away << "0.6667";
    QTest::newRow("2/3 cut") << "2" << "3" << 4 << cut << "0.6666";
    QTest::newRow("-2/3 away") << "-2" << "3" << 4 << away << "-0.6667";
    QTest::newRow("2/-3 cut") << "2" << "-3" << 4 << cut << "-0.6666";
    // 1/8 = 0.125 is an exact tie: to even gives 0.12, away gives 0.13, and 3/8 = 0.375 goes to
    // 0.38.
    QTest::newRow("1/8 even") << "1" << "8" << 2 << even << "0.12";
    QTest::newRow("3/8 even") << "3" << "8" << 2 << even << "0.38";
    QTest::newRow("1/8 away") << "1" << "8" << 2 << away << "0.13";
    QTest::newRow("-1/8 even") << "-1" << "8" << 2 << even << "-0.12";
    QTest::newRow("-1/8 away") << "-1" << "8" << 2 << away << "-0.13";
    // 7 / -2 = -3.5 rounds to even -4, while 5 / -2 = -2.5 rounds to even -2.
    QTest::newRow("7/-2 even") << "7" << "-2" << 0 << even << "-4";
    QTest::newRow("5/-2 even") << "5" << "-2" << 0 << even << "-2";
    QTest::newRow("by a fraction") << "10" << "0.25" << 0 << away << "40";
    // 1.5 / 0.003 = 500 at scale 2; toString drops the zeros and prints "500".
    QTest::newRow("scales differ") << "1.5" << "0.003" << 2 << away << "500";
    QTest::newRow("fewer places than dividend") << "1.23456" << "1" << 2 << away << "1.23";
    QTest::newRow("fewer places, half") << "-1.235" << "1" << 2 << away << "-1.24";
    QTest::newRow("by thousandth") << "123.456" << "0.001" << 0 << away << "123456";
    QTest::newRow("1/7 to 18 places") << "1" << "7" << 18 << cut << "0.142857142857142857";
    // The exact quotient is 10^-36, which rounds to 0 at 18 places.
    QTest::newRow("tiny / huge") << "0.000000000000000001" << "1000000000000000000" << 18 << away
                                 << "0";
    QTest::newRow("1 / 10^-18") << "1" << "0.000000000000000001" << 0 << away
                                << "1000000000000000000";
    QTest::newRow("percent of money") << "19.99" << "3" << 4 << away << "6.6633";
    // The exact quotient 1 at 18 places has mantissa 10^18; the dividend times 10^18 would exceed
    // 64 bits.
    QTest::newRow("big numerator") << "9223372036854775807" << "9223372036854775807" << 18 << away
                                   << "1";
    // -2^63 / -2 = 2^62, which fits, in contrast with dividing by -1 in divisionByZero.
    QTest::newRow("min by -1 too big") << "-9223372036854775808" << "-2" << 0 << away
                                       << "4611686018427387904";
}

// Unlike rounded(), divide always returns scale equal to places: "500" above still has scale 2.
void TestDecimal::division()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, places);
    QFETCH(int, mode);
    QFETCH(QString, expected);

    const Decimal r = Decimal::fromString(a).divide(Decimal::fromString(b), places, Rounding(mode));
    QCOMPARE(r.toString(), expected);
    QCOMPARE(r.scale(), places);
}

// Three different exception types are expected by cause. A zero divisor at any scale throws
// std::domain_error. Places above 18 throw std::invalid_argument. A quotient out of range throws
// std::overflow_error.
void TestDecimal::divisionByZero()
{
    QVERIFY_THROWS_EXCEPTION(std::domain_error,
                             D("1").divide(Decimal(), 2, Rounding::HalfAwayFromZero));
    QVERIFY_THROWS_EXCEPTION(std::domain_error,
                             D("0").divide(D("0.00"), 2, Rounding::HalfEven));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, D("1").divide(D("3"), 19, Rounding::HalfEven));
    // -2^63 / -1 = 2^63, one above the int64 maximum.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error,
                             D("-9223372036854775808").divide(D("-1"), 0, Rounding::HalfEven));
}

// Expected values are -1, 0 or 1, whatever sign magnitude operator<=> yields.
void TestDecimal::comparison_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("expected"); // -1, 0, 1

    QTest::newRow("equal across scales") << "1.50" << "1.5" << 0;
    QTest::newRow("zeros") << "0.000" << "0" << 0;
    QTest::newRow("negative zero text") << "-0.0" << "0" << 0;
    QTest::newRow("less") << "1.4999" << "1.5" << -1;
    QTest::newRow("greater") << "2" << "1.999999999999999999" << 1;
    QTest::newRow("negative vs positive") << "-1" << "0.5" << -1;
    QTest::newRow("two negatives") << "-2" << "-1.5" << -1;
    QTest::newRow("negative decimals") << "-0.01" << "-0.001" << -1;
    // Aligning 922337203685477581 to scale 1 gives 9223372036854775810, beyond the int64 maximum,
    // yet the comparison must still answer -1.
    QTest::newRow("wide alignment") << "922337203685477580.7" << "922337203685477581" << -1;
    QTest::newRow("extremes") << "-9223372036854775808" << "9223372036854775807" << -1;
    // Aligning 9223372036854775807 to scale 18 would need a factor of 10^18; the integer is far
    // larger, so the answer is 1.
    QTest::newRow("max at scale 0 vs scale 18")
        << "9223372036854775807" << "9.223372036854775807" << 1;
}

// Uses the three-way operator both ways round and checks that ==, !=, < and >= agree with it.
void TestDecimal::comparison()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);

    const Decimal x = Decimal::fromString(a), y = Decimal::fromString(b);
    const auto c = x <=> y;
    const int got = c < 0 ? -1 : (c > 0 ? 1 : 0);
    QCOMPARE(got, expected);
    const auto back = y <=> x;
    // Swapping the operands must flip the sign of the result.
    QCOMPARE(back < 0 ? -1 : (back > 0 ? 1 : 0), -expected);
    QCOMPARE(x == y, expected == 0);
    QCOMPARE(x != y, expected != 0);
    QCOMPARE(x < y, expected < 0);
    QCOMPARE(x >= y, expected >= 0);
}

// normalized() drops trailing fractional zeros and lowers the scale to match.
void TestDecimal::normalized_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<qlonglong>("mantissa");
    QTest::addColumn<int>("scale");

    QTest::newRow("trailing zeros") << "1.2500" << 125LL << 2;
    QTest::newRow("whole") << "3.000" << 3LL << 0;
    QTest::newRow("zero") << "0.000" << 0LL << 0;
    QTest::newRow("negative") << "-0.10" << -1LL << 1;
    // At scale 0 there is no fractional zero to drop; 1000 stays mantissa 1000 because the scale
    // never goes below 0.
    QTest::newRow("integer with zeros stays") << "1000" << 1000LL << 0;
}

void TestDecimal::normalized()
{
    QFETCH(QString, value);
    QFETCH(qlonglong, mantissa);
    QFETCH(int, scale);

    const Decimal v = Decimal::fromString(value);
    const Decimal n = v.normalized();
    QCOMPARE(qlonglong(n.mantissa()), mantissa);
    QCOMPARE(n.scale(), scale);
    // Normalizing keeps the value, so the result equals the input under value equality.
    QCOMPARE(n, v);
}

// The fits32 flag says whether toInt32 must succeed or throw std::overflow_error.
void TestDecimal::toInteger_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("fits32");
    QTest::addColumn<qlonglong>("expected");

    const int away = R(Rounding::HalfAwayFromZero), even = R(Rounding::HalfEven),
              cut = R(Rounding::TowardZero);
    QTest::newRow("2.5 away") << "2.5" << away << true << 3LL;
    QTest::newRow("2.5 even") << "2.5" << even << true << 2LL;
    QTest::newRow("-2.5 away") << "-2.5" << away << true << -3LL;
    QTest::newRow("-2.5 even") << "-2.5" << even << true << -2LL;
    QTest::newRow("-2.9 cut") << "-2.9" << cut << true << -2LL;
    QTest::newRow("int32 max") << "2147483647.4" << away << true << 2147483647LL;
    QTest::newRow("int32 max cut") << "2147483647.5" << cut << true << 2147483647LL;
    // 2147483647.5 rounded away gives 2^31, one above the int32 maximum. toInt64 still returns it,
    // while toInt32 must throw.
    QTest::newRow("int32 max rounds out") << "2147483647.5" << away << false << 2147483648LL;
    // 2147483647 is odd, so the tie goes to the even 2147483648, again out of int32 range.
    QTest::newRow("int32 max rounds out even") << "2147483647.5" << even << false << 2147483648LL;
    // -2147483648.5 to even gives -2147483648, which is even and exactly the int32 minimum.
    QTest::newRow("int32 min") << "-2147483648.5" << even << true << -2147483648LL;
    QTest::newRow("int32 min rounds out") << "-2147483648.5" << away << false << -2147483649LL;
    QTest::newRow("int64 max") << "9223372036854775807" << away << false
                               << std::numeric_limits<qlonglong>::max();
    // The mantissa at scale 1 is 922337203685477575, close to the int64 maximum. Rounding it up
    // must still give 92233720368547758 without overflow.
    QTest::newRow("int64 near max decimals") << "92233720368547757.5" << away << false
                                             << 92233720368547758LL;
}

// toInt64 must succeed on every row. toInt32 must give the same number or throw when the row says
// it does not fit.
void TestDecimal::toInteger()
{
    QFETCH(QString, value);
    QFETCH(int, mode);
    QFETCH(bool, fits32);
    QFETCH(qlonglong, expected);

    const Decimal v = Decimal::fromString(value);
    QCOMPARE(qlonglong(v.toInt64(Rounding(mode))), expected);
    if (fits32)
        QCOMPARE(qlonglong(v.toInt32(Rounding(mode))), expected);
    else
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, v.toInt32(Rounding(mode)));
}

// Only ASCII digits, an optional sign, one point and surrounding whitespace are accepted. No
// exponent, grouping or inner blanks are allowed.
void TestDecimal::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qlonglong>("mantissa");
    QTest::addColumn<int>("scale");

    QTest::newRow("negative") << "-12.345" << true << -12345LL << 3;
    QTest::newRow("plus") << "+3" << true << 3LL << 0;
    QTest::newRow("leading point") << ".5" << true << 5LL << 1;
    QTest::newRow("trailing point") << "7." << true << 7LL << 0;
    QTest::newRow("blanks around") << "  1.25  " << true << 125LL << 2;
    QTest::newRow("tabs and newline") << "\t-0.5\n" << true << -5LL << 1;
    QTest::newRow("zero") << "0" << true << 0LL << 0;
    QTest::newRow("minus zero") << "-0" << true << 0LL << 0;
    // Leading zeros are dropped but written trailing zeros are kept: 000123.4500 is mantissa
    // 1234500 at scale 4.
    QTest::newRow("written scale kept") << "000123.4500" << true << 1234500LL << 4;
    QTest::newRow("int64 max") << "9223372036854775807" << true
                               << std::numeric_limits<qlonglong>::max() << 0;
    QTest::newRow("int64 min") << "-9223372036854775808" << true
                               << std::numeric_limits<qlonglong>::min() << 0;
    QTest::newRow("18 decimals") << "0.123456789012345678" << true << 123456789012345678LL << 18;
    // The fraction has 22 zeros. Zeros beyond 18 decimals are dropped and the scale stops at 18,
    // giving mantissa 10^18.
    QTest::newRow("zeros past 18 decimals") << "1.0000000000000000000000" << true
                                            << 1000000000000000000LL << 18;
    // An amount of numeric(19,4) near its top: the zeros that would not fit
    // the mantissa go, the value stays.
    QTest::newRow("zeros past the mantissa") << "999999999999999.0000" << true << 999999999999999LL << 0;
    // At scale 4 the mantissa would be -9223372036854775810, below the int64 minimum. Dropping the
    // final zero gives -922337203685477581 at scale 3, which fits.
    QTest::newRow("zeros after digits past it") << "-922337203685477.5810" << true << -922337203685477581LL << 3;
    // The mantissa 9999999999999991234 exceeds the maximum and ends in a nonzero digit, so the
    // text is refused.
    QTest::newRow("too many digits") << "999999999999999.1234" << false << 0LL << 0;
    QTest::newRow("empty") << "" << false << 0LL << 0;
    QTest::newRow("blank") << "   " << false << 0LL << 0;
    QTest::newRow("point only") << "." << false << 0LL << 0;
    QTest::newRow("sign only") << "-" << false << 0LL << 0;
    QTest::newRow("sign and point") << "+." << false << 0LL << 0;
    QTest::newRow("two signs") << "+-1" << false << 0LL << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0LL << 0;
    QTest::newRow("exponent") << "1e5" << false << 0LL << 0;
    QTest::newRow("grouping") << "1,000" << false << 0LL << 0;
    QTest::newRow("inner blank") << "1 000" << false << 0LL << 0;
    QTest::newRow("letters") << "abc" << false << 0LL << 0;
    QTest::newRow("trailing letters") << "12abc" << false << 0LL << 0;
    QTest::newRow("two points") << "1.2.3" << false << 0LL << 0;
    QTest::newRow("comma decimal") << "1,5" << false << 0LL << 0;
    QTest::newRow("int64 max + 1") << "9223372036854775808" << false << 0LL << 0;
    QTest::newRow("int64 min - 1") << "-9223372036854775809" << false << 0LL << 0;
    QTest::newRow("20 digits") << "99999999999999999999" << false << 0LL << 0;
    // Nineteen decimals with a nonzero last digit exceed the scale limit of 18.
    QTest::newRow("19 decimals") << "0.1234567890123456789" << false << 0LL << 0;
    QTest::newRow("full-width digits") << QString::fromUtf8("\uFF11\uFF12") << false << 0LL << 0;
}

// Runs parse and fromString on the same text and checks that they agree.
void TestDecimal::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qlonglong, mantissa);
    QFETCH(int, scale);

    // A distinctive nonzero value lets the test see whether a failed parse wrote to its output.
    const Decimal sentinel = Decimal::fromParts(424242, 2);
    Decimal d = sentinel;
    QCOMPARE(Decimal::parse(text, &d), ok);
    if (ok) {
        QCOMPARE(qlonglong(d.mantissa()), mantissa);
        QCOMPARE(d.scale(), scale);
        // On success fromString must produce the same value as parse.
        QCOMPARE(Decimal::fromString(text), d);
    } else {
        QCOMPARE(d.mantissa(), sentinel.mantissa()); // left alone
        QCOMPARE(d.scale(), sentinel.scale());
        // On failure fromString throws std::invalid_argument instead of returning false.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromString(text));
    }
}

// Blanks around a number are accepted, but a leading letter is not.
void TestDecimal::fromStringThrows()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromString(QStringLiteral("x1")));
    QCOMPARE(Decimal::fromString(QStringLiteral(" 42 ")), Decimal(42));
}

// The places column becomes the result's scale. Rounding follows the decimal figure the double is
// meant to hold, as the rows show.
void TestDecimal::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0.1") << 0.1 << 4 << "0.1";
    QTest::newRow("2.675") << 2.675 << 4 << "2.675";
    QTest::newRow("2.675 to 2 places") << 2.675 << 2 << "2.68"; // the figure's rounding
    // 2.67499999 to 4 places gives 2.6750, which prints as "2.675".
    QTest::newRow("2.67499999") << 2.67499999 << 4 << "2.675";
    QTest::newRow("1234567.8912") << 1234567.8912 << 4 << "1234567.8912";
    QTest::newRow("-0.05") << -0.05 << 4 << "-0.05";
    QTest::newRow("19.99") << 19.99 << 2 << "19.99";
    QTest::newRow("0.1 + 0.2") << (0.1 + 0.2) << 4 << "0.3";
    QTest::newRow("sum noise below half") << 2.6749999999999998 << 2 << "2.68";
    QTest::newRow("1.005 to 2 places") << 1.005 << 2 << "1.01";
    QTest::newRow("-1.005 to 2 places") << -1.005 << 2 << "-1.01";
    QTest::newRow("0.12344 to 4") << 0.12344 << 4 << "0.1234";
    // 0.00005 to 4 places rounds away to 0.0001, and -0.00004 goes to 0 with no minus sign.
    QTest::newRow("0.00005 to 4") << 0.00005 << 4 << "0.0001";
    QTest::newRow("-0.00004 to 4") << -0.00004 << 4 << "0";
    QTest::newRow("negative zero") << -0.0 << 4 << "0";
    QTest::newRow("tiny") << 1e-30 << 4 << "0";
    QTest::newRow("whole") << 5.0 << 0 << "5";
    QTest::newRow("2.5 to 0") << 2.5 << 0 << "3";
    QTest::newRow("-2.5 to 0") << -2.5 << 0 << "-3";
    // Sixteen significant digits still come back exactly at 4 places.
    QTest::newRow("16 digits stored") << 123456789012.3456 << 4 << "123456789012.3456";
    QTest::newRow("large money") << 98765432101.2345 << 4 << "98765432101.2345";
    QTest::newRow("max scale") << 0.000000000000000001 << 18 << "0.000000000000000001";
}

// Converts a double to a fixed number of places and checks the text and the scale.
void TestDecimal::fromDouble()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(QString, expected);

    const Decimal d = Decimal::fromDouble(value, places);
    QCOMPARE(d.toString(), expected);
    // The scale always equals places, even when the figure has fewer decimals.
    QCOMPARE(d.scale(), places);
    // Round trip: the nearest double of the figure is the double it came from
    // whenever the double was that figure.
    if (Decimal::fromString(expected).toDouble() == value)
        QCOMPARE(Decimal::fromDouble(d.toDouble(), places), d);
}

// Rejects values that cannot be represented and accepts the largest whole value that fits at 4
// places.
void TestDecimal::fromDoubleRejects()
{
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::fromDouble(1e20));
    // 10^15 at 4 places needs mantissa 10^19, beyond the int64 maximum; 10^14 needs 10^18, which
    // fits.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, Decimal::fromDouble(1e15, 4));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             Decimal::fromDouble(std::numeric_limits<double>::infinity()));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::fromDouble(1.0, 19));
    QCOMPARE(Decimal::fromDouble(1e14, 4).toString(), QStringLiteral("100000000000000"));

    // Every 4-decimal figure of a typical money range comes back exactly.
    for (qint64 m = -2000000; m <= 2000000; m += 7919) {
        // m steps by 7919 from -2000000 to 2000000, so the figures run from -200.0000 to 200.0000
        // at scale 4.
        const Decimal figure = Decimal::fromParts(m, 4);
        // The double is read back from the 4-decimal text, so it is the nearest double to the
        // figure. The one-argument fromDouble must recover that figure exactly.
        const double stored = QString::number(m / 10000.0, 'f', 4).toDouble();
        QCOMPARE(Decimal::fromDouble(stored), figure);
    }
}

// Each conversion must equal the nearest double to the literal, as the compiler reads it.
void TestDecimal::toDouble()
{
    QCOMPARE(D("0.1").toDouble(), 0.1);
    QCOMPARE(D("-2.675").toDouble(), -2.675);
    QCOMPARE(D("1234567.8912").toDouble(), 1234567.8912);
    // The int64 maximum is not representable as a double; both sides become the nearest double,
    // 2^63.
    QCOMPARE(D("9223372036854775807").toDouble(), 9223372036854775807.0);
    QCOMPARE(D("0.123456789012345678").toDouble(), 0.123456789012345678);
    QCOMPARE(Decimal().toDouble(), 0.0);
}

// toString drops trailing zeros, while toFixed pads or rounds to exactly the given places, half
// away from zero.
void TestDecimal::toText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("plain");  // toString()
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("fixed");  // toFixed(places)

    QTest::newRow("zero") << "0.000" << "0" << 2 << "0.00";
    QTest::newRow("minus half") << "-0.5" << "-0.5" << 0 << "-1";
    QTest::newRow("trailing zeros") << "2.500" << "2.5" << 3 << "2.500";
    QTest::newRow("whole") << "3" << "3" << 2 << "3.00";
    QTest::newRow("2.345") << "2.345" << "2.345" << 2 << "2.35";
    QTest::newRow("-2.345") << "-2.345" << "-2.345" << 2 << "-2.35";
    // -0.001 rounds to 0.00 and is printed without a minus sign.
    QTest::newRow("small negative to zero") << "-0.001" << "-0.001" << 2 << "0.00";
    QTest::newRow("leading zeros after point") << "0.0625" << "0.0625" << 3 << "0.063";
    // 9.9999 to 3 places carries into a new digit: 10.000.
    QTest::newRow("carry") << "9.9999" << "9.9999" << 3 << "10.000";
    QTest::newRow("min") << "-9223372036854775808" << "-9223372036854775808" << 1
                         << "-9223372036854775808.0";
    QTest::newRow("18 decimals") << "-0.000000000000000001" << "-0.000000000000000001" << 0
                                 << "0";
    // toFixed may show more places than the scale limit of 18; here there are 20 zeros.
    QTest::newRow("more places than scale 18") << "1" << "1" << 20
                                               << "1.00000000000000000000";
}

// Also checks that reading toString's text back gives an equal value.
void TestDecimal::toText()
{
    QFETCH(QString, value);
    QFETCH(QString, plain);
    QFETCH(int, places);
    QFETCH(QString, fixed);

    const Decimal v = Decimal::fromString(value);
    QCOMPARE(v.toString(), plain);
    QCOMPARE(v.toFixed(places), fixed);
    QCOMPARE(Decimal::fromString(v.toString()), v);
}

// ---- NumberText ---------------------------------------------------------

void TestDecimal::readNumber_data()
{
    // ReadNumber is lenient. It skips leading blanks, reads the longest number prefix, stops at
    // the first character that cannot continue it, and returns 0 when no digit is found.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << "" << "0";
    QTest::newRow("letters") << "abc" << "0";
    QTest::newRow("point") << "." << "0";
    QTest::newRow("minus") << "-" << "0";
    QTest::newRow("minus point") << "-." << "0";
    QTest::newRow("blank") << "   " << "0";
    QTest::newRow("number then letters") << "12abc" << "12";
    QTest::newRow("two points") << "3.5.1" << "3.5";
    QTest::newRow("blanks, sign, point") << "  -.5x" << "-0.5";
    QTest::newRow("leading blank") << " 7" << "7";
    QTest::newRow("plus") << "+4.25" << "4.25";
    QTest::newRow("trailing point") << "8." << "8";
    QTest::newRow("blank after sign") << "- 5" << "0";
    QTest::newRow("grouping stops") << "1,234.5" << "1";
    QTest::newRow("exponent not read") << "1e5" << "1";
    QTest::newRow("trailing blanks") << "42  " << "42";
    QTest::newRow("tab") << "\t9.75" << "9.75";
    QTest::newRow("letters first") << "x12" << "0";
    QTest::newRow("leading zeros") << "0007.50" << "7.5";
    QTest::newRow("minus zero") << "-0.0" << "0";
    // Long digit strings: decimals past what fits are cut off...
    QTest::newRow("25 decimals cut") << "0.1234567890123456789012345" << "0.123456789012345678";
    // As many decimals are kept as let the mantissa fit in int64. Nine decimals would need
    // 9876543210123456789, above the maximum, so eight remain.
    QTest::newRow("decimals limited by whole part") << "9876543210.123456789123" << "9876543210.12345678";
    QTest::newRow("nines cut, not rounded") << "0.99999999999999999999999" << "0.999999999999999999";
    // ...and a number beyond what an amount holds is refused, never
    // replaced by a limit.
    QTest::newRow("largest amount") << "99999999999.9999" << "99999999999.9999";
    QTest::newRow("largest negative amount") << "-99999999999.9999x" << "-99999999999.9999";
    QTest::newRow("just beyond") << "99999999999.99991" << "too large";
    QTest::newRow("twelve digits") << "100000000000" << "too large";
    QTest::newRow("twenty nines") << "99999999999999999999" << "too large";
    QTest::newRow("twenty nines, negative") << "-99999999999999999999" << "too large";
    QTest::newRow("int64 max") << "9223372036854775807" << "too large";
    QTest::newRow("huge whole part") << QString(300, u'9') + QStringLiteral(".5") << "too large";
    QTest::newRow("huge negative") << QStringLiteral("-") + QString(50, u'1') << "too large";
    // A hundred thousand leading zeros do not count toward the size.
    QTest::newRow("very long zeros") << QString(100000, u'0') + QStringLiteral("1.5") << "1.5";
    // The decimals are cut to 18 places. Mantissa 2333333333333333333 still fits in int64.
    QTest::newRow("very long decimals") << QStringLiteral("2.") + QString(100000, u'3') << "2.333333333333333333";
}

// For "too large" rows the call must throw. The message must name the limit and stay short even
// for a 300-digit input.
void TestDecimal::readNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    if (expected == QLatin1String("too large")) {
        try {
            ReadNumber(text);
            QFAIL("a number beyond what an amount holds was read");
        } catch (const NumberTooLarge &e) {
            const QString said = QString::fromUtf8(e.what());
            QVERIFY2(said.contains(QStringLiteral("is too large. The largest number is 99,999,999,999.9999.")),
                     qPrintable(said));
            // The 300-digit row checks that the error text does not echo the whole input.
            QVERIFY(said.size() < 120); // a long text is shown shortened
        }
        return;
    }
    const Decimal d = ReadNumber(text);
    QCOMPARE(d.toString(), expected);
}

// For each edge value, including the int64 minimum, the text must match QString::number.
void TestDecimal::wholeNumberText()
{
    for (const qint64 n : {qint64(0), qint64(7), qint64(-1), qint64(1234567890), qint64(-100),
                           std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        QCOMPARE(WholeNumberText(n), QString::number(n));
}

// The format decides the decimal count by the zeros after the point, and groups thousands with
// commas when it starts with "#,##". Values round half away from zero.
void TestDecimal::formatNumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("2.5 0") << "2.5" << "0" << "3";
    QTest::newRow("-2.5 0") << "-2.5" << "0" << "-3";
    QTest::newRow("2.4 0") << "2.4" << "0" << "2";
    QTest::newRow("1234567.555 #,##0.00") << "1234567.555" << "#,##0.00" << "1,234,567.56";
    // 999.995 rounds to 1000.00 before grouping, so the comma appears in "1,000.00".
    QTest::newRow("999.995 #,##0.00") << "999.995" << "#,##0.00" << "1,000.00";
    QTest::newRow("0 #,##0") << "0" << "#,##0" << "0";
    QTest::newRow("-1234.5 #,##0") << "-1234.5" << "#,##0" << "-1,235";
    QTest::newRow("-0.001 0.00") << "-0.001" << "0.00" << "0.00";
    QTest::newRow("-0.4 0") << "-0.4" << "0" << "0";
    // A negative value that rounds to zero shows no minus sign.
    QTest::newRow("-0.4 #,##0") << "-0.4" << "#,##0" << "0";
    QTest::newRow("-0.004 #,##0.00") << "-0.004" << "#,##0.00" << "0.00";
    QTest::newRow("1.005 0.00") << "1.005" << "0.00" << "1.01";
    QTest::newRow("-1.005 0.00") << "-1.005" << "0.00" << "-1.01";
    QTest::newRow("pad 0.00") << "3" << "0.00" << "3.00";
    QTest::newRow("0.000") << "2.0005" << "0.000" << "2.001";
    QTest::newRow("0.0000") << "-0.12345" << "0.0000" << "-0.1235";
    QTest::newRow("no grouping for 0.00") << "1234567.891" << "0.00" << "1234567.89";
    QTest::newRow("three digits") << "999" << "#,##0" << "999";
    QTest::newRow("four digits") << "1000" << "#,##0" << "1,000";
    QTest::newRow("negative three digits") << "-999.5" << "#,##0" << "-1,000";
    QTest::newRow("six digits") << "-123456.78" << "#,##0.00" << "-123,456.78";
    QTest::newRow("seven digits") << "1234567" << "#,##0" << "1,234,567";
    QTest::newRow("int64 min") << "-9223372036854775808" << "#,##0"
                               << "-9,223,372,036,854,775,808";
    QTest::newRow("small with grouping") << "0.5" << "#,##0.00" << "0.50";
    // An empty format and "General" both give the toString form, with trailing zeros dropped.
    QTest::newRow("empty format") << "2.50" << "" << "2.5";
    QTest::newRow("General") << "-0.50" << "General" << "-0.5";
    QTest::newRow("General zero") << "0.00" << "General" << "0";
}

// Parses the value and compares FormatNumber's output with the expected text.
void TestDecimal::formatNumber()
{
    QFETCH(QString, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    QCOMPARE(FormatNumber(Decimal::fromString(value), format), expected);
}

// Each add turns value() plus the addition into an int, rounding half to even. For 2.5, 2.5, 0.5,
// 0.4, 0.6: 2.5 gives 2, 4.5 gives 4, 4.5 gives 4, 4.4 gives 4, and 4.6 gives 5.
void TestDecimal::runningSum_data()
{
    QTest::addColumn<QStringList>("additions");
    QTest::addColumn<QList<int>>("sums"); // value() after each addition

    QTest::newRow("half to even from 0") << QStringList{"0.5"} << QList<int>{0};
    QTest::newRow("1.5 from 0") << QStringList{"1.5"} << QList<int>{2};
    QTest::newRow("2.5 from 0") << QStringList{"2.5"} << QList<int>{2};
    QTest::newRow("halves pile up") << QStringList{"0.5", "0.5", "0.5", "0.5"}
                                    << QList<int>{0, 0, 0, 0};
    QTest::newRow("1.5 steps") << QStringList{"1.5", "1.5", "1.5", "1.5"}
                               << QList<int>{2, 4, 6, 8};
    QTest::newRow("2.5 then more") << QStringList{"2.5", "2.5", "0.5", "0.4", "0.6"}
                                   << QList<int>{2, 4, 4, 4, 5};
    // -0.5 gives 0, then -1.5 gives -2, then -4.5 gives -4, then -7.5 gives -8.
    QTest::newRow("negative halves") << QStringList{"-0.5", "-1.5", "-2.5", "-3.5"}
                                     << QList<int>{0, -2, -4, -8};
    QTest::newRow("mixed") << QStringList{"10.25", "-3.75", "0.499", "100"}
                           << QList<int>{10, 6, 6, 106};
    QTest::newRow("to the top") << QStringList{"2147483646", "1.4"} << QList<int>{2147483646, 2147483647};
    QTest::newRow("to the bottom") << QStringList{"-2147483648.5"} << QList<int>{-2147483648};
}

// Checks value() after each addition, and that reset() returns the sum to 0.
void TestDecimal::runningSum()
{
    QFETCH(QStringList, additions);
    QFETCH(QList<int>, sums);
    // Guards against a row whose two lists differ in length.
    QCOMPARE(additions.size(), sums.size());

    RunningSum sum;
    QCOMPARE(sum.value(), 0);
    for (qsizetype i = 0; i < additions.size(); ++i) {
        sum.add(Decimal::fromString(additions.at(i)));
        QCOMPARE(sum.value(), sums.at(i));
    }
    sum.reset();
    QCOMPARE(sum.value(), 0);
}

// An addition whose rounded total leaves the int range must throw std::overflow_error and leave
// value() unchanged.
void TestDecimal::runningSumOverflow()
{
    RunningSum sum;
    sum.add(Decimal(2147483647));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, sum.add(Decimal(1)));
    QCOMPARE(sum.value(), 2147483647); // unchanged after the failed addition
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, sum.add(D("0.5"))); // 2147483647.5 -> even 2^31
    QCOMPARE(sum.value(), 2147483647);
    // 2147483647.49 rounds down to 2147483647, so this addition succeeds.
    sum.add(D("0.49"));
    QCOMPARE(sum.value(), 2147483647);

    RunningSum low;
    low.add(Decimal(-2147483647 - 1));
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, low.add(D("-1")));
    // Adding the int64 minimum must be caught as overflow rather than wrapping around.
    QVERIFY_THROWS_EXCEPTION(std::overflow_error, low.add(D("-9223372036854775808")));
    QCOMPARE(low.value(), -2147483647 - 1);
}

// The patterns use the tokens d, dd, MMM and yyyy; an invalid date must give an empty string.
void TestDecimal::formatDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    const QDate d(2026, 12, 14);
    QTest::newRow("dd-MMM-yyyy") << d << "dd-MMM-yyyy" << "14-Dec-2026";
    QTest::newRow("dd - MMM - yyyy") << d << "dd - MMM - yyyy" << "14 - Dec - 2026";
    QTest::newRow("d MMM yyyy") << d << "d MMM yyyy" << "14 Dec 2026";
    QTest::newRow("dd MMM yyyy") << d << "dd MMM yyyy" << "14 Dec 2026";
    const QDate early(2026, 3, 5);
    QTest::newRow("single digit dd") << early << "dd-MMM-yyyy" << "05-Mar-2026";
    QTest::newRow("single digit d") << early << "d MMM yyyy" << "5 Mar 2026";
    QTest::newRow("invalid date") << QDate() << "dd-MMM-yyyy" << "";
}

// Checks the pattern output under the current default locale and again under a German default.
void TestDecimal::formatDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);

    QCOMPARE(FormatDate(date, pattern), expected);

    // English month names whatever the workstation's language.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = FormatDate(date, pattern);
    // The default is restored before QCOMPARE, because a failing QCOMPARE returns from the slot
    // and would leave the German default for later slots.
    QLocale::setDefault(saved);
    QCOMPARE(german, expected);
}

// Checks LongDate against the US long format, ShortDate against a fixed form, and TimeText as the
// long time format without its zone.
void TestDecimal::localeTexts()
{
    const QDate d(2026, 12, 14);
    const QTime t(15, 4, 9);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(LongDate(d), us.toString(d, QLocale::LongFormat));
    QCOMPARE(LongDate(d), QStringLiteral("Monday, December 14, 2026"));
    // The short date is the program's own, whatever the workstation's
    // language (Debian's C.UTF-8 would say "14 Dec 2026", German "14.12.26").
    for (const QLocale &l : {us, QLocale(QLocale::C), QLocale(QLocale::German, QLocale::Germany)}) {
        // The default is changed for the two calls only and restored to US before the comparison,
        // for the same reason as in formatDate.
        QLocale::setDefault(l);
        const QString shortDates = ShortDate(d) + "|" + ShortDate(QDate(2027, 5, 3));
        QLocale::setDefault(us);
        QCOMPARE(shortDates, QStringLiteral("14-Dec-26|03-May-27"));
    }

    // Long time form without the zone, seconds kept.
    QCOMPARE(TimeText(t), QStringLiteral("3:04:09 PM"));
    // Midnight prints as 12 AM in the 12-hour form.
    QCOMPARE(TimeText(QTime(0, 0, 0)), QStringLiteral("12:00:00 AM"));

    // Other locales: the zone is gone in every shape it takes ("t", "(t)",
    // "[t]", ", t", leading "t "), and quoted text stays.
    const QLocale saved;
    // (Expected texts come from the locale with the zone-less format, so the
    // check does not depend on the CLDR wording of AM/PM.)
    const struct {
        // The default locale to apply while TimeText runs.
        QLocale locale;
        // Applied to the same time, this pattern yields the text TimeText is expected to give.
        const char *format; // the locale's long time format minus the zone
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "HH:mm:ss"},           // HH:mm:ss t
        {QLocale(QLocale::Catalan, QLocale::Spain), "H:mm:ss"},             // H:mm:ss (t)
        {QLocale(QLocale::Albanian, QLocale::Albania), "h:mm:ss AP"},       // h:mm:ss AP, t
        {QLocale(QLocale::French, QLocale::Canada), "HH 'h' mm 'min' ss 's'"}, // quoted letters
        {QLocale(QLocale::C), "HH:mm:ss"},
    };
    // Each locale's expected text is built with that locale's own toString, so the check does not
    // depend on its AM/PM words.
    for (const auto &c : cases) {
        QLocale::setDefault(c.locale);
        const QString text = TimeText(t);
        QLocale::setDefault(saved);
        QCOMPARE(text, c.locale.toString(t, QString::fromLatin1(c.format)));
    }
    // The French Canadian form keeps its quoted letters; the exact expected text is checked here.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    const QString french = TimeText(t);
    QLocale::setDefault(saved);
    QCOMPARE(french, QStringLiteral("15 h 04 min 09 s"));

    // Leading zone (zh_HK "t APh:mm:ss") and bracketed zone (zh_TW "Bh:mm:ss [t]").
    for (const QLocale &l : {QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript,
                                     QLocale::HongKong),
                             QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript,
                                     QLocale::Taiwan)}) {
        // Only the shape of the result is checked: no brackets, no blanks at either end, and the
        // minutes and seconds last.
        QLocale::setDefault(l);
        const QString text = TimeText(t);
        QLocale::setDefault(saved);
        QVERIFY2(!text.contains(u'['), qPrintable(text));
        QVERIFY2(!text.startsWith(u' ') && !text.endsWith(u' '), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(":04:09")), qPrintable(text));
    }
    // An invalid time gives an empty string.
    QVERIFY(TimeText(QTime()).isEmpty());
}

// Builds a main that starts a QCoreApplication without a GUI and runs every slot of TestDecimal.
// The moc include below supplies the meta-object code that Q_OBJECT needs in this .cpp file.
QTEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
