#pragma once
// Tracing the closed area around a point, as BOUNDARY does: the curves'
// edges split at every crossing, dangling edges dropped, the smallest closed
// face around the point as the outer loop and the outer loops of other pieces
// inside it as islands.
#include <functional>
#include <vector>

#include "db/objectid.h"
#include "ge/point2d.h"

class AcDbDatabase;

namespace cadhost {

// A closed loop in plan: vertices in world x and y, and the bulge of the
// segment from each vertex to the next.
struct BoundaryLoop {
    std::vector<AcGePoint2d> points;
    std::vector<double> bulges;
};

// The entities a trace may use: ADMIT takes or refuses each entity the
// drawing's index finds near the point; RAYS (which have no box to be found
// by) are taken as they are.
struct BoundarySet {
    std::function<bool(AcDbObjectId)> admit;
    std::vector<AcDbObjectId> rays;
};

enum class TraceResult { Found, NoArea, OnEdge };

// Traces around POINT (world x and y), looking first within REACH of it and
// then ever farther until the area found lies wholly within the search or the
// search covers the drawing. LOOPS receives the outer loop (counter-clockwise)
// first, then the islands.
TraceResult traceBoundary(AcDbDatabase& db, const BoundarySet& set, const AcGePoint2d& point, double reach,
                          std::vector<BoundaryLoop>& loops);

}  // namespace cadhost
