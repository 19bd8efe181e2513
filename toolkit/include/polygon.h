#pragma once
// Routines on polygons (rings) given as a range of points [first, last). A ring
// is implicitly closed: the edge from the last point back to the first is
// always part of it. Ranges of AcGePoint3d are read in x and y.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ge/arrays.h"
#include "trianglegeometry.h"

namespace polygon_detail {
enum class EdgeCrossing { kOnEdge, kCrosses, kMisses };
// How the edge a-b meets the ray from point towards +y. An edge crosses when
// its ends lie on different sides of the vertical through the point, one
// strictly right and one on or left of it, so that a ray through a vertex
// counts the two edges meeting there once between them.
EdgeCrossing CrossingOfUpwardRay(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& point,
                                 const AcGeTol& tol);

template <class Point>
AcGePoint2d Plan(const Point& p) {
    return {p.x, p.y};
}
}  // namespace polygon_detail

namespace polygon_detail {
// Calls ADD with one cross term per edge, in point order, of the points taken
// relative to (ox, oy): u.x * v.y - v.x * u.y for the edge from u to its
// successor v, each product below tol's equal-vector value counting as 0.
template <class It, class Add>
void ForEachCrossTerm(It first, It last, double ox, double oy, const AcGeTol& tol, Add add) {
    const auto chop = [&tol](double v) { return std::fabs(v) < tol.equalVector() ? 0.0 : v; };
    for (It it = first; it != last; ++it) {
        const It next = std::next(it) == last ? first : std::next(it);
        add(chop((it->x - ox) * (next->y - oy)) - chop((next->x - ox) * (it->y - oy)));
    }
}
}  // namespace polygon_detail

// One cross term x_i * y_j - x_j * y_i per edge (j the successor of i), in
// point order; each product below tol's equal-vector value counts as 0.
template <class It>
void RingCrossTerms(It first, It last, AcGeDoubleArray& terms, const AcGeTol& tol = AcGeContext::gTol) {
    terms.removeAll();
    polygon_detail::ForEachCrossTerm(first, last, 0.0, 0.0, tol, [&terms](double t) { terms.append(t); });
}

// Twice the signed area: positive when the points run counter-clockwise. The
// cross terms are those of the points taken relative to the first point, so
// that a small ring far from the origin keeps the digits of its area.
template <class It>
double RingDoubleArea(It first, It last, const AcGeTol& tol = AcGeContext::gTol) {
    if (first == last) return 0.0;
    double sum = 0.0;
    polygon_detail::ForEachCrossTerm(first, last, first->x, first->y, tol, [&sum](double t) { sum += t; });
    return sum;
}

// 1 counter-clockwise, -1 clockwise, 0 when the doubled area is below the
// global equal-point tolerance.
template <class It>
int RingOrientation(It first, It last, const AcGeTol& tol = AcGeContext::gTol) {
    const double s = RingDoubleArea(first, last, tol);
    if (std::fabs(s) < AcGeContext::gTol.equalPoint()) return 0;
    return s > 0.0 ? 1 : -1;
}

// The centroid of the polygon and its unsigned area. One point is its own
// centroid and two points give their midpoint, both without an area. False
// for no points, and for three or more points enclosing no area (below the
// global equal-point tolerance), which have no centroid; nothing is written then.
template <class It>
bool PolygonCentroid(It first, It last, AcGePoint2d& centroid, double& area) {
    const auto n = std::distance(first, last);
    if (n == 0) return false;
    if (n <= 2) {
        const AcGePoint2d a = polygon_detail::Plan(*first), b = polygon_detail::Plan(*std::next(first, n - 1));
        centroid = a + (b - a) / 2.0;
        return true;
    }
    // Relative to the first point, so that a small polygon far from the
    // origin keeps its digits.
    const AcGePoint2d origin = polygon_detail::Plan(*first);
    double doubleArea = 0.0, cx = 0.0, cy = 0.0;
    for (It it = first; it != last; ++it) {
        const It next = std::next(it) == last ? first : std::next(it);
        const AcGeVector2d u = polygon_detail::Plan(*it) - origin, v = polygon_detail::Plan(*next) - origin;
        const double e = u.x * v.y - v.x * u.y;
        doubleArea += e;
        cx += (u.x + v.x) * e;
        cy += (u.y + v.y) * e;
    }
    if (std::fabs(doubleArea) / 2.0 < AcGeContext::gTol.equalPoint()) return false;
    centroid = origin + AcGeVector2d(cx / (3.0 * doubleArea), cy / (3.0 * doubleArea));
    area = std::fabs(doubleArea) / 2.0;
    return true;
}

// 1 inside, 0 on the boundary, -1 outside. No points: outside; one point: on
// it only at that point; two points: on the segment between them only; three:
// as ClassifyPointInTriangle.
template <class It>
int PointInPolygon(It first, It last, const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) {
    using polygon_detail::EdgeCrossing;
    using polygon_detail::Plan;
    switch (std::distance(first, last)) {
    case 0:
        return -1;
    case 1:
        return Plan(*first).isEqualTo(point, tol) ? 0 : -1;
    case 2:
        return polygon_detail::CrossingOfUpwardRay(Plan(*first), Plan(*std::next(first)), point, tol) ==
                       EdgeCrossing::kOnEdge
                   ? 0
                   : -1;
    case 3: {
        int code = 0;
        return ClassifyPointInTriangle(Plan(*first), Plan(*std::next(first)), Plan(*std::next(first, 2)), point,
                                       code, tol);
    }
    default:
        break;
    }
    int crossings = 0;
    for (It it = first; it != last; ++it) {
        const It next = std::next(it) == last ? first : std::next(it);
        switch (polygon_detail::CrossingOfUpwardRay(Plan(*it), Plan(*next), point, tol)) {
        case EdgeCrossing::kOnEdge:
            return 0;
        case EdgeCrossing::kCrosses:
            ++crossings;
            break;
        case EdgeCrossing::kMisses:
            break;
        }
    }
    return crossings % 2 == 1 ? 1 : -1;
}

// Collapses every run of consecutive points equal within the global tolerance
// to its first point (each point is compared with the last one kept); the kept
// points move to the front and the new end is returned.
template <class It>
It RemoveDuplicatePoints3d(It first, It last) {
    return std::unique(first, last, [](const AcGePoint3d& kept, const AcGePoint3d& p) { return kept.isEqualTo(p); });
}
