#pragma once

#include <QString>

// Values the program keeps between runs: QSettings of organisation "Quorvex",
// application "Tarvolin", group "Settings".
namespace TarvoSettings {
QString GetProfileString(const QString& entry, const QString& defaultValue = QString());
void WriteProfileString(const QString& entry, const QString& value);

// Settings that stand in for built-in values; an administrator changes them
// in the settings file (see README).
constexpr const char* kLinesPasswordEntry = "LinesDbPassword";
constexpr const char* kUsersGroupPidEntry = "UsersGroupPid";
constexpr const char* kDefaultLinesPassword = "qzrk";
constexpr const char* kDefaultUsersGroupPid = "91xkwmtr55820bqnvzpl";
QString LinesDbPassword();
QString UsersGroupPid();
} // namespace TarvoSettings
