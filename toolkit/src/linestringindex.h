#pragma once
// Index and parameter arithmetic shared by the line-string classes.
#include <cmath>

#include "ge/context.h"

// i mod n in [0, n), also for negative i.
inline int WrapIndex(int i, int n) {
    return ((i % n) + n) % n;
}

// Whether param lies in [0, end]; false for a parameter that is not a number.
inline bool IsParamWithin(double param, double end) {
    return param >= 0.0 && param <= end;
}

// Whether param lies within the global equal-point value of a whole number,
// which is then k.
inline bool IsWholeParam(double param, int& k) {
    const double nearest = std::round(param);
    k = static_cast<int>(nearest);
    return std::fabs(param - nearest) < AcGeContext::gTol.equalPoint();
}
