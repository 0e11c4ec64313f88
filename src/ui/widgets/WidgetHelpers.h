#pragma once

#include "platform/Helpers.h"

#include <QString>

class QWidget;

// Small operations of the window layer.

// The window is a one-line or multi-line text edit.
bool IsEditControl(const QWidget* window);

// The system's name and version for the About box.
struct OsVersion {
    QString text;
    int major = 0;
    int minor = 0;
    int build = 0;
};
OsVersion GetOsVersionText();
// The original platform's rule over a packed version number: kept for the
// version record it describes (tests and the About box's layout use it).
OsVersion OsVersionFromPacked(unsigned long packed);
