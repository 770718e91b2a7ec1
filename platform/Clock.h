#pragma once
// Today's date and the time of day, through a seam that tests fix.

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <functional>

namespace Clock {
QDateTime now();
inline QDate today() { return now().date(); }
inline QTime timeOfDay() { return now().time(); }

using Source = std::function<QDateTime()>;
// Installs a clock; returns the previous one. An empty function restores the
// real clock.
Source setSource(Source s);
} // namespace Clock
