/*
 * Stores a plane position as two doubles that default to the origin, with arithmetic that keeps
 * points and vectors apart. A point plus or minus a vector gives a point, and the difference of
 * two points gives the vector from the second to the first. Matrix products, rotation and scaling
 * change the point in place and return it for chaining.
 */
#pragma once
// AcGePoint2d: a position in the plane.
#include "ge/vector2d.h"

class AcGeMatrix2d;

class AcGePoint2d {
public:
    AcGePoint2d() = default;
    constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const AcGePoint2d kOrigin;

    AcGePoint2d operator*(double scl) const { return {x * scl, y * scl}; }
    AcGePoint2d& operator*=(double scl) { x *= scl; y *= scl; return *this; }
    AcGePoint2d operator/(double scl) const { return {x / scl, y / scl}; }
    AcGePoint2d& operator/=(double scl) { x /= scl; y /= scl; return *this; }
    AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    AcGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    AcGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    // Gives this minus p, so q - p points from p to q; for p (1, 2) and q (4, 6) the result is (3,
    // 4).
    AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    // Compares within the global tolerance through isEqualTo, not coordinate by coordinate.
    bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }

    AcGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
    AcGePoint2d& setToProduct(const AcGeMatrix2d& mat, const AcGePoint2d& pnt);
    AcGePoint2d& setToSum(const AcGePoint2d& pnt, const AcGeVector2d& vec) { return *this = pnt + vec; }
    AcGePoint2d& transformBy(const AcGeMatrix2d& leftSide);
    AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrtPoint = kOrigin);
    AcGePoint2d& scaleBy(double scaleFactor, const AcGePoint2d& wrtPoint = kOrigin);

    AcGeVector2d asVector() const { return {x, y}; }
    double distanceTo(const AcGePoint2d& pnt) const;
    bool isEqualTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

    // Index 0 gives x and any other index gives y.
    double operator[](unsigned int i) const { return i == 0 ? x : y; }
    double& operator[](unsigned int i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};

inline AcGePoint2d operator*(double scl, const AcGePoint2d& p) { return p * scl; }
