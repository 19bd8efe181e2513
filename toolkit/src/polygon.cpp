#include "polygon.h"

#include "ge/lineseg2d.h"

namespace polygon_detail {

EdgeCrossing CrossingOfUpwardRay(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& point,
                                 const AcGeTol& tol) {
    if (AcGeLineSeg2d(a, b).isOn(point, tol)) return EdgeCrossing::kOnEdge;
    // Half-open: an end exactly on the vertical counts as left of it.
    if ((a.x > point.x) == (b.x > point.x)) return EdgeCrossing::kMisses;
    const double yAtPoint = a.y + (point.x - a.x) * (b.y - a.y) / (b.x - a.x);
    return yAtPoint > point.y ? EdgeCrossing::kCrosses : EdgeCrossing::kMisses;
}

}  // namespace polygon_detail
