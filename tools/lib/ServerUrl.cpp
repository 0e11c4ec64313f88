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
    // Parsed by hand: a percent-encoded socket folder is no host name to a
    // general URL parser.
    QString rest;
    for (const char* scheme : {"postgresql://", "postgres://"})
        if (text.startsWith(QLatin1String(scheme)))
            rest = text.mid(static_cast<int>(qstrlen(scheme)));
    if (rest.isNull())
        Refuse(text, QStringLiteral("it does not start with postgresql://"));
    if (rest.contains(QLatin1Char('#')))
        Refuse(text, QStringLiteral("it has a fragment"));
    const auto decode = [](const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); };
    QString query;
    if (const int q = rest.indexOf(QLatin1Char('?')); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    const int slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0)
        Refuse(text, QStringLiteral("it names no database"));
    QString authority = rest.left(slash);
    ServerUrl out;
    out.database = decode(rest.mid(slash + 1));
    if (const int at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        if (userInfo.contains(QLatin1Char(':')))
            throw MkDbError(QStringLiteral("A password does not belong in the URL, where every user of this "
                                           "computer sees it: give it in the environment variable PGPASSWORD or "
                                           "type it when asked."),
                            kUsage);
        out.user = decode(userInfo);
    }
    QString port;
    if (authority.startsWith(QLatin1Char('['))) {
        const int close = authority.indexOf(QLatin1Char(']'));
        if (close < 0)
            Refuse(text, QStringLiteral("an address in [ ] is not closed"));
        out.host = authority.mid(1, close - 1);
        const QString after = authority.mid(close + 1);
        if (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))
            Refuse(text, QStringLiteral("something follows the address"));
        port = after.mid(1);
    } else {
        const int colon = authority.lastIndexOf(QLatin1Char(':'));
        out.host = decode(colon >= 0 ? authority.left(colon) : authority);
        if (colon >= 0)
            port = authority.mid(colon + 1);
    }
    if (!port.isEmpty()) {
        bool ok = false;
        out.port = port.toInt(&ok);
        if (!ok || out.port <= 0 || out.port > 65535)
            Refuse(text, QStringLiteral("the port \"%1\" is no port number").arg(port));
    }
    const QUrlQuery items(query);
    for (const auto& [key, value] : items.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            out.host = value;
        else
            Refuse(text, QStringLiteral("the parameter \"%1\" is not known").arg(key));
    }
    if (out.database.isEmpty() || out.database.contains(QLatin1Char('/')))
        Refuse(text, QStringLiteral("it names no database"));
    return out;
}
