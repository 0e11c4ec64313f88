#pragma once

#include <QString>
#include <QStringView>
#include <cmath>

// How precisely a line's wavelength is known, and what it is compared with.
//
// A line list that gives no uncertainty is read by NIST's own rule for
// observed lines: a wavelength is good to about 10 units of its last stated
// digit (3247.54 Å to ±0.1 Å, 3247.5401 Å to ±0.001 Å). The importers keep the
// number of decimals a source stated, in ångström terms (a value in nm with 3
// decimals has 2 in Å). Where it is unknown (a lines database without it, a
// line whose source gave no text), the decimals are those the stored value
// shows: the fewest that give it back exactly, up to kMaxDecimals. Trailing
// zeros of the source are lost there, so the tolerance can only come out wider
// than the source meant, never narrower.
namespace LinePrecision {

// A line exactly at the tolerance counts: distances are compared with this
// margin, far below the data's precision, so that the binary rounding of the
// two values cannot decide it.
constexpr double kEdgeAngstrom = 1e-6;
// The most decimals a stored value is read with.
constexpr int kMaxDecimals = 6;

// The decimals of a number as written: "3247.54" 2, "3247" 0, "3247.5400" 4,
// "3.24754e3" 2 (those of the mantissa less the exponent, so possibly below
// 0: "3e4" is -4). Signs and blanks around the number are ignored.
int DecimalsOfText(QStringView text);
// The fewest decimals, 0 to kMaxDecimals, that give the value back; the noise
// of a unit conversion ("3247.5400000000004") is not a digit.
int DecimalsOfStored(double angstrom);
// Ten units of the last stated digit, in Å.
inline double ToleranceOfDecimals(int decimals)
{
    return std::pow(10.0, 1 - decimals);
}
// The distance lies within the tolerance, one exactly at it included.
inline bool Within(double distance, double tolerance)
{
    return std::abs(distance) <= tolerance + kEdgeAngstrom;
}

// A stored wavelength with every stored digit: its decimals, at least the
// stated ones (trailing zeros the source gave are written again), in Å or,
// with the decimal point moved by one place, in nm.
QString WaveText(double angstrom, int statedDecimals, bool nanometres);
// A signed distance in Å or nm: "+0.0600", "-0.0125", with 4 decimals in Å
// and 5 in nm (the database keeps 1e-4 Å).
QString DistanceText(double angstrom, bool nanometres);

} // namespace LinePrecision
