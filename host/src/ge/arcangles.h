#pragma once
// Angles on circular arcs, shared by the 2-D and 3-D arcs: an arc runs from
// its start angle through a sweep of at most a full turn.
#include <cmath>

#include <boost/math/constants/constants.hpp>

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

}  // namespace cadhost::ge
