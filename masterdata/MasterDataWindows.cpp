/*
 * Registers the master data opener, which opens frmSaleRel at the page it is given.
 */
#include "MasterDataWindows.h"
#include "frmSaleRel.h"

#include "WindowHost.h"

void RegisterMasterDataWindows()
{
    Subsystems().MasterData = [](MasterPage page) { frmSaleRel::Open(page); };
}
