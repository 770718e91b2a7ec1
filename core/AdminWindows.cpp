#include "AdminWindows.h"

// The administration windows come with their own change; until then the
// entries open nothing.
void ShowAdminWindow() {}
void ShowDataClearWindow() {}
void ShowChangePWWindow() {}
