#include "SystemInfo.h"

#include <QDir>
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

TextSource setSysPathSource(TextSource s) { return swap(sources().sysPath, std::move(s)); }
TextSource setComputerNameSource(TextSource s) { return swap(sources().computerName, std::move(s)); }
TextSource setDataPathSource(TextSource s) { return swap(sources().dataPath, std::move(s)); }
} // namespace SystemInfo
