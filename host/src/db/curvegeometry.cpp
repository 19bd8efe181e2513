// The geometry of each entity kind: its curve path, plane, transformation,
// pieces, explosion and extents.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "curvepath.h"
#include "db/blockreference.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/dimension.h"
#include "db/line.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "db/text.h"
#include "ge/circarc3d.h"
#include "ge/lineseg3d.h"
#include "ge/nurbcurve3d.h"
#include "ge/ray3d.h"
#include "planargeometry.h"
#include "slot.h"

using cadhost::CurvePath;
using cadhost::PolyVertices;

namespace {

// The x axis of the plane with NORMAL, from which angles in it count.
AcGeVector3d planeXAxis(const AcGeVector3d& normal) {
    return AcGeMatrix3d::planeToWorld(normal) * AcGeVector3d::kXAxis;
}

AcGeCircArc3d arcGeometry(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double start,
                          double end) {
    return AcGeCircArc3d(center, normal, planeXAxis(normal), radius, start, end);
}

void appendArc(CurvePath& path, const AcGeCircArc3d& arc) {
    // Arc paths are parameterised by angle: the range is startAng to endAng, with 1.0 as the last
    // argument.
    path.append(std::make_unique<AcGeCircArc3d>(arc), arc.startAng(), arc.endAng(), arc.startAng(), 1.0);
}

void setPlanar(AcGePlane& plane, AcDb::Planarity& planarity, const AcGePoint3d& origin, const AcGeVector3d& normal) {
    // Every caller of this helper reports its entity as planar, with the plane through ORIGIN
    // perpendicular to NORMAL.
    plane.set(origin, normal);
    planarity = AcDb::kPlanar;
}

// Copies of the live entities of BLOCK under XFORM, appended to OUT.
Acad::ErrorStatus copyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbVoidPtrArray& out) {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block);
    // A BLOCK id that does not resolve to a block table record gives eNotApplicable and leaves OUT
    // untouched.
    if (!record) return Acad::eNotApplicable;
    AcDbBlockTableRecordIterator* it = nullptr;
    record->newIterator(it);
    // The iterator is owned here and deleted on every return path.
    const std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    AcDbVoidPtrArray made;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        const auto* entity = cadhost::objectOf<AcDbEntity>(id);
        // Entities that do not resolve and erased entities are skipped without error.
        if (!entity || entity->isErased()) continue;
        AcDbEntity* copy = nullptr;
        // If any copy fails, the copies made so far are deleted and the error is returned, so OUT
        // receives either every copy or none; the caller owns what is appended.
        if (Acad::ErrorStatus es = entity->getTransformedCopy(xform, copy)) {
            for (void* p : made) delete static_cast<AcDbEntity*>(p);
            return es;
        }
        made.append(copy);
    }
    out.append(made);
    return Acad::eOk;
}

// The extents of the entities ENTITY explodes into.
Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents) {
    AcDbVoidPtrArray parts;
    // Errors from explode pass through unchanged; AcDbBlockReference::getGeomExtents depends on
    // seeing eCannotScaleNonUniformly here.
    if (Acad::ErrorStatus es = entity.explode(parts)) return es;
    AcDbExtents all;
    for (void* p : parts) {
        // Each part is owned by a unique_ptr and deleted at the end of its iteration; parts whose
        // extents fail are deleted too and add nothing.
        const std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(p));
        AcDbExtents one;
        if (part->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    // If no part has valid extents the result is eInvalidExtents and EXTENTS is left as it was.
    if (all.isEmpty()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

}  // namespace

// ---- line and ray ----

void AcDbLine::getGeomPath(CurvePath& path) const {
    const double length = start_.distanceTo(end_);
    // Path parameters on a line run from 0 to its length, i.e. distance from the start; the last
    // argument is 1/length, 0.2 for a line of length 5, or 0 when the ends coincide, so there is
    // no division by zero.
    path.append(std::make_unique<AcGeLineSeg3d>(start_, end_), 0.0, length, 0.0, length > 0.0 ? 1.0 / length : 0.0);
}

Acad::ErrorStatus AcDbLine::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    cadhost::planeThrough({start_, end_}, start_, plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& xform) {
    // The end points move with XFORM; the normal is replaced only when the transformed normal is
    // non-zero, so a transform that collapses it keeps the old normal.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    start_ = xform * start_;
    end_ = xform * end_;
    const AcGeVector3d normal = cadhost::transformedNormal(xform, normal_);
    if (!normal.isZeroLength()) normal_ = normal;
    return Acad::eOk;
}

AcDbCurve* AcDbLine::pieceBetween(double from, double to) const {
    CurvePath path;
    getGeomPath(path);
    // FROM and TO are distances from the start, as set up in getGeomPath; the new line belongs to
    // the caller.
    return new AcDbLine(path.pointAt(from), path.pointAt(to));
}

void AcDbRay::getGeomPath(CurvePath& path) const {
    // With the direction normalised, the ray's parameter is the distance from the base point,
    // running from 0 to infinity.
    path.append(std::make_unique<AcGeRay3d>(base_, direction_.normal()), 0.0, std::numeric_limits<double>::infinity(),
                0.0, 1.0);
}

Acad::ErrorStatus AcDbRay::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    cadhost::planeThrough({base_, secondPoint()}, base_, plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& xform) {
    const AcGeVector3d direction = xform * direction_;
    // A transform that collapses the direction, such as a scale of 0 along the ray, gives
    // eNotApplicable before the write check and changes nothing.
    if (direction.isZeroLength()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    base_ = xform * base_;
    direction_ = direction.normal();
    return Acad::eOk;
}

AcDbCurve* AcDbRay::pieceBetween(double from, double to) const {
    const AcGeVector3d unit = direction_.normal();
    // A finite TO gives a line segment: base (0,0,0), unit (1,0,0), FROM 2 and TO 5 give a line
    // from (2,0,0) to (5,0,0). An infinite TO gives a ray starting at the FROM point.
    if (std::isfinite(to)) return new AcDbLine(base_ + unit * from, base_ + unit * to);
    auto* ray = new AcDbRay;
    ray->setBasePoint(base_ + unit * from);
    ray->setUnitDir(unit);
    return ray;
}

// ---- circle and arc ----

void AcDbCircle::getGeomPath(CurvePath& path) const {
    // A full turn from 0 to 2π, marked closed so the path's end joins its start.
    appendArc(path, arcGeometry(center_, normal_, radius_, 0.0, 2 * std::numbers::pi));
    path.setClosed(true);
}

// From the geometry alone: along each axis the circle reaches r times the
// sine of the angle between the axis and its normal either side of its centre.
Acad::ErrorStatus AcDbCircle::getGeomExtents(AcDbExtents& extents) const {
    const double normalLength = normal_.length();
    if (!(radius_ > 0.0) || !std::isfinite(radius_) || !(normalLength > 0.0) || !std::isfinite(normalLength))
        return AcDbCurve::getGeomExtents(extents);
    // Example: r = 5 with normal (0,1,0) reaches 5 along x and z and 0 along y, a flat box in the
    // xz plane.
    AcGeVector3d reach;
    for (unsigned int axis = 0; axis < 3; ++axis) {
        const double n = normal_[axis] / normalLength;
        reach[axis] = radius_ * std::sqrt(std::max(0.0, 1.0 - n * n));
    }
    extents = AcDbExtents(center_ - reach, center_ + reach);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, center_, normal_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& xform) {
    double scale = 0.0;
    // A circle must stay a circle, so a non-uniform XFORM is refused before the write check; the
    // radius is multiplied by the uniform factor in SCALE.
    if (!cadhost::isUniformScaling(xform, scale)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    center_ = xform * center_;
    normal_ = cadhost::transformedNormal(xform, normal_);
    radius_ *= scale;
    return Acad::eOk;
}

AcDbCurve* AcDbCircle::pieceBetween(double from, double to) const {
    // FROM and TO are angles in radians on this circle; the caller owns the arc.
    return new AcDbArc(center_, normal_, radius_, from, to);
}

void AcDbArc::getGeomPath(CurvePath& path) const {
    appendArc(path, arcGeometry(center_, normal_, radius_, startAngle_, endAngle_));
}

Acad::ErrorStatus AcDbArc::getGeomExtents(AcDbExtents& extents) const {
    const AcGeCircArc3d arc = arcGeometry(center_, normal_, radius_, startAngle_, endAngle_);
    // An infinite or NaN length gives eInvalidExtents; extents starts empty so only this arc's
    // bounds end up in it.
    if (!std::isfinite(arc.length(arc.startAng(), arc.endAng()))) return Acad::eInvalidExtents;
    extents = AcDbExtents();
    cadhost::addArcExtents(arc, extents);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, center_, normal_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& xform) {
    double scale = 0.0;
    if (!cadhost::isUniformScaling(xform, scale)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // The arc is built after the checks but before any member changes, so it still describes the
    // old placement; the new start angle comes from the old start point mapped by XFORM, measured
    // from the new centre in the new plane, and the end angle keeps the old sweep.
    const AcGeCircArc3d arc = arcGeometry(center_, normal_, radius_, startAngle_, endAngle_);
    const double sweep = arc.endAng() - arc.startAng();
    center_ = xform * center_;
    normal_ = cadhost::transformedNormal(xform, normal_);
    radius_ *= scale;
    startAngle_ = cadhost::angleInPlane(normal_, xform * arc.startPoint() - center_);
    endAngle_ = startAngle_ + sweep;
    return Acad::eOk;
}

AcDbCurve* AcDbArc::pieceBetween(double from, double to) const {
    return new AcDbArc(center_, normal_, radius_, from, to);
}

// ---- lightweight polyline ----

namespace {

// Vertices stay in the polyline's own plane coordinates, each with z set to the elevation, and
// toWorld maps them to world space; there is one point and one bulge per vertex, in order.
PolyVertices verticesOf(const AcDbPolyline& pline) {
    PolyVertices vertices;
    vertices.closed = pline.isClosed();
    vertices.toWorld = AcGeMatrix3d::planeToWorld(pline.normal());
    for (unsigned int i = 0; i < pline.numVerts(); ++i) {
        AcGePoint2d p;
        double bulge = 0.0;
        pline.getPointAt(i, p);
        pline.getBulgeAt(i, bulge);
        vertices.points.emplace_back(p.x, p.y, pline.elevation());
        vertices.bulges.push_back(bulge);
    }
    return vertices;
}

// The vertices of a 2-D polyline that make its shape: all but the spline
// control vertices.
std::vector<const AcDb2dVertex*> shapeVertices(const AcDbObjectIterator& all) {
    std::vector<const AcDb2dVertex*> vertices;
    // A copy of ALL is walked from its start, so the caller's iterator keeps its position; entries
    // that are not 2-D vertices are skipped too.
    AcDbObjectIterator it = all;
    for (it.start(); !it.done(); it.step()) {
        const AcDb2dVertex* v = AcDb2dVertex::cast(it.entity());
        if (v && v->vertexType() != AcDb::k2dSplineCtlVertex) vertices.push_back(v);
    }
    return vertices;
}

PolyVertices verticesOf(const AcDb2dPolyline& pline) {
    PolyVertices vertices;
    vertices.closed = pline.isClosed();
    vertices.toWorld = AcGeMatrix3d::planeToWorld(pline.normal());
    // The iterator from vertexIterator is owned and freed here.
    const std::unique_ptr<AcDbObjectIterator> it(pline.vertexIterator());
    for (const AcDb2dVertex* v : shapeVertices(*it)) {
        vertices.points.emplace_back(v->position().x, v->position().y, pline.elevation());
        vertices.bulges.push_back(v->bulge());
    }
    return vertices;
}

Acad::ErrorStatus firstVertexPlane(const PolyVertices& vertices, const AcGeVector3d& normal, AcGePlane& plane,
                                   AcDb::Planarity& planarity) {
    // An empty polyline has no plane and gives eNotApplicable; otherwise the plane passes through
    // the first vertex in world coordinates, with the entity's normal.
    if (vertices.points.empty()) return Acad::eNotApplicable;
    setPlanar(plane, planarity, vertices.toWorld * vertices.points.front(), normal);
    return Acad::eOk;
}

// Copies SOURCE's extended data onto TARGET.
void copyXData(const AcDbObject& source, AcDbObject& target) {
    // With no chain nothing is copied; the chain xData returned is released once setXData has been
    // given it.
    resbuf* xdata = source.xData();
    if (!xdata) return;
    target.setXData(xdata);
    acutRelRb(xdata);
}

}  // namespace

void AcDbPolyline::getGeomPath(CurvePath& path) const { verticesOf(*this).addTo(path); }

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    return firstVertexPlane(verticesOf(*this), normal_, plane, planarity);
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
    // The transform runs on copies of the vertices, normal and elevation, and members are
    // overwritten only after transformVertices succeeds and writing is enabled, so a failure
    // leaves the polyline as it was. Only x and y go back into each vertex, since the shared z is
    // the new elevation.
    PolyVertices vertices = verticesOf(*this);
    AcGeVector3d normal = normal_;
    double elevation = elevation_;
    if (Acad::ErrorStatus es = cadhost::transformVertices(xform, vertices, normal, elevation)) return es;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    for (size_t i = 0; i < vertices_.size(); ++i) vertices_[i].point.set(vertices.points[i].x, vertices.points[i].y);
    normal_ = normal;
    elevation_ = elevation;
    return Acad::eOk;
}

AcDbCurve* AcDbPolyline::pieceBetween(double from, double to) const {
    // between cuts the vertex list at FROM and TO; the new polyline takes those points and bulges
    // plus this polyline's normal, elevation, thickness and linetype generation flag, and belongs
    // to the caller.
    const PolyVertices part = verticesOf(*this).between(from, to);
    auto* piece = new AcDbPolyline(static_cast<unsigned int>(part.points.size()));
    for (size_t i = 0; i < part.points.size(); ++i)
        piece->addVertexAt(static_cast<unsigned int>(i), AcGePoint2d(part.points[i].x, part.points[i].y),
                           part.bulges[i]);
    piece->normal_ = normal_;
    piece->elevation_ = elevation_;
    piece->thickness_ = thickness_;
    piece->plinegen_ = plinegen_;
    return piece;
}

Acad::ErrorStatus AcDbPolyline::explode(AcDbVoidPtrArray& entitySet) const {
    // Fewer than two vertices make no segment to explode, hence eNotApplicable.
    if (numVerts() < 2) return Acad::eNotApplicable;
    CurvePath path;
    getGeomPath(path);
    cadhost::explodePath(path, normal_, *this, entitySet);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& pPline, bool transferId) {
    const AcDb2dPolyline* source = AcDb2dPolyline::cast(pPline);
    // Only 2-D polylines convert. A request to transfer the id of a source that has one is
    // refused, so transferId is accepted only for a source with a null id.
    if (!source) return Acad::eIllegalEntityType;
    if (transferId && !source->objectId().isNull()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Existing vertices are replaced. The source's spline control vertices are left out, while
    // each shape vertex keeps its position, bulge and both widths. The source itself is neither
    // changed nor deleted.
    vertices_.clear();
    const std::unique_ptr<AcDbObjectIterator> it(source->vertexIterator());
    for (const AcDb2dVertex* v : shapeVertices(*it))
        vertices_.push_back(Vertex{AcGePoint2d(v->position().x, v->position().y), v->bulge(), v->startWidth(),
                                   v->endWidth()});
    closed_ = source->isClosed();
    elevation_ = source->elevation();
    normal_ = source->normal();
    thickness_ = source->thickness();
    plinegen_ = source->isLinetypeGenerationOn();
    setPropertiesFrom(source);
    copyXData(*source, *this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::convertTo(AcDb2dPolyline*& pPline, bool transferId) const {
    // As in convertFrom, transferId is refused when this polyline already has an id.
    if (transferId && !objectId().isNull()) return Acad::eNotApplicable;
    AcGePoint3dArray points;
    AcGeDoubleArray bulges;
    for (const Vertex& v : vertices_) {
        points.append(AcGePoint3d(v.point.x, v.point.y, elevation_));
        bulges.append(v.bulge);
    }
    // The constructor is given one point per vertex with zero widths; the loop then walks the new
    // vertices with index i to copy each stored start and end width.
    pPline = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, elevation_, closed_, 0.0, 0.0, &bulges);
    const std::unique_ptr<AcDbObjectIterator> it(pPline->vertexIterator());
    size_t i = 0;
    for (it->start(); !it->done(); it->step(), ++i) {
        auto* vertex = AcDb2dVertex::cast(it->entity());
        vertex->setStartWidth(vertices_[i].startWidth);
        vertex->setEndWidth(vertices_[i].endWidth);
    }
    pPline->setNormal(normal_);
    pPline->setThickness(thickness_);
    // Linetype generation is switched on when set and otherwise left at the new polyline's
    // default.
    if (plinegen_) pPline->setLinetypeGenerationOn();
    // *pPline belongs to the caller.
    pPline->setPropertiesFrom(this);
    copyXData(*this, *pPline);
    return Acad::eOk;
}

// ---- 2-D polyline ----

void AcDb2dPolyline::getGeomPath(CurvePath& path) const { verticesOf(*this).addTo(path); }

Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    return firstVertexPlane(verticesOf(*this), normal_, plane, planarity);
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
    // Every vertex moves, the control vertices too.
    PolyVertices vertices;
    vertices.toWorld = AcGeMatrix3d::planeToWorld(normal_);
    // This list comes straight from vertices_, so its order and count match vertices_ when the
    // results are written back below.
    for (const AcDb2dVertex* v : vertices_.items()) {
        vertices.points.emplace_back(v->position_.x, v->position_.y, elevation_);
        vertices.bulges.push_back(v->bulge_);
    }
    AcGeVector3d normal = normal_;
    double elevation = elevation_;
    if (Acad::ErrorStatus es = cadhost::transformVertices(xform, vertices, normal, elevation)) return es;
    // As for the lightweight polyline, members change only after the transform succeeds and
    // writing is enabled.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    for (size_t i = 0; i < vertices_.items().size(); ++i) vertices_.items()[i]->position_ = vertices.points[i];
    normal_ = normal;
    elevation_ = elevation;
    return Acad::eOk;
}

AcDbCurve* AcDb2dPolyline::pieceBetween(double from, double to) const {
    const PolyVertices part = verticesOf(*this).between(from, to);
    AcGePoint3dArray points;
    AcGeDoubleArray bulges;
    for (size_t i = 0; i < part.points.size(); ++i) {
        points.append(part.points[i]);
        bulges.append(part.bulges[i]);
    }
    // The piece is always an open simple polyline with zero widths; it copies this polyline's
    // normal and thickness and belongs to the caller.
    auto* piece = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, elevation_, false, 0.0, 0.0, &bulges);
    piece->normal_ = normal_;
    piece->thickness_ = thickness_;
    return piece;
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
    // A polyline with no segment cannot be exploded.
    if (verticesOf(*this).segments() == 0) return Acad::eNotApplicable;
    CurvePath path;
    getGeomPath(path);
    cadhost::explodePath(path, normal_, *this, entitySet);
    return Acad::eOk;
}

// ---- 3-D polyline ----

namespace {

PolyVertices verticesOf(const AcDb3dPolyline& pline) {
    PolyVertices vertices;
    vertices.closed = pline.isClosed();
    const std::unique_ptr<AcDbObjectIterator> it(pline.vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        const auto* v = AcDb3dPolylineVertex::cast(it->entity());
        // Control vertices are not part of the shape; every segment is straight, so each bulge is
        // 0, and positions are used as they are.
        if (!v || v->vertexType() == AcDb::k3dControlVertex) continue;
        vertices.points.push_back(v->position());
        vertices.bulges.push_back(0.0);
    }
    return vertices;
}

}  // namespace

void AcDb3dPolyline::getGeomPath(CurvePath& path) const { verticesOf(*this).addTo(path); }

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    const PolyVertices vertices = verticesOf(*this);
    if (vertices.points.empty()) return Acad::eNotApplicable;
    // The plane is fitted through all shape vertices, with the first one as origin.
    cadhost::planeThrough(vertices.points, vertices.points.front(), plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Every vertex, control vertices included, is mapped directly by XFORM, so any matrix is
    // accepted.
    for (AcDb3dPolylineVertex* v : vertices_.items()) v->position_ = xform * v->position_;
    return Acad::eOk;
}

AcDbCurve* AcDb3dPolyline::pieceBetween(double from, double to) const {
    const PolyVertices part = verticesOf(*this).between(from, to);
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : part.points) points.append(p);
    // An open simple 3-D polyline through the piece's vertices, owned by the caller.
    return new AcDb3dPolyline(AcDb::k3dSimplePoly, points, false);
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
    if (verticesOf(*this).segments() == 0) return Acad::eNotApplicable;
    CurvePath path;
    getGeomPath(path);
    // A 3-D polyline has no normal of its own, so the Z axis is passed.
    cadhost::explodePath(path, AcGeVector3d::kZAxis, *this, entitySet);
    return Acad::eOk;
}

// ---- spline ----

namespace {

std::unique_ptr<AcGeNurbCurve3d> nurbsOf(int degree, bool rational, const AcGePoint3dArray& controlPoints,
                                         const AcGeDoubleArray& knots, const AcGeDoubleArray& weights) {
    // No control points, or data that AcGeNurbCurve3d reports as invalid, give nullptr, which
    // callers treat as no curve; weights are passed only for a rational spline.
    if (controlPoints.isEmpty()) return nullptr;
    auto nurbs = rational ? std::make_unique<AcGeNurbCurve3d>(degree, AcGeKnotVector(knots), controlPoints, weights)
                          : std::make_unique<AcGeNurbCurve3d>(degree, AcGeKnotVector(knots), controlPoints);
    return nurbs->isValid() ? std::move(nurbs) : nullptr;
}

}  // namespace

std::shared_ptr<const AcGeNurbCurve3d> AcDbSpline::geometry() const {
    // geometry_ holds the defining data the cached curve was built from; the curve is reused only
    // while degree, rationality, control points, knots and weights all still equal the members, so
    // any edit to them, as transformBy makes, forces a rebuild on the next call.
    const Geometry* g = geometry_.get();
    if (g && g->degree == degree_ && g->rational == rational_ && g->controlPoints == controlPoints_ &&
        g->knots == knots_ && g->weights == weights_)
        return g->curve;
    std::shared_ptr<const AcGeNurbCurve3d> curve = nurbsOf(degree_, rational_, controlPoints_, knots_, weights_);
    if (curve) curve->length(curve->startParam(), curve->endParam());  // the arc-length table, made once
    // Invalid data is cached too, as a null curve, so it is not rebuilt until the data changes.
    // Callers hold a shared_ptr, so a curve they received stays alive when the cache is replaced.
    geometry_ = std::make_shared<const Geometry>(
        Geometry{degree_, rational_, controlPoints_, knots_, weights_, curve});
    return curve;
}

void AcDbSpline::getGeomPath(CurvePath& path) const {
    const std::shared_ptr<const AcGeNurbCurve3d> cached = geometry();
    if (!cached) return;
    // The path gets its own copy, leaving the shared cached curve untouched; an invalid spline
    // adds nothing and the path stays empty.
    std::unique_ptr<AcGeNurbCurve3d> nurbs(cached->copy());
    const double start = nurbs->startParam(), end = nurbs->endParam();
    path.append(std::move(nurbs), start, end, start, 1.0);
    path.setClosed(closed_);
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    CurvePath path;
    getGeomPath(path);
    // An empty path means no valid curve, hence eNotApplicable; otherwise the plane is fitted
    // through the control points, with its origin at the curve's start point.
    if (path.isEmpty()) return Acad::eNotApplicable;
    cadhost::planeThrough(controlPoints_.vector(), path.pointAt(path.startParam()), plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Knots and weights do not move. Tangents are vectors, so the translation part of XFORM does
    // not apply to them.
    for (AcGePoint3d& p : controlPoints_) p = xform * p;
    for (AcGePoint3d& p : fitPoints_) p = xform * p;
    startTangent_ = xform * startTangent_;
    endTangent_ = xform * endTangent_;
    return Acad::eOk;
}

namespace {

// The NURBS data of one clamped span of a spline.
struct SplineSpan {
    int degree = 0;
    // weights is read only when rational is set.
    bool rational = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots, weights;
};

SplineSpan spanOf(const AcGeNurbCurve3d& whole, double from, double to) {
    AcGeNurbCurve3d nurbs = whole;
    // Trimming a copy leaves WHOLE unchanged; the periodic flag read back is not used, and the
    // knot vector is copied into a plain array.
    nurbs.hardTrimByParams(from, to);
    SplineSpan span;
    bool periodic = false;
    AcGeKnotVector knots;
    nurbs.getDefinitionData(span.degree, span.rational, periodic, knots, span.controlPoints, span.weights);
    for (int i = 0; i < knots.length(); ++i) span.knots.append(knots[i]);
    return span;
}

// TAIL appended to HEAD where HEAD ends and TAIL starts (the same point): the
// joint keeps the degree's multiplicity, so the curve passes through it
// unchanged; TAIL's knots and weights are carried on from HEAD's.
void appendSpan(SplineSpan& head, const SplineSpan& tail) {
    const int p = head.degree;
    // Example with degree 3: head knots 0,0,0,0,1,1,1,1 and tail knots 0,0,0,0,2,2,2,2 give shift
    // 1; dropping head's last knot and appending tail's knots from index 4 plus 1 gives
    // 0,0,0,0,1,1,1,3,3,3,3, with 7 control points (4 + 4 - 1) and knot 1 kept at multiplicity 3.
    const double shift = head.knots.last() - tail.knots.first();
    head.knots.setLogicalLength(head.knots.length() - 1);
    for (int i = p + 1; i < tail.knots.length(); ++i) head.knots.append(tail.knots[i] + shift);
    const bool rational = head.rational || tail.rational;
    auto weightAt = [](const SplineSpan& s, int i) { return s.rational ? s.weights[i] : 1.0; };
    // If only TAIL is rational, HEAD gets weight 1 for each existing point so the weight and point
    // arrays line up.
    if (rational && !head.rational)
        for (int i = 0; i < head.controlPoints.length(); ++i) head.weights.append(1.0);
    // Multiplying every weight of a rational curve by one constant leaves it unchanged, so TAIL's
    // weights are scaled to make its first weight equal HEAD's last: head last 2 and tail first 4
    // give scale 0.5. TAIL's first control point is the shared joint and is skipped.
    const double scale = weightAt(head, head.controlPoints.length() - 1) / weightAt(tail, 0);
    for (int i = 1; i < tail.controlPoints.length(); ++i) {
        head.controlPoints.append(tail.controlPoints[i]);
        if (rational) head.weights.append(weightAt(tail, i) * scale);
    }
    head.rational = rational;
}

}  // namespace

AcDbCurve* AcDbSpline::pieceBetween(double from, double to) const {
    // A fresh curve is built here rather than taking the cached one.
    std::unique_ptr<AcGeNurbCurve3d> nurbs = nurbsOf(degree_, rational_, controlPoints_, knots_, weights_);
    if (!nurbs) return nullptr;
    const double start = nurbs->startParam(), end = nurbs->endParam();
    // Only a closed spline may run past its end; an open one gives nullptr.
    if (to > end && !closed_) return nullptr;
    SplineSpan span = spanOf(*nurbs, from, std::min(to, end));
    // Wrap-around: with parameters 0..10, FROM 8 and TO 13 take 8..10 and then rest = 3, so 0..3
    // is appended. The small tolerance ignores a TO that is past the end only by rounding error.
    const double rest = to - (end - start);
    if (to > end && rest > start + 1e-10 * (1.0 + std::fabs(start))) {
        // Going past the end by more than one full length gives nullptr.
        if (rest > end) return nullptr;
        appendSpan(span, spanOf(*nurbs, start, rest));
    }
    // The caller owns the new spline.
    return new AcDbSpline(span.degree, span.rational, false, false, span.controlPoints, span.knots, span.weights);
}

// ---- entities without a curve ----

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& extents) const {
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal_);
    // With rotation 0 and normal Z, along is (1,0,0) and up is (0,1,0); a height of 2 and a text
    // width of 10 give a box from position_ to position_ + (10,2,0).
    const AcGeVector3d along = toWorld * AcGeVector3d(std::cos(rotation_), std::sin(rotation_), 0.0);
    const AcGeVector3d up = toWorld * AcGeVector3d(-std::sin(rotation_), std::cos(rotation_), 0.0);
    const AcGeVector3d width = along * acdbHostTextWidth(text_.c_str(), -1, height_, widthFactor_);
    const AcGeVector3d height = up * height_;
    extents = AcDbExtents();
    // The box spans the baseline from position_ and one height up; extents is emptied first so
    // only these four corners count.
    for (const AcGePoint3d& corner : {position_, position_ + width, position_ + height, position_ + width + height})
        extents.addPoint(corner);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& xform) {
    double scale = 0.0;
    if (!cadhost::isUniformScaling(xform, scale)) return Acad::eCannotScaleNonUniformly;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // The baseline direction is taken with the old normal, before normal_ changes; rotation_ then
    // becomes the angle of the mapped direction in the new plane. widthFactor_ is left as it is.
    const AcGeVector3d along =
        AcGeMatrix3d::planeToWorld(normal_) * AcGeVector3d(std::cos(rotation_), std::sin(rotation_), 0.0);
    position_ = xform * position_;
    alignment_ = xform * alignment_;
    normal_ = cadhost::transformedNormal(xform, normal_);
    rotation_ = cadhost::angleInPlane(normal_, xform * along);
    height_ *= scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbText::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& extents) const {
    // A point's extents are a box of zero size at its position.
    extents = AcDbExtents(position_, position_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    position_ = xform * position_;
    const AcGeVector3d normal = cadhost::transformedNormal(xform, normal_);
    // The normal is replaced only when the transformed normal is non-zero.
    if (!normal.isZeroLength()) normal_ = normal;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPoint::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block_);
    // A missing block record counts as having its origin at the world origin.
    const AcGePoint3d origin = record ? record->origin() : AcGePoint3d::kOrigin;
    AcGeMatrix3d scaling;
    scale_.getMatrix(scaling);
    // Applied right to left: the block origin moves to zero, then scaling, rotation about Z, the
    // plane of normal_ and finally the move to position_. Example: origin (1,0,0), scale 2,
    // rotation 0, normal Z and position (5,5,0) take block point (2,0,0) to (1,0,0), then (2,0,0),
    // then (7,5,0).
    return AcGeMatrix3d::translation(position_.asVector()) * AcGeMatrix3d::planeToWorld(normal_) *
           AcGeMatrix3d::rotation(rotation_, AcGeVector3d::kZAxis) * scaling *
           AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
    const Acad::ErrorStatus es = extentsOfParts(*this, extents);
    // The exploded parts give the extents unless copying failed on a non-uniform scale; any other
    // result, success or error, is returned as it is.
    if (es != Acad::eCannotScaleNonUniformly) return es;
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block_);
    AcDbBlockTableRecordIterator* it = nullptr;
    if (!record || record->newIterator(it) != Acad::eOk) return Acad::eInvalidExtents;
    const std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    // Fallback: the extents of the live block entities are gathered in block space, and the
    // combined box is then mapped through blockTransform.
    AcDbExtents all;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        const auto* entity = cadhost::objectOf<AcDbEntity>(id);
        AcDbExtents one;
        if (entity && !entity->isErased() && entity->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    // No live entity with valid extents gives eInvalidExtents and leaves EXTENTS unchanged.
    if (all.isEmpty()) return Acad::eInvalidExtents;
    all.transformBy(blockTransform());
    extents = all;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const {
    // Explosion yields copies of the block's live entities placed by blockTransform; the caller
    // owns them.
    return copyBlockEntities(block_, blockTransform(), entitySet);
}

Acad::ErrorStatus AcDbDimension::explode(AcDbVoidPtrArray& entitySet) const {
    // A dimension's block entities are copied without any transform.
    return copyBlockEntities(block_, AcGeMatrix3d::kIdentity, entitySet);
}

// Extents come from the parts explode yields; an empty result gives eInvalidExtents.
Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& extents) const { return extentsOfParts(*this, extents); }
