#include "WindowHost.h"

#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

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
    if (frame.isNull())
        frame = QMargins(1, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4, 1, 1);
    return window->size().grownBy(frame);
}

void placeInWorkspace(QWidget *window, int left)
{
    Desktop::install();
    const QRect area = workspaceArea(window);
    const int frameHeight = expectedFrameSize(window).height();
    const int top = area.top() + std::max(0, (area.height() - frameHeight) / 3);
    window->move(left, top);
}

} // namespace WindowHost

SubsystemWindows &Subsystems()
{
    static SubsystemWindows windows;
    return windows;
}
