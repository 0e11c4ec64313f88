#include "data/AirVacuum.h"

namespace AirVacuum {

double RefractiveIndex(double vacuumAngstrom)
{
    const double s = 1e4 / vacuumAngstrom;
    const double s2 = s * s;
    return 1.0 + 1e-8 * (8060.51 + 2480990.0 / (132.274 - s2) + 17455.7 / (39.32957 - s2));
}

double VacuumToAir(double vacuumAngstrom)
{
    return vacuumAngstrom / RefractiveIndex(vacuumAngstrom);
}

double AirToVacuum(double airAngstrom)
{
    // n depends on the vacuum wavelength being sought; the fixed-point
    // iteration converges to far below 1e-9 Å within a few steps.
    double vacuum = airAngstrom;
    for (int i = 0; i < 6; ++i)
        vacuum = airAngstrom * RefractiveIndex(vacuum);
    return vacuum;
}

Stored ToStorage(double angstrom, Medium given)
{
    Stored s;
    const double vacuum = given == Medium::Vacuum ? angstrom : AirToVacuum(angstrom);
    s.medium = vacuum < kBoundary ? Medium::Vacuum : Medium::Air;
    s.converted = s.medium != given;
    if (!s.converted)
        s.wave = angstrom;
    else
        s.wave = s.medium == Medium::Vacuum ? vacuum : VacuumToAir(angstrom);
    return s;
}

QString MediumNote(const Stored& stored)
{
    if (stored.medium == Medium::Air)
        return stored.converted ? QStringLiteral("air, converted from vacuum") : QStringLiteral("air");
    return stored.converted ? QStringLiteral("vacuum, converted from air") : QStringLiteral("vacuum");
}

} // namespace AirVacuum
