#include "AirVacuum.h"

#include <gtest/gtest.h>

using AirVacuum::Medium;

struct WavePair {
    double vacuum;
    double air;
};

void PrintTo(const WavePair& p, std::ostream* os)
{
    *os << p.vacuum << " vacuum";
}

class AirVacuumPair : public ::testing::TestWithParam<WavePair> {};

// Air and vacuum wavelengths of the same lines as the NIST ASD lists them.
TEST_P(AirVacuumPair, ConvertsBothWays)
{
    const WavePair p = GetParam();
    EXPECT_NEAR(AirVacuum::VacuumToAir(p.vacuum), p.air, 0.002);
    EXPECT_NEAR(AirVacuum::AirToVacuum(p.air), p.vacuum, 0.002);
    EXPECT_NEAR(AirVacuum::AirToVacuum(AirVacuum::VacuumToAir(p.vacuum)), p.vacuum, 1e-7);
}

INSTANTIATE_TEST_SUITE_P(NistLines, AirVacuumPair,
                         ::testing::Values(WavePair{5891.583, 5889.950},     // Na I D2
                                           WavePair{5897.558, 5895.924},     // Na I D1
                                           WavePair{3720.993, 3719.935},     // Fe I
                                           WavePair{10832.057, 10829.091})); // He I, near infrared

TEST(AirVacuum, RefractiveIndexOfStandardAirAtFiveThousandAngstroms)
{
    // Peck and Reeder at 0.5 µm: 8060.51 + 2480990 / 128.274 + 17455.7 / 35.32957.
    EXPECT_NEAR((AirVacuum::RefractiveIndex(5000.0) - 1.0) * 1e8, 27895.92, 0.01);
}

struct StorageCase {
    double given;
    Medium medium;
    double stored;
    Medium storedMedium;
    bool converted;
    const char* note;
};

void PrintTo(const StorageCase& c, std::ostream* os)
{
    *os << c.given << (c.medium == Medium::Air ? " air" : " vacuum");
}

class AirVacuumStorage : public ::testing::TestWithParam<StorageCase> {};

TEST_P(AirVacuumStorage, KeepsVacuumBelowTwoThousandAndAirAbove)
{
    const StorageCase c = GetParam();
    const AirVacuum::Stored s = AirVacuum::ToStorage(c.given, c.medium);
    EXPECT_NEAR(s.wave, c.stored, 0.002);
    EXPECT_EQ(s.medium, c.storedMedium);
    EXPECT_EQ(s.converted, c.converted);
    EXPECT_EQ(AirVacuum::MediumNote(s), QLatin1String(c.note));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirVacuumStorage,
    ::testing::Values(StorageCase{5889.950, Medium::Air, 5889.950, Medium::Air, false, "air"},
                      StorageCase{5891.583, Medium::Vacuum, 5889.950, Medium::Air, true, "air, converted from vacuum"},
                      StorageCase{1215.668, Medium::Vacuum, 1215.668, Medium::Vacuum, false, "vacuum"},
                      StorageCase{1900.0, Medium::Air, 1900.632, Medium::Vacuum, true, "vacuum, converted from air"},
                      // The boundary is taken on the vacuum wavelength.
                      StorageCase{1999.9, Medium::Vacuum, 1999.9, Medium::Vacuum, false, "vacuum"},
                      StorageCase{2000.3, Medium::Vacuum, 1999.653, Medium::Air, true, "air, converted from vacuum"},
                      StorageCase{1999.5, Medium::Air, 1999.5, Medium::Air, false, "air"}));
