// The transparent bitmap and the property field's colours.
#include "widgets/PropertyField.h"
#include "widgets/TransparentBitmap.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <gtest/gtest.h>

// Checks that DrawTransparentBitmap skips the pixels of its key colour, and that CPropertyField
// shows its own background colour only while it is enabled.
TEST(TransparentBitmap, KeyColourLeavesTheDestination)
{
    QImage src(4, 4, QImage::Format_RGB32);
    src.fill(QColor(255, 0, 255));
    src.setPixelColor(1, 1, Qt::blue);
    src.setPixelColor(3, 3, Qt::blue);
    QImage dest(10, 10, QImage::Format_RGB32);
    dest.fill(Qt::white);
    {
        // The painter must end with this block, before the image is read below.
        QPainter p(&dest);
        // Clipped to 3 × 3: the pixel at (3, 3) of the bitmap is outside.
        DrawTransparentBitmap(p, QPixmap::fromImage(src), 2, 2, 3, 3, QColor(255, 0, 255));
    }
    // Drawn at offset (2, 2), the blue source pixel (1, 1) lands here; the one at (3, 3) would
    // land at (5, 5), beyond the drawn columns and rows 2 to 4.
    EXPECT_EQ(dest.pixelColor(3, 3), QColor(Qt::blue));
    EXPECT_EQ(dest.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(dest.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(dest.pixelColor(0, 0), QColor(Qt::white));
}

TEST(PropertyField, WindowColourWhileEnabled)
{
    CPropertyField field;
    field.setReadOnly(true);
    EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Base), CPropertyField::WindowColour());
    EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Window), CPropertyField::WindowColour());
    field.setEnabled(false);
    // The Active group is read in both states, so the difference comes from a changed palette and
    // not from Qt's Disabled group.
    EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Window),
              QApplication::palette(&field).color(QPalette::Active, QPalette::Window));
    field.setEnabled(true);
    EXPECT_EQ(field.palette().color(QPalette::Active, QPalette::Window), CPropertyField::WindowColour());
}
