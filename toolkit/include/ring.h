#pragma once
// IRing<T>: the closed-ring form of a line-string class T. A ring always has
// the closing segment from its last vertex to vertex 0, reads only closed
// curves from the drawing, and tells whether a point lies inside it.
#include <memory>

#include "ge/ray2d.h"
#include "linestring.h"
#include "owneditems.h"
#include "polygon.h"
#include "segmentgeometry.h"

class AcDbEntity;

namespace ring_detail {
// Whether the entity is a closed curve.
bool IsClosedCurve(const AcDbEntity* entity);
// How often the ray from point towards +y crosses the arc, by the polygons'
// half-open rule applied to each part of the arc that runs one way in x: a
// ray through a joint counts once, a ray that only touches the arc not at
// all. The point is not on the arc.
int ArcCrossingsOfUpwardRay(const AcGeCircArc2d& arc, const AcGePoint2d& point);
}  // namespace ring_detail

template <class T>
class IRing : public T {
public:
    // Empty and closed.
    IRing() { this->closed = true; }
    // T's copy of source, closed.
    explicit IRing(const T& source) : T(source) { this->closed = true; }
    IRing(const IRing& other) = default;

    bool IsClosed() const override { return true; }
    // A new ring of the same class.
    IRing* CopyAsRing() const override { return new IRing(*this); }
    // T's SetPoints, then closed.
    void SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) override {
        T::SetPoints(first, last);
        this->closed = true;
    }
    // 3, nothing changed, unless the entity is a closed curve; else T's reading.
    Acad::ErrorStatus SetFromEntity(const AcDbEntity* entity) override {
        if (!ring_detail::IsClosedCurve(entity)) return Acad::eInvalidInput;
        return T::SetFromEntity(entity);
    }

    // 1 inside, 0 on the boundary, -1 outside.
    virtual int PointContainment(const AcGePoint2d& point, const AcGeTol& tol = AcGeContext::gTol) const;

    // Cuts lineString where it meets this ring and appends the pieces inside
    // and outside the ring to the two lists (owned by their holder), each in
    // reverse order of its place along the line string. 0 with nothing filed
    // when lineString does not meet the ring. 3 when a piece runs along the
    // boundary; then the pieces of this clip are destroyed and the lists hold
    // only what they held before.
    Acad::ErrorStatus ClipLineString(const GxLineString& lineString, AcArray<GxLineString*>& inside,
                                     AcArray<GxLineString*>& outside,
                                     const AcGeTol& tol = AcGeContext::gTol) const;
};

// The rings without bulges need only the vertices; with bulges a ray towards
// +y counts its crossings of every segment by the same half-open rule, arcs
// included.
template <class T>
int IRing<T>::PointContainment(const AcGePoint2d& point, const AcGeTol& tol) const {
    const AcGePoint2dArray& points = this->Vertices();
    if (!this->HasBulges()) return PointInPolygon(points.begin(), points.end(), point, tol);
    int crossings = 0;
    for (int i = 0; i < points.length(); ++i) {
        const std::unique_ptr<AcGeCurve2d> segment = this->GetSegmentAt(i);
        if (segment->isKindOf(AcGe::kCircArc2d)) {
            const auto& arc = static_cast<const AcGeCircArc2d&>(*segment);
            if (arc.isOn(point, tol)) return 0;
            crossings += ring_detail::ArcCrossingsOfUpwardRay(arc, point);
            continue;
        }
        switch (polygon_detail::CrossingOfUpwardRay(points[i], points[(i + 1) % points.length()], point, tol)) {
        case polygon_detail::EdgeCrossing::kOnEdge: return 0;
        case polygon_detail::EdgeCrossing::kCrosses: ++crossings; break;
        case polygon_detail::EdgeCrossing::kMisses: break;
        }
    }
    return crossings % 2 == 1 ? 1 : -1;
}

template <class T>
Acad::ErrorStatus IRing<T>::ClipLineString(const GxLineString& lineString, AcArray<GxLineString*>& inside,
                                           AcArray<GxLineString*>& outside, const AcGeTol& tol) const {
    AcGeDoubleArray params;
    if (GxLineString::GetIntersectionParams(lineString, *this, params, tol) == 0) return Acad::eOk;
    AcArray<GxLineString*> pieces;
    Acad::ErrorStatus es = lineString.SplitAtParams(params, pieces);
    AcArray<GxLineString*> newInside, newOutside;
    for (int i = pieces.length() - 1; es == Acad::eOk && i >= 0; --i) {
        std::unique_ptr<GxLineString> piece(pieces[i]);
        pieces.removeLast();
        AcGePoint2d middle;
        if (!piece->GetPointAtParam(piece->EndParam() / 2.0, middle)) continue;
        switch (PointContainment(middle, AcGeContext::gTol)) {
        case 1: newInside.append(piece.release()); break;
        case -1: newOutside.append(piece.release()); break;
        default: es = Acad::eInvalidInput; break;
        }
    }
    if (es != Acad::eOk) {
        DeleteOwnedItems(pieces);
        DeleteOwnedItems(newInside);
        DeleteOwnedItems(newOutside);
        return es;
    }
    inside.append(newInside);
    outside.append(newOutside);
    return Acad::eOk;
}
