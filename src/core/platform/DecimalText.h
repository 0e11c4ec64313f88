#pragma once

#include <QString>

// Decimal texts of numbers that keep every digit a value holds, with the
// decimal point "." whatever the locale and never in exponent form. Texts for
// other programs and for SQL, where a rounded text would lose or move a
// value, use these instead of a fixed number of decimals.
namespace DecimalText {

// The shortest text that reads back as v ("3217.6407", "300", "0.5").
QString Shortest(double v);
// The shortest text that reads back as f when read as a float: the value
// as typed, for every text of at most the float's precision.
QString Shortest(float f);

// The text of the number times 10^places, moved on the digits, so that no
// binary rounding creeps in: ("3217.6407", -1) gives "321.76407",
// ("204.05", 1) gives "2040.5", ("0.5", 1) gives "5".
QString MovePoint(const QString& text, int places);

// The text with at least the given number of decimals, zeros appended:
// ("2000", 3) gives "2000.000", ("2040.5497", 3) stays.
QString WithDecimals(const QString& text, int decimals);

// The stored value behind a wavelength in the display unit, as the search's
// column list computes it (stored angstroms times unitFactor, 1 or 0.1):
// the shortest text of the stored value that gives exactly this product, in
// angstroms, or of the value's own digits divided by the factor when that is
// shorter (a value that is no such product).
QString StoredAngstroms(double display, double unitFactor);

} // namespace DecimalText
