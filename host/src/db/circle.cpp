/*
 * Gives circles and arcs their shared circular geometry: a centre, a normal, a radius that must be
 * positive and a thickness, each set through a write-checked setter, plus plane, piece and
 * transform behaviour. Both kinds build an AcGeCircArc3d whose angles count from the plane x axis
 * derived from the normal. They hand that arc either to a CurvePath or to the extent code. A full
 * circle spans 0 to 2π and is marked closed, while an arc spans its stored start and end angles.
 * Arc transformation reuses the circle transform, then measures the start angle again in the moved
 * plane and keeps the old sweep.
 */
#include "db/circle.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "curvepath.h"
#include "ge/circarc3d.h"
#include "planargeometry.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbCircle, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDbArc, AcDbCurve)

CADHOST_SETTER(cadhost::CircularCurve, setCenter, const AcGePoint3d&, center_)
CADHOST_SETTER(cadhost::CircularCurve, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(cadhost::CircularCurve, setThickness, double, thickness_)

Acad::ErrorStatus cadhost::CircularCurve::setRadius(double radius) {
    // The negated comparison also rejects NaN, so 0, -1 and NaN all return eInvalidInput before
    // the write check, leaving the radius unchanged.
    if (!(radius > 0.0)) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    radius_ = radius;
    return Acad::eOk;
}

// ---- geometry ----

using cadhost::CurvePath;
using cadhost::setPlanar;

namespace {

// The x axis of the plane with NORMAL, from which angles in it count.
AcGeVector3d planeXAxis(const AcGeVector3d& normal) {
    return AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d::kXAxis;
}

AcGeCircArc3d arcGeometry(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double start,
                          double end) {
    // The reference vector is planeXAxis, so an angle of 0 lies on that axis whatever the normal
    // is.
    return AcGeCircArc3d(center, normal, planeXAxis(normal), radius, start, end);
}

void appendArc(CurvePath& path, const AcGeCircArc3d& arc) {
    // The path range is the arc's own start and end angle, so path parameters on a circular curve
    // are those angles in radians.
    path.append(std::make_unique<AcGeCircArc3d>(arc), arc.startAng(), arc.endAng(), arc.startAng(), 1.0);
}

}  // namespace

Acad::ErrorStatus cadhost::CircularCurve::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, center_, normal_);
    return Acad::eOk;
}

AcDbCurve* cadhost::CircularCurve::pieceBetween(double from, double to) const {
    // FROM and TO are angles on this circle; the new arc belongs to the caller.
    return new AcDbArc(center_, normal_, radius_, from, to);
}

Acad::ErrorStatus cadhost::CircularCurve::transformCircle(const AcGeMatrix3d& xform) {
    double scale = 0.0;
    // A transform that would stretch the circle into an ellipse is refused before the write check,
    // leaving the object untouched; otherwise SCALE receives the factor applied to the radius,
    // e.g. a uniform scale of 2 turns radius 3 into 6.
    if (!cadhost::isUniformInPlane(xform, normal_, scale)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    center_ = xform * center_;
    normal_ = cadhost::transformedNormal(xform, normal_);
    radius_ *= scale;
    return Acad::eOk;
}

void AcDbCircle::getGeomPath(CurvePath& path) const {
    // A full turn from 0 to 2π, marked closed so the path's end joins its start.
    appendArc(path, arcGeometry(center_, normal_, radius_, 0.0, 2 * std::numbers::pi));
    path.setClosed(true);
}

// From the geometry alone: along each axis the circle reaches r times the
// sine of the angle between the axis and its normal either side of its centre.
Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
    const double normalLength = normal_.length();
    // A radius that is not positive and finite, or a zero or non-finite normal, falls back to the
    // base class instead of producing NaN bounds.
    if (!(radius_ > 0.0) || !std::isfinite(radius_) || !(normalLength > 0.0) || !std::isfinite(normalLength))
        return AcDbCurve::getGeomExtents(extents);
    // Example: r = 2 with normal (0,0,1) gives reach (2,2,0); with normal (1,1,0) each of n_x and
    // n_y is 0.707, so x and y reach 1.414 and z reaches 2. The max with 0 keeps rounding from
    // passing a negative value to sqrt.
    AcGeVector3d reach;
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const double n = normal_[axis] / normalLength;
        reach[axis] = radius_ * std::sqrt(std::max(0.0, 1.0 - n * n));
    }
    extents = AcDbExtents(center_ - reach, center_ + reach);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) { return transformCircle(xform); }

void AcDbArc::getGeomPath(CurvePath& path) const {
    appendArc(path, arcGeometry(center_, normal_, radius_, startAngle_, endAngle_));
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
    const AcGeCircArc3d arc = arcGeometry(center_, normal_, radius_, startAngle_, endAngle_);
    // An infinite or NaN length gives eInvalidExtents; otherwise extents starts empty so only this
    // arc's bounds end up in it.
    if (!std::isfinite(arc.length(arc.startAng(), arc.endAng()))) return Acad::eInvalidExtents;
    extents = AcDbExtents();
    cadhost::addArcExtents(arc, extents);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
    // The arc is built before transformCircle changes anything, so startPoint is the old start
    // point; mapped by XFORM and measured from the new centre in the new plane, it gives the new
    // start angle, and the sweep carries over so the end follows. If transformCircle fails,
    // nothing changes.
    const AcGeCircArc3d arc = arcGeometry(center_, normal_, radius_, startAngle_, endAngle_);
    const double sweep = arc.endAng() - arc.startAng();
    if (Acad::ErrorStatus es = transformCircle(xform)) return es;
    startAngle_ = cadhost::angleInPlane(normal_, xform * arc.startPoint() - center_);
    endAngle_ = startAngle_ + sweep;
    return Acad::eOk;
}
