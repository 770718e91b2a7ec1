#include "InvoicePrint.h"

#include "Module1.h"
#include "NumberText.h"
#include "PrintSettings.h"
#include "SalesValues.h"
#include "ShowReport.h"
#include "rptInvL.h"
#include "rptInvT.h"

InvoiceHeaderTexts InvoiceWindowHeader(const QString &LblTB, const QString &LblOrd, const QDate &date,
                                       const QString &time, const QString &Combo4)
{
    return {LblTB.toUpper(), LblOrd.toUpper(), date, time.toUpper(), Combo4.mid(3).trimmed()};
}

namespace {

// The charges of the invoice's footer, as its InvM row holds them.
struct InvoiceAmounts {
    Decimal Ntotal, Stax, ServiceCh, Disc;
};

// Writes an amount into its value label and shows the label with its
// caption, or hides both when the amount is 0.
void writeCharge(ReportLayout &r, const QString &caption, const QString &value, const Decimal &amount)
{
    r.setLabel(value, FormatNumber(amount, "0.00"));
    r.setVisible(caption, !amount.isZero());
    r.setVisible(value, !amount.isZero());
}

} // namespace

void PrintInvoice(int InvNo, const InvoiceHeaderTexts &header)
{
    InvoiceAmounts a;
    {
        RecordSet rs = Conn.query("SELECT Ntotal, Stax, ServiceCh, Disc FROM InvM WHERE InvNo=?", {InvNo});
        if (!rs.next())
            return;
        a = {rs.value(0).toDecimal(), rs.value(1).toDecimal(), rs.value(2).toDecimal(), rs.value(3).toDecimal()};
    }

    const bool laser = PrintSettings::Laser();
    ReportLayout &layout = laser ? rptInvL() : rptInvT();
    const QString lines = laser ? "SELECT SNO, MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO"
                                : "SELECT MName, Qty, STP, Net FROM Invoice WHERE InvNo=? ORDER BY SNO";
    // The labels are written only once the lines are read: a print that
    // fails leaves the layout, and a preview of the previous invoice still
    // open, as they were.
    ShowReport(layout, lines, {InvNo}, [&](ReportLayout &r) {
        // The number prints as its digits; the font of Label24 gives it its look.
        r.setLabel("Label24", QString::number(InvNo));
        r.setLabel("Label25", header.table);
        r.setLabel("Label26", header.orderType);
        r.setLabel("Label27", header.date.isValid() ? FormatDate(header.date, "dd-MMM-yyyy") : QString());
        r.setLabel("Label28", header.time);
        r.setLabel("Label29", header.shift);

        writeCharge(r, "Label2", "Label7", a.Stax);
        writeCharge(r, "Label3", "Label10", a.ServiceCh);
        writeCharge(r, "Label11", "Label12", a.Disc);
        // The net payable prints as a whole number with ".00" after it.
        r.setLabel("Label14", FormatNumber(AmountDue(a.Ntotal, a.Stax, a.ServiceCh, a.Disc), "0") + ".00");
    });
}
