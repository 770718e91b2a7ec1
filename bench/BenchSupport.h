#pragma once
// What the benchmarks share: timing, the raw query they compare against, and
// choosing the engine from the command line.

#include "Module1.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace Bench {

inline double msOf(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

inline double bestOf(int runs, const std::function<void()> &f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i)
        best = std::min(best, msOf(f));
    return best;
}

// The raw query: Qt SQL alone on the program's connection, every value of
// every row read once.
inline void rawQuery(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(Conn.db());
    q.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok)
        std::abort();
    const int n = q.record().count();
    while (q.next())
        for (int i = 0; i < n; ++i)
            (void)q.value(i);
}

// Chooses the engine from the first argument ("sqlite" or "postgres");
// false (after saying why) when that engine has no server here.
inline bool chooseEngine(int argc, char **argv)
{
    if (argc > 1)
        qputenv("TABREL_TEST_ENGINE", argv[1]);
    QString why;
    if (!TestSupport::engineAvailable(&why)) {
        std::printf("skipped: %s\n", qPrintable(why));
        return false;
    }
    return true;
}

} // namespace Bench
