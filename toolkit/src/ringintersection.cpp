#include "ringintersection.h"

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>

#include "ge/arrays.h"
#include "guarded.h"
#include "ring.h"

namespace {

// The points of the ring [first, last) without repeats: each point is
// compared with the last one kept, and trailing points equal to the first go.
template <class It>
AcGePoint2dArray DistinctRingPoints(It first, It last) {
    AcGePoint2dArray points;
    for (It it = first; it != last; ++it) {
        const AcGePoint2d p(it->x(), it->y());
        if (points.isEmpty() || !points.last().isEqualTo(p)) points.append(p);
    }
    while (points.length() > 1 && points.last().isEqualTo(points.first())) points.removeLast();
    return points;
}

// A corrected library ring of the polygon, or false when it has fewer than
// three distinct points or is not a simple polygon.
bool MakeValidRing(const AcGePoint2d* first, const AcGePoint2d* last, GxBoostRing& ring) {
    GxBoostRing raw;
    for (const AcGePoint2d* p = first; p != last; ++p) raw.emplace_back(p->x, p->y);
    const AcGePoint2dArray points = DistinctRingPoints(raw.begin(), raw.end());
    if (points.length() < 3) return false;
    ring.clear();
    for (const AcGePoint2d& p : points) ring.emplace_back(p.x, p.y);
    boost::geometry::correct(ring);
    return boost::geometry::is_valid(ring);
}

}  // namespace

bool IsSimpleRing(const AcGePoint2d* first, const AcGePoint2d* last) {
    return Guarded(false, [&] {
        GxBoostRing ring;
        return MakeValidRing(first, last, ring);
    });
}

std::unique_ptr<std::deque<GxBoostRing>> IntersectRings(const AcGePoint2d* first1, const AcGePoint2d* last1,
                                                        const AcGePoint2d* first2, const AcGePoint2d* last2) {
    using Result = std::unique_ptr<std::deque<GxBoostRing>>;
    return Guarded<Result>(nullptr, [&]() -> Result {
        GxBoostRing a, b;
        if (!MakeValidRing(first1, last1, a) || !MakeValidRing(first2, last2, b)) return nullptr;
        auto result = std::make_unique<std::deque<GxBoostRing>>();
        boost::geometry::intersection(a, b, *result);
        return result;
    });
}

Acad::ErrorStatus GxLineString::GetIntersectionRings(const GxLineString& other,
                                                     AcArray<IRing<GxLineString>*>& rings) const {
    const std::unique_ptr<std::deque<GxBoostRing>> result =
        IntersectRings(vertices.asArrayPtr(), vertices.asArrayPtr() + vertices.length(), other.vertices.asArrayPtr(),
                       other.vertices.asArrayPtr() + other.vertices.length());
    if (!result) return Acad::eInvalidInput;
    bool found = false;
    for (const GxBoostRing& ring : *result) {
        const AcGePoint2dArray points = DistinctRingPoints(ring.begin(), ring.end());
        if (points.length() < 3) continue;
        auto* piece = new IRing<GxLineString>();
        piece->SetPoints(points.asArrayPtr(), points.asArrayPtr() + points.length());
        rings.append(piece);
        found = true;
    }
    return found ? Acad::eOk : Acad::eInvalidInput;
}
