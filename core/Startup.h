#pragma once
// Start-up of the program: the workstation's configuration folder and its
// three one-line files, opening the one connection Conn for a server name and
// a login type, ending the program, and Main, which brings up the main window
// with the login window inside it.

#include <QString>
#include <functional>
#include <optional>

class QWidget;
class frmMD;

namespace Startup {

// The program's version as the login window shows it ("Version : 1.20").
constexpr int VersionMajor = 1;
constexpr int VersionMinor = 2;
constexpr int VersionRevision = 0;

// ------------------------------------------------ workstation files --

// The files of the configuration folder: the database server name, the
// user name last used, and the login type ("Server" or "Client").
inline const QString ServerFile = QStringLiteral("DServr.sys");
inline const QString UserFile = QStringLiteral("UserN.sys");
inline const QString LoginTypeFile = QStringLiteral("logType.sys");
inline const QString DefaultUser = QStringLiteral("Admin");
inline const QString DefaultLoginType = QStringLiteral("Server");

// SysPath + "VORTAN", without a trailing separator.
QString ConfigFolder();
// The path of one file of the configuration folder.
QString ConfigFile(const QString &name);
// The first line of a file, without its line end; the empty text when the
// file is missing, empty or unreadable. LF alone is accepted as a line end.
QString ReadFirstLine(const QString &path);
// Rewrites a file whole with one line ended by CR LF, in the workstation's
// 8-bit encoding. False when it could not be written.
bool WriteLine(const QString &path, const QString &line);
// Creates the folder when missing, and each of the three files with its
// default (the computer's name, "Admin", "Server") when missing or holding
// nothing at all (zero bytes). False when the folder or a file could not be
// created.
bool EnsureConfigFiles();

// ---------------------------------------------------------- databases --

// Where the embedded database lives: DataPath + "VORTAN/DBZodu.sqlite".
QString EmbeddedFilePath();
// True when the server name means the embedded database: empty (blanks
// only) or this computer's name, letter case ignored.
bool IsEmbedded(const QString &serverName);

// The PostgreSQL database that a server name reaches: "dbzodu" and the
// default search path in production; tests point it at their own database
// and schema.
void setServerDatabase(const QString &database, const QString &schema = {});
QString ServerDatabase();
QString ServerSchema();

// Opens Conn for the server name and the login type, closing it first: the
// embedded file, or the PostgreSQL server as the operating-system user
// (serverLogin) or as the role "sa" (its password comes from libpq's password
// file). An embedded database that does not exist yet is created and
// prepared after asking once for the first administrator password; then
// `madeNew` (when given) is set, and the user has been told how the first
// user is made. When the connection cannot be opened, or the server's
// database is not prepared, a message box titled "Login" says why, Conn stays
// closed and the result is false; nothing is thrown.
bool OpenConn(const QString &serverName, bool serverLogin, QWidget *parent = nullptr, bool *madeNew = nullptr);

// A database's failure text as the user reads it: one clean line per
// statement, without the client library's tab indents, blank lines and
// runs of blanks.
QString ReasonLines(const QString &text);

// Makes a new embedded database: asks for the first administrator password,
// has `prepare` make the database with it, and tells the user what comes
// next (the first user is made in the Admin Section). True when the database
// was made; false when the user cancelled (nothing was made). What `prepare`
// throws reaches the caller. The default shows FirstAdminPasswordDialog;
// tests install their own. Returns the previous asker; an empty function
// restores the default.
using Preparer = std::function<void(const QString &password)>;
using PasswordAsker = std::function<bool(QWidget *parent, const Preparer &prepare)>;
PasswordAsker setFirstAdminPasswordAsker(PasswordAsker asker);

// ---------------------------------------------------------- the program --

// Ends the program at once: no window is asked and no close handler runs.
// The default leaves the event loop (main then closes Conn); tests install
// their own. Returns the previous one; an empty function restores the default.
void EndProgram();
using Ender = std::function<void()>;
Ender setEnder(Ender ender);

// Brings up the main window (maximised) and shows the login window inside it
// with the focus in the password box. The caller owns the main window.
frmMD *Main();

} // namespace Startup
