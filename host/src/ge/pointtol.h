#pragma once
// "The same point" at any distance from the origin. Two computations of one
// point differ by the rounding of their coordinates, which grows with the
// coordinates' size: at 3.4e6 one unit in the last place is already 4.7e-10,
// more than the kernel's point tolerance. The kernel therefore compares points
// within the point tolerance or within a small fraction of the size of the
// coordinates involved, whichever is larger.
#include <algorithm>
#include <cmath>

#include "ge/point2d.h"
#include "ge/point3d.h"
#include "ge/tol.h"

namespace cadhost::ge {

// The fraction of a coordinate's size that a few operations' rounding may
// cost (a power of two, so that the product is exact).
constexpr double kRelativeRounding = 0x1p-48;

inline double magnitude(const AcGePoint2d& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }
inline double magnitude(const AcGePoint3d& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

// The distance within which points whose coordinates are at most SIZE in
// absolute value are the same point.
inline double pointTolerance(const AcGeTol& tol, double size) {
    const double relative = size * kRelativeRounding;
    return std::isfinite(relative) ? std::max(tol.equalPoint(), relative) : tol.equalPoint();
}

template <class Point, class... Points>
double pointTolerance(const AcGeTol& tol, const Point& first, const Points&... rest) {
    return pointTolerance(tol, std::max({magnitude(first), magnitude(rest)...}));
}

}  // namespace cadhost::ge
