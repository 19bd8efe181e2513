#include "dem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "contour3d.h"
#include "dtmtolerance.h"
#include "ge/lineseg3d.h"
#include "ge/plane.h"
#include "linestring3d.h"
#include "trianglegeometry.h"

namespace {
// The position's bits interleaved, y's above x's: the key of a Z-order curve.
std::uint32_t ZOrderKey(std::uint32_t x, std::uint32_t y) {
    std::uint32_t key = 0;
    for (int bit = 0; bit < 16; ++bit) key |= ((x >> bit & 1u) << (2 * bit)) | ((y >> bit & 1u) << (2 * bit + 1));
    return key;
}

// The points' indices along a Z-order curve over their extents, so that points
// taken one after the other mostly lie close together; empty when there is no
// memory for it.
std::vector<int> SpatialOrder(const AcGePoint3dArray& points) {
    double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const AcGePoint3d& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const auto scaled = [](double value, double low, double high) {
        const double unit = high > low ? (value - low) / (high - low) : 0.0;
        return static_cast<std::uint32_t>(unit >= 0.0 && unit <= 1.0 ? unit * 65535.0 : 0.0);  // NaN to 0
    };
    try {
        std::vector<std::pair<std::uint32_t, int>> keyed;
        keyed.reserve(points.length());
        for (int i = 0; i < points.length(); ++i)
            keyed.emplace_back(ZOrderKey(scaled(points[i].x, minX, maxX), scaled(points[i].y, minY, maxY)), i);
        std::sort(keyed.begin(), keyed.end());
        std::vector<int> order;
        order.reserve(keyed.size());
        for (const auto& entry : keyed) order.push_back(entry.second);
        return order;
    } catch (const std::bad_alloc&) {
        return {};
    }
}
}  // namespace

bool GxDem::GetElevationAt(const AcGePoint2d& point, double& z) const { return ComputeElevationAt(point, z); }

bool GxDem::ComputeElevationAt(const AcGePoint2d& point, double& z) const {
    const int triangle = LocateTriangle(*this, point, StartTriangleNear(point));
    if (triangle < 0) return false;
    AcGePoint3d corners[3];
    GetTriangleCorners(triangle, corners);
    return PlaneZAt(corners[0], corners[1], corners[2], point, z);
}

void GxDem::ComputeElevations(AcGePoint3dArray& points) const {
    // Walks that follow each other through the same part of the model find
    // its triangles still in the cache, so the points are answered in spatial
    // order. A point off the model is marked with x = NaN (no such point lies
    // on the model) and dropped afterwards.
    const auto answer = [this, &points](int i) {
        AcGePoint3d& point = points[i];
        if (!ComputeElevationAt({point.x, point.y}, point.z)) point.x = std::numeric_limits<double>::quiet_NaN();
    };
    const std::vector<int> order = SpatialOrder(points);
    if (order.empty())
        for (int i = 0; i < points.length(); ++i) answer(i);
    for (int i : order) answer(i);
    points.setLogicalLength(static_cast<int>(
        std::remove_if(points.begin(), points.end(), [](const AcGePoint3d& p) { return std::isnan(p.x); }) -
        points.begin()));
}

void GxDem::GetTriangleCorners(int triangle, AcGePoint3d corners[3]) const {
    for (int k = 0; k < 3; ++k) {
        const int point = trianglelist[3 * triangle + k];
        corners[k].set(pointlist[2 * point], pointlist[2 * point + 1], Elevation(point));
    }
}

bool GxDem::GetBoundary3d(GxLineString3d& out) const {
    if (!GetBoundary(out)) return false;
    int vertex = 0;
    for (int s = 0; s < numberofsegments; ++s)
        if (IsBoundarySegment(s)) out.SetZAt(vertex++, Elevation(segmentlist[2 * s]));
    return true;
}

bool GxDem::GetBoundaryRing(IRing<GxLineString>& ring) const {
    IRing<GxLineString3d> boundary;
    if (!GetBoundary3d(boundary)) return false;
    const AcGePoint2dArray& vertices = boundary.Vertices();
    ring.SetPoints(vertices.asArrayPtr(), vertices.asArrayPtr() + vertices.length());
    return true;
}

bool GxDem::GetContoursAt(double z, AcArray<GxContour3d*>& pieces) const {
    const AcGePlane plane(AcGePoint3d(0.0, 0.0, z), AcGeVector3d::kZAxis);
    try {
        for (int triangle = 0; triangle < numberoftriangles; ++triangle) {
            AcGePoint3d corners[3];
            GetTriangleCorners(triangle, corners);
            AcGePoint2d cut[3];
            int cuts = 0;
            for (int k = 0; k < 3; ++k) {
                const AcGePoint3d& end = corners[(k + 1) % 3];
                AcGePoint3d hit;
                if (AcGeLineSeg3d(corners[k], end).intersectWith(plane, hit, DtmTolerance) &&
                    !hit.isEqualTo(end, DtmTolerance))
                    cut[cuts++].set(hit.x, hit.y);
            }
            if (cuts != 2) continue;
            auto piece = std::make_unique<GxContour3d>();
            piece->SetPoints(cut, cut + 2);
            piece->SetElevation(z);
            pieces.append(piece.release());
        }
        JoinContourPieces(pieces);
    } catch (const std::bad_alloc&) {
        // Out of memory: the pieces made so far are the caller's all the same.
    }
    return !pieces.isEmpty();
}

int JoinContourPieces(AcArray<GxContour3d*>& pieces) {
    constexpr int kAnyEnds = kGxJoinEndToStart | kGxJoinEndToEnd | kGxJoinStartToStart | kGxJoinStartToEnd;
    for (int r = pieces.length() - 1; r >= 0; --r) {
        if (r >= pieces.length()) continue;  // removed by the joins before
        GxContour3d* joined = pieces[r];
        for (int i = pieces.length() - 1; i >= 0 && !joined->IsClosed(); --i) {
            if (pieces[i] == joined || joined->Join(*pieces[i], kAnyEnds, DtmTolerance) != Acad::eOk) continue;
            delete pieces[i];
            pieces.removeAt(i);
        }
    }
    return pieces.length();
}
