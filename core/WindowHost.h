#pragma once
// Where windows show themselves, and how the main window and the launcher
// reach the windows of the sales and master data subsystems without
// depending on them: the program wires these at start-up.

#include <QRect>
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

// The workspace, in screen coordinates: the part of the main window below
// its menu bar and toolbar where the child windows live. Windows of their
// own that must not cover the menus stand inside it. Without a main window,
// the screen's area available to windows.
QRect workspaceArea(const QWidget *near = nullptr);
using AreaSource = std::function<QRect()>;
// The main window installs its source; returns the previous one.
AreaSource setWorkspaceSource(AreaSource source);

// The size a window of its own will have with its frame, before it is first
// shown: what the window system says, or an allowance for a title bar and
// borders while it has not said yet.
QSize expectedFrameSize(QWidget *window);

// Places a window of its own, before it is first shown, with its frame's
// left edge at `left` and its frame inside the workspace vertically, a third
// of the free height down (the window system places the frame, title bar
// included, where it is told).
void placeInWorkspace(QWidget *window, int left);

// Places a window of its own, before it is first shown, with its frame
// centred over `owner`'s frame (the main window, say) and wholly on the
// screen's area available to windows, title bar included. Without an owner:
// centred in the workspace.
void centreOver(QWidget *window, const QWidget *owner);
} // namespace WindowHost

// The one open window of a kind (a window class W derives from
// SingleWindow<W> beside QWidget): a window takes the slot as it is made and
// leaves it as it closes or is destroyed, so the next opening makes it anew.
template <class W>
class SingleWindow {
public:
    // The open window of this kind; none when it is not open.
    static W *Current() { return static_cast<W *>(slot()); }

protected:
    SingleWindow() { slot() = this; }
    ~SingleWindow() { leaveSlot(); }
    // For the window's closeEvent: a closing window is no longer the open one.
    void leaveSlot()
    {
        if (slot() == this)
            slot() = nullptr;
    }

private:
    static SingleWindow *&slot()
    {
        static SingleWindow *open = nullptr;
        return open;
    }
};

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
