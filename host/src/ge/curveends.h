#pragma once
// The end points of a planar or spatial curve, from its interval.
#include "ge/interval.h"

namespace cadhost {

// The point at the lower or upper end of CURVE's interval, when it is bounded.
template <class Curve, class Point>
bool boundedEnd(const Curve& curve, bool upper, Point& pnt) {
    AcGeInterval range;
    curve.getInterval(range);
    if (!(upper ? range.isBoundedAbove() : range.isBoundedBelow())) return false;
    pnt = curve.evalPoint(upper ? range.upperBound() : range.lowerBound());
    return true;
}

}  // namespace cadhost
