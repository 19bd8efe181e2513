/*
 * Implements 2D point transforms and comparisons, either by applying a matrix or by working on the
 * offset vector from a reference point, and writes each result back into the point.
 */
#include "ge/point2d.h"

#include <cmath>

#include "ge/matrix2d.h"
#include "pointtol.h"

const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);

AcGePoint2d& AcGePoint2d::setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt) {
    return *this = mat * pnt;
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& leftSide) { return *this = leftSide * *this; }

AcGePoint2d& AcGePoint2d::rotateBy(double angle, const AcGePoint2d& wrtPoint) {
    // The offset from wrtPoint is rotated and added back, so wrtPoint itself stays fixed.
    return *this = wrtPoint + (*this - wrtPoint).rotateBy(angle);
}

AcGePoint2d& AcGePoint2d::scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint) {
    return *this = wrtPoint + (*this - wrtPoint) * scaleFactor;
}

double AcGePoint2d::distanceTo(const AcGePoint2d& pnt) const { return (*this - pnt).length(); }

bool AcGePoint2d::isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol) const {
    // The allowed distance grows with the larger of the two points' coordinates, so distant points
    // still compare equal despite rounding.
    return distanceTo(pnt) <= cadhost::ge::pointTolerance(tol, *this, pnt);
}
