#include "Module1.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tabrel"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Corvanta"));
    w.resize(1024, 700);
    w.show();
    const int rc = app.exec();
    Conn.close();
    return rc;
}
