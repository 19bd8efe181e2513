/*
 * Implements 2-D polylines and their vertices. The polyline holds its vertex objects in vertices_,
 * and each setter checks write access before it changes anything. For geometry, the vertices are
 * rebuilt into a PolyVertices list of plane points at the polyline's elevation, each with its
 * bulge. That list feeds the curve path, the plane, trimming to a piece and exploding, while
 * transformBy moves each stored vertex and writes back positions, normal and elevation.
 */
#include "db/polyline2d.h"

#include <memory>

#include "curvepath.h"
#include "planargeometry.h"
#include "setter.h"
#include "vertexlists.h"

ACDB_DEFINE_MEMBERS(AcDb2dVertex, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve)

CADHOST_SETTER(AcDb2dVertex, setVertexType, AcDb::Vertex2dType, type_)
CADHOST_SETTER(AcDb2dVertex, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDb2dVertex, setStartWidth, double, startWidth_)
CADHOST_SETTER(AcDb2dVertex, setEndWidth, double, endWidth_)

Acad::ErrorStatus AcDb2dVertex::setTangent(double angle) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    tangent_ = angle;
    tangentUsed_ = true;
    return Acad::eOk;
}

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& vertices, double elevation, bool closed,
                               double defaultStartWidth, double defaultEndWidth, const AcGeDoubleArray* bulges)
    : VertexPolyline(closed), type_(type), elevation_(elevation), defaultStartWidth_(defaultStartWidth),
      defaultEndWidth_(defaultEndWidth) {
    // Each point keeps only its x and y and takes the elevation as z, so (1,2,5) at elevation 3 is
    // stored as (1,2,3).
    for (int i = 0; i < vertices.length(); ++i) {
        // A missing or short bulges array gives 0 for the rest: three points with bulges {0.5} get
        // 0.5, 0, 0.
        const double bulge = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
        auto* v = new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), bulge, defaultStartWidth,
                                   defaultEndWidth);
        vertices_.items().push_back(v);
    }
}

CADHOST_SETTER(AcDb2dPolyline, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDb2dPolyline, setThickness, double, thickness_)

Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    linetypeGeneration_ = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    linetypeGeneration_ = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::copyFrom(const AcRxObject* other) {
    const AcDb2dPolyline* source = AcDb2dPolyline::cast(other);
    if (!source) return Acad::eNotThatKindOfClass;
    if (source == this) return Acad::eOk;
    // Only an object with no object id, one not yet in a database, is overwritten; otherwise
    // eNotApplicable.
    if (!objectId().isNull()) return Acad::eNotApplicable;
    AcDb2dPolyline copy(*source);
    // Own vertices are released first, and the swap below then gives this object the vertex list
    // of copy.
    vertices_.release(*this);
    *this = copy;  // the vertex list is not assigned: it takes the copy's vertices
    vertices_.items().swap(copy.vertices_.items());
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    elevation_ = elevation;
    // Every stored vertex gets the new z, control vertices included.
    for (AcDb2dVertex* v : vertices_.items()) v->position_.z = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::convertToPolyType(AcDb::Poly2dType type) {
    if (type == type_) return Acad::eOk;
    // The only conversion done is to the simple type; any other new type gives eNotApplicable
    // before the write check.
    if (type != AcDb::k2dSimplePoly) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // straighten gets the vertex list, a test that picks spline-fit and curve-fit vertex types,
    // and an action that makes a vertex a plain k2dVertex.
    straighten(
        vertices_, [](AcDb::Vertex2dType t) { return t == AcDb::k2dSplineFitVertex || t == AcDb::k2dCurveFitVertex; },
        [](AcDb2dVertex& v) { v.type_ = AcDb::k2dVertex; });
    type_ = type;
    return Acad::eOk;
}

// ---- geometry ----

using cadhost::CurvePath;
using cadhost::PolyVertices;
using cadhost::firstVertexPlane;
using cadhost::shapeVertices;

namespace {

PolyVertices verticesOf(const AcDb2dPolyline& pline) {
    PolyVertices vertices;
    vertices.closed = pline.isClosed();
    vertices.toWorld = AcGeMatrix3d::planeToWorld(pline.normal());
    const std::unique_ptr<AcDbObjectIterator> it(pline.vertexIterator());
    for (const AcDb2dVertex* v : shapeVertices(*it)) {
        // The vertex's own z is ignored: each point takes the polyline's elevation, in the plane
        // set by the normal.
        vertices.points.emplace_back(v->position().x, v->position().y, pline.elevation());
        vertices.bulges.push_back(v->bulge());
    }
    return vertices;
}

}  // namespace

void AcDb2dPolyline::getGeomPath(CurvePath& path) const { verticesOf(*this).addTo(path); }

Acad::ErrorStatus AcDb2dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    return firstVertexPlane(verticesOf(*this), normal_, plane, planarity);
}

Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& xform) {
    // Every vertex moves, the control vertices too.
    PolyVertices vertices;
    vertices.toWorld = AcGeMatrix3d::planeToWorld(normal_);
    // This walks vertices_ directly, so control vertices move too, and the points keep the order
    // of vertices_ for the write-back.
    for (const AcDb2dVertex* v : vertices_.items()) {
        vertices.points.emplace_back(v->position_.x, v->position_.y, elevation_);
        vertices.bulges.push_back(v->bulge_);
    }
    AcGeVector3d normal = normal_;
    double elevation = elevation_;
    // The new normal and elevation go into locals, and the write check comes after, so a failing
    // transformation or a read-only object leaves everything unchanged.
    if (Acad::ErrorStatus es = cadhost::transformVertices(xform, vertices, normal, elevation)) return es;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Positions are written back by index, while bulges and widths stay as they were.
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
    // The piece is an open simple polyline at the same elevation with zero default widths, and the
    // caller owns it.
    auto* piece = new AcDb2dPolyline(AcDb::k2dSimplePoly, points, elevation_, false, 0.0, 0.0, &bulges);
    piece->normal_ = normal_;
    piece->thickness_ = thickness_;
    return piece;
}

Acad::ErrorStatus AcDb2dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
    if (verticesOf(*this).segments() == 0) return Acad::eNotApplicable;
    CurvePath path;
    getGeomPath(path);
    cadhost::explodePath(path, normal_, *this, entitySet);
    return Acad::eOk;
}
