// Times the shared helpers against the raw query they need, in one run:
// FillGrid over 100,000 rows, NextID, CountRows and LookupValue on a
// populated database. Prints each as a ratio to the raw query's time.
//
//   bench_helpers [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"

#include <QApplication>

using Bench::bestOf;
using Bench::rawQuery;

namespace {

constexpr int Rows = 100000;

void populate()
{
    Transaction tx(Conn);
    for (int i = 1; i <= Rows; ++i)
        Conn.exec("INSERT INTO MenuItem VALUES (?,?,?,?,?,?,?)",
                  {i, QStringLiteral("C%1").arg(i), QStringLiteral("Item number %1").arg(i),
                   Decimal::fromParts(i % 997 * 25, 2), Decimal::fromParts(i % 997 * 40, 2), i % 20 + 1, 0});
    tx.commit();
}

void report(const char *what, double helperMs, double rawMs)
{
    std::printf("%-34s %10.3f ms   raw %10.3f ms   ratio %6.2f\n", what, helperMs, rawMs, helperMs / rawMs);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (!Bench::chooseEngine(argc, argv))
        return 0;
    TestSupport::FreshDatabase db;
    std::printf("engine %s, %d menu items\n", qPrintable(TestSupport::engineName()), Rows);
    populate();

    const QString list = "SELECT SNO, MCode, MName, Cost, SPrice FROM MenuItem ORDER BY SNO";
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();
    const double fillMs = bestOf(3, [&] { FillGrid(list, grid); });
    const double fillRawMs = bestOf(3, [&] { rawQuery(list); });
    report("FillGrid, 100,000 rows x 5", fillMs, fillRawMs);
    // Where FillGrid's time goes: reading typed values and their texts, and
    // handing the cells to the grid.
    std::vector<QString> cells;
    const double readMs = bestOf(3, [&] {
        cells.clear();
        RecordSet rs = Conn.query(list);
        while (rs.next())
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells.push_back(rs.text(c));
    });
    report("  of which typed values as texts", readMs, fillRawMs);

    const int lookups = 2000;
    const double nextMs = bestOf(3, [&] { for (int i = 0; i < lookups; ++i) NextID("MenuItem", "SNO"); });
    const double nextRawMs = bestOf(3, [&] { for (int i = 0; i < lookups; ++i) rawQuery("SELECT max(SNO) FROM MenuItem"); });
    report("NextID x 2000", nextMs, nextRawMs);

    const double countMs = bestOf(3, [&] {
        for (int i = 0; i < lookups; ++i)
            CountRows("MenuItem", "MCode=?", {QStringLiteral("C%1").arg(i + 1)});
    });
    const double countRawMs = bestOf(3, [&] {
        for (int i = 0; i < lookups; ++i)
            rawQuery(QStringLiteral("SELECT count(*) FROM MenuItem WHERE MCode='C%1'").arg(i + 1));
    });
    report("CountRows by code x 2000", countMs, countRawMs);

    const double lookMs = bestOf(3, [&] {
        for (int i = 0; i < lookups; ++i)
            LookupValue("MenuItem", "MName", "MCode=?", {QStringLiteral("C%1").arg(i + 1)});
    });
    const double lookRawMs = bestOf(3, [&] {
        for (int i = 0; i < lookups; ++i)
            rawQuery(QStringLiteral("SELECT MName FROM MenuItem WHERE MCode='C%1'").arg(i + 1));
    });
    report("LookupValue by code x 2000", lookMs, lookRawMs);
    return 0;
}
