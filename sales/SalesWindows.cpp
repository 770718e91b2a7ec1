#include "SalesWindows.h"
#include "frmCashSale.h"

#include "WindowHost.h"

void RegisterSalesWindows()
{
    Subsystems().SaleReport = [] { frmCashSale::Open(); };
}
