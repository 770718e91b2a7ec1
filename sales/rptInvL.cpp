/*
 * Builds, on first use, the one laser invoice layout that rptInvL hands out. define() sets the
 * margins and the text span, then adds the sections from top to bottom: the report header with the
 * business heading and the blank value labels, the column heads, detail boxes bound to the query's
 * columns, an empty page footer, and the report footer with the sums and the blank charge labels.
 * rptInvL() keeps the layout in a function-local static and runs define() on it only once, so
 * every caller shares the same object.
 */
#include "rptInvL.h"

#include "BusinessLines.h"

namespace {

void define(ReportLayout &r)
{
    using namespace Rpt;
    // Each FontSpec gives a family, a point size and, where set, true for bold; the names spell
    // this out, so narrow975b is Arial Narrow 9.75 bold.
    const FontSpec narrow825b{"Arial Narrow", 8.25, true};
    const FontSpec narrow975b{"Arial Narrow", 9.75, true};
    const FontSpec narrow9b{"Arial Narrow", 9.00, true};
    // black975 is used for only three texts: the title INVOICE, the Net sum and the net payable
    // Label14.
    const FontSpec black975{"Arial Black", 9.75, true};
    // arial975 sets every column head and every detail box, so the heads match the rows beneath
    // them.
    const FontSpec arial975{"Arial", 9.75};
    // arial975b is used only for the three charge amounts, Label7, Label10 and Label12.
    const FontSpec arial975b{"Arial", 9.75, true};

    // A4 with the invoice in the middle of the sheet. Texts reach no further
    // across than the invoice's own frame.
    r.setMarginsTwips({1123, 720, 1123, 720});
    // 1728, the first value, is where the tax note and the farewell start; no other text in the
    // layout starts further left.
    r.setTextSpan(1728, 7857);

    // Report header: the business, "INVOICE", and the invoice's particulars.
    ReportSection &header = r.section(SectionKind::ReportHeader, 2160);
    // The business heading goes in before the invoice's own labels. Its 2160 is the same as the
    // header height passed to section() just above.
    BusinessLines::AddHeading(header, 2160, 1227);
    header
        .add(Label("Label15", {3996, 792, 1368}, "INVOICE").withFont(black975).aligned(Align::Center))
        .add(Label("Label34", {1872, 972, 1755}, BusinessLines::TaxNumber).withFont(narrow825b))
        .add(Label("Label18", {1872, 1260, 720}, "S.No:").withFont(narrow975b))
        .add(Label("Label24", {3276, 1260, 1296}, "").withFont({"Code 128", 9.75, true}))
        .add(Label("Label19", {5832, 1260, 720}, "Date:").withFont(narrow975b))
        .add(Label("Label27", {6480, 1260, 1368}, "").withFont(narrow975b).singleLine())
        .add(Label("Label21", {1872, 1512, 972}, "Table#").withFont(narrow975b))
        .add(Label("Label25", {3276, 1512, 2418}, "").withFont(narrow975b))
        .add(Label("Label20", {5832, 1512, 720}, "Time:").withFont(narrow975b))
        .add(Label("Label28", {6480, 1512, 1368}, "").withFont(narrow975b).singleLine())
        .add(Label("Label22", {1872, 1800, 1512}, "Ord. Type:").withFont(narrow975b))
        .add(Label("Label26", {3276, 1836, 2418}, "").withFont(narrow975b))
        .add(Label("Label23", {5832, 1800, 720}, "Shift:").withFont(narrow975b))
        .add(Label("Label29", {6480, 1800, 1368}, "").withFont(narrow975b));

    // Page header: the column heads on a rounded box.
    r.section(SectionKind::PageHeader, 330)
        .add(RoundedBox("Shape3", {1872, 0, 5979, 300}))
        .add(Label("Label1", {1908, 40, 360}, "S#").withFont(arial975))
        .add(Label("Label5", {2304, 40, 2808}, "Item Description").withFont(arial975))
        .add(Label("Label6", {5256, 40, 525}, "Qty").withFont(arial975).aligned(Align::Right))
        .add(Label("Label8", {5832, 40, 714}, "Rate").withFont(arial975).aligned(Align::Right))
        .add(Label("Label31", {6732, 40, 1080}, "Net Amount").withFont(arial975).aligned(Align::Right));

    // Detail: one invoice line a row, a thin rule under each.
    r.section(SectionKind::Detail, 288)
        .add(TextBox("Text3", {1800, 0, 402}, "SNO").withFont(arial975).aligned(Align::Center))
        .add(TextBox("Text1", {2304, 0, 3102}, "MName").withFont(arial975))
        .add(TextBox("Text2", {5436, 0, 474}, "Qty").withFont(arial975).aligned(Align::Center))
        .add(TextBox("Text4", {6012, 0, 726}, "STP")
                 .withFont(arial975)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("0.00")))
        .add(TextBox("Text5", {6768, 0, 1050}, "Net")
                 .withFont(arial975)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0.00")))
        .add(Line("Line1", {1908, 270, 5916, 0}));

    // This page footer has height 0 and no elements, so it prints nothing and takes no room. The
    // totals appear only once, in the report footer.
    r.section(SectionKind::PageFooter, 0);

    // Report footer: the totals, the charges, the net payable under a double
    // rule, the tax note and the farewell.
    r.section(SectionKind::ReportFooter, 2769)
        .add(Line("Line2", {1872, 24, 5985, 0}))
        .add(Label("Label9", {1836, 108, 1008}, "TOTAL :").withFont(narrow9b))
        .add(Sum("Function1", {5112, 72, 666}, "Qty")
                 .withFont(narrow9b)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0")))
        .add(Sum("Function3", {6444, 72, 1350}, "Net")
                 .withFont(black975)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0.00")))
        .add(Label("Label2", {1836, 396, 1008}, "STS:").withFont(narrow9b))
        .add(Label("Label7", {6669, 360, 1125}, "").withFont(arial975b).aligned(Align::Right).singleLine())
        .add(Label("Label3", {1836, 612, 1728}, "Service Charges:").withFont(narrow9b))
        .add(Label("Label10", {6669, 612, 1125}, "").withFont(arial975b).aligned(Align::Right).singleLine())
        .add(Label("Label11", {1836, 864, 1584}, "Discount:").withFont(narrow9b))
        .add(Label("Label12", {6669, 900, 1125}, "").withFont(arial975b).aligned(Align::Right).singleLine())
        .add(Line("Line3", {1836, 1188, 5958, 0}))
        .add(Line("Line4", {1836, 1224, 5958, 0}))
        .add(Label("Label13", {1836, 1260, 1836}, "Net  Payable:").withFont(narrow9b))
        .add(Label("Label14", {6372, 1296, 1422}, "").withFont(black975).aligned(Align::Right).singleLine())
        .add(Label("Label32", {1728, 1836, 5145, 390}, BusinessLines::TaxNote).withFont(narrow825b).wrapped())
        .add(Label("Label33", {1728, 2232, 5082}, "Thanks you & visit us again.")
                 .withFont({"Monotype Corsiva", 12.00, true, true}));
}

} // namespace

ReportLayout &rptInvL()
{
    // 9660 twips is the A4 width, 210 mm or about 11906 twips, less the two 1123-twip side
    // margins: 11906 - 2246 = 9660.
    static ReportLayout layout("rptInvL", "Invoice", 9660, FontSpec{"Arial", 8.25});
    // The comma expression runs define() once, while the static is being initialised. C++ runs
    // that initialiser a single time even when two threads make the first call together, so the
    // sections are never added twice.
    static const bool defined = (define(layout), true);
    Q_UNUSED(defined);
    // Callers get a reference to the shared layout, so a label set through it keeps its value for
    // later prints until it is rewritten.
    return layout;
}
