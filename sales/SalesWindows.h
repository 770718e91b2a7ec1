#pragma once
// Wires the sale invoice, invoice log and sale report windows into the main
// window's and launcher's entries.
void RegisterSalesWindows();
