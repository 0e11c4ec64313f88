#include "OwnerPassword.h"

#include "LinesDbWriter.h"
#include "MkDb.h"

#include <QFile>
#include <cstdio>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

QString OwnerName(const ServerUrl& url)
{
    if (!url.user.isEmpty())
        return url.user;
    const passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

QString OwnerPassword(const ServerUrl& url)
{
    const QByteArray fromEnvironment = qgetenv("PGPASSWORD");
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    FILE* tty = std::fopen("/dev/tty", "r+");
    if (!tty)
        throw MkDbError(QStringLiteral("The password of %1 on %2 is needed: there is no terminal to ask on, so give "
                                       "it in the environment variable PGPASSWORD.")
                            .arg(OwnerName(url), url.Display()),
                        MkDb::kServer);
    const int fd = ::fileno(tty);
    termios old{};
    const bool terminal = ::tcgetattr(fd, &old) == 0;
    if (terminal) {
        termios quiet = old;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    std::fprintf(tty, "Password of %s on %s: ", OwnerName(url).toLocal8Bit().constData(),
                 url.Display().toLocal8Bit().constData());
    std::fflush(tty);
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, tty) != nullptr;
    if (terminal)
        ::tcsetattr(fd, TCSAFLUSH, &old);
    std::fputc('\n', tty);
    std::fclose(tty);
    QByteArray bytes(line);
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    const QString password = QString::fromUtf8(bytes);
    bytes.fill('\0');
    std::fill(std::begin(line), std::end(line), '\0');
    if (!read || password.isEmpty())
        throw MkDbError(QStringLiteral("No password was given for %1.").arg(OwnerName(url)), MkDb::kServer);
    return password;
}
