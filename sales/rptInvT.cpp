/*
 * Builds, on first use, the one thermal receipt layout that rptInvT hands out. define() sets an 80
 * by 297 mm page with side margins, and each page's length follows what it holds. It then adds the
 * sections from top to bottom: the business box and the blank value labels, the column heads,
 * detail boxes bound to the query's columns, an empty page footer, and the footer with the sums,
 * the blank charge labels, the tax note, the farewell and the contact lines. rptInvT() keeps the
 * layout in a function-local static that is defined only once, so every print uses the same
 * object.
 */
#include "rptInvT.h"

#include "BusinessLines.h"

namespace {

// Rates print with the format "0" and line amounts with "#,##0", so neither shows decimals. The
// Net sum keeps two decimals with "#,##0.00": a line of 1250 shows as 1,250, and a total of 1250
// shows as 1,250.00.
void define(ReportLayout &r)
{
    using namespace Rpt;
    // narrow825 is the only regular face. It sets the detail rows and the date, time and shift
    // values, and the captions use the bold variants.
    const FontSpec narrow825{"Arial Narrow", 8.25};
    const FontSpec narrow825b{"Arial Narrow", 8.25, true};
    // narrow675b, the smallest font, is used only for the address and contact lines at the foot.
    const FontSpec narrow675b{"Arial Narrow", 6.75, true};
    // arial825b sets the two sums and the net payable pair, Label13 and Label14.
    const FontSpec arial825b{"Arial", 8.25, true};

    // A roll of 80 mm paper, the receipt in the middle of its width, cut
    // where the receipt ends; a long invoice goes on over further lengths of
    // the roll of at most 297 mm, each with the column heads.
    r.setPageSize(QPageSize(QSizeF(80, 297), QPageSize::Millimeter, "Receipt 80 mm", QPageSize::ExactMatch));
    // Each side margin is 787 twips, about 13.9 mm. The 80 mm roll is about 4535 twips wide, which
    // leaves 4535 - 1574 = 2961 twips between the margins.
    r.setMarginsTwips({787, 360, 787, 360});
    r.setPageLengthFromContent(true);

    // Report header: the business and the invoice's particulars.
    r.section(SectionKind::ReportHeader, 1800)
        .add(Band("Shape2", {0, 180, 2955, 486}, QColor(230, 230, 230)))
        .add(RoundedBox("Shape1", {108, 36, 1047, 882}).colors(Qt::black, Qt::white))
        .add(Label("Label16", {144, 72, 915, 810}, BusinessLines::Name)
                 .withFont({"Arial Black", 9.00, true})
                 .aligned(Align::Center)
                 .wrapped()
                 .centredVertically())
        .add(Label("Label34", {1260, 252, 1611, 400}, BusinessLines::TaxNumber).withFont(narrow825b).wrapped())
        .add(Label("Label18", {0, 936, 540}, "S.No:").withFont(narrow825b))
        .add(Label("Label24", {612, 936, 612}, "").withFont({"Code 128", 8.25, true}))
        .add(Label("Label19", {1584, 936, 432}, "Date:").withFont(narrow825b))
        .add(Label("Label27", {2052, 936, 792}, "").withFont(narrow825).singleLine())
        .add(Label("Label21", {0, 1188, 540}, "Table#").withFont(narrow825b))
        .add(Label("Label25", {612, 1188, 978}, "").withFont(narrow825b))
        .add(Label("Label20", {1584, 1188, 432}, "Time:").withFont(narrow825b))
        .add(Label("Label28", {2052, 1188, 792}, "").withFont(narrow825).singleLine())
        .add(Label("Label22", {0, 1476, 540}, "Type:").withFont(narrow825b))
        .add(Label("Label26", {576, 1476, 1014}, "").withFont(narrow825b))
        .add(Label("Label23", {1584, 1476, 432}, "Shift:").withFont(narrow825b))
        .add(Label("Label29", {2052, 1476, 792}, "").withFont(narrow825));

    // Page header: the column heads on a rounded box.
    r.section(SectionKind::PageHeader, 300)
        .add(RoundedBox("Shape3", {0, 0, 2919, 270}))
        .add(Label("Label5", {36, 36, 1440}, "Item Description").withFont(narrow825b))
        .add(Label("Label6", {1548, 36, 309}, "Qty").withFont(narrow825b).aligned(Align::Right))
        .add(Label("Label8", {1980, 36, 354}, "Rate").withFont(narrow825b).aligned(Align::Right))
        .add(Label("Label31", {2520, 36, 333}, "Net").withFont(narrow825b).aligned(Align::Right));

    // Detail: one invoice line a row.
    r.section(SectionKind::Detail, 225)
        .add(TextBox("Text1", {0, 0, 1482}, "MName").withFont(narrow825))
        .add(TextBox("Text2", {1548, 0, 366}, "Qty").withFont(narrow825).aligned(Align::Right))
        .add(TextBox("Text4", {1980, 0, 402}, "STP")
                 .withFont(narrow825)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("0")))
        .add(TextBox("Text5", {2448, 0, 474}, "Net")
                 .withFont(narrow825b)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0")));

    // The page footer has height 0 and no elements, so it adds nothing to any length of the roll.
    // The totals and contact lines are printed once, in the report footer.
    r.section(SectionKind::PageFooter, 0);

    // Report footer: the totals, the charges, the net payable under a double
    // rule, the tax note, the farewell and the business's address.
    r.section(SectionKind::ReportFooter, 3636)
        .add(Line("Line2", {0, 24, 2961, 0}))
        .add(Label("Label9", {324, 72, 720}, "TOTAL :").withFont(narrow825b))
        .add(Sum("Function1", {1377, 72, 513}, "Qty")
                 .withFont(arial825b)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0")))
        .add(Sum("Function3", {2025, 72, 909}, "Net")
                 .withFont(arial825b)
                 .aligned(Align::Right)
                 .formatted(DataFormat::number("#,##0.00")))
        .add(Label("Label2", {324, 396, 720}, "STS:").withFont(narrow825b))
        .add(Label("Label7", {1809, 396, 1125}, "").withFont(narrow825b).aligned(Align::Right).singleLine())
        .add(Label("Label3", {324, 612, 1296}, "Service Charges:").withFont(narrow825b))
        .add(Label("Label10", {1809, 648, 1125}, "").withFont(narrow825b).aligned(Align::Right).singleLine())
        .add(Label("Label11", {324, 864, 1296}, "Discount:").withFont(narrow825b))
        .add(Label("Label12", {1809, 900, 1125}, "").withFont(narrow825b).aligned(Align::Right).singleLine())
        .add(Line("Line3", {324, 1188, 2610, 0}))
        .add(Line("Line4", {324, 1224, 2610, 0}))
        .add(Label("Label13", {324, 1260, 1296}, "Net  Payable:").withFont(arial825b))
        .add(Label("Label14", {1809, 1296, 1125}, "").withFont(arial825b).aligned(Align::Right).singleLine())
        .add(Label("Label4", {36, 1584, 2835, 620}, BusinessLines::TaxNote).withFont(narrow825b).wrapped())
        .add(Label("Label32", {0, 2232, 2235}, "Thanks you & visit us again.").withFont(narrow825b))
        .add(Label("Label17", {0, 2628, 2772, 380}, BusinessLines::Address).withFont(narrow675b).wrapped())
        .add(Label("Label30", {0, 3024, 2799, 600},
                   BusinessLines::Phones + "   " + BusinessLines::Email + "   " + BusinessLines::Web)
                 .withFont(narrow675b)
                 .wrapped());
}

} // namespace

ReportLayout &rptInvT()
{
    // 2961 is the width between the margins worked out above. Line2, which is 2961 long and starts
    // at 0, therefore runs from one margin to the other.
    static ReportLayout layout("rptInvT", "Invoice", 2961, FontSpec{"Arial", 8.25});
    // define() runs only during this static's one-time initialisation, which C++ guarantees even
    // under concurrent first calls.
    static const bool defined = (define(layout), true);
    Q_UNUSED(defined);
    // The reference is shared, so each print must rewrite the value labels it uses.
    return layout;
}
