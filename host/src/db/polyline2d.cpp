#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDb2dVertex, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDb2dPolyline, AcDbCurve)
ACDB_DEFINE_MEMBERS(AcDb3dPolylineVertex, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDb3dPolyline, AcDbCurve)

namespace {

// Appends VERTEX to an owner's list: it takes the owner's properties first.
template <class Vertex>
Acad::ErrorStatus appendTo(cadhost::SubEntityList<Vertex>& list, AcDbEntity& owner, Vertex* vertex,
                           AcDbObjectId& id) {
    if (!vertex) return Acad::eNullEntityPointer;
    if (!vertex->objectId().isNull()) return Acad::eAlreadyInDb;
    vertex->setPropertiesFrom(&owner);
    return list.append(owner, vertex, &id);
}

// Straightens a fitted polyline: the generated vertices (IS_FIT) go, the
// others are kept and made plain (MAKE_PLAIN).
template <class Vertex, class IsFit, class MakePlain>
void straighten(cadhost::SubEntityList<Vertex>& list, IsFit isFit, MakePlain makePlain) {
    std::vector<Vertex*> kept;
    for (Vertex* v : list.items()) {
        if (isFit(v->vertexType())) {
            cadhost::dropSubentity(v);
            continue;
        }
        makePlain(*v);
        kept.push_back(v);
    }
    list.items() = std::move(kept);
}

}  // namespace

// ---- 2-D ----

CADHOST_SETTER(AcDb2dVertex, setVertexType, AcDb::Vertex2dType, type_)
CADHOST_SETTER(AcDb2dVertex, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDb2dVertex, setBulge, double, bulge_)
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
    : type_(type), closed_(closed), elevation_(elevation), defaultStartWidth_(defaultStartWidth),
      defaultEndWidth_(defaultEndWidth) {
    for (int i = 0; i < vertices.length(); ++i) {
        const double bulge = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
        auto* v = new AcDb2dVertex(AcGePoint3d(vertices[i].x, vertices[i].y, elevation), bulge, defaultStartWidth,
                                   defaultEndWidth);
        vertices_.items().push_back(v);
    }
}

AcDb2dPolyline::~AcDb2dPolyline() { vertices_.release(*this); }

CADHOST_SETTER(AcDb2dPolyline, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDb2dPolyline, setThickness, double, thickness_)
CADHOST_SETTER(AcDb2dPolyline, setDefaultStartWidth, double, defaultStartWidth_)
CADHOST_SETTER(AcDb2dPolyline, setDefaultEndWidth, double, defaultEndWidth_)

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
    if (!objectId().isNull()) return Acad::eNotApplicable;
    AcDb2dPolyline copy(*source);
    vertices_.release(*this);
    *this = copy;  // the vertex list is not assigned: it takes the copy's vertices
    vertices_.items().swap(copy.vertices_.items());
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    closed_ = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    closed_ = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::setElevation(double elevation) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    elevation_ = elevation;
    for (AcDb2dVertex* v : vertices_.items()) v->position_.z = elevation;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::convertToPolyType(AcDb::Poly2dType type) {
    if (type == type_) return Acad::eOk;
    if (type != AcDb::k2dSimplePoly) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    straighten(
        vertices_, [](AcDb::Vertex2dType t) { return t == AcDb::k2dSplineFitVertex || t == AcDb::k2dCurveFitVertex; },
        [](AcDb2dVertex& v) { v.type_ = AcDb::k2dVertex; });
    type_ = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* vertex) {
    AcDbObjectId id;
    return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* vertex) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    if (vertex && vertex->objectId().isNull()) vertex->position_.z = elevation_;
    return appendTo(vertices_, *this, vertex, id);
}

AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const { return new AcDbObjectIterator(vertices_.entities()); }

Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const {
    return vertices_.open(*this, vertex, id, mode, openErased);
}

void AcDb2dPolyline::addedToDatabase() {
    AcDbCurve::addedToDatabase();
    vertices_.addToDatabase(*this);
}

std::vector<AcDbEntity*> AcDb2dPolyline::subentities() const { return vertices_.entities(); }

// ---- 3-D ----

CADHOST_SETTER(AcDb3dPolylineVertex, setVertexType, AcDb::Vertex3dType, type_)
CADHOST_SETTER(AcDb3dPolylineVertex, setPosition, const AcGePoint3d&, position_)

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType type, const AcGePoint3dArray& vertices, bool closed)
    : type_(type), closed_(closed) {
    for (const AcGePoint3d& p : vertices) vertices_.items().push_back(new AcDb3dPolylineVertex(p));
}

AcDb3dPolyline::~AcDb3dPolyline() { vertices_.release(*this); }

Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    closed_ = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    closed_ = false;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::convertToPolyType(AcDb::Poly3dType type) {
    if (type == type_) return Acad::eOk;
    if (type != AcDb::k3dSimplePoly) return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    straighten(
        vertices_, [](AcDb::Vertex3dType t) { return t == AcDb::k3dFitVertex; },
        [](AcDb3dPolylineVertex& v) { v.type_ = AcDb::k3dSimpleVertex; });
    type_ = type;
    return Acad::eOk;
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* vertex) {
    AcDbObjectId id;
    return appendVertex(id, vertex);
}

Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* vertex) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    return appendTo(vertices_, *this, vertex, id);
}

AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const { return new AcDbObjectIterator(vertices_.entities()); }

Acad::ErrorStatus AcDb3dPolyline::openVertex(AcDb3dPolylineVertex*& vertex, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const {
    return vertices_.open(*this, vertex, id, mode, openErased);
}

void AcDb3dPolyline::addedToDatabase() {
    AcDbCurve::addedToDatabase();
    vertices_.addToDatabase(*this);
}

std::vector<AcDbEntity*> AcDb3dPolyline::subentities() const { return vertices_.entities(); }
