/*
 * Gives a 2-D curve's point queries from its own pointParam, paramOf and evalPoint, and its start
 * and end points from the bounded sides of its interval through boundedEnd.
 */
#include "ge/curve2d.h"

#include "curveends.h"

bool AcGeCurve2d::isOn(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    double param = 0.0;
    return pointParam(pnt, param, tol);
}

// The result is only as close as paramOf's parameter makes it; distanceTo measures to this point.
AcGePoint2d AcGeCurve2d::closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeCurve2d::distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

bool AcGeCurve2d::hasStartPoint(AcGePoint2d& startPnt) const { return cadhost::boundedEnd(*this, false, startPnt); }

bool AcGeCurve2d::hasEndPoint(AcGePoint2d& endPnt) const { return cadhost::boundedEnd(*this, true, endPnt); }
