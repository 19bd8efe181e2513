#include "gridreach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// The most a node may be rounded, in spacings.
constexpr double kMaxNodeRounding = 1e-6;

// The largest |x| or |y| of the four corners; infinity when one is not finite.
double ReachOf(const AcGePoint2d corners[4]) {
    double reach = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y))
            return std::numeric_limits<double>::infinity();
        reach = std::max({reach, std::fabs(corners[i].x), std::fabs(corners[i].y)});
    }
    return reach;
}

}  // namespace

bool IsGridExact(const AcGePoint2d grid[4], double spacing, const AcGePoint2d box[4], const AcGeTol& tol) {
    const double reach = ReachOf(grid);
    return reach <= kMaxCoordinateReach && kEpsilon * reach <= kMaxNodeRounding * spacing &&
           reach <= std::max(2.0 * ReachOf(box), tol.equalPoint() / kEpsilon);
}
