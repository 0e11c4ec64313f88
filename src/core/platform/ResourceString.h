#pragma once

#include <QString>

// Loads a string resource by number. A number the table lacks shows the
// message box "Error Loading Resource String" and gives
// "This string (%d) not found in resource: " with the number instead.
QString LoadResString(unsigned id);

// Format of a string resource with "%1", "%2" ... replaced in order
// (the framework's AfxFormatString rule).
QString FormatResString(unsigned id, const QString& arg1, const QString& arg2 = QString());
