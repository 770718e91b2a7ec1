#pragma once
// Exact decimal numbers for money, quantities and percents.
//
// A Decimal is a signed 64-bit mantissa with a decimal scale (0..18 digits
// after the point): value = mantissa / 10^scale. Addition, subtraction and
// multiplication are exact; an operation whose exact result does not fit
// throws std::overflow_error. Division and rounding take an explicit number
// of places and an explicit rounding rule, so every figure says how it rounds.
// No binary floating point is involved anywhere except fromDouble(), which
// exists only to read values that a database handed back as double.

#include <QString>
#include <cstdint>
#include <compare>

enum class Rounding {
    HalfAwayFromZero, // 2.5 -> 3, -2.5 -> -3 (number formats "0", "0.00")
    HalfEven,         // 2.5 -> 2, 3.5 -> 4 (whole-number running sums)
    TowardZero        // cut off
};

class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_mant(v), m_scale(0) {}
    constexpr Decimal(long long v) : m_mant(v), m_scale(0) {}
    static Decimal fromParts(int64_t mantissa, int scale); // mantissa / 10^scale

    // Parses "-12.345", "+3", ".5", "7." exactly; blanks around are allowed.
    // Returns false (and leaves *out alone) for anything else.
    static bool parse(const QString &text, Decimal *out);
    // Parses or throws std::invalid_argument.
    static Decimal fromString(const QString &text);
    // Rounds a double to `places` decimals (half away from zero) and keeps that
    // exactly: for values that a database stored as binary floating point.
    static Decimal fromDouble(double v, int places = 4);

    int64_t mantissa() const { return m_mant; }
    int scale() const { return m_scale; }
    bool isZero() const { return m_mant == 0; }
    bool isNegative() const { return m_mant < 0; }
    int sign() const { return m_mant > 0 ? 1 : (m_mant < 0 ? -1 : 0); }

    Decimal operator-() const;
    Decimal operator+(const Decimal &o) const;
    Decimal operator-(const Decimal &o) const;
    Decimal operator*(const Decimal &o) const;
    Decimal &operator+=(const Decimal &o) { return *this = *this + o; }
    Decimal &operator-=(const Decimal &o) { return *this = *this - o; }
    Decimal &operator*=(const Decimal &o) { return *this = *this * o; }
    // this / o, rounded to `places` decimals by `mode`. Throws
    // std::domain_error on division by zero.
    Decimal divide(const Decimal &o, int places, Rounding mode) const;

    Decimal rounded(int places, Rounding mode) const;
    // Same value with trailing zeros after the point removed (scale minimal).
    Decimal normalized() const;

    bool operator==(const Decimal &o) const;
    std::strong_ordering operator<=>(const Decimal &o) const;

    // Whole part as a 32/64-bit integer after rounding by `mode`; throws
    // std::overflow_error when it does not fit.
    int32_t toInt32(Rounding mode) const;
    int64_t toInt64(Rounding mode) const;
    // Nearest double (for charts or ratios only, never for money).
    double toDouble() const;

    // Plain text without grouping and without trailing zeros: "2.5", "3",
    // "-0.25" (the default text form of a number).
    QString toString() const;
    // Plain text with exactly `places` decimals after rounding half away from
    // zero: toFixed(2) of 2.345 is "2.35".
    QString toFixed(int places) const;

private:
    int64_t m_mant = 0;
    int m_scale = 0;
};

using Money = Decimal;
