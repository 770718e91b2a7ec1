#include "Startup.h"

#include "FirstAdminPasswordDialog.h"
#include "MessageBox.h"
#include "Module1.h"
#include "Schema.h"
#include "SystemInfo.h"
#include "WindowHost.h"
#include "frmLogin.h"
#include "frmMD.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSaveFile>
#include <QScreen>

namespace Startup {
namespace {

struct ServerSetting {
    QString database = Schema::ServerDatabase;
    QString schema;
};

ServerSetting &serverSetting()
{
    static ServerSetting s;
    return s;
}

PasswordAsker &asker()
{
    static PasswordAsker a;
    return a;
}

Ender &ender()
{
    static Ender e;
    return e;
}

bool askWithDialog(QWidget *parent, const Preparer &prepare)
{
    FirstAdminPasswordDialog dialog(parent);
    dialog.setPreparer(prepare);
    dialog.exec();
    if (dialog.failure())
        std::rethrow_exception(dialog.failure());
    return dialog.made();
}

// A missing file, or one holding nothing at all, gets its default line.
bool ensureFile(const QString &name, const QString &defaultLine)
{
    const QFileInfo info(ConfigFile(name));
    if (info.exists() && info.size() > 0)
        return true;
    return WriteLine(info.filePath(), defaultLine);
}

void removeEmbeddedFiles(const QString &file)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// The embedded database holds the password hashes and the administrator
// password's stored form: its folder is the user's alone (0700), and so are
// the file and SQLite's companion files (0600), which SQLite creates with the
// file's own mode. Made so before SQLite opens the file, and tightened when an
// earlier release left them open to others. The folders above keep the
// user's umask.
void protectEmbeddedFile(const QString &file)
{
    const QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner;
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, folderMode);
    }
    QFile::setPermissions(folder, folderMode);
    if (!info.exists()) {
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, fileMode))
            f.close();
    }
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                  QStringLiteral("-journal")})
        if (QFileInfo::exists(file + suffix))
            QFile::setPermissions(file + suffix, fileMode);
}

// Opens the embedded file; a file that is new (or was never prepared) is
// prepared after asking for the first administrator password, and `made` is
// set. False when the user cancels the question (nothing is left behind
// then).
bool openEmbedded(QWidget *parent, bool *made)
{
    const QString file = EmbeddedFilePath();
    const bool existed = QFileInfo::exists(file);
    protectEmbeddedFile(file);
    Conn.openEmbedded(file);
    if (Schema::isPrepared(Conn)) {
        // A file of an older release is brought up to this one.
        if (Schema::version(Conn) < Schema::Version)
            Schema::upgrade(Conn);
        return true;
    }

    const PasswordAsker ask = asker() ? asker() : PasswordAsker(askWithDialog);
    // Not made (cancelled or failed): nothing is left behind.
    const auto leaveNothing = [&] {
        Conn.close();
        if (!existed)
            removeEmbeddedFiles(file);
    };
    bool prepared = false;
    try {
        prepared = ask(parent, [](const QString &password) { Schema::prepare(Conn, password); });
    } catch (...) {
        leaveNothing();
        throw;
    }
    if (!prepared) {
        leaveNothing();
        return false;
    }
    *made = true;
    return true;
}

// What the "Client" login's failure may owe to the password file, which the
// server's own message cannot say (the client library only warns on its
// error output, which nobody sees).
QString passwordFileNote(const QString &reason)
{
    const bool noPassword = reason.contains(QLatin1String("no password supplied"));
    const bool wrongPassword = reason.contains(QLatin1String("password authentication failed"));
    if (!noPassword && !wrongPassword)
        return {};
    const QString file = QDir::toNativeSeparators(SystemInfo::PasswordFile());
    if (!QFileInfo(file).isFile())
        return QStringLiteral("There is no password file %1: the password of the role \"sa\" is read from it "
                              "(a line host:port:dbzodu:sa:password).")
            .arg(file);
    if (SystemInfo::PasswordFileTooOpen())
        return QStringLiteral("The password file %1 was ignored because other users can read it. "
                              "Make it readable by you alone (chmod 0600 %1).")
            .arg(file);
    if (noPassword)
        return QStringLiteral("The password file %1 has no line for this server, port, the database dbzodu "
                              "and the role \"sa\".")
            .arg(file);
    return QStringLiteral("The password for the role \"sa\" in %1 is not the one the server holds.").arg(file);
}

} // namespace

QString ReasonLines(const QString &text)
{
    // The client library indents its hints with a tab and puts the server's
    // own words after "failed:" on the same line.
    QString broken = text;
    broken.replace(QLatin1String("failed: "), QLatin1String("failed:\n"));
    QStringList lines;
    for (const QString &line : broken.split(QLatin1Char('\n'))) {
        const QString clean = line.simplified();
        if (!clean.isEmpty())
            lines << clean;
    }
    return lines.join(QLatin1Char('\n'));
}

// ------------------------------------------------ workstation files --

QString ConfigFolder()
{
    return SystemInfo::SysPath() + QStringLiteral("VORTAN");
}

QString ConfigFile(const QString &name)
{
    return ConfigFolder() + QDir::separator() + name;
}

QString ReadFirstLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = f.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLocal8Bit(line);
}

bool WriteLine(const QString &path, const QString &line)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(line.toLocal8Bit() + "\r\n");
    return f.commit();
}

bool EnsureConfigFiles()
{
    if (!QDir().mkpath(ConfigFolder()))
        return false;
    bool ok = ensureFile(ServerFile, SystemInfo::ComputerName());
    ok = ensureFile(UserFile, DefaultUser) && ok;
    ok = ensureFile(LoginTypeFile, DefaultLoginType) && ok;
    return ok;
}

// ---------------------------------------------------------- databases --

QString EmbeddedFilePath()
{
    return SystemInfo::DataPath() + QStringLiteral("VORTAN") + QDir::separator() + Schema::EmbeddedFileName;
}

bool IsEmbedded(const QString &serverName)
{
    const QString name = serverName.trimmed();
    return name.isEmpty() || name.compare(SystemInfo::ComputerName().trimmed(), Qt::CaseInsensitive) == 0;
}

void setServerDatabase(const QString &database, const QString &schema)
{
    serverSetting().database = database.isEmpty() ? Schema::ServerDatabase : database;
    serverSetting().schema = schema;
}

QString ServerDatabase() { return serverSetting().database; }
QString ServerSchema() { return serverSetting().schema; }

bool OpenConn(const QString &serverName, bool serverLogin, QWidget *parent, bool *madeNew)
{
    bool made = false;
    if (madeNew)
        *madeNew = false;
    Conn.close();
    const bool embedded = IsEmbedded(serverName);
    const QString shownName = embedded ? QStringLiteral("this computer (%1)").arg(QDir::toNativeSeparators(EmbeddedFilePath()))
                                       : QStringLiteral("\"%1\"").arg(serverName.trimmed());
    try {
        if (embedded) {
            if (!openEmbedded(parent, &made))
                return false;
        } else {
            ServerAddress address = ServerAddress::parse(serverName, ServerDatabase());
            address.schema = ServerSchema();
            if (!serverLogin)
                address.user = QStringLiteral("sa");
            Conn.openServer(address);
            const int version = Schema::version(Conn);
            if (version < Schema::Version) {
                Conn.close();
                const QString command = QStringLiteral("tabrel-setup %1%2")
                                            .arg(serverName.trimmed(),
                                                 version > 0 ? QStringLiteral(" --upgrade") : QString());
                Msg::inform(QStringLiteral("The database \"%1\" on the server %2 is %3.\n\n"
                                           "Ask the administrator to run once:\n    %4\n"
                                           "(see the README), then log in again.")
                                .arg(address.database, shownName,
                                     version > 0 ? QStringLiteral("of an older release of this program")
                                                 : QStringLiteral("not prepared for this program yet"),
                                     command),
                            QStringLiteral("Login"), Msg::Icon::Critical, parent);
                return false;
            }
        }
        Schema::registerNames();
        if (madeNew)
            *madeNew = made;
        return true;
    } catch (const DbError &e) {
        Conn.close();
        QString reason = ReasonLines(e.message());
        if (reason.isEmpty())
            reason = QStringLiteral("no reason given");
        if (!embedded && !serverLogin) {
            const QString note = passwordFileNote(reason);
            if (!note.isEmpty())
                reason += QStringLiteral("\n\n") + note;
        }
        Msg::inform(QStringLiteral("The database on %1 could not be opened%2.\n\nReason:\n%3")
                        .arg(shownName,
                             embedded ? QString()
                                      : (serverLogin ? QStringLiteral(" with the login type \"Server\"")
                                                     : QStringLiteral(" with the login type \"Client\" (role \"sa\")")),
                             reason),
                    QStringLiteral("Login"), Msg::Icon::Critical, parent);
        return false;
    }
}

PasswordAsker setFirstAdminPasswordAsker(PasswordAsker a)
{
    PasswordAsker old = asker();
    asker() = std::move(a);
    return old;
}

// ---------------------------------------------------------- the program --

void EndProgram()
{
    if (ender()) {
        ender()();
        return;
    }
    QCoreApplication::exit(0);
}

Ender setEnder(Ender e)
{
    Ender old = ender();
    ender() = std::move(e);
    return old;
}

frmMD *Main()
{
    frmMD *md = frmMD::instance();
    if (!md)
        md = new frmMD;
    // Maximised; the size given first is what the window keeps where no
    // window manager maximises it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        md->setGeometry(screen->availableGeometry());
    md->showMaximized();
    auto *login = new frmLogin;
    WindowHost::showChild(login);
    login->Form_Initialize();
    return md;
}

} // namespace Startup
