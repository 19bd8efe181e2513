/*
 * Gives lines and rays their geometry. Each one builds a curve path of a single piece, and
 * pieceBetween uses that path or the direction to turn a parameter range into a new entity. Each
 * also reports its plane and applies a transformation. A ray's parameter is the distance from its
 * base along its unit direction.
 */
#include "db/line.h"

#include <cmath>
#include <limits>
#include <memory>

#include "curvepath.h"
#include "ge/lineseg3d.h"
#include "ge/ray3d.h"
#include "planargeometry.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbLine, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbRay, AcDbCurve)

CADHOST_SETTER(AcDbLine, setStartPoint, const AcGePoint3d&, start_)
CADHOST_SETTER(AcDbLine, setEndPoint, const AcGePoint3d&, end_)
CADHOST_SETTER(AcDbLine, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbLine, setThickness, double, thickness_)

CADHOST_SETTER(AcDbRay, setBasePoint, const AcGePoint3d&, base_)
CADHOST_SETTER(AcDbRay, setUnitDir, const AcGeVector3d&, direction_)

// ---- geometry ----

using cadhost::CurvePath;

void AcDbLine::getGeomPath(CurvePath& path) const {
    const double length = start_.distanceTo(end_);
    // The last argument is the reciprocal of the length, taken as 0 for a zero-length line so that
    // nothing is divided by zero.
    path.append(std::make_unique<AcGeLineSeg3d>(start_, end_), 0.0, length, 0.0, length > 0.0 ? 1.0 / length : 0.0);
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    cadhost::planeThrough({start_, end_}, start_, plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    start_ = xform * start_;
    end_ = xform * end_;
    const AcGeVector3d normal = cadhost::transformedNormal(xform, normal_);
    // If the transformed normal comes out zero-length, the old normal is kept.
    if (!normal.isZeroLength()) normal_ = normal;
    return Acad::eOk;
}

AcDbCurve* AcDbLine::pieceBetween(double from, double to) const {
    CurvePath path;
    getGeomPath(path);
    return new AcDbLine(path.pointAt(from), path.pointAt(to));
}

void AcDbRay::getGeomPath(CurvePath& path) const {
    path.append(std::make_unique<AcGeRay3d>(base_, direction_.normal()), 0.0, std::numeric_limits<double>::infinity(),
                0.0, 1.0);
}

Acad::ErrorStatus AcDbRay::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    cadhost::planeThrough({base_, secondPoint()}, base_, plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& xform) {
    const AcGeVector3d direction = xform * direction_;
    // A transformation that collapses the direction is refused before the write check, so the ray
    // is left unchanged and no saved copy is made.
    if (direction.isZeroLength()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    base_ = xform * base_;
    direction_ = direction.normal();
    return Acad::eOk;
}

AcDbCurve* AcDbRay::pieceBetween(double from, double to) const {
    const AcGeVector3d unit = direction_.normal();
    // A finite end gives a segment. For example, 2 to 5 on a ray at the origin along x gives the
    // line from (2,0,0) to (5,0,0). An infinite end gives a ray starting at the from point.
    if (std::isfinite(to)) return new AcDbLine(base_ + unit * from, base_ + unit * to);
    auto* ray = new AcDbRay;
    ray->setBasePoint(base_ + unit * from);
    ray->setUnitDir(unit);
    return ray;
}
