/*
 * Spatial affine transforms are 4x4 homogeneous matrices stored row by row in entry, with the
 * translation in column 3. Points multiply on the right, so in A * B the transform B acts first.
 * The builders reset to the identity, write the linear part and then set the translation that
 * keeps a centre or plane in place. The plane builders take the plane's own axes as columns, and
 * the world-to-plane builders invert them. The static methods build fresh matrices the same way.
 */
#include "ge/matrix3d.h"

#include <algorithm>
#include <cmath>

#include "ge/plane.h"
#include "squarematrix.h"

using namespace cadhost;

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& mat) const {
    AcGeMatrix3d result;
    multiply<4>(entry, mat.entry, result.entry);
    return result;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& mat) { return postMultBy(mat); }

AcGeMatrix3d& AcGeMatrix3d::setToIdentity() {
    setIdentity<4>(entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& leftSide) {
    multiply<4>(leftSide.entry, entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::postMultBy(const AcGeMatrix3d& rightSide) {
    multiply<4>(entry, rightSide.entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& mat1, const AcGeMatrix3d& mat2) {
    multiply<4>(mat1.entry, mat2.entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::invert() {
    cadhost::invert<4>(entry, entry);
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const { return AcGeMatrix3d(*this).invert(); }

bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const { return std::fabs(det()) <= tol.equalPoint(); }

AcGeMatrix3d& AcGeMatrix3d::transposeIt() {
    cadhost::transpose<4>(entry);
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const { return AcGeMatrix3d(*this).transposeIt(); }

double AcGeMatrix3d::det() const { return determinant<4>(entry); }

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& mat, const AcGeTol& tol) const {
    return isEqual<4>(entry, mat.entry, tol.equalVector());
}

// The result is the largest length of the three axis columns, with the translation left out. It is
// 1 for a rotation, 2 for a uniform scaling by 2, and 3 for axes scaled by 1, 3 and 2.
double AcGeMatrix3d::scale() const {
    double largest = 0.0;
    for (unsigned int c = 0; c < 3; ++c)
        largest = std::max(largest, AcGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length());
    return largest;
}

AcGeMatrix3d& AcGeMatrix3d::setTranslation(const AcGeVector3d& vec) {
    for (unsigned int r = 0; r < 3; ++r) entry[r][3] = vec[r];
    return *this;
}

AcGeVector3d AcGeMatrix3d::translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
                                           const AcGeVector3d& yAxis, const AcGeVector3d& zAxis) {
    setToIdentity();
    for (unsigned int r = 0; r < 3; ++r) {
        entry[r][0] = xAxis[r];
        entry[r][1] = yAxis[r];
        entry[r][2] = zAxis[r];
        entry[r][3] = origin[r];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
                                  AcGeVector3d& zAxis) const {
    for (unsigned int r = 0; r < 3; ++r) {
        xAxis[r] = entry[r][0];
        yAxis[r] = entry[r][1];
        zAxis[r] = entry[r][2];
        origin[r] = entry[r][3];
    }
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& vec) { return setToIdentity().setTranslation(vec); }

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    // Rodrigues' formula: R = cI + s[k]x + (1 - c)kk^T.
    const AcGeVector3d k = axis.normal();
    // With k of unit length, a positive angle turns counterclockwise as seen from the tip of k.
    // For 90 degrees about (0,0,1), (1,0,0) goes to (0,1,0), since entry[1][0] = s k.z = 1.
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    setToIdentity();
    entry[0][0] = c + t * k.x * k.x;
    entry[0][1] = t * k.x * k.y - s * k.z;
    entry[0][2] = t * k.x * k.z + s * k.y;
    entry[1][0] = t * k.y * k.x + s * k.z;
    entry[1][1] = c + t * k.y * k.y;
    entry[1][2] = t * k.y * k.z - s * k.x;
    entry[2][0] = t * k.z * k.x - s * k.y;
    entry[2][1] = t * k.z * k.y + s * k.x;
    entry[2][2] = c + t * k.z * k.z;
    // The centre stays where it is.
    return setTranslation(center.asVector() - *this * center.asVector());
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double scaleAll, const AcGePoint3d& center) {
    setToIdentity();
    // The translation c(1 - s) holds the centre: s = 3 about (1,1,1) gives (-2,-2,-2), and 3 *
    // (1,1,1) + (-2,-2,-2) = (1,1,1).
    entry[0][0] = entry[1][1] = entry[2][2] = scaleAll;
    return setTranslation(center.asVector() * (1.0 - scaleAll));
}

AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePlane& pln) {
    // p' = p - 2 ((p - o) . n) n
    const AcGeVector3d n = pln.normal();
    setToIdentity();
    for (unsigned int r = 0; r < 3; ++r)
        for (unsigned int c = 0; c < 3; ++c) entry[r][c] -= 2.0 * n[r] * n[c];
    return setTranslation(n * (2.0 * pln.pointOnPlane().asVector().dotProduct(n)));
}

// This reflects through the point, as a scaling by -1 about it, not across a plane.
AcGeMatrix3d& AcGeMatrix3d::setToMirroring(const AcGePoint3d& pnt) { return setToScaling(-1.0, pnt); }

AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                               const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                               const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                               const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    AcGeMatrix3d from;
    from.setCoordSystem(fromOrigin, fromXAxis, fromYAxis, fromZAxis);
    setCoordSystem(toOrigin, toXAxis, toYAxis, toZAxis);
    // The inverse of from takes a world point to its coordinates in the from system, and the to
    // system places them. postMultBy makes the inverse act first.
    return postMultBy(from.invert());
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGeVector3d& normal) {
    return setToPlaneToWorld(AcGePlane(AcGePoint3d::kOrigin, normal));
}

AcGeMatrix3d& AcGeMatrix3d::setToPlaneToWorld(const AcGePlane& plane) {
    AcGePoint3d origin;
    AcGeVector3d u, v;
    plane.getCoordSystem(origin, u, v);
    // The columns are u, v, the normal and the origin, so plane coordinates (x, y, z) map to
    // origin + x u + y v + z normal, and points in the plane have z = 0.
    return setCoordSystem(origin, u, v, plane.normal());
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGeVector3d& normal) {
    // As the inverse of plane-to-world, this matrix maps a world point on the plane to z = 0, with
    // its in-plane coordinates in x and y.
    return setToPlaneToWorld(normal).invert();
}

AcGeMatrix3d& AcGeMatrix3d::setToWorldToPlane(const AcGePlane& plane) { return setToPlaneToWorld(plane).invert(); }

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& vec) { return AcGeMatrix3d().setToTranslation(vec); }

AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double scaleAll, const AcGePoint3d& center) {
    return AcGeMatrix3d().setToScaling(scaleAll, center);
}

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& pln) { return AcGeMatrix3d().setToMirroring(pln); }

AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& pnt) { return AcGeMatrix3d().setToMirroring(pnt); }

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromXAxis,
                                         const AcGeVector3d& fromYAxis, const AcGeVector3d& fromZAxis,
                                         const AcGePoint3d& toOrigin, const AcGeVector3d& toXAxis,
                                         const AcGeVector3d& toYAxis, const AcGeVector3d& toZAxis) {
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromXAxis, fromYAxis, fromZAxis, toOrigin, toXAxis,
                                             toYAxis, toZAxis);
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) { return AcGeMatrix3d().setToPlaneToWorld(normal); }

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) { return AcGeMatrix3d().setToPlaneToWorld(plane); }

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) { return AcGeMatrix3d().setToWorldToPlane(normal); }

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) { return AcGeMatrix3d().setToWorldToPlane(plane); }

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
    const auto& e = m.entry;
    AcGePoint3d out;
    for (unsigned int r = 0; r < 3; ++r) out[r] = e[r][0] * p.x + e[r][1] * p.y + e[r][2] * p.z + e[r][3];
    return out;
}

// Column 3 is not read, so a translation by (0,0,5) leaves the vector (1,2,3) unchanged, while the
// point version above moves (1,2,3) to (1,2,8).
AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
    const auto& e = m.entry;
    AcGeVector3d out;
    for (unsigned int r = 0; r < 3; ++r) out[r] = e[r][0] * v.x + e[r][1] * v.y + e[r][2] * v.z;
    return out;
}
