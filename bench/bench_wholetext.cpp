// A list grid that shows whole texts, filled with 100,000 invoice lines (each
// with a name of its own, as "Item 12345 – regular") and shown (its first
// page painted), against the raw query that turns every value into its text
// and against the same fill of a plain grid:
//   - when every text fits its column,
//   - when every name is too long for its column and takes further lines.
// The grid is 800 by 600 pixels: about 30 rows are seen at a time, and only
// the rows in view (and the last ones) are fitted, so both figures should
// stay near the plain fill: at most 1.5 times the raw texts when the texts
// fit, 3 times when every name takes further lines.
//
//   bench_wholetext [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "FlexGrid.h"
#include "WholeText.h"

#include <QCoreApplication>
#include <QHeaderView>

using namespace Bench;

namespace {

constexpr int GridRows = 100000;
constexpr int Rounds = 11;
constexpr int NameCol = 4; // after the hidden running number: InvNo, SNO, MCode, MName
const QString List = QStringLiteral("SELECT InvNo, SNO, MCode, MName, Qty, STP, Net FROM Invoice ORDER BY InvNo, SNO");

// 100,000 invoice lines, 10 an invoice, each named after its number.
void addLines()
{
    Transaction tx(Conn);
    Conn.exec(QStringLiteral("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net)"
                             " SELECT (x - 1) / 10 + 1, (x - 1) % 10 + 1, 'C' || (x % 5000 + 1), ? || x || ?, 0,"
                             " (x % 997) * 0.25, x % 7 + 1, (x % 997) * 0.25 * (x % 7 + 1) FROM ")
                  + counter(GridRows),
              {QStringLiteral("Item "), QStringLiteral(" \u2013 regular")});
    tx.commit();
}

// A fill as a window does it: the rows, the widths, the rows fitted, then
// everything the fill left for the event loop (the first page painted).
void fill(FlexGrid &grid, int nameTwips)
{
    FillGrid(List, grid);
    grid.setColWidth(NameCol, nameTwips);
    if (WholeText::installed(grid))
        WholeText::fitRows(grid);
    QCoreApplication::processEvents();
}

// Stops the run when the rows in view are not the case the figure names, or
// not as tall as their names need.
void expectCase(const FlexGrid &grid, bool wraps)
{
    const int plain = grid.verticalHeader()->defaultSectionSize();
    for (int row = 1; grid.rowViewportPosition(row - 1) < grid.viewport()->height(); ++row) {
        const int lines = int(WholeText::cell(grid, row, NameCol).lines.size());
        if ((lines > 1) != wraps || (grid.rowHeight(row - 1) > plain) != wraps) {
            std::fprintf(stderr, "row %d: the name '%s' is on %d lines in a row of %d pixels\n", row,
                         qPrintable(grid.TextMatrix(row, NameCol)), lines, grid.rowHeight(row - 1));
            std::abort();
        }
    }
}

void figure(const QString &name, int nameTwips, bool wraps)
{
    FlexGrid whole;
    WholeText::install(whole);
    whole.resize(800, 600);
    whole.show();
    FlexGrid plain;
    plain.resize(800, 600);
    plain.show();
    fill(whole, nameTwips);
    expectCase(whole, wraps);

    std::vector<QString> texts;
    texts.reserve(size_t(GridRows) * 7);
    QSqlQuery raw = plainQuery();
    compare(name, Rounds, 1, [&] { fill(whole, nameTwips); },
            {{"raw query with texts", [&] { runText(raw, List, &texts); }},
             {"plain grid", [&] { fill(plain, nameTwips); }}},
            true);
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::run(argc, argv, [] {
        addLines();
        figure("whole-text grid 100,000 rows x 7, texts fit", 2400, false);
        figure("whole-text grid 100,000 rows x 7, every name wraps", 900, true);
    });
}
