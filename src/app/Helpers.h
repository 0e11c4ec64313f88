#pragma once

#include <QString>

class QWidget;

// Small operations shared by the whole program.

// n characters from a-z, A-Z and 0-9, drawn from the standard generator.
QString MakeRandomName(int n);
// The folder of the running program file, without a trailing separator.
QString GetProgramFolder();
// The ionisation stage as a Roman numeral: 0 empty, 1..15 "I".."XV", else decimal.
QString RomanNumeral(int n);
// The larger minus the smaller is below 1e-10.
bool NearlyEqual(double a, double b);
// Trims blanks, trailing zeros after a decimal separator and a separator
// left last; the integer part is never shortened.
QString TrimNumberText(const QString& text);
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
