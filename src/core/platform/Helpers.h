#pragma once

#include <QString>

// Small operations shared by the whole program that need no window.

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
