/*
 * Stores a space position as three doubles that default to the origin, with the same point and
 * vector arithmetic as the plane point. Transformation by a matrix, rotation about an axis and
 * scaling change the point in place and return it for chaining. It also converts to a plane,
 * giving either the coordinates in the plane's own system or the foot of the perpendicular on it,
 * both as new values.
 */
#pragma once
// AcGePoint3d: a position in space.
#include "ge/point2d.h"
#include "ge/vector3d.h"

class AcGeMatrix3d;
class AcGePlane;

class AcGePoint3d {
public:
    AcGePoint3d() = default;
    constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const AcGePoint3d kOrigin;

    // Scaling multiplies each coordinate, so it scales about the origin; (1, 2, 3) * 2 is (2, 4,
    // 6).
    AcGePoint3d operator*(double scl) const { return {x * scl, y * scl, z * scl}; }
    AcGePoint3d& operator*=(double scl) { x *= scl; y *= scl; z *= scl; return *this; }
    AcGePoint3d operator/(double scl) const { return {x / scl, y / scl, z / scl}; }
    AcGePoint3d& operator/=(double scl) { x /= scl; y /= scl; z /= scl; return *this; }
    AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    AcGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    // The vector from p to this point: (5, 5, 5) - (1, 2, 3) is (4, 3, 2).
    AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    // Equality is within the global tolerance through isEqualTo, so two points a little apart
    // compare equal.
    bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }

    AcGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    AcGePoint3d& setToProduct(const AcGeMatrix3d& mat, const AcGePoint3d& pnt);
    AcGePoint3d& setToSum(const AcGePoint3d& pnt, const AcGeVector3d& vec) { return *this = pnt + vec; }
    AcGePoint3d& transformBy(const AcGeMatrix3d& leftSide);
    AcGePoint3d& rotateBy(double angle, const AcGeVector3d& vec, const AcGePoint3d& wrtPoint = kOrigin);
    AcGePoint3d& scaleBy(double scaleFactor, const AcGePoint3d& wrtPoint = kOrigin);

    // The coordinates in the plane's coordinate system.
    AcGePoint2d convert2d(const AcGePlane& pln) const;
    // The foot of the perpendicular from this point on the plane.
    AcGePoint3d orthoProject(const AcGePlane& pln) const;

    AcGeVector3d asVector() const { return {x, y, z}; }
    double distanceTo(const AcGePoint3d& pnt) const;
    bool isEqualTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

    // Index 0 gives x, 1 gives y and any other index gives z.
    double operator[](unsigned int i) const { return i == 0 ? x : i == 1 ? y : z; }
    double& operator[](unsigned int i) { return i == 0 ? x : i == 1 ? y : z; }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

inline AcGePoint3d operator*(double scl, const AcGePoint3d& p) { return p * scl; }
