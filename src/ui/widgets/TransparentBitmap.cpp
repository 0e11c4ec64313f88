/*
 * Leaves one colour of a pixmap undrawn by turning it into a mask.
 */
#include "widgets/TransparentBitmap.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>

void DrawTransparentBitmap(QPainter& painter, const QPixmap& bitmap, int x, int y, int width, int height,
                           const QColor& transparent)
{
    if (bitmap.isNull() || width <= 0 || height <= 0)
        return;
    // The mask goes on a copy, so the caller's pixmap keeps its own.
    QPixmap masked = bitmap;
    masked.setMask(bitmap.createMaskFromColor(transparent, Qt::MaskInColor));
    painter.save();
    painter.setClipRect(QRect(x, y, width, height), Qt::IntersectClip);
    painter.drawPixmap(x, y, masked);
    painter.restore();
}
