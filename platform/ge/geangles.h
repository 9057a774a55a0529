#pragma once
// Angle-parameter helpers shared by the arc and ellipse classes. Internal.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ge/gegbl.h"

namespace AcGeAngles {

// End angle at or above the start, at most one turn further.
inline double normalisedEnd(double start, double end)
{
    if (!std::isfinite(start) || !std::isfinite(end))
        return end;
    if (end < start)
        end += AcGe::kTwoPi * std::ceil((start - end) / AcGe::kTwoPi);
    return std::fmin(end, start + AcGe::kTwoPi);
}

// theta plus the whole turns that bring it into [lower, lower + 2 pi).
inline double wrap(double theta, double lower)
{
    double d = std::fmod(theta - lower, AcGe::kTwoPi);
    if (d < 0.0)
        d += AcGe::kTwoPi;
    return lower + d;
}

// Equal pieces of at most a quarter turn.
inline void quarterBreaks(double from, double to, std::vector<double>& breaks)
{
    int n = std::clamp(static_cast<int>(std::ceil((to - from) / AcGe::kHalfPi - 1e-9)), 1, 64);
    breaks.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i)
        breaks[static_cast<size_t>(i)] = from + (to - from) * i / n;
    breaks.back() = to;
}

}  // namespace AcGeAngles
