#pragma once
// AcGePlane: an unbounded plane with an origin and two axes in it.
#include "ge/point3d.h"

class AcGePlane {
public:
    // The XY plane.
    AcGePlane() = default;
    // Axes chosen by the arbitrary-axis rule (AcGeVector3d::perpVector).
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
    // The plane a*x + b*y + c*z + d = 0.
    AcGePlane(double a, double b, double c, double d);

    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
    AcGePlane& set(double a, double b, double c, double d);

    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const;
    AcGePoint3d pointOnPlane() const { return origin_; }
    // The unit normal.
    AcGeVector3d normal() const { return normal_; }

    double signedDistanceTo(const AcGePoint3d& pnt) const;
    double distanceTo(const AcGePoint3d& pnt) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& pnt) const;
    bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGePlane& pln, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePlane& transformBy(const AcGeMatrix3d& xfm);

private:
    AcGePoint3d origin_;
    AcGeVector3d uAxis_{1.0, 0.0, 0.0};
    AcGeVector3d vAxis_{0.0, 1.0, 0.0};
    AcGeVector3d normal_{0.0, 0.0, 1.0};
};
