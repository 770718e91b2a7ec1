#include "MasterDataWindows.h"

void RegisterMasterDataWindows()
{
}
