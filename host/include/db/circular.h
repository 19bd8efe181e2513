#pragma once
// The host's common part of AcDbCircle and AcDbArc: centre, normal, radius
// and thickness, the plane, the arcs cut from the circle, moving the circle.
#include "db/entity.h"
#include "ge/point3d.h"

namespace cadhost {

class CircularCurve : public AcDbCurve {
public:
    AcGePoint3d center() const { return center_; }
    Acad::ErrorStatus setCenter(const AcGePoint3d& center);
    double radius() const { return radius_; }
    // eInvalidInput for a radius that is not positive.
    Acad::ErrorStatus setRadius(double radius);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return thickness_; }
    Acad::ErrorStatus setThickness(double thickness);

    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

protected:
    CircularCurve() = default;
    CircularCurve(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : center_(center), normal_(normal), radius_(radius) {}

    // The arc of the circle between two angles.
    AcDbCurve* pieceBetween(double from, double to) const override;
    // Moves the centre, normal and radius by XFORM, which must scale
    // uniformly (eCannotScaleNonUniformly otherwise).
    Acad::ErrorStatus transformCircle(const AcGeMatrix3d& xform);

    AcGePoint3d center_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double radius_ = 0.0;
    double thickness_ = 0.0;
};

}  // namespace cadhost
