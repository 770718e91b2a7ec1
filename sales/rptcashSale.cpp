/*
 * Builds, on first use, the one sale report layout that rptcashSale hands out. define() sets the
 * A4 margins and adds the business heading with the title and run date, a row of column heads on a
 * box across the page, twelve detail boxes bound to the query's columns, an empty page footer, and
 * a footer with a row count and five sums. Two small lambdas give every head and every sum the
 * same top, font and alignment. The layout is a function-local static that is defined only once.
 */
#include "rptcashSale.h"

#include "BusinessLines.h"

namespace {

void define(ReportLayout &r)
{
    using namespace Rpt;
    // small, Arial 6.75 bold, sets the heads, the run date and the footer. The detail boxes name
    // no font of their own.
    const FontSpec small{"Arial", 6.75, true};
    // Rows use amount, which has no thousands separator, and the footer sums use total: 12345.5
    // shows as 12345.50 in a row and as 12,345.50 in the footer.
    const DataFormat amount = DataFormat::number("0.00");
    const DataFormat total = DataFormat::number("#,##0.00");

    // A4 with the report in the middle of the sheet.
    r.setMarginsTwips({872, 720, 872, 720});

    // Report header: the business, the title and the date of the run.
    ReportSection &header = r.section(SectionKind::ReportHeader, 1335);
    BusinessLines::AddHeading(header, 2484, 1230);
    header
        .add(Label("Label15", {4140, 828, 2370}, "SALE REPORT").withFont({"Arial", 9.75, true}).aligned(Align::Center))
        .add(Label("Label17", {6840, 1116, 3195}, "Reporting Date: %D").withFont(small).aligned(Align::Right));

    // Page header: the column heads on a rounded box across the page.
    auto head = [&](const QString &name, int left, int width, const QString &caption, Align a = Align::Left) {
        // Every head sits 30 down inside the box and uses small. It is left-aligned unless an
        // Align is passed, as it is for the five amount heads.
        return Label(name, {left, 30, width}, caption).withFont(small).aligned(a);
    };
    r.section(SectionKind::PageHeader, 240)
        .add(RoundedBox("Shape3", {0, 0, 10125, 225}))
        .add(head("Label1", 0, 543, "Inv#"))
        .add(head("Label2", 576, 936, "Date"))
        .add(head("Label3", 1512, 684, "Time"))
        .add(head("Label4", 2484, 537, "QT#"))
        .add(head("Label5", 3204, 684, "Type"))
        .add(head("Label6", 4248, 684, "Table"))
        .add(head("Label7", 5184, 573, "Waiter"))
        .add(head("Label8", 6228, 684, "Total", Align::Right))
        .add(head("Label9", 7056, 684, "STS", Align::Right))
        .add(head("Label10", 7884, 684, "Srv Ch.", Align::Right))
        .add(head("Label11", 8640, 684, "Disc", Align::Right))
        .add(head("Label12", 9396, 684, "Received", Align::Right));

    // Detail: one invoice a row.
    r.section(SectionKind::Detail, 246)
        .add(TextBox("Text1", {0, 0, 537}, "InvNo"))
        .add(TextBox("Text2", {576, 0, 939}, "Dated").formatted(DataFormat::date("d MMM yyyy")))
        .add(TextBox("Text3", {1548, 0, 825}, "InvTime"))
        .add(TextBox("Text4", {2412, 0, 717}, "QTNo"))
        .add(TextBox("Text5", {3168, 0, 1041}, "Orders"))
        .add(TextBox("Text6", {4212, 0, 969}, "TableN"))
        .add(TextBox("Text7", {5220, 0, 969}, "Waiter"))
        .add(TextBox("Text8", {6192, 0, 753}, "Total").aligned(Align::Right).formatted(amount))
        .add(TextBox("Text9", {7020, 0, 717}, "STS").aligned(Align::Right).formatted(amount))
        .add(TextBox("Text10", {7884, 0, 681}, "SrCh").aligned(Align::Right).formatted(amount))
        .add(TextBox("Text11", {8640, 0, 681}, "Disc").aligned(Align::Right).formatted(amount))
        .add(TextBox("Text12", {9360, 0, 717}, "Rec").aligned(Align::Right).formatted(amount));

    r.section(SectionKind::PageFooter, 0);

    // Report footer: the count and the sums on a rounded box. Function6
    // counts the rows, as a whole number; the column it names is not among
    // the query's.
    auto sum = [&](const QString &name, int left, const QString &column) {
        // Every sum is 825 wide at top 30, right-aligned, in small with the total format, so only
        // its name, left edge and column differ.
        return Sum(name, {left, 30, 825}, column).withFont(small).aligned(Align::Right).formatted(total);
    };
    r.section(SectionKind::ReportFooter, 246)
        .add(RoundedBox("Shape4", {0, 0, 10125, 246}))
        .add(Label("Label13", {108, 30, 684}, "TOTAL :").withFont(small))
        .add(RowCount("Function6", {972, 30, 825}, "Net")
                 .withFont(small)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0")))
        .add(sum("Function3", 6084, "Total"))
        .add(sum("Function1", 6840, "STS"))
        .add(sum("Function2", 7776, "Srch"))
        .add(sum("Function4", 8496, "Disc"))
        .add(sum("Function5", 9216, "Rec"));
}

} // namespace

ReportLayout &rptcashSale()
{
    // 10161 is about the A4 width of 11906 twips less the two 872-twip margins (11906 - 1744 =
    // 10162). It just covers the 10125-wide head and footer boxes.
    static ReportLayout layout("rptcashSale", "Cash Sale", 10161, FontSpec{"Arial", 8.25});
    static const bool defined = (define(layout), true);
    Q_UNUSED(defined);
    return layout;
}
