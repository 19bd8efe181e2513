#include "dem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "triangle.h"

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
    points.vector().erase(std::remove_if(points.begin(), points.end(), [](const AcGePoint3d& p) { return std::isnan(p.x); }),
                          points.end());
}

void GxDem::GetTriangleCorners(int triangle, AcGePoint3d corners[3]) const {
    for (int k = 0; k < 3; ++k) {
        const int point = trianglelist[3 * triangle + k];
        const double elevation = numberofpointattributes > 0 ? pointattributelist[point * numberofpointattributes] : 0.0;
        corners[k].set(pointlist[2 * point], pointlist[2 * point + 1], elevation);
    }
}
