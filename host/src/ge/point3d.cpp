/*
 * Implements 3D point transforms, projection onto a plane and tolerance-based equality. Rotation
 * goes through a matrix from AcGeMatrix3d, while scaling works directly on the offset from the
 * fixed point.
 */
#include "ge/point3d.h"

#include "ge/matrix3d.h"
#include "ge/plane.h"
#include "pointtol.h"

const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

AcGePoint3d& AcGePoint3d::setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt) {
    return *this = mat * pnt;
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& leftSide) { return *this = leftSide * *this; }

AcGePoint3d& AcGePoint3d::rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint) {
    // The rotation matrix is built about the axis vec passing through wrtPoint, then applied like
    // any other transform.
    return transformBy(AcGeMatrix3d::rotation(angle, vec, wrtPoint));
}

AcGePoint3d& AcGePoint3d::scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint) {
    return *this = wrtPoint + (*this - wrtPoint) * scaleFactor;
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlane& pln) const {
    // Coordinates are measured from the plane's own point, so a point at pointOnPlane maps to
    // (0,0).
    const AcGeVector2d v = (*this - pln.pointOnPlane()).convert2d(pln);
    return {v.x, v.y};
}

// Projection runs along the plane's normal, so the result is the plane's closest point.
AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& pln) const { return pln.closestPointTo(*this); }

double AcGePoint3d::distanceTo(const AcGePoint3d& pnt) const { return (*this - pnt).length(); }

bool AcGePoint3d::isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol) const {
    return distanceTo(pnt) <= cadhost::ge::pointTolerance(tol, *this, pnt);
}
