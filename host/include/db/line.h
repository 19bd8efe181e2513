/*
 * Declares two straight curve entities: AcDbLine keeps two end points with a normal and a
 * thickness, and AcDbRay keeps a base point and a direction. Each overrides the curve hooks for
 * transformation, its plane, its geometric path and pieceBetween, which returns a new curve for
 * the span between two values.
 */
#pragma once
// AcDbLine and AcDbRay.
#include "db/entity.h"
#include "ge/point3d.h"

class AcDbLine : public AcDbCurve {
public:
    ACDB_DECLARE_MEMBERS(AcDbLine)
    AcDbLine() = default;
    // Sets only the end points, so the normal stays the z axis and the thickness stays zero.
    AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end) : start_(start), end_(end) {}

    AcGePoint3d startPoint() const { return start_; }
    Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
    AcGePoint3d endPoint() const { return end_; }
    Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    double thickness() const { return thickness_; }
    Acad::ErrorStatus setThickness(double thickness);

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getGeomPath(cadhost::CurvePath& path) const override;

protected:
    AcDbCurve* pieceBetween(double from, double to) const override;

private:
    AcGePoint3d start_;
    AcGePoint3d end_;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    double thickness_ = 0.0;
};

// A half-line from its base point in its direction.
class AcDbRay : public AcDbCurve {
public:
    ACDB_DECLARE_MEMBERS(AcDbRay)
    AcDbRay() = default;

    AcGePoint3d basePoint() const { return base_; }
    Acad::ErrorStatus setBasePoint(const AcGePoint3d& point);
    // Stored as given (callers pass a unit vector).
    AcGeVector3d unitDir() const { return direction_; }
    // secondPoint adds the stored vector unchanged, so a longer vector moves it farther. For
    // example, (2,0,0) from a base at the origin gives a second point of (2,0,0).
    Acad::ErrorStatus setUnitDir(const AcGeVector3d& direction);
    // The base point moved one unit along the direction.
    AcGePoint3d secondPoint() const { return base_ + direction_; }

    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    void getGeomPath(cadhost::CurvePath& path) const override;

protected:
    AcDbCurve* pieceBetween(double from, double to) const override;

private:
    AcGePoint3d base_;
    // A default ray points along x, so a base of (2,3,0) gives a second point of (3,3,0).
    AcGeVector3d direction_ = AcGeVector3d::kXAxis;
};
