#include "SalesWindows.h"

void RegisterSalesWindows()
{
}
