#pragma once
// The arithmetic of straight entities, shared by the planar and the spatial
// classes: an entity is origin + t * dir for t in [lower, upper].
#include <algorithm>
#include <cmath>
#include <limits>

#include "ge/tol.h"
#include "ge/vector2d.h"
#include "ge/vector3d.h"
#include "pointtol.h"

namespace cadhost {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

template <class Point, class Vector>
struct Linear {
    Point origin;
    Vector dir;
    double lower;
    double upper;

    Point at(double t) const { return origin + dir * t; }
    double clamp(double t) const { return std::clamp(t, lower, upper); }

    // Parameter of the foot of the perpendicular from pnt on the unbounded line.
    double footParam(const Point& pnt) const {
        const double len2 = dir.lengthSqrd();
        return len2 > 0.0 ? (pnt - origin).dotProduct(dir) / len2 : 0.0;
    }

    double closestParam(const Point& pnt) const { return clamp(footParam(pnt)); }

    bool contains(const Point& pnt, double& param, const AcGeTol& tol) const {
        const double t = closestParam(pnt);
        const Point foot = at(t);
        if (foot.distanceTo(pnt) > ge::pointTolerance(tol, origin, foot, pnt)) return false;
        param = t;
        return true;
    }

    bool isColinearTo(const Linear& other, const AcGeTol& tol) const {
        if (!dir.isParallelTo(other.dir, tol)) return false;
        const Point foot = at(footParam(other.origin));
        return foot.distanceTo(other.origin) <= ge::pointTolerance(tol, origin, foot, other.origin);
    }
};

// The parameter s of the point a0 + s a of one line nearest the other line
// b0 + t b (not parallel to it), from w = b0 - a0, and the lines' distance
// apart; cross products keep the rounding small also at shallow angles.
inline void closestParam(const AcGeVector2d& a, const AcGeVector2d& b, const AcGeVector2d& w, double& s,
                         double& apart) {
    s = w.crossProduct(b) / a.crossProduct(b);
    apart = 0.0;
}

inline void closestParam(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& w, double& s,
                         double& apart) {
    const AcGeVector3d n = a.crossProduct(b);
    const double nn = n.lengthSqrd();
    s = w.crossProduct(b).dotProduct(n) / nn;
    apart = std::fabs(w.dotProduct(n)) / std::sqrt(nn);
}

template <class Point, class Vector>
bool intersect(const Linear<Point, Vector>& a, const Linear<Point, Vector>& b, Point& pnt, const AcGeTol& tol) {
    double unused = 0.0;
    // A zero-length segment meets what passes through its point.
    if (a.dir.isZeroLength(tol) || b.dir.isZeroLength(tol)) {
        const Linear<Point, Vector>& dot = a.dir.isZeroLength(tol) ? a : b;
        const Linear<Point, Vector>& other = a.dir.isZeroLength(tol) ? b : a;
        if (!other.contains(dot.origin, unused, tol)) return false;
        pnt = dot.origin;
        return true;
    }
    if (a.dir.isParallelTo(b.dir, tol)) return false;
    double s = 0.0, apart = 0.0;
    closestParam(a.dir, b.dir, b.origin - a.origin, s, apart);
    const Point onA = a.at(s);
    if (apart > ge::pointTolerance(tol, a.origin, b.origin, onA)) return false;
    if (!a.contains(onA, unused, tol) || !b.contains(onA, unused, tol)) return false;
    pnt = onA;
    return true;
}

// The parameter range on a of the common part of two collinear entities;
// false when they have none.
template <class Point, class Vector>
bool overlapRange(const Linear<Point, Vector>& a, const Linear<Point, Vector>& b, const AcGeTol& tol,
                  double& lower, double& upper) {
    if (!a.isColinearTo(b, tol)) return false;
    auto onA = [&](double t) { return std::isinf(t) ? t : a.footParam(b.at(t)); };
    double from = onA(b.lower), to = onA(b.upper);
    if (a.dir.dotProduct(b.dir) < 0.0) {
        std::swap(from, to);
        from = std::isinf(from) ? -kInfinity : from;
        to = std::isinf(to) ? kInfinity : to;
    }
    lower = std::max(a.lower, from);
    upper = std::min(a.upper, to);
    if (upper >= lower) return true;
    // Ends that meet within tolerance touch in one point.
    const Point low = a.at(lower), high = a.at(upper);
    if (low.distanceTo(high) > ge::pointTolerance(tol, a.origin, low, high)) return false;
    upper = lower;
    return true;
}

}  // namespace cadhost

namespace cadhost {

// A new entity for the parameter range [lower, upper] of a.
template <class Base, class Segment, class Ray, class Line, class Point, class Vector>
Base* makeLinear(const Linear<Point, Vector>& a, double lower, double upper) {
    const bool below = !std::isinf(lower), above = !std::isinf(upper);
    if (below && above) return new Segment(a.at(lower), a.at(upper));
    if (below) return new Ray(a.at(lower), a.dir);
    if (above) return new Ray(a.at(upper), -a.dir);
    return new Line(a.origin, a.dir);
}

}  // namespace cadhost
