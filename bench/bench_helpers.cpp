// The shared helpers against the database work they need, on the standard
// menu (5,000 items) and 100,000 invoice lines:
//   - LookupValue, CountRows and NextID, each against the same statement sent
//     as text and the same statement prepared once and run again through Qt
//     SQL alone; outside a transaction and inside one;
//   - FillGrid of 100,000 rows against the raw query that turns every value
//     into its text, and against the bare raw query;
//   - the peak memory of filling a grid a second time.
//
//   bench_helpers [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"

using namespace Bench;

namespace {

constexpr int MenuItems = 5000;
constexpr int GridRows = 100000;
constexpr int Calls = 100;   // helper calls per round
constexpr int Rounds = 51;

QString code(int i) { return QStringLiteral("C%1").arg(i % MenuItems + 1); }

// One helper against its statement sent as text and prepared once. `sql` has
// one "?" for a menu item's code, or none; `call` calls the helper for a code.
void figure(const QString &name, const QString &sql, const std::function<void(const QString &)> &call)
{
    const bool byCode = sql.contains(QLatin1Char('?'));
    int i = 0, j = 0, k = 0;
    QSqlQuery text = plainQuery();
    QSqlQuery once = prepared(sql);
    compare(name, Rounds, Calls,
            [&] {
                for (int n = 0; n < Calls; ++n)
                    call(code(i++));
            },
            {{"plain SQL",
              [&] {
                  for (int n = 0; n < Calls; ++n)
                      runText(text, byCode ? QString(sql).replace(QLatin1Char('?'), "'" + code(j++) + "'") : sql);
              }},
             {"prepared once", [&] {
                  for (int n = 0; n < Calls; ++n)
                      runPrepared(once, byCode ? QVariantList{code(k++)} : QVariantList{});
              }}});
}

// The helpers are called as the windows call them, with constant names.
void helpers(const QString &suffix)
{
    figure("LookupValue by code" + suffix, "SELECT MName FROM MenuItem WHERE MCode=?", [](const QString &c) {
        LookupValue(QStringLiteral("MenuItem"), QStringLiteral("MName"), QStringLiteral("MCode=?"), {c});
    });
    figure("CountRows by code" + suffix, "SELECT count(*) FROM MenuItem WHERE MCode=?", [](const QString &c) {
        CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=?"), {c});
    });
    figure("NextID" + suffix, "SELECT max(SNO) FROM MenuItem",
           [](const QString &) { NextID(QStringLiteral("MenuItem"), QStringLiteral("SNO")); });
}

void fillGrid()
{
    const QString list = "SELECT InvNo, SNO, MCode, MName, Qty, STP, Net FROM Invoice ORDER BY InvNo, SNO";
    FlexGrid grid;
    grid.resize(800, 600);
    grid.show();

    // Memory first, while nothing else has raised the peak: a second fill
    // of the same rows should not need the first one's room again.
    const double before = peakMemoryMB();
    FillGrid(list, grid);
    const double first = peakMemoryMB();
    FillGrid(list, grid);
    const double second = peakMemoryMB();
    printLine("FillGrid 100,000 rows: peak memory, second fill / first", (second - before) / (first - before),
              (second - before) / (first - before), first - before, second - before, "MB");

    std::vector<QString> texts;
    texts.reserve(size_t(GridRows) * 7);
    QSqlQuery raw = plainQuery();
    compare("FillGrid 100,000 rows x 7", 11, 1, [&] { FillGrid(list, grid); },
            {{"raw query with texts", [&] { runText(raw, list, &texts); }},
             {"bare raw query", [&] { runText(raw, list); }}},
            true);
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::run(argc, argv, [] {
        addMenu(MenuItems);
        addInvoiceLines(1, GridRows, 10);
        helpers(QString());
        {
            Transaction tx(Conn);
            helpers(QStringLiteral(" in a transaction"));
            tx.commit();
        }
        fillGrid();
    });
}
