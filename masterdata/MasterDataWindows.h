#pragma once
// Wires the master data window into the main window's and launcher's entries.
void RegisterMasterDataWindows();
