// Reading line strings from drawing entities and writing them to lightweight polylines.
#include <cmath>
#include <vector>

#include "arcpoints.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "dbroutines.h"
#include "linestring.h"
#include "segmentgeometry.h"

namespace {

// A lightweight polyline's vertices, closed flag and elevation, kept to be
// put back when a write fails.
class LwPolylineState {
public:
    // Stores every vertex's point, bulge and widths, plus the closed flag and elevation.
    explicit LwPolylineState(const AcDbPolyline& polyline)
        : closed_(polyline.isClosed()), elevation_(polyline.elevation()) {
        for (unsigned int i = 0; i < polyline.numVerts(); ++i) {
            Vertex v;
            polyline.getPointAt(i, v.point);
            polyline.getBulgeAt(i, v.bulge);
            polyline.getWidthsAt(i, v.startWidth, v.endWidth);
            vertices_.push_back(v);
        }
    }

    // A polyline that is not write-enabled cannot have been changed.
    void Restore(AcDbPolyline& polyline) const {
        if (!polyline.isWriteEnabled()) return;
        // Clears all vertices before the stored ones are added back in order.
        polyline.reset(false, 0);
        for (unsigned int i = 0; i < vertices_.size(); ++i) {
            const Vertex& v = vertices_[i];
            polyline.addVertexAt(i, v.point, v.bulge, v.startWidth, v.endWidth);
        }
        polyline.setClosed(closed_);
        polyline.setElevation(elevation_);
    }

private:
    struct Vertex {
        AcGePoint2d point;
        double bulge = 0.0;
        double startWidth = 0.0;
        double endWidth = 0.0;
    };
    std::vector<Vertex> vertices_;
    bool closed_;
    double elevation_;
};

// Turns a 2-D polyline into a new lightweight one for reading; it is replaceable through
// SetLwPolylineFrom2dConverter.
LwPolylineFrom2dConverter lwPolylineFrom2d = Convert2dPolylineToLw;

}  // namespace

void SetLwPolylineFrom2dConverter(LwPolylineFrom2dConverter converter) {
    // A null converter brings back the default.
    lwPolylineFrom2d = converter ? converter : Convert2dPolylineToLw;
}

Acad::ErrorStatus GxLineString::SetFromLwPolyline(const AcDbPolyline* polyline) {
    Reset();
    // The string is emptied first, so every failure leaves it empty.
    if (!polyline || polyline->numVerts() < 2) return Acad::eInvalidInput;
    Acad::ErrorStatus es = Acad::eOk;
    for (unsigned int i = 0; es == Acad::eOk && i < polyline->numVerts(); ++i) {
        AcGePoint2d point;
        double bulge = 0.0;
        es = polyline->getPointAt(i, point);
        if (es == Acad::eOk) es = polyline->getBulgeAt(i, bulge);
        // Each bulge goes through SetBulgeAt, so in the base string a nonzero bulge fails the
        // read.
        if (es == Acad::eOk) es = SetBulgeAt(InsertVertexAt(vertices.length(), point), bulge);
    }
    closed = polyline->isClosed();
    if (es != Acad::eOk) Reset();
    return es;
}

Acad::ErrorStatus GxLineString::SetFromArc(const AcDbArc* arc) {
    AcGePoint3d start, middle, end;
    GetArcPoints(*arc, start, middle, end);
    // A 2-D string cannot hold an arc whose ends lie at different heights.
    if (start.z != end.z) return Acad::eInvalidInput;
    return SetFromCircArc(AcGeCircArc2d({start.x, start.y}, {middle.x, middle.y}, {end.x, end.y}));
}

Acad::ErrorStatus GxLineString::SetFromLine(const AcDbLine* line) {
    const AcGePoint3d start = line->startPoint(), end = line->endPoint();
    if (start.z != end.z) return Acad::eInvalidInput;
    Reset();
    InsertVertexAt(0, {start.x, start.y});
    InsertVertexAt(1, {end.x, end.y});
    return Acad::eOk;
}

Acad::ErrorStatus GxLineString::SetFromEntity(const AcDbEntity* entity) {
    // Checked in this order; any other entity gives eNotThatKindOfClass.
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) return SetFromLwPolyline(polyline);
    if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) return SetFrom2dPolyline(polyline2d);
    if (const AcDbLine* line = AcDbLine::cast(entity)) return SetFromLine(line);
    if (const AcDbArc* arc = AcDbArc::cast(entity)) return SetFromArc(arc);
    return Acad::eNotThatKindOfClass;
}

Acad::ErrorStatus GxLineString::SetFrom2dPolyline(const AcDb2dPolyline* polyline) {
    AcDbPolyline* converted = nullptr;
    auto es = static_cast<Acad::ErrorStatus>(lwPolylineFrom2d(polyline, converted));
    // The converted polyline is deleted once it has been read, and also when conversion fails.
    const std::unique_ptr<AcDbPolyline> temporary(converted);
    if (es == Acad::eOk) es = SetFromLwPolyline(temporary.get());
    return es;
}

Acad::ErrorStatus GxLineString::SetFromCircArc(const AcGeCircArc2d& arc) {
    const bool isCircle = arc.isClosed();
    AcGePoint2d first = arc.startPoint(), second = arc.endPoint();
    double firstBulge = ArcBulge(arc), secondBulge = 0.0;
    if (isCircle) {
        // A full circle is stored as two half arcs, from top to bottom and back, with bulge 1 or
        // -1 and the string closed.
        first = arc.center() + AcGeVector2d::kYAxis * arc.radius();
        second = arc.center() - AcGeVector2d::kYAxis * arc.radius();
        firstBulge = secondBulge = arc.isClockWise() ? -1.0 : 1.0;
    }
    Reset();
    InsertVertexAt(0, first);
    InsertVertexAt(1, second);
    Acad::ErrorStatus es = SetBulgeAt(0, firstBulge);
    if (es == Acad::eOk) es = SetBulgeAt(1, secondBulge);
    closed = isCircle;
    if (es != Acad::eOk) Reset();
    return es;
}

Acad::ErrorStatus GxLineString::WriteToLwPolyline(AcDbPolyline* polyline) const {
    return WriteToLwPolylineAt(polyline, 0.0);
}

Acad::ErrorStatus GxLineString::WriteToLwPolylineAt(AcDbPolyline* polyline, double elevation) const {
    if (!polyline) return Acad::eNullObjectPointer;
    const LwPolylineState original(*polyline);
    Acad::ErrorStatus es = WritePointsToLwPolyline(polyline, vertices.asArrayPtr(),
                                                   vertices.asArrayPtr() + vertices.length(), elevation, IsClosed());
    // Points go out first with zero bulges; bulges are written only when some segment is an arc.
    if (es != Acad::eOk || !HasBulges()) return es;
    for (int i = 0; es == Acad::eOk && i < vertices.length(); ++i) es = polyline->setBulgeAt(i, GetBulgeAt(i));
    // A failed bulge write puts the polyline back as it was before either step.
    if (es != Acad::eOk) original.Restore(*polyline);
    return es;
}

AcDbPolyline* GxLineString::NewLwPolyline() const {
    auto polyline = std::make_unique<AcDbPolyline>();
    // A polyline that fails the write is deleted and nullptr is returned.
    if (WriteToLwPolyline(polyline.get()) != Acad::eOk) return nullptr;
    return polyline.release();
}

Acad::ErrorStatus WritePointsToLwPolyline(AcDbPolyline* polyline, const AcGePoint2d* first, const AcGePoint2d* last,
                                          double elevation, bool closed) {
    if (!polyline) return Acad::eNullObjectPointer;
    const LwPolylineState original(*polyline);
    const auto count = static_cast<unsigned int>(last - first);
    Acad::ErrorStatus es = Acad::eOk;
    while (es == Acad::eOk && polyline->numVerts() > count) es = polyline->removeVertexAt(polyline->numVerts() - 1);
    for (unsigned int i = 0; es == Acad::eOk && i < count; ++i) {
        if (i >= polyline->numVerts()) es = polyline->addVertexAt(i, AcGePoint2d::kOrigin, 0.0, -1.0, -1.0);
        if (es == Acad::eOk) es = polyline->setPointAt(i, first[i]);
        if (es == Acad::eOk) es = polyline->setBulgeAt(i, 0.0);
    }
    if (es == Acad::eOk) es = polyline->setClosed(closed);
    if (es == Acad::eOk) es = polyline->setElevation(elevation);
    // Any failure restores the snapshot taken on entry.
    if (es != Acad::eOk) original.Restore(*polyline);
    return es;
}
