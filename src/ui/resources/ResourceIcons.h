#pragma once

#include <QIcon>
#include <QPixmap>

// Icons and pictures of the program by resource number (toolbar buttons by
// command number). An unknown number gives a null icon or pixmap.
QIcon ResourceIcon(unsigned id);
QPixmap ResourcePicture(unsigned id, const QSize& size = QSize());
