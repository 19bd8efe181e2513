#include "db/polyline.h"

#include <cmath>

#include "ge/matrix3d.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbPolyline, AcDbCurve)

CADHOST_SETTER(AcDbPolyline, setClosed, bool, closed_)
CADHOST_SETTER(AcDbPolyline, setElevation, double, elevation_)
CADHOST_SETTER(AcDbPolyline, setNormal, const AcGeVector3d&, normal_)
CADHOST_SETTER(AcDbPolyline, setThickness, double, thickness_)
CADHOST_SETTER(AcDbPolyline, setPlinegen, bool, plinegen_)

const AcDbPolyline::Vertex* AcDbPolyline::vertexAt(unsigned int index) const {
    return index < vertices_.size() ? &vertices_[index] : nullptr;
}

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int index, const AcGePoint2d& point, double bulge,
                                            double startWidth, double endWidth) {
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
