/*
 * Fills an OsVersion record in two independent ways: from a packed version number, by unpacking
 * its bits and choosing a product text, or from the running system through QSysInfo.
 */
#include "platform/OsVersion.h"

#include <QStringList>
#include <QSysInfo>

OsVersion OsVersionFromPacked(unsigned long packed)
{
    OsVersion v;
    v.major = static_cast<int>(packed & 0xFF);
    v.minor = static_cast<int>((packed >> 8) & 0xFF);
    // A clear top bit leaves the whole upper word as the build: 0x08930005 gives 5.0, build 2195.
    const bool ntFamily = (packed & 0x80000000UL) == 0;
    if (ntFamily)
        v.build = static_cast<int>((packed >> 16) & 0xFFFF);
    else if (v.major < 4)
        v.build = static_cast<int>(((packed >> 16) & 0xFF) | (((packed >> 24) & 0x7F) << 8));
    else
        v.build = 0;
    if (v.major == 5)
        v.text = QStringLiteral("Microsoft Windows 2000 Build %1").arg(v.build);
    else if (v.build == 0)
        v.text = v.minor >= 90  ? QStringLiteral("Microsoft Windows Me")
                 : v.minor < 10 ? QStringLiteral("Microsoft Windows 95")
                                : QStringLiteral("Microsoft Windows 98");
    else
        v.text = QStringLiteral("Microsoft Windows NT Build %1").arg(v.build);
    return v;
}

OsVersion GetOsVersionText()
{
    OsVersion v;
    v.text = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelVersion();
    const QStringList parts = kernel.split(QLatin1Char('.'));
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    // toInt gives 0 for text like "19-generic", so the part is cut at its first dash; a missing
    // part also ends as 0.
    v.build = parts.value(2).section(QLatin1Char('-'), 0, 0).toInt();
    return v;
}
