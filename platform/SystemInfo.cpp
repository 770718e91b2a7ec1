/*
 * Answers the workstation's folders and name, each through a replaceable source. A function-local
 * static Sources holds one optional TextSource per value, used when set, else the Qt standard
 * location or the host name. Folder answers always end in the native separator. The setters swap a
 * source in and hand back the old one, so a caller can restore it afterwards.
 */
#include "SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

namespace SystemInfo {
namespace {
struct Sources {
    TextSource sysPath, computerName, dataPath;
};
Sources &sources()
{
    static Sources s;
    return s;
}
// Converts to native separators, then appends one only when it is missing: "/home/u/.config"
// becomes "/home/u/.config/" on Linux.
QString withSeparator(QString path)
{
    path = QDir::toNativeSeparators(path);
    if (!path.endsWith(QDir::separator()))
        path += QDir::separator();
    return path;
}
TextSource swap(TextSource &slot, TextSource s)
{
    TextSource old = slot;
    slot = std::move(s);
    return old;
}
} // namespace

QString SysPath()
{
    if (sources().sysPath)
        return withSeparator(sources().sysPath());
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString ComputerName()
{
    if (sources().computerName)
        return sources().computerName();
    return QSysInfo::machineHostName();
}

QString DataPath()
{
    if (sources().dataPath)
        return withSeparator(sources().dataPath());
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString PasswordFile()
{
    // An empty PGPASSFILE counts as unset.
    const QString set = qEnvironmentVariable("PGPASSFILE");
    if (!set.isEmpty())
        return set;
#ifdef Q_OS_WIN
    return QDir(qEnvironmentVariable("APPDATA")).filePath(QStringLiteral("postgresql/pgpass.conf"));
#else
    return QDir::home().filePath(QStringLiteral(".pgpass"));
#endif
}

bool PasswordFileTooOpen()
{
#ifdef Q_OS_WIN
    return false;
#else
    const QFileInfo file(PasswordFile());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // A missing file is never too open; one of mode 0640 is, through its group read bit.
    return file.isFile() && (file.permissions() & others);
#endif
}

TextSource setSysPathSource(TextSource s) { return swap(sources().sysPath, std::move(s)); }
TextSource setComputerNameSource(TextSource s) { return swap(sources().computerName, std::move(s)); }
TextSource setDataPathSource(TextSource s) { return swap(sources().dataPath, std::move(s)); }
} // namespace SystemInfo
