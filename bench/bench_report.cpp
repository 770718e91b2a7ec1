// The report engine on reports of 10,000 and 100,000 rows:
//   - ShowReport (query, binding, reading the rows into the layout, the first
//     page in the preview) against the bare raw query;
//   - rendering every page to a PDF file, as pages per second, with its ratio
//     to the raw query;
//   - the process's peak memory after each size, which should grow no faster
//     than the rows.
//
//   bench_report [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "ReportLayout.h"
#include "ReportRenderer.h"
#include "ShowReport.h"

#include <QTemporaryDir>

using namespace Bench;
using namespace Rpt;

namespace {

const QString Query = "SELECT SNO, MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO";

std::unique_ptr<ReportLayout> layout()
{
    auto r = std::make_unique<ReportLayout>("rptBench", "Bench Report", 9660, FontSpec{"Arial", 8.25});
    r->section(SectionKind::ReportHeader, 1200)
        .add(Band("Band1", {1872, 108, 5799, 630}))
        .add(Label("Label1", {2160, 300, 5000}, "BENCH REPORT").withFont({"Arial Black", 11.25, true}).aligned(Align::Center))
        .add(Label("Label2", {5000, 900, 4000}, "Reporting Date: %D").aligned(Align::Right));
    r->section(SectionKind::PageHeader, 330)
        .add(RoundedBox("Shape1", {1872, 0, 5979, 300}))
        .add(Label("Label3", {1908, 40, 360}, "S#"))
        .add(Label("Label4", {2304, 40, 2808}, "Item Description"))
        .add(Label("Label5", {5256, 40, 525}, "Qty").aligned(Align::Right))
        .add(Label("Label6", {5832, 40, 714}, "Rate").aligned(Align::Right))
        .add(Label("Label7", {6732, 40, 1080}, "Net Amount").aligned(Align::Right));
    r->section(SectionKind::Detail, 288)
        .add(TextBox("Text3", {1800, 0, 402}).aligned(Align::Center))
        .add(TextBox("Text1", {2304, 0, 3102}))
        .add(TextBox("Text2", {5436, 0, 474}).aligned(Align::Center))
        .add(TextBox("Text4", {6012, 0, 726}).aligned(Align::Right).formatted(DataFormat::number("0.00")))
        .add(TextBox("Text5", {6768, 0, 1050}).aligned(Align::Right).formatted(DataFormat::number("#,##0.00")))
        .add(Line("Line1", {1908, 280, 5916, 0}));
    r->section(SectionKind::PageFooter, 300).add(Label("Label8", {1872, 60, 3000}, "Bench Report"));
    r->section(SectionKind::ReportFooter, 600)
        .add(Label("Label9", {1836, 108, 1008}, "TOTAL :"))
        .add(Sum("Function1", {5112, 72, 666}, "Qty").formatted(DataFormat::number("#,##0")).aligned(Align::Right))
        .add(Sum("Function3", {6444, 72, 1350}, "Net").formatted(DataFormat::number("#,##0.00")).aligned(Align::Right));
    return r;
}

// One size: invoice `invNo` holds `rows` lines. Returns the peak memory.
double reportOfSize(int invNo, int rows, int rounds)
{
    const QString size = QLocale(QLocale::English).toString(rows);
    QSqlQuery raw = plainQuery();
    raw.prepare(Query);
    auto rawQuery = [&] { runPrepared(raw, {invNo}); };

    auto r = layout();
    compare("ShowReport " + size + " rows", rounds, 1, [&] { ShowReport(*r, Query, {invNo}); },
            {{"bare raw query", rawQuery}}, true);

    QTemporaryDir dir;
    ReportRenderer renderer(*r);
    std::vector<double> pdf, ratios;
    for (int i = 0; i < rounds; ++i) {
        const double q = msOf(rawQuery);
        const double t = msOf([&] { renderer.writePdf(dir.filePath("bench.pdf")); });
        pdf.push_back(renderer.pageCount() / (t / 1000.0));
        ratios.push_back(t / q);
    }
    // Pages per second: the smaller the slower, so "min" is the worst round.
    printLine(QStringLiteral("report to PDF %1 rows (%2 pages), pages/s").arg(size).arg(renderer.pageCount()),
              minimum(ratios), median(ratios), minimum(pdf), median(pdf), "pages/s");
    return peakMemoryMB();
}

} // namespace

int main(int argc, char **argv)
{
    return Bench::run(argc, argv, [] {
        addInvoiceLines(1, 10000);
        addInvoiceLines(2, 100000);
        // Peak memory above the start, for each size; the ratio is the growth
        // from the small report to the large one over the growth of the rows.
        const double start = peakMemoryMB();
        const double small = reportOfSize(1, 10000, 5) - start;
        const double large = reportOfSize(2, 100000, 3) - start;
        printLine("report peak memory, 10,000 rows", 1, 1, small, small, "MB");
        printLine("report peak memory, 100,000 rows", large / small / 10, large / small / 10, large, large, "MB");
    });
}
