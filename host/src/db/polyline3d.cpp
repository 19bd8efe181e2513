/*
 * Implements 3-D polylines and their vertices, whose positions are stored in world coordinates
 * with no bulges. For geometry, the non-control vertices are collected into a PolyVertices list
 * with zero bulges. That list feeds the curve path, the plane, trimming and exploding, while
 * transformBy applies the matrix to each stored vertex directly.
 */
#include "db/polyline3d.h"

#include <memory>

#include "curvepath.h"
#include "planargeometry.h"
#include "setter.h"
#include "vertexlists.h"

ACDB_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve)

CADHOST_SETTER(AcDb3dPolylineVertex, setVertexType, AcDb::Vertex3dType, type_)
CADHOST_SETTER(AcDb3dPolylineVertex, setPosition, const AcGePoint3d&, position_)

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : VertexPolyline(closed), type_(type) {
    for (const AcGePoint3d& p : vertices) vertices_.items().push_back(new AcDb3dPolylineVertex(p));
}

Acad::ErrorStatus AcDb3dPolyline::convertToPolyType(AcDb::Poly3dType type) {
    if (type == type_) return Acad::eOk;
    // The only target is the simple type; any other new type gives eNotApplicable.
    if (type != AcDb::k3dSimplePoly) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // The test picks k3dFitVertex vertices, and the action resets a vertex to k3dSimpleVertex.
    straighten(
        vertices_, [](AcDb::Vertex3dType t) { return t == AcDb::k3dFitVertex; },
        [](AcDb3dPolylineVertex& v) { v.type_ = AcDb::k3dSimpleVertex; });
    type_ = type;
    return Acad::eOk;
}

// ---- geometry ----

using cadhost::CurvePath;
using cadhost::PolyVertices;

namespace {

PolyVertices verticesOf(const AcDb3dPolyline& pline) {
    PolyVertices vertices;
    vertices.closed = pline.isClosed();
    const std::unique_ptr<AcDbObjectIterator> it(pline.vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        const auto* v = AcDb3dPolylineVertex::cast(it->entity());
        // Entities that are not 3-D vertices, and control vertices, are skipped, so only vertices
        // on the curve enter the shape.
        if (!v || v->vertexType() == AcDb::k3dControlVertex) continue;
        vertices.points.push_back(v->position());
        // Every segment is straight, so each bulge is 0.
        vertices.bulges.push_back(0.0);
    }
    return vertices;
}

}  // namespace

void AcDb3dPolyline::getGeomPath(CurvePath& path) const { verticesOf(*this).addTo(path); }

Acad::ErrorStatus AcDb3dPolyline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    const PolyVertices vertices = verticesOf(*this);
    // With no vertices there is no plane; otherwise the plane is fitted through the points,
    // anchored at the first.
    if (vertices.points.empty()) return Acad::eNotApplicable;
    cadhost::planeThrough(vertices.points, vertices.points.front(), plane, planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& xform) {
    // After the write check, every vertex is mapped by the matrix, control vertices included, with
    // no normal or elevation to update.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    for (AcDb3dPolylineVertex* v : vertices_.items()) v->position_ = xform * v->position_;
    return Acad::eOk;
}

AcDbCurve* AcDb3dPolyline::pieceBetween(double from, double to) const {
    const PolyVertices part = verticesOf(*this).between(from, to);
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : part.points) points.append(p);
    return new AcDb3dPolyline(AcDb::k3dSimplePoly, points, false);
}

Acad::ErrorStatus AcDb3dPolyline::explode(AcDbVoidPtrArray& entitySet) const {
    if (verticesOf(*this).segments() == 0) return Acad::eNotApplicable;
    CurvePath path;
    getGeomPath(path);
    // The z axis serves as the normal here, as this polyline keeps none.
    cadhost::explodePath(path, AcGeVector3d::kZAxis, *this, entitySet);
    return Acad::eOk;
}
