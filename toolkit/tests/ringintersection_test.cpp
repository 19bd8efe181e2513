/*
 * Tests ring intersection on rings built with Make from point lists. For GetIntersectionRings, it
 * checks that the common-area pieces come back in any order and that bad or non-overlapping input
 * returns eInvalidInput without touching entries already in the output array. It also checks that
 * the lower-level IntersectRings yields closed counter-clockwise rings. The last test cuts a
 * boundary with a turned grid at far-off coordinates and checks that each new crossing is shared
 * by exactly two cells. Output arrays own their rings, and each test frees them with
 * DeleteOwnedItems.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ge/lineseg2d.h"

#include "linestringtesting.h"
#include "owneditems.h"
#include "ring.h"
#include "ringintersection.h"

namespace {

// A counter-clockwise 2 by 2 square with no repeated closing point.
const Points kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

// Reversing the vertex order makes a counter-clockwise ring clockwise, so the cases can show that
// input orientation does not change the result.
Points Reversed(const Points& points) {
    return {points.rbegin(), points.rend()};
}

TEST(RingIntersection, CommonAreas) {
    // Two arms (x 0..1 and 2..3, up to y 3) joined by a base below y 1, so a bar across y 2..2.5
    // overlaps it in two separate pieces.
    const Points uShape = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const struct {
        const char* name;
        Points first, second;
        std::vector<Points> rings;
    } cases[] = {
        {"overlapping", kSquare, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"first clockwise", Reversed(kSquare), {{1, 1}, {3, 1}, {3, 3}, {1, 3}}, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"both clockwise", Reversed(kSquare), Reversed({{1, 1}, {3, 1}, {3, 3}, {1, 3}}),
         {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"nested", kSquare, {{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}},
         {{{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}, {0.5, 1.5}}}},
        {"repeated closing point", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}},
         {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
        {"U and a bar over both arms", uShape, {{-1, 2}, {4, 2}, {4, 2.5}, {-1, 2.5}},
         {{{0, 2}, {1, 2}, {1, 2.5}, {0, 2.5}}, {{2, 2}, {3, 2}, {3, 2.5}, {2, 2.5}}}},
    };
    for (const auto& c : cases) {
        AcArray<IRing<GxLineString>*> rings;
        // The order of the returned pieces is not fixed, so each expected ring is searched for
        // among all of them below.
        EXPECT_EQ(Make(c.first).GetIntersectionRings(Make(c.second), rings), Acad::eOk) << c.name;
        ASSERT_EQ(rings.length(), static_cast<int>(c.rings.size())) << c.name;
        for (size_t expected = 0; expected < c.rings.size(); ++expected) {
            bool found = false;
            for (const IRing<GxLineString>* ring : rings) found = found || SameRing(VerticesOf(*ring), c.rings[expected]);
            EXPECT_TRUE(found) << c.name << ": ring " << expected;
        }
        // The array owns the rings it was given and must free them.
        DeleteOwnedItems(rings);
    }
}

// Contact along an edge or at a corner gives no area, and all cases here, including these, must
// report eInvalidInput rather than eOk with no rings.
TEST(RingIntersection, NoCommonAreaOrUnusablePolygons) {
    const struct {
        const char* name;
        Points first, second;
    } cases[] = {
        {"sharing an edge", kSquare, {{2, 0}, {4, 0}, {4, 2}, {2, 2}}},
        {"touching at a corner", kSquare, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}},
        {"apart", kSquare, {{5, 5}, {6, 5}, {6, 6}}},
        {"two distinct points", {{0, 0}, {2, 0}, {2, 0}, {0, 0}}, kSquare},
        {"collinear points", {{0, 0}, {1, 1}, {2, 2}}, kSquare},
        {"self-intersecting", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"self-intersecting second", kSquare, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
        {"empty", {}, kSquare},
    };
    for (const auto& c : cases) {
        AcArray<IRing<GxLineString>*> rings;
        // A ring already in the array checks that a failed call neither removes nor replaces
        // earlier entries.
        auto* earlier = new IRing<GxLineString>(Make({{7, 7}, {8, 7}, {8, 8}}));
        rings.append(earlier);
        EXPECT_EQ(Make(c.first).GetIntersectionRings(Make(c.second), rings), Acad::eInvalidInput) << c.name;
        ASSERT_EQ(rings.length(), 1) << c.name;
        EXPECT_EQ(rings[0], earlier);
        DeleteOwnedItems(rings);
    }
}

TEST(RingIntersection, LibraryRingsAreCounterClockwiseAndClosed) {
    const Points a = Reversed(kSquare), b = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    // IntersectRings takes begin and end pointers for both point arrays, and its result tests true
    // when the intersection succeeded.
    const auto result = IntersectRings(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 1u);
    const GxBoostRing& ring = result->front();
    // Four corners plus the closing point repeated at the end.
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front().x(), ring.back().x());
    EXPECT_EQ(ring.front().y(), ring.back().y());
    double doubleArea = 0;
    // Shoelace sum: for (1,1),(2,1),(2,2),(1,2),(1,1) the terms are -1, 2, 2, -1, giving 2,
    // positive only when counter-clockwise, although the first input was clockwise.
    for (size_t i = 0; i + 1 < ring.size(); ++i) doubleArea += ring[i].x() * ring[i + 1].y() - ring[i + 1].x() * ring[i].y();
    EXPECT_DOUBLE_EQ(doubleArea, 2.0);
}

// The distance from P to the nearest edge of the ring.
double DistanceToRing(const Points& ring, const AcGePoint2d& p) {
    // An empty ring gives infinity.
    double nearest = std::numeric_limits<double>::infinity();
    // The modulo joins the last vertex back to the first, so an open ring is measured as closed.
    for (size_t i = 0; i < ring.size(); ++i)
        nearest = std::min(nearest, AcGeLineSeg2d(ring[i], ring[(i + 1) % ring.size()]).distanceTo(p));
    return nearest;
}

// Near the origin, where surveyors draw, and far past where coordinates keep
// millimetres.
const AcGePoint2d kPlaces[] = {{0.0, 0.0}, {500000.0, 3400000.0}, {5e8, 3.4e9}};

TEST(RingIntersection, CutCellsOfATurnedGridKeepTheBoundarysCornersAndAgreeWithTheirNeighbours) {
    // A boundary with acute corners (down to 8 degrees), and a grid turned by
    // 23 degrees over it whose cells share their corner points.
    const Points shape = {{3.3, 1.7}, {97.1, 12.9}, {41.3, 30.7}, {88.9, 91.3}, {8.7, 60.1}, {30.2, 44.4}};
    // Cells are 7.3 units wide and turned 0.4 radians.
    const double step = 7.3, angle = 0.4;
    // v is u turned a quarter turn with the same length, so every cell is a square.
    const AcGeVector2d u(std::cos(angle) * step, std::sin(angle) * step), v(-u.y, u.x);
    for (const AcGePoint2d& o : kPlaces) {
        Points boundary;
        for (const AcGePoint2d& p : shape) boundary.push_back(o + p.asVector());
        const GxLineString ring = Make(boundary, true);
        const int first = -6, last = 18;
        // Every cell corner comes from this one expression, so neighbouring cells get
        // bit-identical shared corners.
        auto node = [&](int i, int k) { return o + u * i + v * k; };
        // Every corner of a cut that is neither a boundary corner nor a grid
        // node, with the number of cells that made it.
        std::map<std::pair<double, double>, int> crossings;
        // The tolerance grows with distance from the origin: 1e-9 at y 0, about 3.4e-6 at y 3.4e9.
        const double rounding = 1e-9 + 1e-15 * std::fabs(o.y);
        for (int k = first; k < last; ++k) {
            for (int i = first; i < last; ++i) {
                const Points cell = {node(i, k), node(i + 1, k), node(i + 1, k + 1), node(i, k + 1)};
                AcArray<IRing<GxLineString>*> pieces;
                // Cells that miss the boundary or only touch it return an error and are skipped.
                if (ring.GetIntersectionRings(Make(cell, true), pieces) != Acad::eOk) continue;
                for (const IRing<GxLineString>* piece : pieces) {
                    for (const AcGePoint2d& c : piece->Vertices()) {
                        const std::string where = std::to_string(o.y) + " cell " + std::to_string(i) + "," +
                                                  std::to_string(k);
                        // A vertex must lie in or on the boundary, or within rounding of its
                        // edges.
                        EXPECT_TRUE(PointInPolygon(boundary.begin(), boundary.end(), c) >= 0 ||
                                    DistanceToRing(boundary, c) <= rounding)
                            << where << " off by " << DistanceToRing(boundary, c);
                        EXPECT_TRUE(PointInPolygon(cell.begin(), cell.end(), c) >= 0 ||
                                    DistanceToRing(cell, c) <= rounding)
                            << where << " off by " << DistanceToRing(cell, c);
                        // Exact comparison: a vertex counts as an input corner only if its
                        // coordinates are copied unchanged.
                        const auto same = [&c](const AcGePoint2d& p) { return p.x == c.x && p.y == c.y; };
                        if (std::none_of(boundary.begin(), boundary.end(), same) &&
                            std::none_of(cell.begin(), cell.end(), same))
                            ++crossings[{c.x, c.y}];
                    }
                }
                DeleteOwnedItems(pieces);
            }
        }
        // More than 40 crossings keeps the per-crossing check below from passing vacuously.
        EXPECT_GT(crossings.size(), 40u);
        // Map keys are exact doubles, so a count of 2 means both cells across a grid edge computed
        // the same crossing point bit for bit; points print relative to the origin.
        for (const auto& [point, cells] : crossings)
            EXPECT_EQ(cells, 2) << std::to_string(o.y) << ": (" << point.first - o.x << ", " << point.second - o.y
                                << ")";
    }
}

}  // namespace
