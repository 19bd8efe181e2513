/*
 * Gives a 3-D curve's point queries from its own pointParam, paramOf and evalPoint, and its start
 * and end points from the bounded sides of its interval through boundedEnd.
 */
#include "ge/curve3d.h"

#include "curveends.h"

bool AcGeCurve3d::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    double param = 0.0;
    return pointParam(pnt, param, tol);
}

// The result is only as close as paramOf's parameter makes it; distanceTo measures to this point.
AcGePoint3d AcGeCurve3d::closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return evalPoint(paramOf(pnt, tol));
}

double AcGeCurve3d::distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return closestPointTo(pnt, tol).distanceTo(pnt);
}

bool AcGeCurve3d::hasStartPoint(AcGePoint3d& startPnt) const { return cadhost::boundedEnd(*this, false, startPnt); }

bool AcGeCurve3d::hasEndPoint(AcGePoint3d& endPnt) const { return cadhost::boundedEnd(*this, true, endPnt); }
