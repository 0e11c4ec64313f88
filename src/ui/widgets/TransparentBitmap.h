#pragma once

#include <QColor>

class QPainter;
class QPixmap;

// Draws the bitmap at (x, y), clipped to width × height, leaving every
// pixel of the transparent colour as the destination was.
void DrawTransparentBitmap(QPainter& painter, const QPixmap& bitmap, int x, int y, int width, int height,
                           const QColor& transparent);
