// The program tabrel: brings up the main window "Corvanta" with the login
// window inside it, and closes the connection when the program ends.
#include "MasterDataWindows.h"
#include "Module1.h"
#include "SalesWindows.h"
#include "Startup.h"
#include "frmMD.h"

#include <QApplication>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tabrel"));

    RegisterSalesWindows();
    RegisterMasterDataWindows();

    std::unique_ptr<frmMD> mainWindow(Startup::Main());
    const int rc = app.exec();
    mainWindow.reset();
    Conn.close();
    return rc;
}
