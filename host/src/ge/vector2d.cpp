/*
 * Implements the planar vector: axis constants, transforms by a matrix or an angle, polar and
 * between-vector angles, and tolerance tests. The tests forward to the shared templates in
 * vectortests.h, which compare lengths and unit directions against the tolerance's equalVector
 * value. normal and normalize both go through unitOf, so a vector within tolerance of zero comes
 * back unchanged rather than divided by its tiny length.
 */
#include "ge/vector2d.h"

#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ge/matrix2d.h"
#include "vectortests.h"

const AcGeVector2d AcGeVector2d::kIdentity(1.0, 1.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);

// The matrix multiplies on the left and the product is assigned back, so
// v.transformBy(A).transformBy(B) applies A first.
AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& leftSide) { return *this = leftSide * *this; }

// Counter-clockwise rotation by an angle in radians: for (1,0) and pi/2, c is 0 and s is 1, giving
// (0,1).
AcGeVector2d& AcGeVector2d::rotateBy(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return set(c * x - s * y, s * x + c * y);
}

// Negative atan2 results get 2pi added so the angle is never negative: (0,-1) gives -pi/2,
// returned as 3pi/2.
double AcGeVector2d::angle() const {
    const double a = std::atan2(y, x);
    return a < 0.0 ? a + boost::math::double_constants::two_pi : a;
}

// Unsigned angle from 0 to pi; atan2 needs no normalizing because |cross| and dot scale by the
// same lengths, e.g. (2,0) to (0,-3) gives atan2(6,0) = pi/2.
double AcGeVector2d::angleTo(const AcGeVector2d& vec) const {
    return std::atan2(std::fabs(crossProduct(vec)), dotProduct(vec));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const { return cadhost::unitOf(*this, tol); }

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) { return *this = normal(tol); }

// hypot avoids the overflow that squaring very large components would hit.
double AcGeVector2d::length() const { return std::hypot(x, y); }

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const { return cadhost::isUnitLength(*this, tol); }

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return cadhost::isZeroLength(*this, tol); }

bool AcGeVector2d::isParallelTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return cadhost::isParallel(*this, vec, tol);
}

// Parallel within tol and with a positive dot product, so (1,0) and (-2,0) fail.
bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return cadhost::isCodirectional(*this, vec, tol);
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return cadhost::isPerpendicular(*this, vec, tol);
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& vec, const AcGeTol& tol) const {
    return cadhost::isEqual(*this, vec, tol);
}
