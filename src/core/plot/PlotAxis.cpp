/*
 * Converts doubles to int without undefined casts and picks a graph axis step from a fixed table.
 */
#include "plot/PlotAxis.h"

#include <climits>
#include <cmath>

int HalfUpInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double f = std::floor(v);
    const double r = v - f < 0.5 ? f : std::ceil(v);
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

bool FindAxisStep(double lo, double hi, int maxTicks, double& step, double& start)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    for (const double s : StepTable) {
        const double first = std::floor(lo / s) * s;
        // For lo 3, hi 47 and maxTicks 5, step 5 reaches only 25, while step 10 starts at 0 and
        // reaches 50.
        if (hi - first <= maxTicks * s) {
            step = s;
            start = first;
            return true;
        }
    }
    return false;
}
