/*
 * Extends GxLineString with one elevation shared by every vertex. The 2-D vertices stay in the
 * base class, and the elevation supplies z when points are read out as 3-D, written to a
 * lightweight polyline or compared with another contour. Setting points from raw arrays resets the
 * elevation to 0. Setting them from an entity takes the elevation from that entity, but only after
 * the base class has read the entity successfully.
 */
#include "contour3d.h"

#include <cmath>

#include "arcpoints.h"
#include "db/line.h"
#include "db/polyline.h"
#include "pointconversion.h"
#include "ring.h"

void GxContour3d::Reset() {
    GxLineString::Reset();
    elevation = 0.0;
}

int GxContour3d::GetPoints3d(AcGePoint3dArray& out) const {
    Point2dArrayTo3d(vertices, elevation, out);
    return out.length();
}

GxContour3d* GxContour3d::Copy() const {
    return new GxContour3d(*this);
}

GxContour3d* GxContour3d::CopyVertices(int first, int count) const {
    return new GxContour3d(*this, first, count);
}

GxLineString* GxContour3d::CopyAsRing() const {
    return new IRing<GxContour3d>(*this);
}

void GxContour3d::TransformBy(const AcGeMatrix3d& matrix) {
    GxLineString::TransformBy(matrix);
    // Only the matrix's translation z is added. For example, a move by (3, 4, 10) lifts an
    // elevation of 2.0 to 12.0.
    elevation += matrix.translation().z;
}

bool GxContour3d::IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags,
                                const AcGeTol& tol) const {
    // Unless Z is ignored, a vertex can only match one of another GxContour3d whose elevation lies
    // within the point tolerance; any other kind of line string never matches.
    if (!(flags & kGxIgnoreZ)) {
        const auto* contour = dynamic_cast<const GxContour3d*>(&other);
        if (!contour || std::fabs(contour->elevation - elevation) >= tol.equalPoint()) return false;
    }
    return GxLineString::IsVertexEqual(index, other, otherIndex, flags, tol);
}

void GxContour3d::SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) {
    GxLineString::SetPoints(first, last);
    elevation = 0.0;
}

bool GxContour3d::GetPoint3dAtParam(double param, AcGePoint3d& out) const {
    AcGePoint2d point;
    if (!GetPointAtParam(param, point)) return false;
    out.set(point.x, point.y, elevation);
    return true;
}

Acad::ErrorStatus GxContour3d::SetFromLwPolyline(const AcDbPolyline* polyline) {
    const Acad::ErrorStatus es = GxLineString::SetFromLwPolyline(polyline);
    if (es == Acad::eOk) elevation = polyline->elevation();
    return es;
}

Acad::ErrorStatus GxContour3d::SetFromArc(const AcDbArc* arc) {
    const Acad::ErrorStatus es = GxLineString::SetFromArc(arc);
    if (es == Acad::eOk) {
        AcGePoint3d start, middle, end;
        GetArcPoints(*arc, start, middle, end);
        // An arc's elevation is the z of the start point that GetArcPoints returns.
        elevation = start.z;
    }
    return es;
}

Acad::ErrorStatus GxContour3d::SetFromLine(const AcDbLine* line) {
    const Acad::ErrorStatus es = GxLineString::SetFromLine(line);
    // Only the line's start z is read; its end z plays no part.
    if (es == Acad::eOk) elevation = line->startPoint().z;
    return es;
}

Acad::ErrorStatus GxContour3d::WriteToLwPolyline(AcDbPolyline* polyline) const {
    return WriteToLwPolylineAt(polyline, elevation);
}
