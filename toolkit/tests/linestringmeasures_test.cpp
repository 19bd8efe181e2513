/*
 * Checks line-string measures on straight and bulged (arc) shapes: area, centroid, an oriented
 * bounding box, intersection parameters and self-intersection. Where winding matters, each shape
 * is tried both ways and must give the same unsigned result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ge/lineseg2d.h"
#include "linestringtesting.h"

namespace {

const Points kSquare2 = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

// The square (0,0)-(4,4) whose right side bulges out as a half circle of radius 2.
IBulge<GxLineString> SquareWithBulge(bool clockwise = false) {
    IBulge<GxLineString> line = Make<IBulge<GxLineString>>({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true);
    // A bulge of 1.0 on the segment from (4,0) to (4,4) makes it a half circle of radius 2, so the
    // area grows from 16 by 2pi.
    line.SetBulgeAt(1, 1.0);
    // Reversing keeps the shape but swaps the winding, so every measure below must come out the
    // same for both.
    if (clockwise) line.Reverse();
    return line;
}

TEST(LineStringMeasures, Area) {
    const Points reversed(kSquare2.rbegin(), kSquare2.rend());
    // The area is unsigned: the square gives 4 whichever way it winds, and the open two-point
    // string encloses nothing.
    EXPECT_DOUBLE_EQ(Make(kSquare2, true).GetArea(), 4.0);
    EXPECT_DOUBLE_EQ(Make(reversed, true).GetArea(), 4.0);
    EXPECT_DOUBLE_EQ(Make({{0, 0}, {1, 1}}).GetArea(), 0.0);
    // The arcs count in full, not as chords: both chords of this circle lie on the same diameter,
    // so chords alone would enclose 0.
    EXPECT_NEAR(UnitCircle().GetArea(), std::numbers::pi, 1e-12);
    EXPECT_NEAR(UnitCircle(true).GetArea(), std::numbers::pi, 1e-12);
    EXPECT_NEAR(SquareWithBulge().GetArea(), 16 + 2 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(SquareWithBulge(true).GetArea(), 16 + 2 * std::numbers::pi, 1e-12);
}

TEST(LineStringMeasures, Centroid) {
    AcGePoint2d centroid;
    double area = 0;
    ASSERT_TRUE(Make(kSquare2, true).GetCentroid(centroid, area));
    EXPECT_TRUE(centroid.isEqualTo({1, 1}));
    EXPECT_DOUBLE_EQ(area, 4.0);
    // A string with no area has no centroid, so the call fails.
    EXPECT_FALSE(Make({{0, 0}, {1, 1}}).GetCentroid(centroid, area));

    // The half disc's centroid lies 4r / 3pi beyond its diameter.
    const double halfDisc = 2 * std::numbers::pi;
    // Area-weighted mean of the parts. The square has area 16 and centroid x 2. The half disc has
    // area 2pi and centroid x 4 + 8/(3pi), about 4.85. Together they give about 2.80.
    const double expectedX = (16 * 2 + halfDisc * (4 + 8 / (3 * std::numbers::pi))) / (16 + halfDisc);
    for (bool clockwise : {false, true}) {
        ASSERT_TRUE(SquareWithBulge(clockwise).GetCentroid(centroid, area));
        EXPECT_NEAR(centroid.x, expectedX, 1e-12);
        // The shape is symmetric about y = 2, so the centroid stays on that line.
        EXPECT_NEAR(centroid.y, 2.0, 1e-12);
        EXPECT_NEAR(area, 16 + halfDisc, 1e-12);
    }
}

TEST(LineStringMeasures, OrientedBoundingBox) {
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    // Each case gives the vertices of a closed string, the direction the box aligns with, and the
    // four expected corners in order.
    const struct {
        Points vertices;
        AcGeVector2d direction;
        Points corners;
    } cases[] = {
        {kSquare2, {1, 0}, kSquare2},
        {kSquare2, {1, 1}, {{1, -1}, {3, 1}, {1, 3}, {-1, 1}}},
        // A direction below the x axis turns the other way.
        {{{0, 0}, {2 * c, -2 * s}}, {c, -s}, {{0, 0}, {2 * c, -2 * s}, {2 * c, -2 * s}, {0, 0}}},
    };
    for (const auto& t : cases) {
        AcGePoint2d corners[4];
        // The direction need not be unit length: (1,1) turns kSquare2's box by 45 degrees, giving
        // side 2*sqrt2 and area 8. The one-segment case gives a flat box whose corners repeat.
        ASSERT_EQ(Make(t.vertices, true).GetOrientedBoundingBox(t.direction, corners), Acad::eOk);
        EXPECT_TRUE(SamePoints({corners, corners + 4}, t.corners));
    }
    AcGePoint2d corners[4];
    // The arcs widen the box to the circle's full extent, beyond its two vertices at (1,0) and
    // (-1,0).
    ASSERT_EQ(UnitCircle().GetOrientedBoundingBox({1, 0}, corners), Acad::eOk);
    EXPECT_TRUE(SamePoints({corners, corners + 4}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    // An empty string has no box.
    EXPECT_EQ(GxLineString().GetOrientedBoundingBox({1, 0}, corners), Acad::eInvalidInput);
}

TEST(LineStringMeasures, IntersectionParams) {
    const GxLineString line = Make({{0, 0}, {2, 0}});
    AcGeDoubleArray params;
    // Parameters count along the first string by segment index: the crossing at x = 1 lies half
    // way along segment 0, giving 0.5.
    EXPECT_EQ(GxLineString::GetIntersectionParams(line, Make({{1, -1}, {1, 1}}), params), 1);
    EXPECT_EQ(params, AcGeDoubleArray({0.5}));
    // Collinear overlapping segments report only the two ends of the overlap, 0 and 1.
    EXPECT_EQ(GxLineString::GetIntersectionParams(line, line, params), 2);
    EXPECT_EQ(params, AcGeDoubleArray({0, 1}));
    // The array held {0, 1} before, so a miss must clear it.
    EXPECT_EQ(GxLineString::GetIntersectionParams(line, Make({{0, 1}, {2, 1}}), params), 0);
    EXPECT_TRUE(params.isEmpty());

    // Meeting at a shared vertex counts once.
    EXPECT_EQ(GxLineString::GetCurveIntersectionParams(Make({{0, 0}, {1, 0}, {2, 0}}), AcGeLineSeg2d({1, -1}, {1, 1}),
                                                       params),
              1);
    EXPECT_EQ(params, AcGeDoubleArray({1}));
    // The line y = 0.5 meets the circle at 30 and 150 degrees. The first arc runs from 0 to 180
    // degrees as parameter 0 to 1, giving 1/6 and 5/6.
    EXPECT_EQ(GxLineString::GetCurveIntersectionParams(UnitCircle(), AcGeLineSeg2d({-2, 0.5}, {2, 0.5}), params), 2);
    EXPECT_NEAR(params[0], 1.0 / 6, 1e-12);
    EXPECT_NEAR(params[1], 5.0 / 6, 1e-12);
}

TEST(LineStringMeasures, SelfIntersection) {
    const struct {
        Points vertices;
        bool closed;
        bool crossing;
    } cases[] = {
        {kSquare2, true, false},
        {kSquare2, false, false},
        {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true, true},   // bow tie
        {{{0, 0}, {2, 0}, {1, 0}}, false, true},          // doubles back on itself
        {{{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 1}}, false, false},
        {{{0, 0}, {4, 0}, {4, 4}, {2, 0}}, false, true},  // ends on its own first segment
    };
    // A zero-length segment from a repeated vertex does not count as a crossing, nor do neighbours
    // that share a vertex. Folding back along itself does count.
    for (const auto& c : cases) EXPECT_EQ(Make(c.vertices, c.closed).IsSelfIntersecting(), c.crossing);
}

}  // namespace
