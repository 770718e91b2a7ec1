#pragma once
// What the benchmarks share: choosing the engine, filling the standard load,
// timing a figure against its baselines, and the process's peak memory.
//
// A figure and its baselines run in the same process, interleaved: each round
// runs all of them once, in an order that rotates from round to round, after
// one warm-up round. The ratio of a round is the figure's time over the
// baseline's time of that same round. Each figure prints one line:
//
//   name   engine   ratio min / median   absolute min / median
//
// where the absolute time is the figure's own, per operation.

#include "Module1.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace Bench {

using Job = std::function<void()>;

inline double msOf(const Job &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double minimum(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// One line of the table. `unit` names what `absMin`/`absMedian` are in.
inline void printLine(const QString &name, double ratioMin, double ratioMedian, double absMin, double absMedian,
                      const char *unit)
{
    std::printf("%-56s %-8s ratio %6.2f / %6.2f   abs %10.3f / %10.3f %s\n", qPrintable(name),
                qPrintable(TestSupport::engineName()), ratioMin, ratioMedian, absMin, absMedian, unit);
    std::fflush(stdout);
}

struct Baseline {
    QString name;
    Job run;
};

// Times `subject` against each baseline over `rounds` interleaved rounds; one
// round of a job does `ops` operations. Prints one line per baseline, with the
// subject's time per operation in microseconds (or milliseconds when `ms`).
// `untimed` runs after each run of the subject, outside the timing.
inline void compare(const QString &name, int rounds, int ops, const Job &subject, const std::vector<Baseline> &baselines,
                    bool ms = false, const Job &untimed = {})
{
    const size_t jobs = baselines.size() + 1;
    auto job = [&](size_t i) -> const Job & { return i == 0 ? subject : baselines[i - 1].run; };
    auto after = [&](size_t i) {
        if (i == 0 && untimed)
            untimed();
    };
    for (size_t i = 0; i < jobs; ++i) { // warm-up
        job(i)();
        after(i);
    }
    std::vector<std::vector<double>> times(jobs);
    for (int r = 0; r < rounds; ++r)
        for (size_t k = 0; k < jobs; ++k) {
            const size_t i = (k + size_t(r)) % jobs;
            times[i].push_back(msOf(job(i)));
            after(i);
        }
    const double scale = (ms ? 1.0 : 1000.0) / ops;
    std::vector<double> own;
    for (double t : times[0])
        own.push_back(t * scale);
    for (size_t b = 1; b < jobs; ++b) {
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r)
            ratios.push_back(times[0][size_t(r)] / times[b][size_t(r)]);
        printLine(name + QStringLiteral(" / ") + baselines[b - 1].name, minimum(ratios), median(ratios), minimum(own),
                  median(own), ms ? "ms" : "us");
    }
}

// The process's peak resident memory so far, in megabytes (0 where unknown).
inline double peakMemoryMB()
{
#if defined(Q_OS_MACOS)
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / (1024.0 * 1024.0); // bytes
#elif defined(Q_OS_UNIX)
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0; // kilobytes
#else
    return 0;
#endif
}

// A statement run through Qt SQL alone on the program's connection, as a
// careful Qt program runs it: forward only, amounts at full precision on
// PostgreSQL, every value of every row read, then finished.
inline QSqlQuery plainQuery()
{
    QSqlQuery q(Conn.db());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q;
}

inline void check(bool ok, QSqlQuery &q)
{
    if (!ok) {
        std::fprintf(stderr, "statement failed: %s\n", qPrintable(q.lastError().text()));
        std::abort();
    }
}

// Reads every value of every row; with `texts`, each value's text goes into
// `out` (cleared first).
inline void readAll(QSqlQuery &q, std::vector<QString> *out = nullptr)
{
    const int n = q.record().count();
    if (out)
        out->clear();
    while (q.next())
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            if (out)
                out->push_back(v.toString());
        }
    q.finish();
}

// The statement sent as text.
inline void runText(QSqlQuery &q, const QString &sql, std::vector<QString> *out = nullptr)
{
    check(q.exec(sql), q);
    readAll(q, out);
}

// A statement prepared once and run again with new values.
inline void runPrepared(QSqlQuery &q, const QVariantList &values, std::vector<QString> *out = nullptr)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    check(q.exec(), q);
    readAll(q, out);
}

inline QSqlQuery prepared(const QString &sql)
{
    QSqlQuery q = plainQuery();
    check(q.prepare(sql), q);
    return q;
}

// A statement through Qt SQL alone, the raw work a cashier's action needs:
// with values, prepared once per statement text and run again with the new
// values; without, sent as text. Every value of every row is read.
inline void rawQuery(const QString &sql, const QVariantList &values = {})
{
    if (values.isEmpty()) {
        QSqlQuery q = plainQuery();
        runText(q, sql);
        return;
    }
    // Kept for the process's life: never destroyed after the connection.
    static auto *kept = new std::map<QString, QSqlQuery>;
    auto it = kept->find(sql);
    if (it == kept->end())
        it = kept->emplace(sql, prepared(sql)).first;
    runPrepared(it->second, values);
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

// A benchmark's main: the application (offscreen unless told otherwise), the
// engine named by the first argument, a fresh database of it, then `body`.
inline int run(int argc, char **argv, const Job &body)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!chooseEngine(argc, argv))
        return 0;
    TestSupport::FreshDatabase db;
    body();
    return 0;
}

// The rows 1..n of a counter, for filling tables in one statement on both
// engines: "INSERT INTO T SELECT ... FROM " + counter(n).
inline QString counter(int n)
{
    return QStringLiteral("(WITH RECURSIVE s(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM s WHERE x < %1)"
                          " SELECT x FROM s) AS n")
        .arg(n);
}

// The standard menu: `items` menu items in 20 categories, codes C1, C2, ...
inline void addMenu(int items)
{
    Transaction tx(Conn);
    Conn.exec(QStringLiteral("INSERT INTO MCategory (CTID, CategName, Remarks) SELECT x, 'Category ' || x, '..' FROM ")
              + counter(20));
    Conn.exec(QStringLiteral("INSERT INTO MenuItem (SNO, MCode, MName, Cost, SPrice, CTID, StockID)"
                             " SELECT x, 'C' || x, 'Menu item number ' || x, (x % 997) * 0.25, (x % 997) * 0.4,"
                             " x % 20 + 1, 0 FROM ")
              + counter(items));
    tx.commit();
}

// Invoice lines: invoice `invNo` with `lines` lines, or, with `perInvoice`,
// lines spread over invoices invNo, invNo + 1, ... of that many lines each.
inline void addInvoiceLines(int invNo, int lines, int perInvoice = 0)
{
    if (perInvoice <= 0)
        perInvoice = lines;
    Transaction tx(Conn);
    Conn.exec(QStringLiteral("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
                             " SELECT %1 + (x - 1) / %2, (x - 1) % %2 + 1, 'C' || (x % 5000 + 1),"
                             " 'Menu item number ' || (x % 5000 + 1), 0, (x % 997) * 0.25, x % 7 + 1,"
                             " (x % 997) * 0.25 * (x % 7 + 1) FROM ")
                  .arg(invNo)
                  .arg(perInvoice)
              + counter(lines));
    tx.commit();
}

} // namespace Bench
