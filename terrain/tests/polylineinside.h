#pragma once
// InsidePolyline: whether a point lies inside a closed polyline of straight
// sides, by the even-odd rule, worked out apart from the toolkit's rings.
#include "db/polyline.h"

inline bool InsidePolyline(const AcDbPolyline& ring, const AcGePoint2d& q) {
    bool in = false;
    const unsigned n = ring.numVerts();
    for (unsigned i = 0, j = n - 1; i < n; j = i++) {
        AcGePoint2d a, b;
        ring.getPointAt(i, a);
        ring.getPointAt(j, b);
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
