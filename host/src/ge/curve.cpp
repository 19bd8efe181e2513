/*
 * Supplies the generic point queries and end points of 2-D and 3-D curves in terms of each curve's
 * own pointParam, paramOf, evalPoint and getInterval. isOn succeeds when pointParam finds a
 * parameter, closestPointTo evaluates the curve at paramOf's parameter, and distanceTo measures to
 * that point. Start and end points exist only for an interval bounded on that side, and are the
 * curve evaluated at the bound.
 */
#include "ge/curve2d.h"
#include "ge/curve3d.h"

namespace {

// The point at the lower or upper end of CURVE's interval, when it is bounded.
template <class Curve, class Point>
bool boundedEnd(const Curve& curve, bool upper, Point& pnt) {
    AcGeInterval range;
    curve.getInterval(range);
    // An unbounded side reports no point and leaves pnt untouched.
    if (!(upper ? range.isBoundedAbove() : range.isBoundedBelow())) return false;
    pnt = curve.evalPoint(upper ? range.upperBound() : range.lowerBound());
    return true;
}

}  // namespace

bool AcGeCurve2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    double param = 0.0;
    // Only whether a parameter exists matters; the parameter itself is discarded.
    return pointParam(pnt, param, tol);
}

AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    // Only as close as the curve's paramOf makes it.
    return evalPoint(paramOf(pnt, tol));
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

bool AcGeCurve2d::hasStartPoint(AcGePoint2d& startPnt) const { return boundedEnd(*this, false, startPnt); }

bool AcGeCurve2d::hasEndPoint(AcGePoint2d& endPnt) const { return boundedEnd(*this, true, endPnt); }

bool AcGeCurve3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    double param = 0.0;
    return pointParam(pnt, param, tol);
}

AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

bool AcGeCurve3d::hasStartPoint(AcGePoint3d& startPnt) const { return boundedEnd(*this, false, startPnt); }

bool AcGeCurve3d::hasEndPoint(AcGePoint3d& endPnt) const { return boundedEnd(*this, true, endPnt); }
