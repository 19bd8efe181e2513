// Areas, centroids and intersections of line strings, arcs included.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "ge/circarc2d.h"
#include "ge/lineseg2d.h"
#include "ge/matrix2d.h"
#include "linestring.h"
#include "polygon.h"
#include "segmentbox.h"
#include "segmentgeometry.h"

namespace {

double EqualPoint() {
    return AcGeContext::gTol.equalPoint();
}

// The area between the arc and its chord, negative for a clockwise arc.
double SignedArcArea(const AcGeCircArc2d& arc) {
    const double area = ArcSegmentArea(arc);
    return arc.isClockWise() ? -area : area;
}

// Appends the parameters on lineString of the points where it meets curve.
void AppendCurveParams(const GxLineString& lineString, const AcGeCurve2d& curve, AcGeDoubleArray& params,
                       const AcGeTol& tol) {
    for (int i = 0; i < lineString.SegmentCount(); ++i) {
        const std::unique_ptr<AcGeCurve2d> segment = lineString.GetSegmentAt(i);
        AcGeDoubleArray local;
        GetSegmentIntersectionParams(*segment, curve, local, tol);
        for (double p : local) params.append(i + p);
    }
}

namespace bgi = boost::geometry::index;
bool IsFinite(const SegmentBox& box) {
    return std::isfinite(box.min_corner().get<0>()) && std::isfinite(box.min_corner().get<1>()) &&
           std::isfinite(box.max_corner().get<0>()) && std::isfinite(box.max_corner().get<1>());
}

// Sorts params and keeps the first of every run of values closer together
// than tol's equal-point value; returns the count kept.
int SortAndMerge(AcGeDoubleArray& params, const AcGeTol& tol) {
    std::sort(params.begin(), params.end());
    const auto end = std::unique(params.begin(), params.end(),
                                 [&tol](double kept, double p) { return p - kept < tol.equalPoint(); });
    params.setLogicalLength(static_cast<int>(end - params.begin()));
    return params.length();
}

// Widens the box [low, high] to hold the segment turned by rotation; an arc
// adds its points furthest along each axis that lie on it.
void ExtendByRotatedSegment(const AcGeCurve2d& segment, const AcGeMatrix2d& rotation, AcGePoint2d& low,
                            AcGePoint2d& high) {
    AcGePoint2dArray points;
    if (segment.isKindOf(AcGe::kCircArc2d)) {
        const auto& arc = static_cast<const AcGeCircArc2d&>(segment);
        const double sweep = arc.endAng() - arc.startAng();
        const AcGeCircArc2d turned(rotation * arc.startPoint(), rotation * arc.evalPoint(arc.startAng() + sweep / 2.0),
                                   rotation * arc.endPoint());
        points.append(turned.startPoint());
        points.append(turned.endPoint());
        for (const AcGeVector2d& axis : {AcGeVector2d::kXAxis, AcGeVector2d::kYAxis}) {
            for (double side : {1.0, -1.0}) {
                const AcGePoint2d extreme = turned.center() + axis * (side * turned.radius());
                if (turned.isOn(extreme)) points.append(extreme);
            }
        }
    } else {
        const auto& line = static_cast<const AcGeLineSeg2d&>(segment);
        points.append(rotation * line.startPoint());
        points.append(rotation * line.endPoint());
    }
    for (const AcGePoint2d& p : points) {
        low.set(std::min(low.x, p.x), std::min(low.y, p.y));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y));
    }
}

}  // namespace

double GxLineString::GetArea() const {
    double sum = vertices.length() >= 3 ? RingDoubleArea(vertices.begin(), vertices.end()) / 2.0 : 0.0;
    if (HasBulges()) {
        for (int i = 0; i < SegmentCount(); ++i) {
            const std::unique_ptr<AcGeCurve2d> segment = GetSegmentAt(i);
            if (segment->isKindOf(AcGe::kCircArc2d)) sum += SignedArcArea(static_cast<const AcGeCircArc2d&>(*segment));
        }
    }
    return std::fabs(sum);
}

// With arcs, the centroid is the weighted mean of the vertex polygon's
// centroid and each arc segment's centroid, every weight an area signed by
// its sense.
bool GxLineString::GetCentroid(AcGePoint2d& centroid, double& area) const {
    if (vertices.length() < 3) return false;
    AcGePoint2d polygonCentroid;
    double polygonArea = 0.0;
    const bool hasPolygon = PolygonCentroid(vertices.begin(), vertices.end(), polygonCentroid, polygonArea);
    if (!HasBulges()) {
        if (!hasPolygon) return false;
        centroid = polygonCentroid;
        area = polygonArea;
        return true;
    }
    AcGeVector2d moment;
    double weight = 0.0;
    const auto add = [&](const AcGePoint2d& point, double w) {
        moment += point.asVector() * w;
        weight += w;
    };
    if (hasPolygon) add(polygonCentroid, RingDoubleArea(vertices.begin(), vertices.end()) < 0.0 ? -polygonArea : polygonArea);
    for (int i = 0; i < SegmentCount(); ++i) {
        const std::unique_ptr<AcGeCurve2d> segment = GetSegmentAt(i);
        if (!segment->isKindOf(AcGe::kCircArc2d)) continue;
        const auto& arc = static_cast<const AcGeCircArc2d&>(*segment);
        const double s = SignedArcArea(arc);
        if (std::fabs(s) >= EqualPoint()) add(ArcSegmentCentroid(arc), s);
    }
    if (std::fabs(weight) < EqualPoint()) return false;
    centroid = AcGePoint2d::kOrigin + moment / weight;
    area = std::fabs(weight);
    return true;
}

// The line string is turned so that direction runs along the x axis, boxed
// there, and the box's corners turned back.
Acad::ErrorStatus GxLineString::GetOrientedBoundingBox(const AcGeVector2d& direction, AcGePoint2d corners[4]) const {
    if (vertices.isEmpty() || direction.isZeroLength()) return Acad::eInvalidInput;
    const AcGeMatrix2d rotation = AcGeMatrix2d::rotation(-direction.angle());
    AcGePoint2d low = rotation * vertices[0], high = low;
    for (int i = 0; i < SegmentCount(); ++i) ExtendByRotatedSegment(*GetSegmentAt(i), rotation, low, high);
    const AcGeMatrix2d back = rotation.inverse();
    corners[0] = back * low;
    corners[1] = back * AcGePoint2d(high.x, low.y);
    corners[2] = back * high;
    corners[3] = back * AcGePoint2d(low.x, high.y);
    return Acad::eOk;
}

int GxLineString::GetCurveIntersectionParams(const GxLineString& lineString, const AcGeCurve2d& curve,
                                             AcGeDoubleArray& params, const AcGeTol& tol) {
    params.removeAll();
    AppendCurveParams(lineString, curve, params, tol);
    return SortAndMerge(params, tol);
}

// Only the pairs of segments whose boxes (widened by a few equal-point
// values) meet are intersected, found through an R-tree of lineString's
// segments: the cost grows with the segments and the pairs that meet, not
// with the product of the two counts. A segment with an end that is not
// finite meets nothing.
int GxLineString::GetIntersectionParams(const GxLineString& lineString, const GxLineString& other,
                                        AcGeDoubleArray& params, const AcGeTol& tol) {
    params.removeAll();
    const double margin = 4.0 * tol.equalPoint();
    std::vector<std::pair<SegmentBox, int>> boxes;
    for (int i = 0; i < lineString.SegmentCount(); ++i) {
        const SegmentBox box = SegmentBoxOf(*lineString.GetSegmentAt(i), margin);
        if (IsFinite(box)) boxes.emplace_back(box, i);
    }
    const bgi::rtree<std::pair<SegmentBox, int>, bgi::rstar<16>> index(boxes);
    for (int j = 0; j < other.SegmentCount(); ++j) {
        const std::unique_ptr<AcGeCurve2d> curve = other.GetSegmentAt(j);
        const SegmentBox box = SegmentBoxOf(*curve, margin);
        if (!IsFinite(box)) continue;
        for (auto it = index.qbegin(bgi::intersects(box)); it != index.qend(); ++it) {
            AcGeDoubleArray local;
            GetSegmentIntersectionParams(*lineString.GetSegmentAt(it->second), *curve, local, tol);
            for (double p : local) params.append(it->second + p);
        }
    }
    return SortAndMerge(params, tol);
}

// A simple line string meets itself only at its vertices: each segment along
// its whole length and its neighbours at the shared ends. Any other point, or
// more points than vertices, is a crossing.
bool GxLineString::IsSelfIntersecting(const AcGeTol& tol) const {
    const std::unique_ptr<GxLineString> simplified(Copy());
    simplified->RemoveDuplicateVertices(tol);
    simplified->RemoveRedundantVertices(tol);
    AcGeDoubleArray params;
    GetIntersectionParams(*simplified, *simplified, params, tol);
    AcGePoint2dArray points;
    simplified->GetPointsAtParams(params, points);
    const AcGePoint2dArray& corners = simplified->Vertices();
    if (points.length() > corners.length() + 1) return true;
    for (int i = 0; i < points.length(); ++i) {
        const auto corner = std::find_if(corners.begin(), corners.end(),
                                         [&](const AcGePoint2d& c) { return c.isEqualTo(points[i]); });
        const auto j = corner - corners.begin();
        if (corner == corners.end() || (j != i && j != 0)) return true;
    }
    return false;
}
