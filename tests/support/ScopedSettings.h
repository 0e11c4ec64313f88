#pragma once

// Gives the test its own settings file in a temporary folder for the
// object's lifetime, so that tests running in parallel processes do not
// share "LastUser" or "WindowPos".
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

class ScopedSettings {
public:
    ScopedSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    ~ScopedSettings()
    {
        const QString standard = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, standard);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, standard);
    }
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

private:
    QTemporaryDir m_dir;
};
