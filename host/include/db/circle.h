#pragma once
// AcDbCircle and AcDbArc. An arc runs counter-clockwise about its normal
// from its start angle to its end angle.
#include "db/circular.h"

// Centre, radius, normal, thickness and plane: see cadhost::CircularCurve.
class AcDbCircle : public cadhost::CircularCurve {
public:
    ACDB_DECLARE_MEMBERS(AcDbCircle)
    AcDbCircle() = default;
    AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
        : CircularCurve(center, normal, radius) {}

    bool isClosed() const override { return true; }
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void getGeomPath(cadhost::CurvePath& path) const override;
};

// Centre, radius, normal, thickness and plane: see cadhost::CircularCurve.
class AcDbArc : public cadhost::CircularCurve {
public:
    ACDB_DECLARE_MEMBERS(AcDbArc)
    AcDbArc() = default;
    AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
        : CircularCurve(center, AcGeVector3d::kZAxis, radius), startAngle_(startAngle), endAngle_(endAngle) {}
    AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
            double endAngle)
        : CircularCurve(center, normal, radius), startAngle_(startAngle), endAngle_(endAngle) {}

    double startAngle() const { return startAngle_; }
    double endAngle() const { return endAngle_; }

    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
    void getGeomPath(cadhost::CurvePath& path) const override;

private:
    double startAngle_ = 0.0;
    double endAngle_ = 0.0;
};
