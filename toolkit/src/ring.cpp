/*
 * Answers two questions used by ring tests: whether a drawing entity is a closed curve, and how
 * many times a ray going straight up from a point crosses a circular arc. The arc count cuts the
 * arc wherever it turns in x, so each piece covers every x at most once. It then applies to each
 * piece the same half-open straddle rule that the straight-edge test in polygon.cpp uses.
 */
#include "ring.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "db/circle.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"

// Closed polylines of the three kinds answer through their own isClosed, any circle counts as
// closed, and every other entity is not closed.
bool ring_detail::IsClosedCurve(const AcDbEntity* entity) {
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(entity)) return polyline->isClosed();
    if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(entity)) return polyline2d->isClosed();
    if (const AcDb3dPolyline* polyline3d = AcDb3dPolyline::cast(entity)) return polyline3d->isClosed();
    return AcDbCircle::cast(entity) != nullptr;
}

int ring_detail::ArcCrossingsOfUpwardRay(const AcGeCircArc2d& arc, const AcGePoint2d& point) {
    const AcGePoint2d center = arc.center();
    const double r = arc.radius();
    const AcGeVector2d toStart = arc.startPoint() - center;
    const double startAngle = std::atan2(toStart.y, toStart.x);
    const double sense = arc.isClockWise() ? -1.0 : 1.0;
    const double sweep = arc.endAng() - arc.startAng();
    // The arc's own parameters where it turns in x (absolute angle 0 or pi),
    // with the points there exactly on the circle's horizontal diameter.
    std::vector<double> cuts = {0.0};
    std::vector<AcGePoint2d> ends = {arc.startPoint()};
    // The first cut lies strictly after the start. For a counter-clockwise arc starting at angle
    // pi/4, fmod(-pi/4, pi) is -pi/4, which becomes 3pi/4, giving an absolute angle of pi. A start
    // lying exactly on a turn gives 0, which becomes pi, so the start is not cut twice.
    double first = std::fmod(-sense * startAngle, std::numbers::pi);
    if (first <= 0.0) first += std::numbers::pi;
    for (double t = first; t < sweep; t += std::numbers::pi) {
        const double absolute = startAngle + sense * t;
        cuts.push_back(t);
        // The cut point is set exactly on the horizontal diameter, on the right when the cosine is
        // positive, so rounding cannot move it across point.x.
        ends.push_back({center.x + (std::cos(absolute) > 0.0 ? r : -r), center.y});
    }
    cuts.push_back(sweep);
    ends.push_back(arc.endPoint());
    int crossings = 0;
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        const AcGePoint2d& a = ends[k];
        const AcGePoint2d& b = ends[k + 1];
        // This is the half-open test used for straight edges, so a cut end lying exactly on the
        // vertical counts once.
        if ((a.x > point.x) == (b.x > point.x)) continue;
        const double middle = startAngle + sense * (cuts[k] + cuts[k + 1]) / 2.0;
        const double dx = point.x - center.x;
        // Clamping to zero keeps the square root real when rounding puts dx just beyond the
        // radius.
        const double dy = std::sqrt(std::max(0.0, r * r - dx * dx));
        // A piece between two turns lies on one half of the circle, and the sine at its middle
        // angle tells which half.
        const double y = std::sin(middle) > 0.0 ? center.y + dy : center.y - dy;
        if (y > point.y) ++crossings;
    }
    return crossings;
}
