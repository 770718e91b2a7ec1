/*
 * Fills the shared subsystem entries with callables that open the sales windows or act on the open
 * invoice window.
 */
#include "SalesWindows.h"

#include "WindowHost.h"
#include "frmCashSale.h"
#include "frmInv.h"
#include "frmInvVw.h"

void RegisterSalesWindows()
{
    Subsystems().SaleReport = [] { frmCashSale::Open(); };
    Subsystems().SaleInvoice = frmInv::Open;
    Subsystems().InvoiceLog = frmInvVw::Open;
    Subsystems().InvoiceSummary = [] {
        // The summary is asked for before the log window is shown.
        frmInvVw::Instance()->InvSummary();
        frmInvVw::Open();
    };
    Subsystems().ClearF12 = [] {
        // Instance opens the invoice window when none is open, and returns null when another copy
        // holds this workstation.
        if (frmInv *w = frmInv::Instance())
            w->ClearF12();
    };
}
