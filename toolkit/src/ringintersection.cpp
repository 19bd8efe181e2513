#include "ringintersection.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/algorithms/is_valid.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <boost/geometry/index/rtree.hpp>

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

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using Box = bg::model::box<GxBoostPoint>;

AcGePoint2d Plain(const GxBoostPoint& p) { return {p.x(), p.y()}; }

// The edges of a closed library ring, found by where they pass.
class EdgeIndex {
public:
    explicit EdgeIndex(const GxBoostRing& ring) : ring_(ring) {
        std::vector<std::pair<Box, size_t>> boxes;
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            Box box;
            bg::envelope(bg::model::segment<GxBoostPoint>(ring[i], ring[i + 1]), box);
            boxes.emplace_back(box, i);
        }
        tree_ = Tree(boxes);
    }
    // The edges passing within PAD of P, each as its pair of end points.
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> near(const AcGePoint2d& p, double pad) const {
        std::vector<std::pair<Box, size_t>> found;
        tree_.query(bgi::intersects(Box({p.x - pad, p.y - pad}, {p.x + pad, p.y + pad})), std::back_inserter(found));
        std::vector<std::pair<AcGePoint2d, AcGePoint2d>> edges;
        for (const auto& entry : found) edges.emplace_back(Plain(ring_[entry.second]), Plain(ring_[entry.second + 1]));
        return edges;
    }

private:
    using Tree = bgi::rtree<std::pair<Box, size_t>, bgi::quadratic<16>>;
    const GxBoostRing& ring_;
    Tree tree_;
};

bool Before(const AcGePoint2d& a, const AcGePoint2d& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }

// Where the lines through the edges PQ (of the first polygon) and RS cross,
// on PQ, computed alike whichever way either edge runs; false when parallel.
bool CrossingOfEdges(AcGePoint2d p, AcGePoint2d q, AcGePoint2d r, AcGePoint2d s, AcGePoint2d& at) {
    if (Before(q, p)) std::swap(p, q);
    if (Before(s, r)) std::swap(r, s);
    const AcGeVector2d d = q - p, e = s - r;
    const double den = d.crossProduct(e);
    if (den == 0.0) return false;
    at = p + d * ((r - p).crossProduct(e) / den);
    return true;
}

// The library computes a crossing along the shorter of the two edges, from
// its first end as its ring runs, so two cells sharing an edge (run opposite
// ways) may get crossings a unit in the last place apart. Every corner of the result that is no corner of the
// polygons becomes the crossing of its two edges computed alike for both.
void ShareCrossings(const GxBoostRing& a, const GxBoostRing& b, std::deque<GxBoostRing>& result) {
    const EdgeIndex edgesA(a), edgesB(b);
    for (GxBoostRing& ring : result) {
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const AcGePoint2d v = Plain(ring[i]);
            const double pad = 1e-9 + 1e-12 * std::max(std::fabs(v.x), std::fabs(v.y));
            const auto nearA = edgesA.near(v, pad), nearB = edgesB.near(v, pad);
            const auto isCorner = [&v](const std::pair<AcGePoint2d, AcGePoint2d>& edge) {
                return (edge.first.x == v.x && edge.first.y == v.y) || (edge.second.x == v.x && edge.second.y == v.y);
            };
            if (std::any_of(nearA.begin(), nearA.end(), isCorner) || std::any_of(nearB.begin(), nearB.end(), isCorner))
                continue;
            AcGePoint2d best = v;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (const auto& [p, q] : nearA) {
                for (const auto& [r, s] : nearB) {
                    AcGePoint2d at;
                    if (CrossingOfEdges(p, q, r, s, at) && at.distanceTo(v) < bestDistance) {
                        best = at;
                        bestDistance = at.distanceTo(v);
                    }
                }
            }
            if (bestDistance <= pad) ring[i] = GxBoostPoint(best.x, best.y);
        }
        if (!ring.empty()) ring.back() = ring.front();
    }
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
        ShareCrossings(a, b, *result);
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
