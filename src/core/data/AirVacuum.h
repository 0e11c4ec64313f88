#pragma once

#include <QString>

// Wavelengths in air and in vacuum. The lines database stores ångströms by the
// convention of the NIST Atomic Spectra Database: vacuum wavelengths below
// 2000 Å, air wavelengths above. The refractive index of standard dry air is
// the five-term dispersion formula of Peck and Reeder (J. Opt. Soc. Am. 62,
// 958, 1972), the formula the ASD converts with:
//   n - 1 = 1e-8 * (8060.51 + 2480990 / (132.274 - s^2) + 17455.7 / (39.32957 - s^2)),
// s = 1e4 / vacuum wavelength in Å (the vacuum wavenumber in µm^-1).
namespace AirVacuum {

constexpr double kBoundary = 2000.0; // Å, decided on the vacuum wavelength

enum class Medium { Air, Vacuum };

double RefractiveIndex(double vacuumAngstrom);
double VacuumToAir(double vacuumAngstrom);
// Solves air = vacuum / n(vacuum) for the vacuum wavelength.
double AirToVacuum(double airAngstrom);

// A wavelength as the database stores it.
struct Stored {
    double wave = 0;
    Medium medium = Medium::Air;
    bool converted = false;
};
Stored ToStorage(double angstrom, Medium given);

// "air", "vacuum", "air, converted from vacuum", "vacuum, converted from air".
QString MediumNote(const Stored& stored);

} // namespace AirVacuum
