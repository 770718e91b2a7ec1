// tabrel-setup HOST [--upgrade] [--database NAME]
// Prepares the PostgreSQL database "dbzodu" (or NAME) on HOST (a host name, host:port
// or a socket folder) for the program: every table, the view, the indexes and
// the required rows. Asks for the first administrator password twice, without
// echoing it; reads it from standard input when that is not a terminal. When
// the role "sa" exists, grants it what the login type "Client" needs.

#include "Connection.h"
#include "Schema.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// The terminal's settings while a hidden prompt waits, so that Ctrl+C (or
// another ending signal) gives the terminal its echo back before the command
// ends.
termios savedTerminal{};
volatile std::sig_atomic_t terminalQuiet = 0;

extern "C" void restoreTerminalAndEnd(int signal)
{
    if (terminalQuiet) {
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        const char newline = '\n';
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &newline, 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

// One line of standard input, without its line end; on a terminal and when
// `hidden`, what is typed is not shown.
QString readLine(bool hidden)
{
    std::string line;
#ifndef _WIN32
    const bool tty = hidden && isatty(STDIN_FILENO);
    if (tty && tcgetattr(STDIN_FILENO, &savedTerminal) == 0) {
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(s, restoreTerminalAndEnd);
        termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        terminalQuiet = 1;
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::getline(std::cin, line);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
        terminalQuiet = 0;
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(s, SIG_DFL);
        std::fputs("\n", stderr);
    } else {
        std::getline(std::cin, line);
    }
#else
    std::getline(std::cin, line);
#endif
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// The first administrator password: asked twice on a terminal, read once
// from piped input. Nothing when it is empty or the two differ (the reason
// has been said).
std::optional<QString> askAdminPassword()
{
    const bool tty = isatty(fileno(stdin));
    if (tty)
        std::fputs("First administrator password: ", stderr);
    const QString password = readLine(true);
    // The administration window compares the password without the blanks
    // around it: blanks alone would open it to anybody.
    if (password.trimmed().isEmpty()) {
        std::fputs("tabrel-setup: the administrator password must not be empty; nothing was changed.\n", stderr);
        return std::nullopt;
    }
    if (tty) {
        std::fputs("Type it again: ", stderr);
        if (readLine(true) != password) {
            std::fputs("tabrel-setup: the two passwords differ; nothing was changed.\n", stderr);
            return std::nullopt;
        }
    }
    return password;
}

// The command, as the README gives it, that runs this program again on the
// same database with --upgrade.
QString upgradeCommand(const QString &host, const QString &database)
{
    QString command = QStringLiteral("bash scripts/setup.sh ") + host;
    if (database != Schema::ServerDatabase)
        command += QStringLiteral(" --database ") + database;
    return command + QStringLiteral(" --upgrade");
}

int usage()
{
    std::fputs("usage: bash scripts/setup.sh HOST [--upgrade] [--database NAME]\n"
               "  (in the source folder; it builds tabrel-setup and runs it with these arguments)\n"
               "  HOST            host, host:port, a socket folder or socket folder:port of the PostgreSQL server\n"
               "  --upgrade       bring an already prepared database up to this version (and grant the\n"
               "                  role sa its rights again, for instance after creating it)\n"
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
            std::fprintf(stderr, "The database %s is already prepared (version %d); nothing was changed. "
                                 "To bring it up to version %d and grant the role sa its rights again, run "
                                 "in the source folder:\n    %s\n",
                         qPrintable(conn.description()), Schema::version(conn), Schema::Version,
                         qPrintable(upgradeCommand(host, database)));
            return 1;
        }
        QString password;
        if (!prepared) {
            const std::optional<QString> asked = askAdminPassword();
            if (!asked)
                return 1;
            password = *asked;
        }
        Schema::prepare(conn, password);
        std::fprintf(stderr, "The database %s is ready (version %d).\n", qPrintable(conn.description()),
                     Schema::Version);
        if (Schema::grantClientRights(conn))
            std::fputs("The role sa may use it: the login type \"Client\" can sign in (its password comes from "
                       "the password file of each workstation's user).\n",
                       stderr);
        else
            std::fprintf(stderr, "There is no role sa on this server, so the login type \"Client\" cannot sign "
                                 "in yet. Create it (sudo -u postgres createuser --login --pwprompt sa), then "
                                 "grant it its rights: run in the source folder\n    %s\n",
                         qPrintable(upgradeCommand(host, database)));
    } catch (const DbError &e) {
        std::fprintf(stderr, "tabrel-setup: %s\n", qPrintable(e.message()));
        return 1;
    }
    conn.close();
    return 0;
}
