#include "SalesWindows.h"

#include "WindowHost.h"
#include "frmInv.h"

void RegisterSalesWindows()
{
    Subsystems().SaleInvoice = frmInv::Open;
    Subsystems().ClearF12 = [] { frmInv::Instance()->ClearF12(); };
}
