#include "WindowHost.h"

namespace WindowHost {
namespace {
ChildShower &shower()
{
    static ChildShower s;
    return s;
}
} // namespace

void showChild(QWidget *w)
{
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
} // namespace WindowHost

SubsystemWindows &Subsystems()
{
    static SubsystemWindows windows;
    return windows;
}
