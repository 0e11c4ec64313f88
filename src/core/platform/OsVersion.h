#pragma once

#include <QString>

// The system's name and version for the About box.
struct OsVersion {
    QString text;
    int major = 0;
    int minor = 0;
    int build = 0;
};
// The real system: its pretty name and kernel version.
OsVersion GetOsVersionText();
// The original platform's rule over a packed version number: kept for the
// version record it describes (tests and the About box's layout use it).
OsVersion OsVersionFromPacked(unsigned long packed);
