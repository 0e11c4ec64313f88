/*
 * Tells text-entry widgets from others by their Qt type, so subclasses count too and null gives
 * false.
 */
#include "widgets/WidgetHelpers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool IsEditControl(const QWidget* window)
{
    return window && (qobject_cast<const QLineEdit*>(window) || qobject_cast<const QTextEdit*>(window) ||
                      qobject_cast<const QPlainTextEdit*>(window));
}
