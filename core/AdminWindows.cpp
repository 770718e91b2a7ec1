#include "AdminWindows.h"

#include "Desktop.h"
#include "WindowHost.h"
#include "frmAdmin.h"
#include "frmChangePW.h"
#include "frmDataClear.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

namespace {

// Each window exists at most once; closing it deletes it, and the next
// opening creates it anew.
QPointer<frmAdmin> adminWindow;
QPointer<frmDataClear> dataClearWindow;
QPointer<frmChangePW> changePWWindow;

// The program's main window, which dialogs of their own belong to (so that
// they stay off the task bar); none while a single window is tested.
QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return nullptr;
}

void bringToFront(QWidget *w)
{
    Desktop::install();
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace

void ShowAdminWindow()
{
    if (!adminWindow) {
        adminWindow = new frmAdmin;
        adminWindow->setAttribute(Qt::WA_DeleteOnClose);
        // It opens maximised in the main window's workspace.
        adminWindow->setWindowState(Qt::WindowMaximized);
    }
    WindowHost::showChild(adminWindow);
}

void ShowDataClearWindow()
{
    if (!dataClearWindow) {
        dataClearWindow = new frmDataClear(mainWindow());
        dataClearWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Over the main window, where the person is looking, title bar on screen.
        WindowHost::centreOver(dataClearWindow, mainWindow());
    }
    bringToFront(dataClearWindow);
}

void ShowChangePWWindow()
{
    if (!changePWWindow) {
        changePWWindow = new frmChangePW;
        changePWWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    bringToFront(changePWWindow);
}
