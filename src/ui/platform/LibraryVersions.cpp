/*
 * Turns the version strings that the loaded libraries report at run time into comparable numbers.
 * Text and PackedMS give an empty string and 0 for a version that was not found.
 */
#include "platform/LibraryVersions.h"

#include <QStringList>
#include <sodium.h>
#include <sqlite3.h>

QString LibraryVersion::Text() const
{
    return found ? QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch) : QString();
}

unsigned LibraryVersion::PackedMS() const
{
    // Each part is masked to 16 bits so that it cannot spill into the other: 1.12 gives 65536 + 12
    // = 65548.
    return found ? (static_cast<unsigned>(major & 0xFFFF) << 16) | static_cast<unsigned>(minor & 0xFFFF) : 0;
}

LibraryVersion LibraryVersion::Parse(const QString& text)
{
    LibraryVersion v;
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.isEmpty())
        return v;
    bool ok = false;
    // The major part must be a number as a whole, so empty text or "v1.2" counts as not found.
    // Later parts are read leniently, and a missing one is 0: "1.12-beta" gives 1, 12, 0.
    v.major = parts[0].toInt(&ok);
    if (!ok)
        return LibraryVersion{};
    // Trailing text after the digits ("3-beta") ends the number.
    const auto leadingNumber = [](const QString& s) {
        int n = 0;
        for (QChar c : s) {
            if (!c.isDigit())
                break;
            n = n * 10 + c.digitValue();
        }
        return n;
    };
    v.minor = parts.size() > 1 ? leadingNumber(parts[1]) : 0;
    v.patch = parts.size() > 2 ? leadingNumber(parts[2]) : 0;
    v.found = true;
    return v;
}

LibraryVersion QtWidgetsVersion()
{
    return LibraryVersion::Parse(QString::fromLatin1(qVersion()));
}

LibraryVersion SqliteVersion()
{
    return LibraryVersion::Parse(QString::fromLatin1(sqlite3_libversion()));
}

LibraryVersion SodiumVersion()
{
    return LibraryVersion::Parse(QString::fromLatin1(sodium_version_string()));
}
