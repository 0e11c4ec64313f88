#include "app/WindowPlacement.h"

#include <cstdio>

QString WindowPlacement::Format() const
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", flags, showCmd, minX, minY, maxX, maxY, left, top,
                  right, bottom);
    return QString::fromLatin1(buf);
}

bool WindowPlacement::Parse(const QString& text, WindowPlacement& out)
{
    const QByteArray bytes = text.toLatin1();
    WindowPlacement wp;
    const int n = std::sscanf(bytes.constData(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", &wp.flags, &wp.showCmd, &wp.minX,
                              &wp.minY, &wp.maxX, &wp.maxY, &wp.left, &wp.top, &wp.right, &wp.bottom);
    if (n != 10)
        return false;
    wp.length = kRecordSize;
    out = wp;
    return true;
}
