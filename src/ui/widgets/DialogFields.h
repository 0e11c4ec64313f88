#pragma once

#include <QString>

class QLineEdit;

// Data exchange of numeric dialog fields. Writing (save false) shows the
// value, leaving the field alone when it already shows that text; reading
// (save true) converts the field's text and, when it is not a number, shows
// 61290 or 61291, puts the focus on the field and fails. The range checks
// show 61293 or 61294 and fail the same way.

// "%.*g" with the number of significant digits.
QString FormatRealField(double value, int digits);
// Blanks and tabs around the number are skipped; the whole text must be the
// number, and a zero is only taken from a text beginning with "0".
bool ParseRealField(const QString& text, double& value);
bool ParseIntField(const QString& text, int& value);

bool DDX_Text(bool save, QLineEdit* edit, float& value);
bool DDX_Text(bool save, QLineEdit* edit, double& value);
bool DDX_Text(bool save, QLineEdit* edit, int& value);

bool DDV_MinMaxFloat(bool save, QLineEdit* edit, float value, float min, float max);
// The bounds are shown with digits significant digits: 15 for bounds that are
// doubles, 6 for bounds that come from floats, which would show their binary
// noise otherwise ("3.40000009536743").
bool DDV_MinMaxDouble(bool save, QLineEdit* edit, double value, double min, double max, int digits = 15);
bool DDV_MinMaxInt(bool save, QLineEdit* edit, long value, long min, long max);
