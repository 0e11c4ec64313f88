#pragma once

#include <array>

// The candidate steps of a graph axis, in ascending order.
inline constexpr std::array<double, 25> StepTable = {
    0.01, 0.02, 0.05, 0.1,  0.2,  0.5,   1,     2,     5,      10,     20,     50,      100,
    200,  500,  1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000,
};

// Rounds half up: floor(v) when the fraction is below 0.5, otherwise
// ceil(v). Values beyond the int range are clamped and NaN gives 0, so that
// no value from damaged data makes the conversion undefined.
int HalfUpInt(double v);

// The first step of StepTable that lets at most maxTicks steps, counted from
// the step multiple at or below lo, reach hi. False when no step does.
bool FindAxisStep(double lo, double hi, int maxTicks, double& step, double& start);
