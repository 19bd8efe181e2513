/*
 * Implements the spatial vector: axis constants, matrix transforms, unsigned and reference-signed
 * angles, an arbitrary perpendicular, projection into a plane's coordinates, and tolerance tests
 * forwarded to the templates in vectortests.h. rotateBy builds a rotation matrix and goes through
 * transformBy, so both paths share the same left-multiply rule.
 */
#include "ge/vector3d.h"

#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ge/matrix3d.h"
#include "ge/plane.h"
#include "vectortests.h"

const AcGeVector3d AcGeVector3d::kIdentity(1.0, 1.0, 1.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& leftSide) { return *this = leftSide * *this; }

AcGeVector3d& AcGeVector3d::rotateBy(double ang, const AcGeVector3d& axis) {
    return transformBy(AcGeMatrix3d::rotation(ang, axis));
}

// Unsigned angle from 0 to pi, from atan2 of the cross product's length and the dot product.
double AcGeVector3d::angleTo(const AcGeVector3d& vec) const {
    return std::atan2(crossProduct(vec).length(), dotProduct(vec));
}

// Angle measured around refVec: when the cross product points against refVec the long way round is
// taken, so 90 degrees becomes 270; a cross product perpendicular to refVec keeps the short angle.
double AcGeVector3d::angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const {
    const double a = angleTo(vec);
    return crossProduct(vec).dotProduct(refVec) < 0.0 ? boost::math::double_constants::two_pi - a : a;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const { return cadhost::unitOf(*this, tol); }

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) { return *this = normal(tol); }

// Crosses a world axis with the unit vector: when both its x and y are under 1/64 in magnitude it
// lies near Z, so Y is used, otherwise Z. For (0,0,1) this gives Y x Z = (1,0,0).
AcGeVector3d AcGeVector3d::perpVector() const {
    const AcGeVector3d n = normal();
    const double limit = 1.0 / 64.0;
    const AcGeVector3d& world = std::fabs(n.x) < limit && std::fabs(n.y) < limit ? kYAxis : kZAxis;
    return world.crossProduct(n).normal();
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlane& pln) const {
    AcGePoint3d origin;
    AcGeVector3d u, v;
    // u and v need not be unit length or orthogonal, so the 2x2 normal equations are solved
    // instead of taking plain dot products.
    pln.getCoordSystem(origin, u, v);
    // Solve for a, b in a*u + b*v = the projection of this vector on the plane.
    const double uu = u.dotProduct(u), uv = u.dotProduct(v), vv = v.dotProduct(v);
    const double pu = dotProduct(u), pv = dotProduct(v);
    // Example with u=(2,0,0), v=(0,1,0) and this vector (4,3,5): uu=4, vv=1, uv=0, pu=8, pv=3,
    // det=4, giving (2,3).
    const double det = uu * vv - uv * uv;
    return {(pu * vv - pv * uv) / det, (pv * uu - pu * uv) / det};
}

// Beyond about 1e154 the square overflows: then by hypot, which scales first.
double AcGeVector3d::length() const {
    const double squared = lengthSqrd();
    // A square that is infinite or NaN also falls through to hypot.
    return std::isfinite(squared) ? std::sqrt(squared) : std::hypot(x, y, z);
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const { return cadhost::isUnitLength(*this, tol); }

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return cadhost::isZeroLength(*this, tol); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return cadhost::isParallel(*this, vec, tol);
}

// Requires parallel within tol plus a positive dot product, so (1,0,0) and (-2,0,0) fail.
bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return cadhost::isCodirectional(*this, vec, tol);
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return cadhost::isPerpendicular(*this, vec, tol);
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol) const {
    return cadhost::isEqual(*this, vec, tol);
}
