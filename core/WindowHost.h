#pragma once
// Where windows show themselves, and how the main window and the launcher
// reach the windows of the sales and master data subsystems without
// depending on them: the program wires these at start-up.

#include <QWidget>
#include <functional>

namespace WindowHost {
// Shows `w` as a child window of the main window (in its workspace), creating
// its frame on the first call, and brings it to the front. Without a main
// window (a test of one window) the window shows on its own.
void showChild(QWidget *w);
using ChildShower = std::function<void(QWidget *)>;
// The main window installs its shower; returns the previous one.
ChildShower setChildShower(ChildShower shower);
} // namespace WindowHost

// Pages of the master data window, in the order of its tabs.
enum class MasterPage { Keep = -1, Category = 0, OrderTypes, WorkingShifts, DinningTables, Waiters, MenuItems };

// The windows of the other subsystems as the main window and the launcher
// open them. An entry that is not wired yet does nothing.
struct SubsystemWindows {
    std::function<void()> SaleInvoice;           // the sale invoice window
    std::function<void()> InvoiceLog;            // the invoice log, shown as it is
    std::function<void()> InvoiceSummary;        // the invoice log refreshed (InvSummary), then shown
    std::function<void()> SaleReport;            // the sale report window
    std::function<void(MasterPage)> MasterData;  // the master data window on a page
    std::function<void()> ClearF12;              // the sale invoice window's ClearF12
};
SubsystemWindows &Subsystems();
