// A line's precision: its stated decimals, those its stored value shows, the
// tolerance of ten units of the last digit, the edge that counts, and the
// wavelength with every stored digit.
#include "identify/LinePrecision.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {
using namespace LinePrecision;

TEST(LinePrecision, DecimalsAsWritten)
{
    const std::pair<const char*, int> cases[] = {
        {"3247.54", 2},   {"3247", 0},       {"3247.5400", 4}, {" +3247.5 ", 1}, {"-0.25", 2},
        {"3.24754e3", 2}, {"32475.4E-1", 2}, {"3e4", -4},      {"3247.", 0},     {".5", 1},
    };
    for (const auto& [text, decimals] : cases)
        EXPECT_EQ(DecimalsOfText(QString::fromLatin1(text)), decimals) << text;
}

TEST(LinePrecision, DecimalsTheStoredValueShows)
{
    const std::pair<double, int> cases[] = {
        {3247.54, 2},      {3247.0, 0}, {3247.5401, 4},   {324.754 * 10, 2},    // the noise of a conversion is no digit
        {2052440.4885, 4}, {34.973, 3}, {1234.567891, 6}, {1234.5678912345, 6}, // more than kept: the most
    };
    for (const auto& [value, decimals] : cases)
        EXPECT_EQ(DecimalsOfStored(value), decimals) << value;
}

TEST(LinePrecision, TenUnitsOfTheLastStatedDigit)
{
    EXPECT_DOUBLE_EQ(ToleranceOfDecimals(2), 0.1);
    EXPECT_DOUBLE_EQ(ToleranceOfDecimals(4), 0.001);
    EXPECT_DOUBLE_EQ(ToleranceOfDecimals(0), 10.0);
    EXPECT_DOUBLE_EQ(ToleranceOfDecimals(-1), 100.0);
}

// Values whose difference is not exactly the tolerance in binary: a line
// exactly at the tolerance counts all the same, one a hundred-thousandth
// of an ångström beyond does not.
TEST(LinePrecision, ALineExactlyAtTheToleranceCounts)
{
    EXPECT_TRUE(Within(3247.66 - 3247.6, 0.06));
    EXPECT_TRUE(Within(3247.54 - 3247.6, 0.06));
    EXPECT_FALSE(Within(3247.66001 - 3247.6, 0.06));
    EXPECT_FALSE(Within(3247.53999 - 3247.6, 0.06));
    // In nm: 0.006 nm is 0.06 Å.
    EXPECT_TRUE(Within(3247.66 - 324.76 * 10, 0.006 * 10));
}

TEST(LinePrecision, EveryStoredDigitInAngstromsAndNanometres)
{
    struct Case {
        double wave;
        int stated;
        const char* angstrom;
        const char* nanometre;
    };
    const Case cases[] = {
        {3247.54, 2, "3247.54", "324.754"},
        {3247.54, 4, "3247.5400", "324.75400"},  // trailing zeros the source gave
        {3247.54, 0, "3247.54", "324.754"},      // never fewer than stored
        {324.754 * 10, 2, "3247.54", "324.754"}, // no binary noise
        {34.973, 3, "34.973", "3.4973"},
        {5.1, 1, "5.1", "0.51"},
        {0.5, 1, "0.5", "0.05"},
        {20000.0, -1, "20000", "2000.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaveText(c.wave, c.stated, false), QLatin1String(c.angstrom)) << c.angstrom;
        EXPECT_EQ(WaveText(c.wave, c.stated, true), QLatin1String(c.nanometre)) << c.nanometre;
    }
}

TEST(LinePrecision, SignedDistances)
{
    EXPECT_EQ(DistanceText(0.06, false), QStringLiteral("+0.0600"));
    EXPECT_EQ(DistanceText(-0.0125, false), QStringLiteral("-0.0125"));
    EXPECT_EQ(DistanceText(-0.00001, false), QStringLiteral("+0.0000"));
    EXPECT_EQ(DistanceText(0.06, true), QStringLiteral("+0.00600"));
}
} // namespace
