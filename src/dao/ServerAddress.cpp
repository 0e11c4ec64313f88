#include "ServerAddress.h"

#include <QUrl>

namespace dao {

namespace {
const QLatin1String kScheme("postgresql://");
}

bool ServerAddress::IsValid() const
{
    return !host.trimmed().isEmpty() && port > 0 && port <= 65535 && !database.trimmed().isEmpty();
}

QString ServerAddress::Display() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(database);
}

QString ServerAddress::Uri() const
{
    // A socket folder or an IPv6 address cannot stand as a URL's host: it is
    // percent-encoded, which the parser below and libpq both read back.
    const bool plainHost = !host.contains(QLatin1Char('/')) && !host.contains(QLatin1Char(':'));
    const QString h = plainHost ? host : QString::fromLatin1(QUrl::toPercentEncoding(host));
    return kScheme + h + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(database));
}

bool ServerAddress::IsServerUri(const QString& path)
{
    return path.startsWith(kScheme, Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

ServerAddress ServerAddress::FromUri(const QString& uri)
{
    ServerAddress a;
    if (!IsServerUri(uri))
        return a;
    QString rest = uri.mid(uri.indexOf(QLatin1String("://")) + 3);
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return a;
    const QString hostPort = rest.left(slash);
    QString db = rest.mid(slash + 1);
    const int query = db.indexOf(QLatin1Char('?'));
    if (query >= 0)
        db = db.left(query);
    a.database = QUrl::fromPercentEncoding(db.toUtf8());
    const int colon = hostPort.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        bool ok = false;
        const int port = hostPort.mid(colon + 1).toInt(&ok);
        if (!ok)
            return ServerAddress();
        a.port = port;
        a.host = QUrl::fromPercentEncoding(hostPort.left(colon).toUtf8());
    } else {
        a.host = QUrl::fromPercentEncoding(hostPort.toUtf8());
    }
    return a;
}

} // namespace dao
