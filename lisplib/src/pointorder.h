#pragma once
// The library's tolerant point order and the removal of repeated points that
// goes with it, for its sorts of points.
#include <algorithm>
#include <cmath>

#include "ge/context.h"
#include "ge/point2d.h"
#include "ge/point3d.h"

// A before B: by x when the x values differ by at least TOL's equal-point
// value, otherwise by y, compared exactly.
inline bool TolerantPointLess(const AcGePoint2d& a, const AcGePoint2d& b, const AcGeTol& tol = AcGeContext::gTol) {
    if (std::fabs(a.x - b.x) >= tol.equalPoint()) return a.x < b.x;
    return a.y < b.y;
}

// A before B: by x, then by y, each when the values differ by at least TOL's
// equal-point value, otherwise by z, compared exactly.
inline bool TolerantPointLess(const AcGePoint3d& a, const AcGePoint3d& b, const AcGeTol& tol = AcGeContext::gTol) {
    if (std::fabs(a.x - b.x) >= tol.equalPoint()) return a.x < b.x;
    if (std::fabs(a.y - b.y) >= tol.equalPoint()) return a.y < b.y;
    return a.z < b.z;
}

// Keeps the first of every run of points equal within TOL to the last point
// kept; the kept points move to the front and the new end is returned.
template <class It>
It RemoveDuplicatePoints2d(It first, It last, const AcGeTol& tol = AcGeContext::gTol) {
    return std::unique(first, last,
                       [&tol](const AcGePoint2d& kept, const AcGePoint2d& p) { return kept.isEqualTo(p, tol); });
}
