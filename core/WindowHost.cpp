/*
 * Keeps the main window's two hooks, one showing a child window and one giving the workspace
 * rectangle, in function-local statics; each setter swaps a hook in and returns the old one.
 * Without hooks, showChild shows, raises and activates the window itself, and workspaceArea falls
 * back to the screen's available area. The placement functions take the frame size from
 * expectedFrameSize and move the window so that its frame lands inside the workspace or on the
 * screen. Subsystems hands out one shared table of subsystem openers.
 */
#include "WindowHost.h"

#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace WindowHost {
namespace {
ChildShower &shower()
{
    static ChildShower s;
    return s;
}

AreaSource &areaSource()
{
    static AreaSource s;
    return s;
}
} // namespace

void showChild(QWidget *w)
{
    Desktop::install();
    if (shower()) {
        shower()(w);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

ChildShower setChildShower(ChildShower s)
{
    ChildShower old = shower();
    shower() = std::move(s);
    return old;
}

QRect workspaceArea(const QWidget *near)
{
    if (areaSource()) {
        const QRect area = areaSource()();
        // An invalid rectangle from the hook counts as no hook: the screen is asked instead.
        if (area.isValid())
            return area;
    }
    const QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

AreaSource setWorkspaceSource(AreaSource s)
{
    AreaSource old = areaSource();
    areaSource() = std::move(s);
    return old;
}

QSize expectedFrameSize(QWidget *window)
{
    if (window->windowFlags() & Qt::FramelessWindowHint)
        return window->size();
    window->winId(); // the window system's window, so that it can tell its frame
    QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    // No margins known yet: one pixel on three sides, and the style's title bar height plus 4 on
    // top.
    if (frame.isNull())
        frame = QMargins(1, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4, 1, 1);
    return window->size().grownBy(frame);
}

void placeInWorkspace(QWidget *window, int left)
{
    Desktop::install();
    const QRect area = workspaceArea(window);
    const int frameHeight = expectedFrameSize(window).height();
    // Example: area top 0, height 900, frame 600 gives top 100. A frame taller than the area gives
    // top 0.
    const int top = area.top() + std::max(0, (area.height() - frameHeight) / 3);
    window->move(left, top);
}

void centreOver(QWidget *window, const QWidget *owner)
{
    Desktop::install();
    window->adjustSize();
    const QSize frame = expectedFrameSize(window);
    const QRect over = owner ? owner->frameGeometry() : workspaceArea(window);
    const QScreen *screen = owner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : over;
    // Centred, then pushed back onto the screen: the title bar first.
    int left = over.left() + (over.width() - frame.width()) / 2;
    int top = over.top() + (over.height() - frame.height()) / 2;
    left = std::max(room.left(), std::min(left, room.right() + 1 - frame.width()));
    // QRect's right and bottom are inclusive, hence the +1. max comes after min, so a frame larger
    // than the room keeps its left edge and title bar on screen.
    top = std::max(room.top(), std::min(top, room.bottom() + 1 - frame.height()));
    window->move(left, top);
}

} // namespace WindowHost

SubsystemWindows &Subsystems()
{
    static SubsystemWindows windows;
    return windows;
}
