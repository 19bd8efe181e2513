/*
 * Tests the plane-geometry helpers: point-in-polygon, classification of a point against a
 * triangle, the orientation and doubled signed area of rings, centroids, plane heights, arc bulge,
 * area and centroid, curve parameters at points, intersections, lifting 2D data to 3D, removing
 * duplicate points and deleting owned items. Most tests are tables of named cases. Output arrays
 * and variables are pre-filled with marker values, so each test shows whether a function appends,
 * replaces, empties or leaves its output alone, both on success and on failure. Containment
 * results are 1 for inside, 0 for on the boundary and -1 for outside, in either ring orientation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "ge/line2d.h"
#include "ge/ray2d.h"
#include "owneditems.h"
#include "pointconversion.h"
#include "polygon.h"
#include "segmentgeometry.h"
#include "trianglegeometry.h"

namespace {
using boost::math::double_constants::half_pi;
using boost::math::double_constants::pi;
using Points = std::vector<AcGePoint2d>;

// Absolute tolerance for coordinates and parameters computed from exact small inputs.
constexpr double kNear = 1e-9;

void expectPoint(const AcGePoint2d& actual, const AcGePoint2d& expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

// Takes the ring by value and returns it reversed, turning the counterclockwise test rings
// clockwise.
Points reversed(Points pts) { return Points(pts.rbegin(), pts.rend()); }

// Counterclockwise unit square used by several tests.
const Points kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(PointInPolygon, ClassifiesAgainstRingsOfEveryLength) {
    // A pentagon with its top corner straight above the test point, and a
    // diamond whose corners lie on the vertical through its centre: a ray
    // through a corner must count once.
    const Points house{{0, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}};
    const Points diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Points notched{{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}};
    // Rings with fewer than three points are still classified. Two points act as a segment, where
    // a point on it, ends included, is 0 and anything else -1. One point gives 0 only at that
    // point, and an empty ring always gives -1.
    struct Case { const char* name; Points ring; AcGePoint2d point; int expected; };
    const Case cases[] = {
        {"square centre", kUnitSquare, {0.5, 0.5}, 1},
        {"square edge middle", kUnitSquare, {0.5, 0}, 0},
        {"square corner", kUnitSquare, {1, 1}, 0},
        {"square outside", kUnitSquare, {1.5, 0.5}, -1},
        {"clockwise square centre", reversed(kUnitSquare), {0.5, 0.5}, 1},
        {"clockwise square edge", reversed(kUnitSquare), {1, 0.5}, 0},
        {"clockwise square outside", reversed(kUnitSquare), {-0.5, 0.5}, -1},
        {"ring repeating its first point", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {0.5, 0.5}, 1},
        {"ray through the apex", house, {1, 0.5}, 1},
        {"ray through two corners from inside", diamond, {0, 0}, 1},
        {"ray through two corners from below", diamond, {0, -2}, -1},
        {"ray through an inner corner", notched, {1, 0.5}, 1},
        {"inside the notch", notched, {1, 1.5}, -1},
        {"ray along a vertical edge", kUnitSquare, {1, -1}, -1},
        {"triangle inside", {{0, 0}, {4, 0}, {0, 4}}, {1, 1}, 1},
        {"triangle edge", {{0, 0}, {4, 0}, {0, 4}}, {2, 2}, 0},
        {"two points, between them", {{0, 0}, {2, 2}}, {1, 1}, 0},
        {"two points, at an end", {{0, 0}, {2, 2}}, {2, 2}, 0},
        {"two points, beyond an end", {{0, 0}, {2, 2}}, {3, 3}, -1},
        {"two points, before the start", {{0, 0}, {2, 2}}, {-1, -1}, -1},
        {"two points, off the line", {{0, 0}, {2, 2}}, {1, 0}, -1},
        {"one point, at it", {{1, 1}}, {1, 1}, 0},
        {"one point, elsewhere", {{1, 1}}, {1, 2}, -1},
        {"no points", {}, {0, 0}, -1},
    };
    // Passed as iterator pairs, so vectors and the 3D arrays below share one interface.
    for (const auto& c : cases)
        EXPECT_EQ(PointInPolygon(c.ring.begin(), c.ring.end(), c.point), c.expected) << c.name;
}

TEST(PointInPolygon, ReadsPlanCoordinatesOfSpacePoints) {
    // The z values differ for each corner and are ignored: only x and y are classified.
    const AcGePoint3dArray ring{{0, 0, 5}, {1, 0, 6}, {1, 1, 7}, {0, 1, 8}};
    EXPECT_EQ(PointInPolygon(ring.begin(), ring.end(), AcGePoint2d(0.5, 0.5)), 1);
}

// The triangle (0,0), (4,0), (0,4) is counterclockwise, as the Ccw variant requires. The general
// function is also called with the corners reversed and must give the same result and the same
// code. The code starts at 99 so that an unwritten code would fail.
TEST(ClassifyPointInTriangle, GivesResultAndCodeInEitherOrientation) {
    const AcGePoint2d p0(0, 0), p1(4, 0), p2(0, 4);
    struct Case { const char* name; AcGePoint2d point; int result; int code; };
    const Case cases[] = {
        {"inside", {1, 1}, 1, 1},
        {"corner P0", {0, 0}, 0, 10},
        {"corner P1", {4, 0}, 0, 6},
        {"middle of P1-P2", {2, 2}, 0, 4},
        {"middle of P0-P1", {2, 0}, 0, 2},
        {"beyond P1-P2", {3, 3}, -1, -12},
        {"beyond P2-P0", {-1, 1}, -1, -10},
        {"beyond P0-P1", {1, -1}, -1, -6},
    };
    for (const auto& c : cases) {
        int code = 99;
        EXPECT_EQ(ClassifyPointInCcwTriangle(p0, p1, p2, c.point, code), c.result) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(ClassifyPointInTriangle(p0, p1, p2, c.point, code), c.result) << c.name;
        EXPECT_EQ(ClassifyPointInTriangle(p2, p1, p0, c.point, code), c.result) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(Orientation, OfThreePointsAndOfRings) {
    // The signs differ from RingOrientation: the clockwise turn through (0,0), (0,1), (1,0) gives
    // 1, while the counterclockwise square ring below also gives 1. Collinear points give 0.
    EXPECT_EQ(ThreePointOrientation({0, 0}, {0, 1}, {1, 0}), 1);
    EXPECT_EQ(ThreePointOrientation({0, 0}, {1, 0}, {0, 1}), -1);
    EXPECT_EQ(ThreePointOrientation({0, 0}, {1, 1}, {3, 3}), 0);

    const AcGePoint3dArray square{{0, 0, 0}, {2, 0, 1}, {2, 2, 2}, {0, 2, 3}};
    AcGePoint3dArray clockwise = square;
    clockwise.reverse();
    const AcGePoint3dArray collinear{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    EXPECT_EQ(RingOrientation(square.begin(), square.end()), 1);
    EXPECT_EQ(RingOrientation(clockwise.begin(), clockwise.end()), -1);
    EXPECT_EQ(RingOrientation(collinear.begin(), collinear.end()), 0);
    // The doubled area: the unit square gives 2, not 1.
    EXPECT_NEAR(RingDoubleArea(kUnitSquare.begin(), kUnitSquare.end()), 2.0, kNear);

    // The pre-filled 7.0 is gone afterwards, so the terms replace the array's contents. For the
    // 2-by-2 square, x_i*y_(i+1) - x_(i+1)*y_i per edge gives 0, 2*2-2*0 = 4, 2*2-0*2 = 4 and 0,
    // which add up to 8, twice the area of 4. z is ignored.
    AcGeDoubleArray terms{7.0};
    RingCrossTerms(square.begin(), square.end(), terms);
    EXPECT_EQ(terms, (AcGeDoubleArray{0.0, 4.0, 4.0, 0.0}));
}

// Near the origin, where surveyors draw, and far past where coordinates keep
// millimetres.
const AcGePoint2d kPlaces[] = {{12.3, 45.6}, {500123.0, 3412345.0}, {5e8 + 123.0, 3.4e9 + 345.0}};

// At each place the dart is scaled to 1 to 5 mm. The test checks that orientation, area,
// containment in both orientations, the triangle test and the centroid all survive coordinates
// whose magnitude dwarfs the ring.
TEST(Orientation, SmallRingsFarFromTheOriginKeepTheirSenseAreaAndInside) {
    // A ring with two acute corners (13 and 19 degrees), twice its area for a
    // unit size, and points inside and outside it.
    const Points dart{{0, 0}, {1, 0.12}, {0.3, 0.2}, {0.15, 1}};
    // Shoelace over the unit dart: 0 + (1*0.2 - 0.3*0.12) + (0.3*1 - 0.15*0.2) + 0 = 0.164 + 0.27
    // = 0.434.
    const double dartDoubleArea = 0.434;
    const Points inside{{0.3, 0.1}, {0.12, 0.4}}, outside{{0.5, 0.3}, {0.7, 0.02}};
    for (const AcGePoint2d& o : kPlaces) {
        for (int mm = 1; mm <= 5; ++mm) {
            const double size = mm * 1e-3;
            // Moves a unit-sized shape to the place o and scales it by size. For 1 mm the double
            // area expected is 0.434e-6.
            auto place = [&](const Points& unit) {
                Points out;
                for (const AcGePoint2d& p : unit) out.push_back(o + p.asVector() * size);
                return out;
            };
            const Points ring = place(dart), clockwise = reversed(ring);
            const std::string where = std::to_string(o.y) + ", " + std::to_string(mm) + " mm";
            EXPECT_EQ(RingOrientation(ring.begin(), ring.end()), 1) << where;
            EXPECT_EQ(RingOrientation(clockwise.begin(), clockwise.end()), -1) << where;
            // Within the rounding of the corners to their place's precision.
            const double expected = dartDoubleArea * size * size;
            EXPECT_NEAR(RingDoubleArea(ring.begin(), ring.end()), expected, 0.01 * expected) << where;
            for (const Points* r : {&ring, &clockwise}) {
                for (const AcGePoint2d& p : place(inside)) EXPECT_EQ(PointInPolygon(r->begin(), r->end(), p), 1) << where;
                for (const AcGePoint2d& p : place(outside)) EXPECT_EQ(PointInPolygon(r->begin(), r->end(), p), -1) << where;
            }
            // The acute triangle of the first three corners, given clockwise.
            int code = 0;
            // The same check is made on the clockwise triangle of the first three corners, with
            // the first inside point, which lies within that triangle.
            EXPECT_EQ(ClassifyPointInTriangle(ring[2], ring[1], ring[0], place(inside)[0], code), 1) << where;
            AcGePoint2d centroid;
            double area = 0.0;
            // Given the clockwise ring, the area comes back positive and equal to half the doubled
            // area. The centroid must lie inside the ring.
            ASSERT_TRUE(PolygonCentroid(clockwise.begin(), clockwise.end(), centroid, area)) << where;
            EXPECT_NEAR(area, expected / 2.0, 0.005 * expected) << where;
            EXPECT_EQ(PointInPolygon(ring.begin(), ring.end(), centroid), 1) << where;
        }
    }
}

TEST(PolygonCentroid, CentroidAndAreaOrAVisibleFailure) {
    const Points square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    struct Case {
        const char* name;
        Points ring;
        bool ok;
        AcGePoint2d centroid;
        double area;  // -1: not written
    };
    // One point and two points succeed with their point and midpoint as the centroid but leave the
    // area unwritten. Collinear or repeated points fail and touch neither output.
    const Case cases[] = {
        {"square", square, true, {1, 1}, 4},
        {"clockwise square", reversed(square), true, {1, 1}, 4},
        {"triangle", {{0, 0}, {3, 0}, {0, 3}}, true, {1, 1}, 4.5},
        {"one point", {{3, 4}}, true, {3, 4}, -1},
        {"two points", {{0, 0}, {2, 4}}, true, {1, 2}, -1},
        {"collinear points", {{0, 0}, {1, 1}, {2, 2}}, false, {}, -1},
        {"a point repeated", {{1, 1}, {1, 1}, {1, 1}}, false, {}, -1},
        {"no points", {}, false, {}, -1},
    };
    for (const auto& c : cases) {
        // Markers: an output still holding -7 or -1 was not written.
        AcGePoint2d centroid(-7, -7);
        double area = -1;
        EXPECT_EQ(PolygonCentroid(c.ring.begin(), c.ring.end(), centroid, area), c.ok) << c.name;
        EXPECT_EQ(area, c.area) << c.name;
        expectPoint(centroid, c.ok ? c.centroid : AcGePoint2d(-7, -7), c.name);
    }
}

TEST(PlaneZAt, HeightOfTheTrianglesPlaneOrFailureWhenVertical) {
    // The plane z = x + 2y + 3.
    double z = 0;
    // z = x + 2y + 3 gives 1 + 2 + 3 = 6 at (1,1). The same corners in reverse order give -2 + 1 +
    // 3 = 2 at (-2, 0.5), a point outside the triangle.
    EXPECT_TRUE(PlaneZAt({0, 0, 3}, {1, 0, 4}, {0, 1, 5}, {1, 1}, z));
    EXPECT_NEAR(z, 6.0, kNear);
    EXPECT_TRUE(PlaneZAt({0, 1, 5}, {1, 0, 4}, {0, 0, 3}, {-2, 0.5}, z));
    EXPECT_NEAR(z, 2.0, kNear);
    z = 42;
    // Two corners share the plan point (0,0), so the plane is vertical. The call fails and leaves
    // z at 42.
    EXPECT_FALSE(PlaneZAt({0, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0.5, 0.5}, z));
    EXPECT_EQ(z, 42);
}

TEST(ArcRoutines, BulgeAreaAndCentroid) {
    const double r = 2;
    const AcGeCircArc2d ccwHalf({r, 0}, {0, r}, {-r, 0});
    const AcGeCircArc2d cwHalf({r, 0}, {0, -r}, {-r, 0});
    const AcGeCircArc2d quarter({0, 0}, r, 0, half_pi);
    // Given with its end angle below its start angle: the half turn from 3pi/2 on to 5pi/2.
    const AcGeCircArc2d wrapped({0, 0}, r, 3 * half_pi, half_pi);
    struct Case { const char* name; const AcGeCircArc2d& arc; double bulge; double area; AcGePoint2d centroid; };
    // The segment between a quarter arc and its chord is the quarter disc minus the triangle:
    // r²·π/4 - r²/2 = r²(π/2 - 1)/2.
    const double quarterArea = r * r * (half_pi - 1) / 2;
    // The distance from the centre to the segment's centroid is 2(r·sin(θ/2))³/(3A) with θ = π/2.
    // Dividing by √2 splits it into equal x and y along the 45° bisector.
    const double quarterCentroid = 2 * std::pow(r * std::sin(pi / 4), 3) / (3 * quarterArea) / std::sqrt(2.0);
    // The bulge is the tangent of a quarter of the swept angle: 1 for a half circle, tan(π/8) for
    // a quarter, and negative when the arc runs clockwise. A half disc's centroid lies 4r/(3π)
    // from the centre along the arc's middle direction. For the wrapped arc, which runs from 3π/2
    // through 2π to 5π/2, that direction is +x.
    const Case cases[] = {
        {"ccw half", ccwHalf, 1, pi * r * r / 2, {0, 4 * r / (3 * pi)}},
        {"cw half", cwHalf, -1, pi * r * r / 2, {0, -4 * r / (3 * pi)}},
        {"quarter", quarter, std::tan(pi / 8), quarterArea, {quarterCentroid, quarterCentroid}},
        {"end angle below start", wrapped, 1, pi * r * r / 2, {4 * r / (3 * pi), 0}},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ArcBulge(c.arc), c.bulge, kNear) << c.name;
        EXPECT_NEAR(ArcSegmentArea(c.arc), c.area, kNear) << c.name;
        expectPoint(ArcSegmentCentroid(c.arc), c.centroid, c.name);
    }
}

TEST(ParamAtPoint, OnArcsAndSegments) {
    const AcGeCircArc2d cw({1, 0}, {0, -1}, {-1, 0});
    const AcGeCircArc2d offset({0, 0}, 1, half_pi, pi);
    const AcGeLineSeg2d seg({0, 0}, {4, 0});
    struct Case { const char* name; std::function<bool(double&)> paramAt; bool ok; double param; };
    const double r2 = std::sqrt(0.5);
    // The returned closures hold the arc by reference. cw and offset outlive every call made
    // through the table.
    auto onArc = [](const AcGeCircArc2d& arc, AcGePoint2d p) {
        return [&arc, p](double& t) { return ArcParamAtPoint(arc, p, t); };
    };
    auto onSeg = [&seg](AcGePoint2d p) { return [&seg, p](double& t) { return LineParamAtPoint(seg, p, t); }; };
    // Parameters run from 0 at the start to 1 at the end, following the arc's own sense: on the
    // clockwise arc (0,-1) is 0.5. The arc from π/2 to π gives 0.5 at 3π/4. Points off the curve,
    // or past a segment's end, fail, and their t is not checked.
    const Case cases[] = {
        {"arc start", onArc(cw, {1, 0}), true, 0},
        {"arc end", onArc(cw, {-1, 0}), true, 1},
        {"arc middle", onArc(cw, {0, -1}), true, 0.5},
        {"arc quarter", onArc(cw, {r2, -r2}), true, 0.25},
        {"off the arc", onArc(cw, {0, 1}), false, 0},
        {"arc not starting at 0", onArc(offset, {-r2, r2}), true, 0.5},
        {"segment start", onSeg({0, 0}), true, 0},
        {"segment end", onSeg({4, 0}), true, 1},
        {"segment inside", onSeg({1, 0}), true, 0.25},
        {"beyond the segment", onSeg({5, 0}), false, 0},
        {"beside the segment", onSeg({1, 1}), false, 0},
    };
    for (const auto& c : cases) {
        double t = -1;
        EXPECT_EQ(c.paramAt(t), c.ok) << c.name;
        if (c.ok) {
            EXPECT_NEAR(t, c.param, kNear) << c.name;
        }
    }

    // The pre-filled 9.0 shows that the array is replaced. A point off the segment or arc makes
    // the whole call fail and empties the array.
    AcGeDoubleArray params{9.0};
    EXPECT_TRUE(LineParamsAtPoints(seg, {{2, 0}, {4, 0}}, params));
    EXPECT_EQ(params, (AcGeDoubleArray{0.5, 1.0}));
    EXPECT_FALSE(LineParamsAtPoints(seg, {{2, 0}, {2, 2}}, params));
    EXPECT_TRUE(params.isEmpty());
    EXPECT_TRUE(ArcParamsAtPoints(cw, {{0, -1}}, params));
    EXPECT_EQ(params, (AcGeDoubleArray{0.5}));
    EXPECT_FALSE(ArcParamsAtPoints(cw, {{0, -1}, {0, 1}}, params));
    EXPECT_TRUE(params.isEmpty());
}

TEST(Intersections, LinesAndArcs) {
    // The point array keeps (9,9), so each call appends. Overlapping collinear segments add both
    // ends of the overlap, (1,0) and (2,0). Parallel lines add nothing, crossing segments add
    // (1,1), and a line with a ray lying along it adds nothing.
    AcGePoint2dArray points{{9, 9}};
    EXPECT_EQ(LineLineIntersections(AcGeLineSeg2d({0, 0}, {2, 0}), AcGeLineSeg2d({1, 0}, {3, 0}), points), 2);
    EXPECT_EQ(LineLineIntersections(AcGeLine2d({0, 0}, {1, 0}), AcGeLine2d({0, 1}, {1, 0}), points), 0);
    EXPECT_EQ(LineLineIntersections(AcGeLineSeg2d({0, 0}, {2, 2}), AcGeLineSeg2d({0, 2}, {2, 0}), points), 1);
    EXPECT_EQ(LineLineIntersections(AcGeLine2d({0, 0}, {1, 0}), AcGeRay2d({1, 0}, {1, 0}), points), 0);
    EXPECT_EQ(points, (AcGePoint2dArray{{9, 9}, {1, 0}, {2, 0}, {1, 1}}));

    points.removeAll();
    // The full unit circle against a segment across it yields (-1,0) and then (1,0).
    EXPECT_EQ(ArcLineIntersections(AcGeCircArc2d({0, 0}, 1), AcGeLineSeg2d({-2, 0}, {2, 0}), points), 2);
    EXPECT_EQ(points, (AcGePoint2dArray{{-1, 0}, {1, 0}}));
}

TEST(GetSegmentIntersectionParams, ParamsOnTheFirstCurve) {
    const AcGeLineSeg2d seg({0, 0}, {2, 0});
    const AcGeCircArc2d upper({1, 0}, {0, 1}, {-1, 0});
    const AcGeCircArc2d circleAt1({1, 0}, 1);
    struct Case {
        const char* name;
        const AcGeCurve2d& first;
        std::shared_ptr<AcGeCurve2d> second;
        AcGeDoubleArray params;
    };
    // Parameters are on the first curve. The circle of radius 1.5 meets the segment from 0 to 2 at
    // x = 1.5, which is 0.75. The upper half arc meets y = x at angle π/4, a quarter of its π
    // sweep. The circle about (1,0) meets it at angle π/3, giving 1/3. With the ray as the first
    // curve no parameters are returned, though it crosses the segment at (1,0).
    const Case cases[] = {
        {"segment and upward ray", seg, std::make_shared<AcGeRay2d>(AcGePoint2d(1, -1), AcGeVector2d::kYAxis), {0.5}},
        {"segment and ray pointing away", seg, std::make_shared<AcGeRay2d>(AcGePoint2d(1, 1), AcGeVector2d::kYAxis),
         {}},
        {"collinear segments", seg, std::make_shared<AcGeLineSeg2d>(AcGePoint2d(1, 0), AcGePoint2d(3, 0)), {0.5, 1}},
        {"segment and arc", seg, std::make_shared<AcGeCircArc2d>(AcGePoint2d(0, 0), 1.5), {0.75}},
        {"arc and line", upper, std::make_shared<AcGeLine2d>(AcGePoint2d(0, 0), AcGeVector2d(1, 1)), {0.25}},
        {"arc and arc", upper, std::make_shared<AcGeCircArc2d>(circleAt1), {1.0 / 3}},
        {"ray first", AcGeRay2d({1, -1}, AcGeVector2d::kYAxis), std::make_shared<AcGeLineSeg2d>(seg), {}},
    };
    for (const auto& c : cases) {
        AcGeDoubleArray params{-5.0};
        const int n = GetSegmentIntersectionParams(c.first, *c.second, params);
        ASSERT_EQ(n, c.params.length()) << c.name;
        // The count is returned and the parameters are appended after the -5 marker, which must
        // survive.
        ASSERT_EQ(params.length(), n + 1) << c.name;
        EXPECT_EQ(params[0], -5.0) << c.name;
        for (int i = 0; i < n; ++i) EXPECT_NEAR(params[i + 1], c.params[i], kNear) << c.name;
    }
}

TEST(PointConversion, LiftsPointsAndMatrices) {
    const AcGePoint2dArray pts{{1, 2}, {3, 4}};
    // Three pre-filled points shrink to two, so the output is replaced. Every lifted point gets
    // the one z.
    AcGePoint3dArray out{{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    Point2dArrayTo3d(pts, 5, out);
    EXPECT_EQ(out, (AcGePoint3dArray{{1, 2, 5}, {3, 4, 5}}));
    // The z values are taken in order, one per point, and the spare 9 is unused. Too few values
    // fail and leave the output empty.
    EXPECT_TRUE(Point2dArrayTo3dWithZ(pts, {7, 8, 9}, out));
    EXPECT_EQ(out, (AcGePoint3dArray{{1, 2, 7}, {3, 4, 8}}));
    EXPECT_FALSE(Point2dArrayTo3dWithZ(pts, {7}, out));
    EXPECT_TRUE(out.isEmpty());

    const AcGeMatrix2d m = AcGeMatrix2d::translation({10, 20}) * AcGeMatrix2d::rotation(half_pi);
    AcGeMatrix3d lifted;
    // The lifted matrix moves x and y as the 2D one does and keeps z, here 5.
    Matrix2dTo3d(m, lifted);
    const AcGePoint2d moved = m * AcGePoint2d(1, 2);
    EXPECT_TRUE((lifted * AcGePoint3d(1, 2, 5)).isEqualTo({moved.x, moved.y, 5}));
}

TEST(RemoveDuplicatePoints3d, KeepsTheFirstOfEachRun) {
    struct Case { const char* name; AcGePoint3dArray points; AcGePoint3dArray kept; };
    // Points are compared with the last point kept, not with the one just before. 0.6e-10 is
    // dropped next to 0, and 1.2e-10 is then measured against 0 and kept. Runs repeating an
    // earlier point later in the array survive.
    const Case cases[] = {
        {"runs", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}},
        {"compared with the last kept point", {{0, 0, 0}, {0.6e-10, 0, 0}, {1.2e-10, 0, 0}},
         {{0, 0, 0}, {1.2e-10, 0, 0}}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        AcGePoint3dArray points = c.points;
        // Returns the new end, as std::unique does. The array's length has to be cut to it by the
        // caller.
        const auto end = RemoveDuplicatePoints3d(points.begin(), points.end());
        points.setLogicalLength(static_cast<int>(end - points.begin()));
        ASSERT_EQ(points.length(), c.kept.length()) << c.name;
        for (int i = 0; i < points.length(); ++i) EXPECT_EQ(points[i].x, c.kept[i].x) << c.name;
    }
}

// Items are deleted through the virtual destructor in array order, and the null entry is skipped.
// The array ends empty but keeps its capacity.
TEST(DeleteOwnedItems, DeletesInOrderAndSkipsNulls) {
    struct Item {
        Item(std::vector<int>& log, int id) : log_(log), id_(id) {}
        virtual ~Item() { log_.push_back(id_); }
        std::vector<int>& log_;
        int id_;
    };
    std::vector<int> log;
    AcArray<Item*> items{new Item(log, 1), nullptr, new Item(log, 2)};
    const int capacity = items.physicalLength();
    DeleteOwnedItems(items);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(items.physicalLength(), capacity);
}
}  // namespace
