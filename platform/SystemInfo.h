#pragma once
// The workstation: its system folder and its computer name, through seams.

#include <QString>
#include <functional>

namespace SystemInfo {
// The folder that stands for the Windows system folder: the user's
// configuration folder (XDG config home), with a trailing separator.
QString SysPath();
// The computer's name (the host name).
QString ComputerName();
// The user's data folder (XDG data home) with a trailing separator: where the
// embedded database lives.
QString DataPath();

// The standard PostgreSQL password file of the operating-system user, which
// supplies the password of the "Client" login: PGPASSFILE when set, else
// ~/.pgpass (%APPDATA%\postgresql\pgpass.conf on Windows).
QString PasswordFile();
// Whether the PostgreSQL client ignores that file because users other than
// its owner may read or write it (on Windows it is never ignored for that).
bool PasswordFileTooOpen();

using TextSource = std::function<QString()>;
TextSource setSysPathSource(TextSource s);      // returns the previous one
TextSource setComputerNameSource(TextSource s); // returns the previous one
TextSource setDataPathSource(TextSource s);     // returns the previous one
} // namespace SystemInfo
