/*
 * Keeps the installed clock in a function-local static; now() calls it when one is set, otherwise
 * the system clock.
 */
#include "Clock.h"

namespace Clock {
namespace {
Source &source()
{
    static Source s;
    return s;
}
} // namespace

QDateTime now()
{
    const Source &s = source();
    return s ? s() : QDateTime::currentDateTime();
}

Source setSource(Source s)
{
    Source old = source();
    source() = std::move(s);
    return old;
}
} // namespace Clock
