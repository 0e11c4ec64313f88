/*
 * Paints enabled text fields in one shared colour, working the palette out at construction and
 * again at each change between enabled and disabled.
 */
#include "widgets/PropertyField.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

CPropertyField::CPropertyField(QWidget* parent) : QLineEdit(parent)
{
    ApplyColour();
}

QColor CPropertyField::WindowColour()
{
    static const QColor colour = QApplication::palette().color(QPalette::Active, QPalette::Base);
    return colour;
}

void CPropertyField::ApplyColour()
{
    // Starts from the application's palette, so colours set while enabled are dropped once the
    // field is disabled.
    QPalette pal = QApplication::palette(this);
    if (isEnabled()) {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(g, QPalette::Base, WindowColour());
            pal.setColor(g, QPalette::Window, WindowColour());
        }
    }
    setPalette(pal);
}

void CPropertyField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        ApplyColour();
}
