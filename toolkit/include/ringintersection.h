#pragma once
// The intersection of two polygons through Boost.Geometry. Each polygon is a
// range of points read as a ring (closed implicitly, either orientation); the
// result rings are counter-clockwise and closed (last point = first point).
#include <deque>
#include <memory>

#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include "ge/point2d.h"

using GxBoostPoint = boost::geometry::model::d2::point_xy<double>;
using GxBoostRing = boost::geometry::model::ring<GxBoostPoint, false, true>;  // counter-clockwise, closed

// The rings bounding the common area of the polygons [first1, last1) and
// [first2, last2), in the library's order; null when a polygon has fewer than
// three distinct points or crosses itself, or the library fails. A corner
// where edges of the two cross lies on the first polygon's edge to rounding
// and is computed alike whichever way the edges run, so polygons that share
// an edge get the same corners on it. No exception leaves it.
std::unique_ptr<std::deque<GxBoostRing>> IntersectRings(const AcGePoint2d* first1, const AcGePoint2d* last1,
                                                        const AcGePoint2d* first2, const AcGePoint2d* last2);

// Whether the polygon [first, last) is simple: three distinct points at
// least, and no two of its edges cross, overlap or touch but at their
// shared vertex (so it does not run round twice). No exception leaves it.
bool IsSimpleRing(const AcGePoint2d* first, const AcGePoint2d* last);
