#pragma once
// The tolerance tests of vectors, shared by the planar and the spatial
// vector: a zero-length vector is neither parallel nor perpendicular to
// anything, directions are compared as unit vectors.
#include <cmath>

#include "ge/tol.h"
#include "ge/vector2d.h"
#include "ge/vector3d.h"

namespace cadhost {

// |a x b| of unit vectors: the sine of the angle between them.
inline double crossLength(const AcGeVector2d& a, const AcGeVector2d& b) { return std::fabs(a.crossProduct(b)); }
inline double crossLength(const AcGeVector3d& a, const AcGeVector3d& b) { return a.crossProduct(b).length(); }

template <class Vector>
Vector unitOf(const Vector& v, const AcGeTol& tol) {
    return v.isZeroLength(tol) ? v : v / v.length();
}

template <class Vector>
bool isUnitLength(const Vector& v, const AcGeTol& tol) {
    return std::fabs(v.length() - 1.0) <= tol.equalVector();
}

template <class Vector>
bool isZeroLength(const Vector& v, const AcGeTol& tol) {
    return v.length() <= tol.equalVector();
}

template <class Vector>
bool isParallel(const Vector& a, const Vector& b, const AcGeTol& tol) {
    if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
    return crossLength(a.normal(), b.normal()) <= tol.equalVector();
}

template <class Vector>
bool isCodirectional(const Vector& a, const Vector& b, const AcGeTol& tol) {
    return a.isParallelTo(b, tol) && a.dotProduct(b) > 0.0;
}

template <class Vector>
bool isPerpendicular(const Vector& a, const Vector& b, const AcGeTol& tol) {
    if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
    return std::fabs(a.normal().dotProduct(b.normal())) <= tol.equalVector();
}

template <class Vector>
bool isEqual(const Vector& a, const Vector& b, const AcGeTol& tol) {
    return (a - b).length() <= tol.equalVector();
}

}  // namespace cadhost
