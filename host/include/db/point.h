/*
 * Declares a point entity: a position with a normal, a thickness and a rotation in its plane, plus
 * its own extents, transformation and plane.
 */
#pragma once
// AcDbPoint: a point entity.
#include "db/entity.h"
#include "ge/point3d.h"

class AcDbPoint : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDbPoint)
    AcDbPoint() = default;
    // Sets only the position, so the normal stays the z axis and the thickness and rotation stay
    // zero.
    explicit AcDbPoint(const AcGePoint3d& position) : position_(position) {}

    AcGePoint3d position() const { return position_; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return thickness_; }
    Acad::ErrorStatus setThickness(double thickness);
    // The angle of the point's x axis in its plane (how its display turns).
    double ecsRotation() const { return ecsRotation_; }
    Acad::ErrorStatus setEcsRotation(double rotation);

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;

private:
    AcGePoint3d position_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double thickness_ = 0.0;
    // Zero means the point's x axis is not turned in its plane.
    double ecsRotation_ = 0.0;
};
