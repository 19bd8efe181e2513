/*
 * Provides orientation and point-in-triangle tests with tolerances, and the height at a 2D point
 * of the plane through three 3D points.
 */
#include "trianglegeometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "polygon.h"

int ThreePointOrientation(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const AcGeTol& tol) {
    const auto chop = [&tol](double v) { return std::fabs(v) < tol.equalVector() ? 0.0 : v; };
    const double u = chop((c.x - a.x) * (b.y - a.y));
    const double w = chop((b.x - a.x) * (c.y - a.y));
    // The value d is the negated cross product of ab and ac, so counter-clockwise points give -1.
    // For a=(0,0), b=(1,0), c=(0,1), u is 0 and w is 1, so d is -1. Each product below equalVector
    // is zeroed before the difference is taken.
    const double d = u - w;
    if (std::fabs(d) < tol.equalPoint()) return 0;
    return d > 0.0 ? 1 : -1;
}

int ClassifyPointInTriangle(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2,
                            const AcGePoint2d& point, int& code, const AcGeTol& tol) {
    const AcGePoint2d corners[] = {p0, p1, p2};
    const double doubleArea = RingDoubleArea(std::begin(corners), std::end(corners), tol);
    // A non-positive or tiny area reverses the corners, so the counter-clockwise test always gets
    // them in that order. Any codes returned refer to the reordered corners.
    if (doubleArea <= 0.0 || std::fabs(doubleArea) < AcGeContext::gTol.equalPoint())
        return ClassifyPointInCcwTriangle(p2, p1, p0, point, code, tol);
    return ClassifyPointInCcwTriangle(p0, p1, p2, point, code, tol);
}

int ClassifyPointInCcwTriangle(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2,
                               const AcGePoint2d& q, int& code, const AcGeTol& tol) {
    // Each side value is positive when q lies to the left of its edge.
    const double s[] = {
        (q.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (q.x - p1.x),  // edge p1 -> p2
        (q.y - p2.y) * (p0.x - p2.x) - (q.x - p2.x) * (p0.y - p2.y),  // edge p2 -> p0
        (q.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (q.x - p0.x),  // edge p0 -> p1
    };
    // On-edge codes are bits per edge: 4 for p1p2, 8 for p2p0 and 2 for p0p1. A point on corner p1
    // lies on two edges and gets 6.
    const int onEdgeCode[] = {4, 8, 2};
    const int outsideCode[] = {-12, -10, -6};
    const double tp = tol.equalPoint();
    // The most negative side decides the case. If it is near zero the point lies on an edge, if it
    // is positive the point is inside, and otherwise that edge picks the outside code.
    const auto smallest = std::min_element(std::begin(s), std::end(s)) - std::begin(s);
    if (std::fabs(s[smallest]) < tp) {
        code = 0;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(s[i]) < tp) code += onEdgeCode[i];
        return 0;
    }
    if (s[smallest] > 0.0) {
        code = 1;
        return 1;
    }
    code = outsideCode[smallest];
    return -1;
}

bool PlaneZAt(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint2d& point,
              double& z) {
    const AcGeVector3d n = (p1 - p0).crossProduct(p2 - p0);
    // A normal with no z part means a vertical plane, which has no single height at a point.
    if (std::fabs(n.z) < AcGeContext::gTol.equalPoint()) return false;
    // The height solves n·(X - p0) = 0 for z. For the points (0,0,0), (1,0,1), (0,1,0), n is
    // (-1,0,1), so the point (0.5,0) gives z = 0.5.
    z = p0.z - (n.x * (point.x - p0.x) + n.y * (point.y - p0.y)) / n.z;
    return true;
}
