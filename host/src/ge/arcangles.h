#pragma once
// Angles on circular arcs, shared by the 2-D and 3-D arcs: an arc runs from
// its start angle through a sweep of at most a full turn.
#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ge/tol.h"

namespace cadhost::ge {

// An angle turned into [start, start + 2π).
inline double angleFrom(double angle, double start) {
    using boost::math::double_constants::two_pi;
    double a = std::fmod(angle - start, two_pi);
    if (a < 0.0) a += two_pi;
    return start + a;
}

// The parameter of an angle (already in [start, start + 2π)) on the arc
// [start, end]: the angle itself on the arc, else the nearer end by angle.
inline double arcParamOfAngle(double a, double start, double end) {
    using boost::math::double_constants::two_pi;
    if (a <= end) return a;
    return a - end < start + two_pi - a ? end : start;
}

// The end angle of the arc from START towards END: above START, at most a
// full turn beyond it.
inline double arcEndAngle(double start, double end) {
    using boost::math::double_constants::two_pi;
    double sweep = std::fmod(end - start, two_pi);
    if (sweep <= 0.0) sweep += two_pi;
    return start + sweep;
}

// The parameter on ARC of PNT, a point of its circle at angle A (in
// [start, start + 2π)): the angle itself on the arc, else the end PNT lies at
// within TOL; false for a point off the arc.
template <class Arc, class Point>
bool arcParamOfPoint(const Arc& arc, const Point& pnt, double a, double& param, const AcGeTol& tol) {
    if (a <= arc.endAng()) {
        param = a;
        return true;
    }
    if (pnt.isEqualTo(arc.startPoint(), tol)) {
        param = arc.startAng();
        return true;
    }
    if (pnt.isEqualTo(arc.endPoint(), tol)) {
        param = arc.endAng();
        return true;
    }
    return false;
}

// A full circle: more than a half turn, ending where it starts.
template <class Arc>
bool isFullCircle(const Arc& arc, const AcGeTol& tol) {
    using boost::math::double_constants::pi;
    return arc.endAng() - arc.startAng() > pi && arc.startPoint().isEqualTo(arc.endPoint(), tol);
}

}  // namespace cadhost::ge
