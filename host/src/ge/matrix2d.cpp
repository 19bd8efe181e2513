/*
 * Planar affine transforms are 3x3 homogeneous matrices stored row by row in entry, with the
 * translation in column 2. Points multiply on the right, so in A * B the transform B acts first.
 * The builders for translation, rotation, scaling, mirroring and coordinate systems start from the
 * identity. The static methods return a fresh matrix built the same way, and products, inverses,
 * transposes and determinants go to the square-matrix helpers with size 3.
 */
#include "ge/matrix2d.h"

#include <cmath>

#include "squarematrix.h"

using namespace cadhost;

const AcGeMatrix2d AcGeMatrix2d::kIdentity;

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& mat) const {
    AcGeMatrix2d result;
    multiply<3>(entry, mat.entry, result.entry);
    return result;
}

// m *= r means m = m * r, so r applies before the old m.
AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& mat) { return postMultBy(mat); }

AcGeMatrix2d& AcGeMatrix2d::setToIdentity() {
    setIdentity<3>(entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& leftSide) {
    multiply<3>(leftSide.entry, entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::postMultBy(const AcGeMatrix2d& rightSide) {
    multiply<3>(entry, rightSide.entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& mat1, const AcGeMatrix2d& mat2) {
    multiply<3>(mat1.entry, mat2.entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::invert() {
    cadhost::invert<3>(entry, entry);
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::inverse() const { return AcGeMatrix2d(*this).invert(); }

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const { return std::fabs(det()) <= tol.equalPoint(); }

AcGeMatrix2d& AcGeMatrix2d::transposeIt() {
    cadhost::transpose<3>(entry);
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const { return AcGeMatrix2d(*this).transposeIt(); }

double AcGeMatrix2d::det() const { return determinant<3>(entry); }

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& mat, const AcGeTol& tol) const {
    return isEqual<3>(entry, mat.entry, tol.equalVector());
}

AcGeMatrix2d& AcGeMatrix2d::setTranslation(const AcGeVector2d& vec) {
    entry[0][2] = vec.x;
    entry[1][2] = vec.y;
    return *this;
}

AcGeVector2d AcGeMatrix2d::translation() const { return {entry[0][2], entry[1][2]}; }

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0,
                                           const AcGeVector2d& e1) {
    // Columns 0 and 1 take the axes and column 2 the origin, so local (x, y) maps to origin + x e0
    // + y e1. Starting from the identity keeps the bottom row at (0, 0, 1).
    setToIdentity();
    for (unsigned int r = 0; r < 2; ++r) {
        entry[r][0] = e0[r];
        entry[r][1] = e1[r];
        entry[r][2] = origin[r];
    }
    return *this;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const {
    for (unsigned int r = 0; r < 2; ++r) {
        e0[r] = entry[r][0];
        e1[r] = entry[r][1];
        origin[r] = entry[r][2];
    }
}

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& vec) { return setToIdentity().setTranslation(vec); }

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center) {
    // A positive angle turns counterclockwise, and then the translation c - Rc fixes the centre.
    // For 90 degrees about (1,0), the translation is (1,-1), and (1,0) maps to (0,1) + (1,-1) =
    // (1,0).
    const double c = std::cos(angle), s = std::sin(angle);
    setToIdentity();
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // The centre stays where it is.
    return setTranslation(center.asVector() - *this * center.asVector());
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double scaleAll, const AcGePoint2d& center) {
    setToIdentity();
    entry[0][0] = entry[1][1] = scaleAll;
    // The translation c(1 - s) keeps the centre fixed: s = 2 about (1,1) gives (-1,-1), and (1,1)
    // maps to (2,2) + (-1,-1) = (1,1).
    return setTranslation(center.asVector() * (1.0 - scaleAll));
}

// Scaling by -1 reflects through the point, which is a half turn about it, not a reflection across
// a line: about (1,0), the point (3,0) goes to (-1,0).
AcGeMatrix2d& AcGeMatrix2d::setToMirroring(const AcGePoint2d& pnt) { return setToScaling(-1.0, pnt); }

AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                               const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                               const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
    AcGeMatrix2d from;
    from.setCoordSystem(fromOrigin, fromE0, fromE1);
    setCoordSystem(toOrigin, toE0, toE1);
    // The inverse of from takes a world point to its coordinates in the from system, and this
    // matrix, built from the to system, places those coordinates in the to system. postMultBy
    // makes the inverse act first.
    return postMultBy(from.invert());
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& vec) { return AcGeMatrix2d().setToTranslation(vec); }

AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center) {
    return AcGeMatrix2d().setToRotation(angle, center);
}

AcGeMatrix2d AcGeMatrix2d::scaling(double scaleAll, const AcGePoint2d& center) {
    return AcGeMatrix2d().setToScaling(scaleAll, center);
}

AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& pnt) { return AcGeMatrix2d().setToMirroring(pnt); }

AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                         const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                         const AcGeVector2d& toE0, const AcGeVector2d& toE1) {
    return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}

AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p) {
    const auto& e = m.entry;
    return {e[0][0] * p.x + e[0][1] * p.y + e[0][2], e[1][0] * p.x + e[1][1] * p.y + e[1][2]};
}

// Vectors skip column 2, so a translation moves points but not directions. With a translation of
// (5,0), the point (1,1) becomes (6,1) while the vector (1,1) stays (1,1).
AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v) {
    const auto& e = m.entry;
    return {e[0][0] * v.x + e[0][1] * v.y, e[1][0] * v.x + e[1][1] * v.y};
}
