#include "SalesWindows.h"

#include "WindowHost.h"
#include "frmCashSale.h"
#include "frmInv.h"

void RegisterSalesWindows()
{
    Subsystems().SaleReport = [] { frmCashSale::Open(); };
    Subsystems().SaleInvoice = frmInv::Open;
    Subsystems().ClearF12 = [] { frmInv::Instance()->ClearF12(); };
}
