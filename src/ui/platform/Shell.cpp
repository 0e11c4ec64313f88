/*
 * Reads the web address out of an Internet shortcut file and opens it. ReadShortcutUrl does all
 * the checking, and both other calls go through it, so what HasShellOpener accepts is what
 * ShellOpen tries to open. A handler, when set, takes the place of the desktop.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFile>

namespace {
ShellOpenHandler& Handler()
{
    static ShellOpenHandler handler;
    return handler;
}
} // namespace

void SetShellOpenHandler(ShellOpenHandler handler)
{
    Handler() = std::move(handler);
}

QUrl ReadShortcutUrl(const QString& fileName)
{
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QUrl();
    // A shortcut is a few lines; a large file is not one.
    if (file.size() > 64 * 1024)
        return QUrl();
    bool inSection = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Each section header sets the flag anew, so entries after a later, different header
            // are ignored.
            inSection = line.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || !line.toUpper().startsWith("URL="))
            continue;
        // The four characters of "URL=" are cut off, whatever their case.
        const QUrl url(QString::fromUtf8(line.mid(4)).trimmed(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() &&
            (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
            return url;
        // The first URL entry of the section decides; a later one is not tried.
        return QUrl();
    }
    return QUrl();
}

bool HasShellOpener(const QString& fileName)
{
    return ReadShortcutUrl(fileName).isValid();
}

bool ShellOpen(const QString& fileName)
{
    const QUrl url = ReadShortcutUrl(fileName);
    if (!url.isValid())
        return false;
    if (Handler())
        return Handler()(url);
    return QDesktopServices::openUrl(url);
}
