#include "Decimal.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

// Implementation notes
// --------------------
// Every operation works on sign + magnitude. Magnitudes of intermediate
// results are held in a small portable unsigned 128-bit type (U128 below), so
// no compiler extension (__int128) is needed: a 64-bit mantissa times 10^18 is
// below 2^123 and the product of two 64-bit mantissas below 2^126, so the
// intermediate steps themselves never overflow; only the final fit into the
// signed 64-bit mantissa is checked (and throws std::overflow_error).
//
// Where an exact result does not fit at its natural scale but has trailing
// zeros, the zeros are dropped (a smaller scale) instead of throwing: the value
// stays exact.

namespace {

constexpr uint64_t kPow10[20] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL,
};

constexpr uint64_t kMaxPositive = uint64_t(std::numeric_limits<int64_t>::max()); // 2^63 - 1
constexpr uint64_t kMaxNegative = kMaxPositive + 1;                               // 2^63

// |v| as unsigned, correct for INT64_MIN as well.
uint64_t magnitude(int64_t v)
{
    return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
}

// ---- portable unsigned 128-bit arithmetic (only what is needed) ----------

struct U128 {
    uint64_t hi = 0;
    uint64_t lo = 0;

    U128() = default;
    U128(uint64_t v) : hi(0), lo(v) {}
    U128(uint64_t h, uint64_t l) : hi(h), lo(l) {}

    bool isZero() const { return hi == 0 && lo == 0; }
    bool fits64() const { return hi == 0; }
};

bool operator==(const U128 &a, const U128 &b) { return a.hi == b.hi && a.lo == b.lo; }
bool operator<(const U128 &a, const U128 &b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
bool operator>(const U128 &a, const U128 &b) { return b < a; }
bool operator>=(const U128 &a, const U128 &b) { return !(a < b); }

// Callers guarantee the results stay below 2^128.
U128 add(const U128 &a, const U128 &b)
{
    U128 r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo ? 1 : 0);
    return r;
}

// a - b with a >= b.
U128 sub(const U128 &a, const U128 &b)
{
    U128 r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

U128 shl1(const U128 &a)
{
    return U128((a.hi << 1) | (a.lo >> 63), a.lo << 1);
}

// Full 64 x 64 -> 128 product, done on 32-bit halves.
U128 mul64(uint64_t a, uint64_t b)
{
    const uint64_t aLo = a & 0xffffffffULL, aHi = a >> 32;
    const uint64_t bLo = b & 0xffffffffULL, bHi = b >> 32;
    const uint64_t ll = aLo * bLo;
    const uint64_t lh = aLo * bHi;
    const uint64_t hl = aHi * bLo;
    const uint64_t hh = aHi * bHi;
    const uint64_t mid = (ll >> 32) + (lh & 0xffffffffULL) + (hl & 0xffffffffULL);
    U128 r;
    r.lo = (mid << 32) | (ll & 0xffffffffULL);
    r.hi = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
    return r;
}

// a * m for a 128-bit a; the caller guarantees the product is below 2^128.
U128 mulSmall(const U128 &a, uint64_t m)
{
    U128 r = mul64(a.lo, m);
    r.hi += a.hi * m;
    return r;
}

// Quotient and remainder of a / d, d != 0 (shift-and-subtract).
void divMod(const U128 &a, const U128 &d, U128 *q, U128 *r)
{
    if (a < d) {
        *q = U128();
        *r = a;
        return;
    }
    if (a.fits64() && d.fits64()) {
        *q = U128(a.lo / d.lo);
        *r = U128(a.lo % d.lo);
        return;
    }
    U128 quot, rem;
    for (int i = 127; i >= 0; --i) {
        rem = shl1(rem);
        const uint64_t bit = i >= 64 ? (a.hi >> (i - 64)) & 1 : (a.lo >> i) & 1;
        rem.lo |= bit;
        quot = shl1(quot);
        if (rem >= d) {
            rem = sub(rem, d);
            quot.lo |= 1;
        }
    }
    *q = quot;
    *r = rem;
}

// a / 10 when a is a multiple of 10; false (a untouched) otherwise.
bool dropTrailingZero(U128 *a)
{
    U128 q, r;
    divMod(*a, U128(10), &q, &r);
    if (!r.isZero())
        return false;
    *a = q;
    return true;
}

// ---- checked 64-bit helpers -----------------------------------------------
// GCC/Clang builtins where available; the plain C++ fallback is used
// elsewhere (and can be forced with -DTABREL_DECIMAL_PORTABLE to test it).

// a * b for non-negative 64-bit values; false on overflow past 2^64-1.
bool mulU64(uint64_t a, uint64_t b, uint64_t *out)
{
#if defined(__GNUC__) && !defined(TABREL_DECIMAL_PORTABLE)
    return !__builtin_mul_overflow(a, b, out);
#else
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a)
        return false;
    *out = a * b;
    return true;
#endif
}

bool addU64(uint64_t a, uint64_t b, uint64_t *out)
{
#if defined(__GNUC__) && !defined(TABREL_DECIMAL_PORTABLE)
    return !__builtin_add_overflow(a, b, out);
#else
    if (b > std::numeric_limits<uint64_t>::max() - a)
        return false;
    *out = a + b;
    return true;
#endif
}

[[noreturn]] void throwOverflow(const char *what)
{
    throw std::overflow_error(std::string("Decimal: ") + what + " overflows");
}

void checkPlaces(int places, const char *what)
{
    if (places < 0 || places > Decimal::MaxScale)
        throw std::invalid_argument(std::string("Decimal: ") + what
                                    + ": places must be 0..18, got " + std::to_string(places));
}

// Builds the signed mantissa from sign + magnitude; false when it does not fit.
bool toSigned(bool negative, uint64_t mag, int64_t *out)
{
    if (mag > (negative ? kMaxNegative : kMaxPositive))
        return false;
    if (!negative)
        *out = int64_t(mag);
    else if (mag == kMaxNegative)
        *out = std::numeric_limits<int64_t>::min();
    else
        *out = -int64_t(mag);
    return true;
}

// Rounds a magnitude quotient `q` with remainder `r` of a division by `d`.
// Returns q or q + 1. `d` > r. The sign does not matter for the three rules
// (they are symmetric around zero).
U128 roundQuotient(const U128 &q, const U128 &r, const U128 &d, Rounding mode)
{
    if (r.isZero() || mode == Rounding::TowardZero)
        return q;
    // Compare 2r with d without overflowing: r < d < 2^127 here.
    const U128 twice = shl1(r);
    bool up = false;
    switch (mode) {
    case Rounding::HalfAwayFromZero:
        up = twice >= d;
        break;
    case Rounding::HalfEven:
        up = twice > d || (twice == d && (q.lo & 1) != 0);
        break;
    case Rounding::TowardZero:
        break;
    }
    return up ? add(q, U128(1)) : q;
}

// Exact signed value as sign + 128-bit magnitude at a given scale.
struct Wide {
    bool negative = false;
    U128 mag;
    int scale = 0;
};

// Turns a wide exact value into a Decimal: drops trailing zeros while the
// scale is above 18 or the magnitude does not fit; throws when it still does
// not fit.
Decimal narrow(Wide w, const char *what)
{
    while (w.scale > 0 && (w.scale > Decimal::MaxScale || !w.mag.fits64()
                           || w.mag.lo > (w.negative ? kMaxNegative : kMaxPositive))
           && dropTrailingZero(&w.mag)) {
        --w.scale;
    }
    int64_t m = 0;
    if (w.scale > Decimal::MaxScale || !w.mag.fits64() || !toSigned(w.negative, w.mag.lo, &m))
        throwOverflow(what);
    return Decimal::fromParts(m, w.scale);
}

// |mantissa| * 10^(target - scale) as 128-bit; target >= scale, diff <= 18.
U128 alignedMagnitude(const Decimal &d, int target)
{
    return mul64(magnitude(d.mantissa()), kPow10[target - d.scale()]);
}

// (+/-)|a| + (+/-)|b| at the larger scale of the two, exactly.
Decimal addSigned(const Decimal &a, bool aNegative, const Decimal &b, bool bNegative,
                  const char *what)
{
    const int s = std::max(a.scale(), b.scale());
    const U128 am = alignedMagnitude(a, s);
    const U128 bm = alignedMagnitude(b, s);
    Wide w;
    w.scale = s;
    if (aNegative == bNegative) {
        w.negative = aNegative;
        w.mag = add(am, bm);
    } else if (am >= bm) {
        w.negative = aNegative;
        w.mag = sub(am, bm);
    } else {
        w.negative = bNegative;
        w.mag = sub(bm, am);
    }
    if (w.mag.isZero())
        w.negative = false;
    return narrow(w, what);
}

} // namespace

// ---- construction -------------------------------------------------------

Decimal Decimal::fromParts(int64_t mantissa, int scale)
{
    checkPlaces(scale, "fromParts");
    Decimal d;
    d.m_mant = mantissa;
    d.m_scale = scale;
    return d;
}

bool Decimal::parse(const QString &text, Decimal *out)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    uint64_t mag = 0;
    int intDigits = 0;
    for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i, ++intDigits) {
        if (!mulU64(mag, 10, &mag) || !addU64(mag, uint64_t(t[i].unicode() - u'0'), &mag))
            return false;
    }
    int fracDigits = 0;
    int scale = 0;
    int64_t m = 0;
    if (i < n && t[i] == u'.') {
        ++i;
        const qsizetype fracStart = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        fracDigits = int(i - fracStart);
        // The fraction's digits up to `end`, after the whole part's.
        auto withFraction = [&](qsizetype end, int64_t *result) {
            uint64_t all = mag;
            for (qsizetype k = fracStart; k < end; ++k) {
                if (!mulU64(all, 10, &all) || !addU64(all, uint64_t(t[k].unicode() - u'0'), &all))
                    return false;
            }
            return end - fracStart <= MaxScale && toSigned(negative, all, result);
        };
        // Zeros at the end of the fraction do not change the value: they are
        // kept in the scale where the mantissa has room for them
        // ("2.50" has two places), dropped where it has not (beyond 18
        // places; "999999999999999.0000" is a whole number).
        qsizetype fracEnd = i;
        while (fracEnd - fracStart > MaxScale && t[fracEnd - 1] == u'0')
            --fracEnd;
        if (!withFraction(fracEnd, &m)) {
            while (fracEnd > fracStart && t[fracEnd - 1] == u'0')
                --fracEnd;
            if (i != n || !withFraction(fracEnd, &m))
                return false;
        }
        scale = int(fracEnd - fracStart);
    } else if (!toSigned(negative, mag, &m)) {
        return false;
    }
    if (i != n || intDigits + fracDigits == 0)
        return false;
    *out = fromParts(m, scale);
    return true;
}

Decimal Decimal::fromString(const QString &text)
{
    Decimal d;
    if (!parse(text, &d))
        throw std::invalid_argument("Decimal: not a decimal number: \"" + text.toStdString() + "\"");
    return d;
}

// Which decimal figure a double stands for, then one rounding of that figure.
//
// A double holds 15 significant decimal digits reliably (DBL_DIG): a figure
// of at most 15 significant digits that was stored as a double is exactly the
// double written with 15 significant digits. That form also removes binary
// noise in the 16th/17th digit, e.g. a sum of exact figures that came out as
// 2.6749999999999998 reads as 2.675. So when the rounding position (`places`
// decimals) lies within those 15 digits, the 15-digit form is the figure.
// Otherwise (large values such as 123456789012.3456 with places = 4) the
// shortest text that reads back as the same double is the figure: it keeps
// the 16th and 17th digits that the double still tells apart.
//
// The figure is then rounded to `places` half away from zero, exactly. So
// fromDouble(2.675, 4) is 2.675 and fromDouble(2.675, 2) is 2.68 (the
// figure's own rounding), not 2.67 as the binary value 2.67499999999999982...
// would give.
namespace {

// Exact value of a C-locale scientific text "-d.ddde+xx" as sign, digits
// (at most 17 significant ones, so below 10^17) and power of ten.
struct SciText {
    bool negative = false;
    uint64_t digits = 0;
    int exponent = 0; // value = digits * 10^exponent
};

SciText readSci(const QByteArray &s)
{
    SciText t;
    qsizetype i = 0;
    if (i < s.size() && s.at(i) == '-') {
        t.negative = true;
        ++i;
    }
    int afterPoint = 0;
    bool point = false;
    for (; i < s.size() && s.at(i) != 'e'; ++i) {
        if (s.at(i) == '.') {
            point = true;
            continue;
        }
        t.digits = t.digits * 10 + uint64_t(s.at(i) - '0');
        if (point)
            ++afterPoint;
    }
    t.exponent = (i < s.size() ? s.mid(i + 1).toInt() : 0) - afterPoint;
    return t;
}

} // namespace

Decimal Decimal::fromDouble(double v, int places)
{
    checkPlaces(places, "fromDouble");
    if (!std::isfinite(v))
        throw std::invalid_argument("Decimal: fromDouble of a value that is not finite");
    // Quick path for the common case, a figure with no more decimals than
    // `places` (every amount read back from the database): scaled, it lies
    // within float noise of a whole number, which is then the exact answer.
    if (places <= 4 && std::fabs(v) < 1e10) {
        const double scaled = v * double(kPow10[places]);
        const double whole = std::round(scaled);
        if (std::fabs(scaled - whole) < 1e-6)
            return fromParts(int64_t(whole), places);
    }
    SciText t = readSci(QByteArray::number(v, 'e', 14)); // 15 significant digits
    // Position of the 15th digit is 10^t.exponent; it must reach `places`.
    if (t.digits != 0 && t.exponent > -places)
        t = readSci(QByteArray::number(v, 'e', QLocale::FloatingPointShortest));
    // Mantissa at `places`: digits * 10^k.
    const int k = t.exponent + places;
    uint64_t mag = 0;
    if (t.digits == 0) {
        mag = 0;
    } else if (k >= 0) {
        if (k > 19 || !mulU64(t.digits, kPow10[k], &mag))
            throwOverflow("fromDouble");
    } else if (-k >= 18) {
        mag = 0; // digits < 10^17 < half of 10^18: rounds to zero
    } else {
        const uint64_t div = kPow10[-k];
        const U128 q = roundQuotient(U128(t.digits / div), U128(t.digits % div), U128(div),
                                     Rounding::HalfAwayFromZero);
        mag = q.lo;
    }
    int64_t m = 0;
    if (!toSigned(t.negative, mag, &m))
        throwOverflow("fromDouble");
    return fromParts(m, places);
}

// ---- arithmetic -----------------------------------------------------------

Decimal Decimal::operator-() const
{
    if (m_mant == std::numeric_limits<int64_t>::min())
        throwOverflow("negation");
    return fromParts(-m_mant, m_scale);
}

Decimal Decimal::operator+(const Decimal &o) const
{
    return addSigned(*this, m_mant < 0, o, o.m_mant < 0, "addition");
}

Decimal Decimal::operator-(const Decimal &o) const
{
    // Not *this + (-o): -INT64_MIN does not exist, the difference may.
    return addSigned(*this, m_mant < 0, o, o.m_mant > 0, "subtraction");
}

Decimal Decimal::operator*(const Decimal &o) const
{
    Wide w;
    w.negative = (m_mant < 0) != (o.m_mant < 0);
    w.mag = mul64(magnitude(m_mant), magnitude(o.m_mant));
    w.scale = m_scale + o.m_scale;
    if (w.mag.isZero())
        w.negative = false;
    return narrow(w, "multiplication");
}

Decimal Decimal::divide(const Decimal &o, int places, Rounding mode) const
{
    checkPlaces(places, "divide");
    if (o.m_mant == 0)
        throw std::domain_error("Decimal: division by zero");
    // Result mantissa = |a| * 10^e / |b| with e = places + b.scale - a.scale.
    const int e = places + o.m_scale - m_scale; // -18 .. 36
    U128 num(magnitude(m_mant));
    U128 den(magnitude(o.m_mant));
    if (e < 0)
        den = mulSmall(den, kPow10[-e]); // below 2^63 * 10^18 < 2^123
    U128 q, r;
    divMod(num, den, &q, &r);
    // Long division for the remaining decimal digits; r < den < 2^123, so
    // 10 * r stays below 2^127.
    const U128 limit(kMaxNegative);
    for (int step = 0; step < e; ++step) {
        if (q > limit)
            throwOverflow("division");
        U128 digit, rem;
        divMod(mulSmall(r, 10), den, &digit, &rem);
        q = add(mulSmall(q, 10), digit);
        r = rem;
    }
    q = roundQuotient(q, r, den, mode);
    const bool negative = (m_mant < 0) != (o.m_mant < 0);
    int64_t m = 0;
    if (!q.fits64() || !toSigned(negative, q.lo, &m))
        throwOverflow("division");
    return fromParts(m, places);
}

Decimal Decimal::rounded(int places, Rounding mode) const
{
    if (places < 0)
        throw std::invalid_argument("Decimal: rounded: places must not be negative");
    if (places >= m_scale)
        return *this; // nothing to round; the scale is not raised
    const uint64_t div = kPow10[m_scale - places];
    const uint64_t mag = magnitude(m_mant);
    const U128 q = roundQuotient(U128(mag / div), U128(mag % div), U128(div), mode);
    int64_t m = 0;
    toSigned(m_mant < 0, q.lo, &m); // |q| <= |mag| / 10 + 1: always fits
    return fromParts(m, places);
}

Decimal Decimal::normalized() const
{
    int64_t m = m_mant;
    int s = m_scale;
    if (m == 0)
        return Decimal();
    while (s > 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    return fromParts(m, s);
}

// ---- comparison -----------------------------------------------------------

bool Decimal::operator==(const Decimal &o) const
{
    return (*this <=> o) == std::strong_ordering::equal;
}

std::strong_ordering Decimal::operator<=>(const Decimal &o) const
{
    const int sa = sign(), sb = o.sign();
    if (sa != sb)
        return sa <=> sb;
    if (sa == 0)
        return std::strong_ordering::equal;
    const int s = std::max(m_scale, o.m_scale);
    const U128 a = alignedMagnitude(*this, s);
    const U128 b = alignedMagnitude(o, s);
    std::strong_ordering byMagnitude = a < b ? std::strong_ordering::less
                                     : (b < a ? std::strong_ordering::greater
                                              : std::strong_ordering::equal);
    if (sa > 0)
        return byMagnitude;
    return 0 <=> byMagnitude; // negative numbers: larger magnitude is smaller
}

// ---- conversions ----------------------------------------------------------

int64_t Decimal::toInt64(Rounding mode) const
{
    // Always fits: at scale 0 nothing is rounded, and at scale >= 1 the
    // rounded magnitude is at most |mantissa| / 10 + 1.
    return rounded(0, mode).m_mant;
}

int32_t Decimal::toInt32(Rounding mode) const
{
    const int64_t v = toInt64(mode);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Decimal: " + toString().toStdString() + " does not fit in 32 bits");
    return int32_t(v);
}

double Decimal::toDouble() const
{
    // Both operands exact (|m| <= 2^53, 10^scale <= 10^18 < 10^22): one
    // correctly rounded division. Otherwise let the correctly rounded text
    // reader do it.
    if (magnitude(m_mant) <= (uint64_t(1) << 53))
        return double(m_mant) / double(kPow10[m_scale]);
    return toString().toDouble();
}

QString Decimal::toString() const
{
    // Written from the last digit backwards into one buffer: the trailing
    // zeros after the point are skipped, the point goes in where the scale
    // says, and a zero goes in front of a point with nothing before it.
    uint64_t mag = magnitude(m_mant);
    int scale = m_scale;
    while (scale > 0 && mag % 10 == 0) {
        mag /= 10;
        --scale;
    }
    char16_t buffer[48];
    char16_t *end = buffer + std::size(buffer);
    char16_t *p = end;
    int digits = 0;
    do {
        *--p = char16_t(u'0' + mag % 10);
        mag /= 10;
        if (++digits == scale)
            *--p = u'.';
    } while (mag != 0 || digits < scale);
    if (*p == u'.')
        *--p = u'0';
    if (m_mant < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}

QString Decimal::toFixed(int places) const
{
    if (places < 0)
        throw std::invalid_argument("Decimal: toFixed: places must not be negative");
    const Decimal r = rounded(places, Rounding::HalfAwayFromZero);
    QString digits = QString::number(magnitude(r.m_mant));
    // At least one digit before the point.
    if (digits.size() <= r.m_scale)
        digits.prepend(QString(r.m_scale - digits.size() + 1, u'0'));
    QString out;
    if (r.m_mant < 0)
        out += u'-';
    if (places == 0) {
        out += digits;
        return out;
    }
    out += QStringView(digits).left(digits.size() - r.m_scale);
    out += u'.';
    out += QStringView(digits).right(r.m_scale);
    out += QString(places - r.m_scale, u'0');
    return out;
}
