/*
 * Adds the heading of the invoice and sale report to a report header, with fixed tops and with
 * left edges offset from nameLeft, all in twips.
 */
#include "BusinessLines.h"

namespace BusinessLines {

void AddHeading(ReportSection &header, int nameLeft, int boxWidth)
{
    using namespace Rpt;
    // The grey band begins 288 twips left of the box and is 5799 wide: for nameLeft 500 it runs
    // from 212 to 6011, and the address starts at 1868.
    header.add(Band("Shape2", {nameLeft - 288, 108, 5799, 630}, QColor(230, 230, 230)))
        .add(RoundedBox("Shape1", {nameLeft, 72, boxWidth, 882}).colors(Qt::black, Qt::white))
        .add(Label("Label16", {nameLeft, 72, 1230, 882}, Name)
                 .withFont({"Arial Black", 11.25, true})
                 .aligned(Align::Center)
                 .wrapped()
                 .centredVertically())
        .add(Label("Label35", {nameLeft + 1368, 180, 4077}, Address).withFont({"Arial Narrow", 8.25, true}))
        .add(Label("Label36", {nameLeft + 2304, 432, 2235}, Phones)
                 .withFont({"Arial Narrow", 6.75, true})
                 .aligned(Align::Center));
}

} // namespace BusinessLines
