/*
 * Keeps a polyline as a list of 2-D vertices, each with a bulge and start and end widths, in the
 * plane of normal_ at elevation_. The index-based setters check the index before asking for write
 * access, so a bad index gives eInvalidIndex whatever the open mode. The geometric operations copy
 * the vertices into a PolyVertices chain through verticesOf, and the shared planar helpers build
 * paths, planes, transformations and pieces from it. Conversions to and from a 2-D polyline copy
 * the vertex data, common properties and extended data.
 */
#include "db/polyline.h"

#include <cmath>
#include <memory>

#include "curvepath.h"
#include "db/ownedparts.h"
#include "db/polyline2d.h"
#include "ge/matrix3d.h"
#include "planargeometry.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve)

CADHOST_SETTER(AcDbPolyline, setClosed, bool, closed_)
CADHOST_SETTER(AcDbPolyline, setElevation, double, elevation_)
CADHOST_SETTER(AcDbPolyline, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbPolyline, setThickness, double, thickness_)
CADHOST_SETTER(AcDbPolyline, setPlinegen, bool, plinegen_)

const AcDbPolyline::Vertex* AcDbPolyline::vertexAt(unsigned int index) const {
    // Null for any index past the end; the setters use this as their range check.
    return index < vertices_.size() ? &vertices_[index] : nullptr;
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
    // An index equal to the size appends; only an index beyond that is invalid.
    if (index > vertices_.size()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // A negative width means none given: zero.
    vertices_.insert(vertices_.begin() + index,
                     Vertex{point, bulge, startWidth < 0 ? 0.0 : startWidth, endWidth < 0 ? 0.0 : endWidth});
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int index) {
    if (index >= vertices_.size()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    vertices_.erase(vertices_.begin() + index);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::reset(bool reuse, unsigned int numVerts) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    if (!reuse) vertices_.clear();
    else if (numVerts < vertices_.size()) vertices_.resize(numVerts);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint2d& point) const {
    const Vertex* v = vertexAt(index);
    if (!v) return Acad::eInvalidIndex;
    point = v->point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int index, AcGePoint3d& point) const {
    const Vertex* v = vertexAt(index);
    if (!v) return Acad::eInvalidIndex;
    point.set(v->point.x, v->point.y, elevation_);
    // The vertex and elevation form a point in the plane's coordinates, which is moved to world
    // coordinates unless the normal is z.
    if (!normal_.isEqualTo(AcGeVector3d::kZAxis)) point.transformBy(AcGeMatrix3d::planeToWorld(normal_));
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int index, const AcGePoint2d& point) {
    if (!vertexAt(index)) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    vertices_[index].point = point;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int index, double& bulge) const {
    const Vertex* v = vertexAt(index);
    if (!v) return Acad::eInvalidIndex;
    bulge = v->bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int index, double bulge) {
    if (!vertexAt(index)) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    vertices_[index].bulge = bulge;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const {
    const Vertex* v = vertexAt(index);
    if (!v) return Acad::eInvalidIndex;
    startWidth = v->startWidth;
    endWidth = v->endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth) {
    if (!vertexAt(index)) return Acad::eInvalidIndex;
    if (startWidth < 0 || endWidth < 0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    vertices_[index].startWidth = startWidth;
    vertices_[index].endWidth = endWidth;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& width) const {
    // The first start width is the candidate, and every width of every vertex must equal it
    // exactly. No vertices gives width 0 and eOk.
    width = vertices_.empty() ? 0.0 : vertices_.front().startWidth;
    for (const Vertex& v : vertices_)
        if (v.startWidth != width || v.endWidth != width) return Acad::eNotApplicable;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::setConstantWidth(double width) {
    if (width < 0) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    for (Vertex& v : vertices_) v.startWidth = v.endWidth = width;
    return Acad::eOk;
}

bool AcDbPolyline::hasWidth() const {
    for (const Vertex& v : vertices_)
        if (v.startWidth != 0.0 || v.endWidth != 0.0) return true;
    return false;
}

bool AcDbPolyline::hasBulges() const {
    for (const Vertex& v : vertices_)
        if (v.bulge != 0.0) return true;
    return false;
}

// ---- geometry ----

using cadhost::CurvePath;
using cadhost::PolyVertices;
using cadhost::firstVertexPlane;
using cadhost::shapeVertices;

namespace {

// Builds the chain in plane coordinates, each point at the elevation, with toWorld taken from the
// normal; widths are left out.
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

}  // namespace

void AcDbPolyline::getGeomPath(CurvePath& path) const { verticesOf(*this).addTo(path); }

Acad::ErrorStatus AcDbPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    // The plane passes through the first vertex in world coordinates; an empty polyline gives
    // eNotApplicable.
    return firstVertexPlane(verticesOf(*this), normal_, plane, planarity);
}

Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& xform) {
    PolyVertices vertices = verticesOf(*this);
    AcGeVector3d normal = normal_;
    double elevation = elevation_;
    // The transformation runs on a copy first, so a failure, whether from it or from write access,
    // leaves the polyline untouched.
    if (Acad::ErrorStatus es = cadhost::transformVertices(xform, vertices, normal, elevation)) return es;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Only x and y are kept, since transformVertices put every point at the new elevation, which
    // is stored once in elevation_. Bulges and widths are not changed.
    for (size_t i = 0; i < vertices_.size(); ++i) vertices_[i].point.set(vertices.points[i].x, vertices.points[i].y);
    normal_ = normal;
    elevation_ = elevation;
    return Acad::eOk;
}

AcDbCurve* AcDbPolyline::pieceBetween(double from, double to) const {
    // Parameters run along the segments, i to i + 1 for segment i. With three or more vertices,
    // from 0.5 to 2 takes half the first segment and all of the second.
    const PolyVertices part = verticesOf(*this).between(from, to);
    auto* piece = new AcDbPolyline(static_cast<unsigned int>(part.points.size()));
    // Only points and bulges are passed, in order, to a new polyline that the caller owns.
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
    // A single vertex, or none, has nothing to explode.
    if (numVerts() < 2) return Acad::eNotApplicable;
    CurvePath path;
    getGeomPath(path);
    // The path's pieces become new lines and arcs with this polyline's properties, appended to
    // entitySet.
    cadhost::explodePath(path, normal_, *this, entitySet);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::convertFrom(AcDbEntity*& pPline, bool transferId) {
    const AcDb2dPolyline* source = AcDb2dPolyline::cast(pPline);
    if (!source) return Acad::eIllegalEntityType;
    // Taking over the object id is refused when the source already has one.
    if (transferId && !source->objectId().isNull()) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    vertices_.clear();
    const std::unique_ptr<AcDbObjectIterator> it(source->vertexIterator());
    // Spline control vertices are left out. Each remaining vertex keeps its x, y, bulge and
    // widths, and its z is replaced by the source's elevation.
    for (const AcDb2dVertex* v : shapeVertices(*it))
        vertices_.push_back(Vertex{AcGePoint2d(v->position().x, v->position().y), v->bulge(), v->startWidth(),
                                   v->endWidth()});
    closed_ = source->isClosed();
    elevation_ = source->elevation();
    normal_ = source->normal();
    thickness_ = source->thickness();
    plinegen_ = source->isLinetypeGenerationOn();
    setPropertiesFrom(source);
    cadhost::copyXData(*source, *this);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbPolyline::convertTo(AcDb2dPolyline*& pPline, bool transferId) const {
    // As in convertFrom, keeping the object id is refused once this polyline has one.
    if (transferId && !objectId().isNull()) return Acad::eNotApplicable;
    AcGePoint3dArray points;
    AcGeDoubleArray bulges;
    for (const Vertex& v : vertices_) {
        points.append(AcGePoint3d(v.point.x, v.point.y, elevation_));
        bulges.append(v.bulge);
    }
    // Each vertex is placed at the elevation, and the new polyline goes to the caller through
    // pPline.
    pPline = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, elevation_, closed_, 0.0, 0.0, &bulges);
    const std::unique_ptr<AcDbObjectIterator> it(pPline->vertexIterator());
    size_t i = 0;
    // Widths are set afterwards by walking the new polyline's vertices in order, the i-th taking
    // the widths of vertices_[i].
    for (it->start(); !it->done(); it->step(), ++i) {
        auto* vertex = AcDb2dVertex::cast(it->entity());
        vertex->setStartWidth(vertices_[i].startWidth);
        vertex->setEndWidth(vertices_[i].endWidth);
    }
    pPline->setNormal(normal_);
    pPline->setThickness(thickness_);
    if (plinegen_) pPline->setLinetypeGenerationOn();
    pPline->setPropertiesFrom(this);
    cadhost::copyXData(*this, *pPline);
    return Acad::eOk;
}
