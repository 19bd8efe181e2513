#pragma once
// AcGeVector3d: a displacement in space.
#include "ge/vector2d.h"

class AcGeMatrix3d;
class AcGePlane;

class AcGeVector3d {
public:
    AcGeVector3d() = default;
    constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGeVector3d kIdentity;
    static const AcGeVector3d kXAxis;
    static const AcGeVector3d kYAxis;
    static const AcGeVector3d kZAxis;

    AcGeVector3d operator*(double scl) const { return {x * scl, y * scl, z * scl}; }
    AcGeVector3d& operator*=(double scl) { x *= scl; y *= scl; z *= scl; return *this; }
    AcGeVector3d operator/(double scl) const { return {x / scl, y / scl, z / scl}; }
    AcGeVector3d& operator/=(double scl) { x /= scl; y /= scl; z /= scl; return *this; }
    AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGeVector3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    AcGeVector3d operator-() const { return {-x, -y, -z}; }
    AcGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }
    bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }

    AcGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    AcGeVector3d& setToProduct(const AcGeVector3d& v, double s) { return *this = v * s; }
    AcGeVector3d& setToSum(const AcGeVector3d& v1, const AcGeVector3d& v2) { return *this = v1 + v2; }
    AcGeVector3d& transformBy(const AcGeMatrix3d& leftSide);
    // Rotates counter-clockwise (right hand) about the axis.
    AcGeVector3d& rotateBy(double ang, const AcGeVector3d& axis);

    // Unsigned angle between the two vectors, in [0, pi].
    double angleTo(const AcGeVector3d& vec) const;
    // Angle from this vector to vec counter-clockwise about refVec, in [0, 2pi).
    double angleTo(const AcGeVector3d& vec, const AcGeVector3d& refVec) const;

    // The unit vector in this direction; a zero-length vector stays as it is.
    AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
    // A unit vector perpendicular to this one, chosen by the arbitrary-axis rule:
    // world Y cross this direction when it lies within 1/64 of the z axis,
    // otherwise world Z cross this direction.
    AcGeVector3d perpVector() const;
    // The components along the plane's two axes.
    AcGeVector2d convert2d(const AcGePlane& pln) const;

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    AcGeVector3d crossProduct(const AcGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }

    bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
    bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
    // A zero-length vector is neither parallel, codirectional nor perpendicular to anything.
    bool isParallelTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isCodirectionalTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isEqualTo(const AcGeVector3d& vec, const AcGeTol& tol = AcGeContext::gTol) const;

    double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline AcGeVector3d operator*(double scl, const AcGeVector3d& v) { return v * scl; }
