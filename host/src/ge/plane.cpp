/*
 * Represents an infinite plane as an origin, a unit normal and two in-plane axes, and measures
 * points against it. Each constructor and transformBy go through one of the set overloads, which
 * keep the normal consistent with the axes. The coefficient form is turned into the
 * origin-and-normal form. Distance, projection and on-plane tests all rest on signedDistanceTo,
 * which relies on the normal having unit length.
 */
#include "ge/plane.h"

#include <cmath>

#include "ge/matrix3d.h"
#include "pointtol.h"

const AcGePlane AcGePlane::kXYPlane;
// With u along Y and v along Z, the normal is Y cross Z, the +X direction; kZXPlane likewise gets
// Z cross X, the +Y direction.
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1));
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(1, 0, 0));

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }

AcGePlane::AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
    set(origin, uAxis, vAxis);
}

AcGePlane::AcGePlane(double a, double b, double c, double d) { set(a, b, c, d); }

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
    origin_ = origin;
    normal_ = normal.normal();
    uAxis_ = normal_.perpVector();
    // Taking n cross u for v makes u cross v point along n again, the same order the three-vector
    // set uses to derive the normal.
    vAxis_ = normal_.crossProduct(uAxis_);
    return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
    origin_ = origin;
    // The axes are stored as given, not normalized, so their lengths reach callers of
    // getCoordSystem.
    uAxis_ = uAxis;
    vAxis_ = vAxis;
    normal_ = uAxis.crossProduct(vAxis).normal();
    return *this;
}

AcGePlane& AcGePlane::set(double a, double b, double c, double d) {
    // For ax+by+cz+d=0, e.g. (0,0,2,-4): lengthSqrd is 4 and -d/4 is 1, so the origin is (0,0,2),
    // which satisfies 2z-4=0.
    const AcGeVector3d n(a, b, c);
    // The point of the plane nearest the world origin.
    return set(AcGePoint3d::kOrigin + n * (-d / n.lengthSqrd()), n);
}

void AcGePlane::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
    origin = origin_;
    axis1 = uAxis_;
    axis2 = vAxis_;
}

double AcGePlane::signedDistanceTo(const AcGePoint3d& pnt) const { return (pnt - origin_).dotProduct(normal_); }

double AcGePlane::distanceTo(const AcGePoint3d& pnt) const { return std::fabs(signedDistanceTo(pnt)); }

AcGePoint3d AcGePlane::closestPointTo(const AcGePoint3d& pnt) const {
    // Moving back along the unit normal by the signed distance lands exactly on the plane, on
    // whichever side the point started.
    return pnt - normal_ * signedDistanceTo(pnt);
}

bool AcGePlane::isOn(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return distanceTo(pnt) <= cadhost::ge::pointTolerance(tol, origin_, pnt);
}

bool AcGePlane::isParallelTo(const AcGePlane& pln, const AcGeTol& tol) const {
    return normal_.isParallelTo(pln.normal_, tol);
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& xfm) {
    // The normal is rebuilt from the transformed axes rather than transformed itself, so it stays
    // perpendicular to them even under non-uniform scaling.
    return set(xfm * origin_, xfm * uAxis_, xfm * vAxis_);
}
