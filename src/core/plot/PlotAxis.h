#pragma once

#include <array>

// The candidate steps of a graph axis, in ascending order. Relative
// intensities of the lines database reach 2^31, so the steps go on in the
// same 1-2-5 rhythm up to 5e9, past the historical top of 1e6.
inline constexpr std::array<double, 36> StepTable = {
    0.01,    0.02,    0.05,    0.1,  0.2,  0.5,  1,     2,     5,     10,     20,     50,
    100,     200,     500,     1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000,
    1000000, 2000000, 5000000, 1e7,  2e7,  5e7,  1e8,   2e8,   5e8,   1e9,    2e9,    5e9,
};

// Rounds half up: floor(v) when the fraction is below 0.5, otherwise
// ceil(v). Values beyond the int range are clamped and NaN gives 0, so that
// no value from damaged data makes the conversion undefined.
int HalfUpInt(double v);

// The first step of StepTable that lets at most maxTicks steps, counted from
// the step multiple at or below lo, reach hi. False when no step does.
bool FindAxisStep(double lo, double hi, int maxTicks, double& step, double& start);
