#include <gtest/gtest.h>

#include <vector>

#include "linestringtesting.h"
#include "owneditems.h"
#include "ring.h"
#include "ringintersection.h"

namespace {

const Points kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

Points Reversed(const Points& points) {
    return {points.rbegin(), points.rend()};
}

TEST(RingIntersection, CommonAreas) {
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
        EXPECT_EQ(Make(c.first).GetIntersectionRings(Make(c.second), rings), Acad::eOk) << c.name;
        ASSERT_EQ(rings.length(), static_cast<int>(c.rings.size())) << c.name;
        for (size_t expected = 0; expected < c.rings.size(); ++expected) {
            bool found = false;
            for (const IRing<GxLineString>* ring : rings) found = found || SameRing(VerticesOf(*ring), c.rings[expected]);
            EXPECT_TRUE(found) << c.name << ": ring " << expected;
        }
        DeleteOwnedItems(rings);
    }
}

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
    const auto result = IntersectRings(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 1u);
    const GxBoostRing& ring = result->front();
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.front().x(), ring.back().x());
    EXPECT_EQ(ring.front().y(), ring.back().y());
    double doubleArea = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i) doubleArea += ring[i].x() * ring[i + 1].y() - ring[i + 1].x() * ring[i].y();
    EXPECT_DOUBLE_EQ(doubleArea, 2.0);
}

}  // namespace
