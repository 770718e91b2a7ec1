#pragma once
// Opening the administration windows: from the main window's entries and the
// login window's administrator shortcut.

// The administration window frmAdmin, a child of the main window.
void ShowAdminWindow();
// The data clearing window frmDataClear, a fixed-size dialog of its own.
void ShowDataClearWindow();
// The password change window frmChangePW, a window of its own.
void ShowChangePWWindow();
