#include "resources/ResourceIcons.h"

#include <QFile>
#include <QIcon>
#include <QPainter>

static void InitIconResources()
{
    static bool done = false;
    if (!done) {
        Q_INIT_RESOURCE(Icons);
        done = true;
    }
}

namespace {
QString IconPath(unsigned id)
{
    return QStringLiteral(":/icons/%1.svg").arg(id);
}
} // namespace

QIcon ResourceIcon(unsigned id)
{
    InitIconResources();
    const QString path = IconPath(id);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QPixmap ResourcePicture(unsigned id, const QSize& size)
{
    InitIconResources();
    const QString path = IconPath(id);
    if (!QFile::exists(path))
        return QPixmap();
    QPixmap pm(path);
    if (!pm.isNull() && size.isValid() && pm.size() != size)
        pm = QIcon(path).pixmap(size);
    return pm;
}
