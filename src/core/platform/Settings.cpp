/*
 * Reads and writes string settings under one "Settings/" key prefix. Each call opens its own
 * QSettings, so nothing is cached between calls, and the two named getters fall back to built-in
 * defaults only while their entry is absent.
 */
#include "platform/Settings.h"

#include <QSettings>

namespace TarvoSettings {
namespace {
QSettings Store()
{
    return QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin"));
}
QString Key(const QString& entry)
{
    return QStringLiteral("Settings/") + entry;
}
} // namespace

QString GetProfileString(const QString& entry, const QString& defaultValue)
{
    return Store().value(Key(entry), defaultValue).toString();
}

void WriteProfileString(const QString& entry, const QString& value)
{
    QSettings s = Store();
    s.setValue(Key(entry), value);
    // Flushes now instead of at a later event loop pass.
    s.sync();
}

QString LinesDbPassword()
{
    return GetProfileString(QLatin1String(kLinesPasswordEntry), QLatin1String(kDefaultLinesPassword));
}

QString UsersGroupPid()
{
    return GetProfileString(QLatin1String(kUsersGroupPidEntry), QLatin1String(kDefaultUsersGroupPid));
}
} // namespace TarvoSettings
