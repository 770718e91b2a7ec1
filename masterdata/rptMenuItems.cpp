/*
 * Builds the layout of the menu list once and hands out that one layout. The report header stacks
 * the business name in white on a dark rounded box, the address and phones on a grey band, the
 * title and the run date. The page header repeats the column heads between two rules. Each detail
 * row binds the query's MCode, MName, Cost, SPrice and CategName. The report footer puts a rule,
 * "TOTAL :" and a row count. define fills the sections top to bottom, and rptMenuItems runs it on
 * its first call only.
 */
#include "rptMenuItems.h"

#include "BusinessLines.h"

namespace {

// Adds the five sections in page order. Each section call takes the section's height, and each
// control gets its name and its position within that section.
void define(ReportLayout &r)
{
    using namespace Rpt;
    // darkGrey fills the rounded box behind the white business name; grey fills the band behind
    // the address and phone lines.
    const QColor darkGrey(64, 64, 64), grey(204, 204, 204);
    // Bold Arial 8.25, shared by the column heads, the "TOTAL :" label and the row count.
    const FontSpec heads{QStringLiteral("Arial"), 8.25, true};

    // Report header: the business, the title and the date of the run.
    r.section(SectionKind::ReportHeader, 1836)
        .add(RoundedBox(QStringLiteral("Shape1"), {0, 72, 2412, 648}).colors(darkGrey, darkGrey))
        .add(Label(QStringLiteral("Label16"), {0, 240, 2412}, BusinessLines::Name.toUpper())
                 .withFont({QStringLiteral("Arial Black"), 11.25})
                 .aligned(Align::Center)
                 .colors(Qt::white))
        .add(Band(QStringLiteral("Shape2"), {2520, 72, 5976, 648}, grey))
        .add(Label(QStringLiteral("Label35"), {2664, 144, 5688}, BusinessLines::Address)
                 .withFont({QStringLiteral("Arial Narrow"), 8.25, true}))
        .add(Label(QStringLiteral("Label36"), {2664, 432, 5688}, BusinessLines::Phones)
                 .withFont({QStringLiteral("Arial Narrow"), 6.75, true})
                 .aligned(Align::Center))
        .add(Label(QStringLiteral("Label1"), {3558, 936, 2880}, QStringLiteral("MENU ITEMS"))
                 .withFont({QStringLiteral("Arial"), 11.25, true})
                 .aligned(Align::Center))
        .add(Label(QStringLiteral("Label2"), {5148, 1368, 3132}, QStringLiteral("Reporting Date : %D"))
                 .aligned(Align::Right));

    // Page header: the column heads between two rules.
    r.section(SectionKind::PageHeader, 360)
        .add(Line(QStringLiteral("Line1"), {0, 0, 8496, 0}))
        .add(Label(QStringLiteral("Label3"), {0, 60, 612}, QStringLiteral("Code")).withFont(heads))
        .add(Label(QStringLiteral("Label4"), {684, 60, 3384}, QStringLiteral("Name")).withFont(heads))
        .add(Label(QStringLiteral("Label5"), {4068, 60, 537}, QStringLiteral("Cost")).withFont(heads))
        .add(Label(QStringLiteral("Label6"), {4716, 60, 573}, QStringLiteral("S.Rate")).withFont(heads))
        .add(Label(QStringLiteral("Label7"), {5652, 60, 1512}, QStringLiteral("Category")).withFont(heads))
        .add(Line(QStringLiteral("Line2"), {0, 324, 8496, 0}));

    // Detail: one item a row; the boxes bind to the query's columns in this order.
    r.section(SectionKind::Detail, 297)
        .add(TextBox(QStringLiteral("Text1"), {0, 0, 645}, QStringLiteral("MCode")))
        .add(TextBox(QStringLiteral("Text2"), {684, 0, 3054}, QStringLiteral("MName")))
        .add(TextBox(QStringLiteral("Text3"), {3852, 0, 642}, QStringLiteral("Cost")).aligned(Align::Right))
        .add(TextBox(QStringLiteral("Text5"), {4716, 0, 570}, QStringLiteral("SPrice"))
                 .aligned(Align::Right)
                 .formatted(DataFormat::general(QStringLiteral("dd MMM yyyy"))))
        .add(TextBox(QStringLiteral("Text4"), {5688, 0, 2658}, QStringLiteral("CategName")));

    // Declared with a height of 0 and no controls.
    r.section(SectionKind::PageFooter, 0);

    // Report footer: the number of items listed.
    r.section(SectionKind::ReportFooter, 360)
        .add(Line(QStringLiteral("Line3"), {0, 0, 8496, 0}))
        .add(Label(QStringLiteral("Label8"), {72, 72, 1152}, QStringLiteral("TOTAL :")).withFont(heads))
        .add(RowCount(QStringLiteral("Function1"), {1296, 72, 1152}, QStringLiteral("AmountIn"))
                 .formatted(DataFormat::number(QStringLiteral("0")))
                 .withFont(heads));
}

} // namespace

ReportLayout &rptMenuItems()
{
    // Created on the first call with the report's name, its caption, a width of 8568 and Arial
    // 8.25 as the report's font.
    static ReportLayout layout(QStringLiteral("rptMenuItems"), QStringLiteral("List of Menu Items"), 8568,
                               FontSpec{QStringLiteral("Arial"), 8.25});
    // The comma expression runs define while this static is first initialised. Later calls return
    // the filled layout without adding its sections again, and C++ runs that initialisation once
    // even when first calls race.
    static const bool defined = (define(layout), true);
    Q_UNUSED(defined);
    return layout;
}
