/*
 * Tests rings built from line strings, with and without arc sides. It covers point containment (1
 * inside, 0 on the boundary, -1 outside), rings staying closed, copying as a ring, and clipping
 * line strings into inside and outside lists. The clipping tests share a 4-by-4 square and free
 * every item filed in either list in TearDown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "linestringtesting.h"
#include "owneditems.h"
#include "ring.h"

namespace {

const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Points kSquare4 = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

TEST(Ring, PointContainmentOnSquaresEitherWay) {
    const struct {
        AcGePoint2d point;
        int expected;
    } cases[] = {{{0.5, 0.5}, 1}, {{1, 0.5}, 0}, {{0, 0}, 0}, {{2, 0.5}, -1}, {{0.5, 2}, -1}};
    // The same cases must hold for the square in both orientations.
    for (const Points& vertices : {kSquare, Points(kSquare.rbegin(), kSquare.rend())}) {
        const IRing<GxLineString> ring = Make<IRing<GxLineString>>(vertices);
        for (const auto& c : cases) EXPECT_EQ(ring.PointContainment(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST(Ring, PointContainmentWithArcs) {
    const IRing<IBulge<GxLineString>> circle = UnitCircle<IRing<IBulge<GxLineString>>>();
    EXPECT_EQ(circle.PointContainment({0.5, 0}), 1);
    EXPECT_EQ(circle.PointContainment({1, 0}), 0);
    EXPECT_EQ(circle.PointContainment({0, -1}), 0);
    EXPECT_EQ(circle.PointContainment({2, 0}), -1);
    // (0.9,0.9) lies at about 1.27 from the centre, so it is outside the unit circle although
    // inside its bounding square.
    EXPECT_EQ(circle.PointContainment({0.9, 0.9}), -1);

    IRing<IBulge<GxLineString>> square = Make<IRing<IBulge<GxLineString>>>(kSquare4);
    // This side runs from (4,0) to (4,4), so the half circle has centre (4,2) and radius 2 and
    // reaches x = 6. The points at x = 5, 6 and 7 are therefore inside, on and outside.
    square.SetBulgeAt(1, 1.0);  // the right side bulges out as a half circle
    EXPECT_EQ(square.PointContainment({2, 2}), 1);
    EXPECT_EQ(square.PointContainment({5, 2}), 1);
    EXPECT_EQ(square.PointContainment({6, 2}), 0);
    EXPECT_EQ(square.PointContainment({7, 2}), -1);
}

TEST(Ring, RaysThroughJointsOfArcsCountOnceAndTouchingRaysNotAtAll) {
    // The circle's joints at its top and bottom, its sides mid-arc.
    IRing<IBulge<GxLineString>> circle = Make<IRing<IBulge<GxLineString>>>({{0, 1}, {0, -1}}, true);
    circle.SetBulgeAt(0, 1.0);
    circle.SetBulgeAt(1, 1.0);
    const struct {
        AcGePoint2d point;
        int expected;
    } cases[] = {
        {{0, 0}, 1},       // the ray leaves through the top joint
        {{0, -3}, -1},     // in at the bottom joint, out at the top one
        {{1, -3}, -1},     // touches the right side only
        {{-1, -3}, -1},    // and the left
        {{0.5, -3}, -1},   // crosses twice
        {{-0.5, 0}, 1},
        {{1, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(circle.PointContainment(c.point), c.expected) << c.point.x << ", " << c.point.y;
    // A square whose top side bulges up as a half circle: a ray through the
    // corner where line and arc meet counts once.
    IRing<IBulge<GxLineString>> dome = Make<IRing<IBulge<GxLineString>>>(kSquare4);
    // The arc from (4,4) to (0,4) has centre (2,4) and radius 2, so its top is at y = 6. (4,-1)
    // lies below the right side, and its ray runs along that side through the corner where the arc
    // begins.
    dome.SetBulgeAt(2, 1.0);
    EXPECT_EQ(dome.PointContainment({4, -1}), -1);
    EXPECT_EQ(dome.PointContainment({2, 1}), 1);
    EXPECT_EQ(dome.PointContainment({2, 5.9}), 1);
    EXPECT_EQ(dome.PointContainment({2, 6.1}), -1);
}

TEST(Ring, AlwaysClosed) {
    IRing<GxLineString> ring;
    EXPECT_TRUE(ring.IsClosed());
    ring.SetPoints(kSquare.data(), kSquare.data() + kSquare.size());
    // Closing cannot be turned off: the ring stays closed and counts the closing side, 4 segments
    // for 4 corners.
    ring.SetClosed(false);
    EXPECT_TRUE(ring.IsClosed());
    EXPECT_EQ(ring.SegmentCount(), 4);
    const std::unique_ptr<GxLineString> again(ring.CopyAsRing());
    EXPECT_TRUE(dynamic_cast<IRing<GxLineString>*>(again.get()));
}

// The square ring clipped against, and the caller-owned lists the clipped pieces are filed into.
class RingClip : public ::testing::Test {
protected:
    void TearDown() override {
        DeleteOwnedItems(inside);
        DeleteOwnedItems(outside);
    }
    // Items the caller had filed before the clip.
    void FileEarlierItems() {
        inside.append(new GxLineString(Make({{9, 9}, {9, 10}})));
        outside.append(new GxLineString(Make({{8, 8}, {8, 9}})));
    }

    const IRing<GxLineString> ring = Make<IRing<GxLineString>>(kSquare4);
    AcArray<GxLineString*> inside, outside;
};

TEST_F(RingClip, LineThroughTheSquare) {
    FileEarlierItems();
    // The pieces are appended after the earlier items. The outside piece past the end, (4,2) to
    // (5,2), comes before the piece at the start.
    EXPECT_EQ(ring.ClipLineString(Make({{-1, 2}, {5, 2}}), inside, outside), Acad::eOk);
    ASSERT_EQ(inside.length(), 2);
    ASSERT_EQ(outside.length(), 3);
    EXPECT_TRUE(SamePoints(VerticesOf(*inside[1]), {{0, 2}, {4, 2}}));
    EXPECT_TRUE(SamePoints(VerticesOf(*outside[1]), {{4, 2}, {5, 2}}));
    EXPECT_TRUE(SamePoints(VerticesOf(*outside[2]), {{-1, 2}, {0, 2}}));
}

TEST_F(RingClip, LineThatDoesNotMeetTheRingIsNotFiled) {
    // A line lying wholly inside without crossing the boundary is filed in neither list.
    EXPECT_EQ(ring.ClipLineString(Make({{1, 1}, {3, 3}}), inside, outside), Acad::eOk);
    EXPECT_TRUE(inside.isEmpty());
    EXPECT_TRUE(outside.isEmpty());
}

TEST_F(RingClip, LineAlongAnEdgeFailsAndKeepsEarlierItems) {
    FileEarlierItems();
    // A line running along an edge fails with eInvalidInput and leaves both lists as they were.
    EXPECT_EQ(ring.ClipLineString(Make({{-1, 0}, {5, 0}}), inside, outside), Acad::eInvalidInput);
    ASSERT_EQ(inside.length(), 1);
    ASSERT_EQ(outside.length(), 1);
    EXPECT_TRUE(SamePoints(VerticesOf(*inside[0]), {{9, 9}, {9, 10}}));
    EXPECT_TRUE(SamePoints(VerticesOf(*outside[0]), {{8, 8}, {8, 9}}));
}

TEST_F(RingClip, ClosedLineStringAcrossTheRing) {
    // A square that straddles the ring's right side, cut where it crosses it.
    const GxLineString square = Make({{2, 1}, {6, 1}, {6, 3}, {2, 3}}, true);
    // The closed square is cut at its two crossings, (4,1) and (4,3), into one inside piece and
    // one outside piece, each starting at a crossing.
    EXPECT_EQ(ring.ClipLineString(square, inside, outside), Acad::eOk);
    ASSERT_EQ(inside.length(), 1);
    ASSERT_EQ(outside.length(), 1);
    EXPECT_TRUE(SamePoints(VerticesOf(*inside[0]), {{4, 3}, {2, 3}, {2, 1}, {4, 1}}));
    EXPECT_TRUE(SamePoints(VerticesOf(*outside[0]), {{4, 1}, {6, 1}, {6, 3}, {4, 3}}));
}

}  // namespace
