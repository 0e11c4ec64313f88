#include "ServerUrl.h"

#include "LinesDbWriter.h"

#include <QUrl>
#include <QUrlQuery>

namespace {
constexpr int kUsage = 1;

[[noreturn]] void Refuse(const QString& text, const QString& why)
{
    throw MkDbError(
        QStringLiteral("\"%1\" is no server URL: %2.\nGive postgresql://[user@]host[:port]/database.").arg(text, why),
        kUsage);
}
} // namespace

QString ServerUrl::Display() const
{
    return QStringLiteral("%1:%2/%3")
        .arg(host.isEmpty() ? QStringLiteral("(local socket)") : host)
        .arg(port)
        .arg(database);
}

ServerUrl ParseServerUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        Refuse(text, url.errorString());
    if (url.scheme() != QLatin1String("postgresql") && url.scheme() != QLatin1String("postgres"))
        Refuse(text, QStringLiteral("it does not start with postgresql://"));
    if (!url.password().isEmpty())
        throw MkDbError(QStringLiteral("A password does not belong in the URL, where every user of this computer "
                                       "sees it: put it in ~/.pgpass or the environment variable PGPASSWORD."),
                        kUsage);
    if (url.hasFragment())
        Refuse(text, QStringLiteral("it has a fragment"));
    ServerUrl out;
    out.user = url.userName(QUrl::FullyDecoded);
    out.host = url.host(QUrl::FullyDecoded);
    // QUrl lowercases a host, which a socket folder must keep as written.
    if (out.host.startsWith(QLatin1Char('/')) || text.contains(QLatin1String("%2F"), Qt::CaseInsensitive)) {
        const QString authority = url.authority(QUrl::FullyDecoded);
        const int at = authority.lastIndexOf(QLatin1Char('@'));
        QString host = authority.mid(at + 1);
        const int colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && url.port() != -1)
            host.truncate(colon);
        out.host = host;
    }
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            out.host = value;
        else
            Refuse(text, QStringLiteral("the parameter \"%1\" is not known").arg(key));
    }
    if (url.port() != -1)
        out.port = url.port();
    out.database = url.path(QUrl::FullyDecoded);
    if (out.database.startsWith(QLatin1Char('/')))
        out.database.remove(0, 1);
    if (out.database.isEmpty() || out.database.contains(QLatin1Char('/')))
        Refuse(text, QStringLiteral("it names no database"));
    return out;
}
