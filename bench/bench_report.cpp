// Times the report engine on a 100,000-row report against the query that
// feeds it, in one run:
//   - the raw query: every value of every row read once through Qt SQL;
//   - the same through RecordSet, each value converted to a Value;
//   - ShowReport: query, binding, reading the rows into the layout, laying
//     out the pages and drawing the first one in the preview;
//   - rendering every page to a PDF file: pages per second.
// Prints each time with its ratio to the raw query's time.
//
//   bench_report [sqlite|postgres]   (postgres uses POS_PG_SOCKET_DIR/PORT)

#include "BenchSupport.h"
#include "ReportLayout.h"
#include "ReportPreview.h"
#include "ReportRenderer.h"
#include "ShowReport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace Rpt;
using Bench::msOf;

namespace {

constexpr int Rows = 100000;
const QString Query = "SELECT SNO, MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO";

void rawQuery()
{
    Bench::rawQuery(Query, {1});
}

// The same query through the program's RecordSet, every value converted to a
// Value and dropped: what the data layer costs before the report keeps a row.
void recordSetRead()
{
    RecordSet rs = Conn.query(Query, {1});
    const int n = rs.fieldCount();
    while (rs.next())
        for (int i = 0; i < n; ++i)
            (void)rs.value(i);
}

void populate()
{
    Transaction tx(Conn);
    for (int i = 1; i <= Rows; ++i)
        Conn.exec("INSERT INTO Invoice (InvNo, SNO, MCode, MName, Cost, STP, Qty, Net) VALUES (?,?,?,?,?,?,?,?)",
                  {1, i, QStringLiteral("C%1").arg(i), QStringLiteral("Menu item number %1").arg(i), Decimal(0),
                   Decimal::fromParts(i % 997 * 25, 2), i % 7 + 1, Decimal::fromParts(i % 997 * 25 * (i % 7 + 1), 2)});
    tx.commit();
}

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

void report(const char *what, double ms, double rawMs)
{
    std::printf("%-40s %10.1f ms   ratio to query %7.2f\n", what, ms, ms / rawMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!Bench::chooseEngine(argc, argv))
        return 0;
    TestSupport::FreshDatabase db;
    std::printf("engine %s, %d rows\n", qPrintable(TestSupport::engineName()), Rows);
    std::printf("%-40s %10.1f ms\n", "populate", msOf(populate));

    rawQuery(); // warm the cache
    double raw = 1e300;
    for (int i = 0; i < 3; ++i)
        raw = std::min(raw, msOf(rawQuery));
    std::printf("%-40s %10.1f ms\n", "raw query (best of 3)", raw);

    report("RecordSet read (best of 3)", Bench::bestOf(3, recordSetRead), raw);

    auto r = layout();
    const double show = msOf([&] { ShowReport(*r, Query, {1}); });
    report("ShowReport (rows read, first page shown)", show, raw);

    QTemporaryDir dir;
    ReportRenderer renderer(*r);
    const double pdf = msOf([&] { renderer.writePdf(dir.filePath("bench.pdf")); });
    report("render to PDF", pdf, raw);
    std::printf("%-40s %10d\n", "pages", renderer.pageCount());
    std::printf("%-40s %10.1f\n", "pages per second", renderer.pageCount() / (pdf / 1000.0));
    std::printf("%-40s %10.1f MB\n", "PDF size", QFileInfo(dir.filePath("bench.pdf")).size() / 1e6);

    ReportPreview *p = ReportPreview::find(*r);
    const double page = msOf([&] { p->setPage(p->pageCount() - 1); });
    report("preview: show the last page", page, raw);
    return 0;
}
