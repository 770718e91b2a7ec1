// tabrel-setup HOST [--upgrade] [--database NAME]
// Prepares the PostgreSQL database "dbzodu" (or NAME) on HOST (a host name, host:port
// or a socket folder) for the program: every table, the view, the indexes and
// the required rows. Asks for the first administrator password twice, without
// echoing it; reads it from standard input when that is not a terminal.

#include "Connection.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <conio.h>
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

QString readLine(bool hidden)
{
    std::string line;
#ifndef _WIN32
    termios saved{};
    const bool tty = hidden && isatty(fileno(stdin));
    if (tty) {
        tcgetattr(fileno(stdin), &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fileno(stdin), TCSAFLUSH, &quiet);
    }
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(fileno(stdin), TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
#else
    std::getline(std::cin, line);
#endif
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

int usage()
{
    std::fputs("usage: tabrel-setup HOST [--upgrade] [--database NAME]\n"
               "  HOST            host, host:port or a socket folder of the PostgreSQL server\n"
               "  --upgrade       bring an already prepared database up to this version\n"
               "  --database NAME prepare NAME instead of dbzodu (a trial installation)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString host;
    QString database = Schema::ServerDatabase;
    bool upgrade = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--upgrade"))
            upgrade = true;
        else if (a == QLatin1String("--database") && i + 1 < args.size())
            database = args[++i];
        else if (a.startsWith(QLatin1Char('-')) || !host.isEmpty())
            return usage();
        else
            host = a;
    }
    if (host.isEmpty())
        return usage();

    Connection conn;
    try {
        conn.openServer(ServerAddress::parse(host, database));
        const bool prepared = Schema::isPrepared(conn);
        if (prepared && !upgrade) {
            std::fprintf(stderr, "The database %s is already prepared (version %d). "
                                 "Use --upgrade to bring it up to version %d.\n",
                         qPrintable(conn.description()), Schema::version(conn), Schema::Version);
            return 1;
        }
        QString password;
        if (!prepared) {
            const bool tty = isatty(fileno(stdin));
            if (tty)
                std::fputs("First administrator password: ", stderr);
            password = readLine(true);
            if (tty) {
                std::fputs("Type it again: ", stderr);
                if (readLine(true) != password) {
                    std::fputs("The two passwords differ; nothing was changed.\n", stderr);
                    return 1;
                }
            }
        }
        Schema::prepare(conn, password);
        std::fprintf(stderr, "The database %s is ready (version %d).\n", qPrintable(conn.description()),
                     Schema::Version);
    } catch (const DbError &e) {
        std::fprintf(stderr, "tabrel-setup: %s\n", qPrintable(e.message()));
        return 1;
    }
    conn.close();
    return 0;
}
