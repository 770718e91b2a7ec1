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

#include <QApplication>

using namespace Bench;

namespace {

constexpr int MenuItems = 5000;
constexpr int GridRows = 100000;
constexpr int Calls = 100;   // helper calls per round
constexpr int Rounds = 51;

QString code(int i) { return QStringLiteral("C%1").arg(i % MenuItems + 1); }

// The helpers are called as the windows call them, with constant names.
void helpers(const QString &suffix)
{
    // LookupValue("MenuItem", "MName", "MCode=?", {code})
    {
        int i = 0, j = 0, k = 0;
        QSqlQuery text = plainQuery();
        QSqlQuery once = prepared("SELECT MName FROM MenuItem WHERE MCode=?");
        compare("LookupValue by code" + suffix, Rounds, Calls,
                [&] {
                    for (int n = 0; n < Calls; ++n)
                        LookupValue(QStringLiteral("MenuItem"), QStringLiteral("MName"), QStringLiteral("MCode=?"), {code(i++)});
                },
                {{"plain SQL",
                  [&] {
                      for (int n = 0; n < Calls; ++n)
                          runText(text, QStringLiteral("SELECT MName FROM MenuItem WHERE MCode='%1'").arg(code(j++)));
                  }},
                 {"prepared once", [&] {
                      for (int n = 0; n < Calls; ++n)
                          runPrepared(once, {code(k++)});
                  }}});
    }
    // CountRows("MenuItem", "MCode=?", {code})
    {
        int i = 0, j = 0, k = 0;
        QSqlQuery text = plainQuery();
        QSqlQuery once = prepared("SELECT count(*) FROM MenuItem WHERE MCode=?");
        compare("CountRows by code" + suffix, Rounds, Calls,
                [&] {
                    for (int n = 0; n < Calls; ++n)
                        CountRows(QStringLiteral("MenuItem"), QStringLiteral("MCode=?"), {code(i++)});
                },
                {{"plain SQL",
                  [&] {
                      for (int n = 0; n < Calls; ++n)
                          runText(text, QStringLiteral("SELECT count(*) FROM MenuItem WHERE MCode='%1'").arg(code(j++)));
                  }},
                 {"prepared once", [&] {
                      for (int n = 0; n < Calls; ++n)
                          runPrepared(once, {code(k++)});
                  }}});
    }
    // NextID("MenuItem", "SNO")
    {
        QSqlQuery text = plainQuery();
        QSqlQuery once = prepared("SELECT max(SNO) FROM MenuItem");
        compare("NextID" + suffix, Rounds, Calls,
                [&] {
                    for (int n = 0; n < Calls; ++n)
                        NextID(QStringLiteral("MenuItem"), QStringLiteral("SNO"));
                },
                {{"plain SQL",
                  [&] {
                      for (int n = 0; n < Calls; ++n)
                          runText(text, QStringLiteral("SELECT max(SNO) FROM MenuItem"));
                  }},
                 {"prepared once", [&] {
                      for (int n = 0; n < Calls; ++n)
                          runPrepared(once, {});
                  }}});
    }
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!chooseEngine(argc, argv))
        return 0;
    TestSupport::FreshDatabase db;
    addMenu(MenuItems);
    addInvoiceLines(1, GridRows, 10);

    helpers(QString());
    {
        Transaction tx(Conn);
        helpers(QStringLiteral(" in a transaction"));
        tx.commit();
    }
    fillGrid();
    return 0;
}
