#pragma once

#include "platform/Helpers.h"

#include <QString>

class QWidget;

// Small operations of the window layer.

// The window is a one-line or multi-line text edit.
bool IsEditControl(const QWidget* window);
