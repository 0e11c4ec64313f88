#include "data/LogOnPlace.h"

#include "platform/Settings.h"

#include <QRegularExpression>

namespace LogOnPlaces {
namespace {
constexpr int kDefaultPort = 5432;

QString Entry(const char* name)
{
    return QLatin1String(name);
}
} // namespace

LogOnPlace Read()
{
    LogOnPlace place;
    place.bServer = TarvoSettings::GetProfileString(Entry(kServerEntry)) == QLatin1String("1");
    place.server.host = TarvoSettings::GetProfileString(Entry(kHostEntry));
    const int port = ParsePort(TarvoSettings::GetProfileString(Entry(kPortEntry)));
    place.server.port = port > 0 ? port : kDefaultPort;
    place.server.database = TarvoSettings::GetProfileString(Entry(kDatabaseEntry));
    return place;
}

void Write(const LogOnPlace& place)
{
    TarvoSettings::WriteProfileString(Entry(kServerEntry), place.bServer ? QStringLiteral("1") : QStringLiteral("0"));
    TarvoSettings::WriteProfileString(Entry(kHostEntry), place.server.host);
    TarvoSettings::WriteProfileString(Entry(kPortEntry), QString::number(place.server.port));
    TarvoSettings::WriteProfileString(Entry(kDatabaseEntry), place.server.database);
}

QString NormalizedHost(const QString& host)
{
    QString h = host.trimmed();
    if (h.size() > 2 && h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    return h;
}

bool IsValidHost(const QString& host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9._-]{0,252})$"));
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    // A socket folder: an absolute path without the characters that a
    // connection string or a URL would read as their own.
    static const QRegularExpression socket(QStringLiteral("^/[^\\s?#%@'\"\\\\]*$"));
    const QString h = NormalizedHost(host);
    if (h.isEmpty())
        return false;
    return name.match(h).hasMatch() || ipv6.match(h).hasMatch() || socket.match(h).hasMatch();
}

int ParsePort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

bool IsComplete(const dao::ServerAddress& server)
{
    return IsValidHost(server.host) && server.port >= 1 && server.port <= 65535 && !server.database.trimmed().isEmpty();
}
} // namespace LogOnPlaces
