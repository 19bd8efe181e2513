/*
 * Extends the 2-D string with one z per vertex, held in zValues at the same index as vertices.
 * Each vertex edit is overridden to make the same change to zValues, which keeps the two arrays in
 * step. Along a segment z varies linearly with the parameter. That is used for points, inserted
 * vertices, arc midpoints and the redundancy test. Lines, arcs and 3-D polylines can be read, and
 * strings without bulges can be written to a 3-D polyline.
 */
#include "linestring3d.h"

#include <algorithm>
#include <cmath>

#include "arcpoints.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline3d.h"
#include "ge/circarc3d.h"
#include "ge/lineseg3d.h"
#include "linestringindex.h"
#include "pointconversion.h"
#include "ring.h"

int GxLineString3d::InsertVertexAt(int index, const AcGePoint2d& point) {
    GxLineString::InsertVertexAt(index, point);
    // A new vertex gets z 0. Callers that know the height set it through the returned index.
    zValues.insertAt(index, 0.0);
    return index;
}

int GxLineString3d::RemoveVertexAt(int index) {
    if (vertices.isEmpty()) return 0;
    GxLineString::RemoveVertexAt(index);
    zValues.removeAt(index);
    return vertices.length();
}

void GxLineString3d::Reset() {
    GxLineString::Reset();
    zValues.removeAll();
}

int GxLineString3d::GetPoints3d(AcGePoint3dArray& out) const {
    Point2dArrayTo3dWithZ(vertices, zValues, out);
    return out.length();
}

GxLineString3d* GxLineString3d::Copy() const {
    return new GxLineString3d(*this);
}

GxLineString3d* GxLineString3d::CopyVertices(int first, int count) const {
    return new GxLineString3d(*this, first, count);
}

GxLineString* GxLineString3d::CopyAsRing() const {
    return new IRing<GxLineString3d>(*this);
}

void GxLineString3d::TransformBy(const AcGeMatrix3d& matrix) {
    GxLineString::TransformBy(matrix);
    const double dz = matrix.translation().z;
    // The z part of the translation shifts every height.
    for (double& z : zValues) z += dz;
}

Acad::ErrorStatus GxLineString3d::Append(const GxLineString& other, const AcGeTol& tol, int flags) {
    const Acad::ErrorStatus es = GxLineString::Append(other, tol, flags);
    const auto* other3d = dynamic_cast<const GxLineString3d*>(&other);
    if (es != Acad::eOk || !other3d) return es;
    const int k = other3d->zValues.length();
    const int n = zValues.length();
    // The appended vertices are the last k, so the other string's heights are copied over that
    // tail. A 2-D other leaves them as inserted.
    std::copy(other3d->zValues.begin(), other3d->zValues.end(), zValues.begin() + (n - k));
    return Acad::eOk;
}

GxLineString3d& GxLineString3d::Reverse() {
    GxLineString::Reverse();
    zValues.reverse();
    return *this;
}

int GxLineString3d::InsertVertexAtParam(double param) {
    AcGePoint3d point;
    // The 3-D point is computed before the insert, since the insert renumbers the parameters. A
    // failure returns -1 before zValues is touched.
    if (!GetPoint3dAtParam(param, point)) return -1;
    const int index = GxLineString::InsertVertexAtParam(param);
    zValues[index] = point.z;
    return index;
}

bool GxLineString3d::RemoveVertexIfRedundant(int index, int flags, const AcGeTol& tol) {
    const int n = vertices.length();
    if (index <= 0 || index >= n || (!IsClosed() && index == n - 1)) return false;
    if (!(flags & kGxIgnoreZ)) {
        const int prev = WrapIndex(index - 1, n);
        const int next = WrapIndex(index + 1, n);
        const auto lengthOf = [this](int segmentIndex) {
            const std::unique_ptr<AcGeCurve2d> segment = GetSegmentAt(segmentIndex);
            AcGeInterval range;
            segment->getInterval(range);
            return segment->length(range.lowerBound(), range.upperBound());
        };
        // Z must match linear interpolation by 2-D length. With lengths 3 and 1 and neighbour
        // heights 0 and 4, expected is 3. kGxIgnoreZ skips this test.
        const double before = lengthOf(prev), total = before + lengthOf(index);
        const double share = total > 0.0 ? before / total : 0.0;
        const double expected = zValues[prev] + share * (zValues[next] - zValues[prev]);
        if (std::fabs(zValues[index] - expected) >= tol.equalPoint()) return false;
    }
    return GxLineString::RemoveVertexIfRedundant(index, flags, tol);
}

bool GxLineString3d::IsVertexEqual(int index, const GxLineString& other, int otherIndex, int flags,
                                   const AcGeTol& tol) const {
    if (!(flags & kGxIgnoreZ)) {
        const auto* other3d = dynamic_cast<const GxLineString3d*>(&other);
        // Unless z is ignored, a 2-D other never matches and heights must agree within tolerance.
        if (!other3d || std::fabs(zValues[index] - other3d->zValues[otherIndex]) >= tol.equalPoint()) return false;
    }
    return GxLineString::IsVertexEqual(index, other, otherIndex, flags, tol);
}

void GxLineString3d::RotateStart(int index) {
    if (index == 0) return;
    GxLineString::RotateStart(index);
    std::rotate(zValues.begin(), zValues.begin() + index, zValues.end());
}

void GxLineString3d::SetPoints(const AcGePoint2d* first, const AcGePoint2d* last) {
    GxLineString::SetPoints(first, last);
    zValues.setLogicalLength(vertices.length());
    // Every height is reset to 0.
    std::fill(zValues.begin(), zValues.end(), 0.0);
}

std::unique_ptr<AcGeCurve3d> GxLineString3d::GetSegment3dAt(int index) const {
    if (index < 0 || index >= SegmentCount()) return nullptr;
    const int next = (index + 1) % vertices.length();
    const AcGePoint3d start(vertices[index].x, vertices[index].y, zValues[index]);
    const AcGePoint3d end(vertices[next].x, vertices[next].y, zValues[next]);
    if (std::fabs(GetBulgeAt(index)) < AcGeContext::gTol.equalPoint() || start.isEqualTo(end))
        return std::make_unique<AcGeLineSeg3d>(start, end);
    AcGePoint3d middle;
    // The arc passes through the point at the segment's middle parameter, whose z is interpolated.
    if (!GetPoint3dAtParam(index + 0.5, middle)) return nullptr;
    return std::make_unique<AcGeCircArc3d>(start, middle, end);
}

bool GxLineString3d::GetPoint3dAtParam(double param, AcGePoint3d& out) const {
    AcGePoint2d point;
    if (!GetPointAtParam(param, point)) return false;
    out.set(point.x, point.y, ZAtParam(param));
    return true;
}

double GxLineString3d::ZAtParam(double param) const {
    const int n = vertices.length();
    if (n == 1) return zValues[0];
    // The index is clamped, so the end parameter uses the last segment with weight 1. With heights
    // 0 and 10, param 0.3 gives 3.
    const int i = std::min(static_cast<int>(std::floor(param)), SegmentCount() - 1);
    return zValues[i] + (zValues[(i + 1) % n] - zValues[i]) * (param - i);
}

Acad::ErrorStatus GxLineString3d::SetFromLwPolyline(const AcDbPolyline* polyline) {
    const Acad::ErrorStatus es = GxLineString::SetFromLwPolyline(polyline);
    // A lightweight polyline is flat, so every vertex takes its elevation.
    if (es == Acad::eOk) std::fill(zValues.begin(), zValues.end(), polyline->elevation());
    return es;
}

Acad::ErrorStatus GxLineString3d::SetFromArc(const AcDbArc* arc) {
    AcGePoint3d start, middle, end;
    GetArcPoints(*arc, start, middle, end);
    const Acad::ErrorStatus es =
        SetFromCircArc(AcGeCircArc2d({start.x, start.y}, {middle.x, middle.y}, {end.x, end.y}));
    if (es != Acad::eOk) {
        Reset();
        return es;
    }
    // Unlike the 2-D read, differing end heights are allowed; the two vertices take the arc's
    // start and end z.
    zValues[0] = start.z;
    zValues[1] = end.z;
    return Acad::eOk;
}

Acad::ErrorStatus GxLineString3d::SetFromLine(const AcDbLine* line) {
    Reset();
    for (const AcGePoint3d& p : {line->startPoint(), line->endPoint()}) zValues[InsertVertexAt(vertices.length(), {p.x, p.y})] = p.z;
    return Acad::eOk;
}

Acad::ErrorStatus GxLineString3d::SetFromEntity(const AcDbEntity* entity) {
    // 3-D polylines are read here, and all other entities by the 2-D reader.
    if (const AcDb3dPolyline* polyline = AcDb3dPolyline::cast(entity)) return SetFrom3dPolyline(polyline);
    return GxLineString::SetFromEntity(entity);
}

Acad::ErrorStatus GxLineString3d::SetFrom3dPolyline(const AcDb3dPolyline* polyline) {
    Reset();
    AcGePoint3dArray positions;
    // Control vertices are skipped. Fewer than two positions leaves the string empty.
    if (Get3dPolylineVertices(polyline, positions) < 2) return Acad::eInvalidInput;
    for (const AcGePoint3d& p : positions) zValues[InsertVertexAt(vertices.length(), {p.x, p.y})] = p.z;
    closed = polyline->isClosed();
    return Acad::eOk;
}

Acad::ErrorStatus GxLineString3d::WriteTo3dPolyline(AcDb3dPolyline* polyline) const {
    // A 3-D polyline has no bulges, so any arc segment refuses the write.
    if (HasBulges()) return Acad::eNotApplicable;
    AcGePoint3dArray points;
    GetPoints3d(points);
    return WritePointsTo3dPolyline(polyline, points.asArrayPtr(), points.asArrayPtr() + points.length(), IsClosed());
}
