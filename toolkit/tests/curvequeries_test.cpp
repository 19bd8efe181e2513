/*
 * Exercises curve queries on entities far from the origin, and curve sampling. Far entities are
 * detected against a limit near 1e7, copied with a matrix that moves them to the origin, and
 * queried there; answers come back in world coordinates and must match the direct queries.
 * Sampling walks a curve at a fixed step and adds its end once; 3-D samples are appended after
 * what the array held, while the 2-D variant replaces it. Bad steps, endless curves or curves
 * without length are refused with the array untouched.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

#include "curvequeries.h"
#include "db/circle.h"
#include "db/dimension.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "nearpoint.h"

namespace {

// Half a unit beyond 1e7: the cases below show a line starting at 1e7 is not far while one
// starting at kFar is.
constexpr double kFar = 1e7 + 0.5;

::testing::AssertionResult Near(const AcGePoint3d& actual, const AcGePoint3d& expected) {
    // Fixes the tolerance at 1e-6 for the point checks in this file.
    return ::Near(actual, expected, 1e-6);
}

// Side 2, so the perimeter is 8 and distances 0 to 8 cover one full lap.
std::unique_ptr<AcDbPolyline> square(const AcGeVector2d& offset) {
    auto pline = std::make_unique<AcDbPolyline>();
    const AcGePoint2d corners[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    for (unsigned int i = 0; i < 4; ++i) pline->addVertexAt(i, corners[i] + offset);
    pline->setClosed(true);
    return pline;
}

// A spline whose fit points all coincide: no geometry, no plane, no copy.
std::unique_ptr<AcDbSpline> shapelessSpline() {
    auto spline = std::make_unique<AcDbSpline>();
    // Two equal fit points at degree 3 with zero tolerance and zero tangents.
    spline->setFitData(AcGePoint3dArray{{1, 1, 0}, {1, 1, 0}}, 3, 0.0, AcGeVector3d(), AcGeVector3d());
    return spline;
}

}  // namespace

TEST(FarOrigin, GuardFiresBeyondTheLimit) {
    const struct {
        AcGePoint3d start;
        bool far;
    } cases[] = {{{1e7, 0, 0}, false}, {{kFar, 0, 0}, true}, {{0, -2e7, 0}, true}, {{-1e7, 1e7, -1e7}, false}};
    // z counts as well: (-1e7, 1e7, -1e7) sits on the limit in every axis and is not far, while
    // the circle at z = 3e7 is.
    for (const auto& c : cases) {
        AcDbLine line(c.start, c.start + AcGeVector3d(1, 1, 0));
        EXPECT_EQ(IsFarFromOrigin(&line), c.far) << c.start.x << ", " << c.start.y;
    }
    AcDbCircle circle({0, 0, 3e7}, AcGeVector3d::kZAxis, 1);
    EXPECT_TRUE(IsFarFromOrigin(&circle));
}

TEST(FarOrigin, ShiftedQueriesAnswerAsTheDirectOnes) {
    const AcGeVector3d shift(kFar, kFar, 0);
    std::unique_ptr<AcDbPolyline> pline = square(AcGeVector2d(kFar, kFar));
    // The line spans only y = -5 to -4 relative to the shift, so it meets the square only when
    // extended, at the edges y = 0 and y = 2.
    AcDbLine across(AcGePoint3d(1, -5, 0) + shift, AcGePoint3d(1, -4, 0) + shift);

    AcGeMatrix3d matrix;
    // The copy belongs to the caller; matrix receives the transform that moved it.
    std::unique_ptr<AcDbEntity> copy(GetOriginShiftedCopy(pline.get(), matrix));
    ASSERT_NE(copy, nullptr);
    // The matrix takes the square's first vertex, at (kFar, kFar), to the origin.
    EXPECT_TRUE(Near(matrix * AcGePoint3d(kFar, kFar, 0), AcGePoint3d::kOrigin));

    // Distance 8 equals the whole perimeter and lands back on the start of the closed square.
    for (double dist : {0.0, 1.5, 5.0, 8.0}) {
        AcGePoint3d direct, shifted;
        ASSERT_EQ(pline->getPointAtDist(dist, direct), Acad::eOk);
        ASSERT_EQ(ShiftedPointAtDist(pline.get(), dist, shifted), Acad::eOk);
        EXPECT_TRUE(Near(shifted, direct)) << dist;
    }
    EXPECT_NEAR(GetCurveLength(pline.get()), 8.0, 1e-6);

    // guarded starts with a marker point so the checks can show results are appended after it
    // rather than written over it.
    AcGePoint3dArray direct, guarded{AcGePoint3d(7, 7, 7)};
    ASSERT_EQ(pline->intersectWith(&across, AcDb::kExtendArg, direct), Acad::eOk);
    ASSERT_EQ(ShiftedIntersectWith(pline.get(), &across, guarded), Acad::eOk);
    ASSERT_EQ(direct.length(), 2);
    ASSERT_EQ(guarded.length(), 3);
    EXPECT_TRUE(Near(guarded[0], {7, 7, 7}));
    // Results are mapped back into world coordinates: the extended line x = 1 crosses the edges y
    // = 0 and y = 2.
    EXPECT_TRUE(Near(guarded[1], AcGePoint3d(1, 0, 0) + shift));
    EXPECT_TRUE(Near(guarded[2], AcGePoint3d(1, 2, 0) + shift));
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Near(guarded[i + 1], direct[i]));
}

TEST(FarOrigin, AMissingCopyIsAFailure) {
    std::unique_ptr<AcDbSpline> spline = shapelessSpline();
    AcGeMatrix3d matrix;
    // A spline that yields no shifted copy gives null here, which the point query reports as
    // eNullEntityPointer and the length query as kMissingLength.
    EXPECT_EQ(GetOriginShiftedCopy(spline.get(), matrix), nullptr);
    AcGePoint3d point;
    EXPECT_EQ(ShiftedPointAtDist(spline.get(), 1.0, point), Acad::eNullEntityPointer);
    EXPECT_EQ(GetCurveLength(spline.get()), kMissingLength);

    // The argument of a far intersection cannot be moved: a dimension.
    AcDbLine far(AcGePoint3d(kFar, 0, 0), AcGePoint3d(kFar + 1, 0, 0));
    AcDbAlignedDimension dimension({kFar, 1, 0}, {kFar + 1, 1, 0}, {kFar, 2, 0});
    AcGePoint3dArray points;
    // Both inputs are far but the dimension cannot be moved, so the call fails the same way and
    // appends nothing.
    EXPECT_EQ(ShiftedIntersectWith(&far, &dimension, points), Acad::eNullEntityPointer);
    EXPECT_TRUE(points.isEmpty());
}

TEST(Sampling, PointsAtTheStepAndTheEndOnce) {
    AcDbLine line({0, 0, 0}, {10, 0, 0});
    const struct {
        double step;
        std::vector<double> xs;
    } cases[] = {{3, {0, 3, 6, 9, 10}}, {5, {0, 5, 10}}, {20, {0, 10}}};
    // Step 3 on length 10 gives 0, 3, 6, 9 and then the end 10; step 5 reaches 10 exactly and does
    // not repeat it; step 20 overshoots at once, leaving start and end.
    for (const auto& c : cases) {
        // The marker stays at index 0, so samples begin at index 1.
        AcGePoint3dArray points{AcGePoint3d(-1, -1, -1)};
        ASSERT_EQ(SampleCurve(&line, c.step, points), 0);
        ASSERT_EQ(points.length(), static_cast<int>(c.xs.size()) + 1) << c.step;
        for (size_t i = 0; i < c.xs.size(); ++i)
            EXPECT_TRUE(Near(points[static_cast<int>(i) + 1], {c.xs[i], 0, 0})) << c.step;
    }
    AcDbLine point({4, 4, 0}, {4, 4, 0});
    AcGePoint3dArray one;
    // A zero-length line yields a single point, not its start and end.
    ASSERT_EQ(SampleCurve(&point, 1.0, one), 0);
    EXPECT_EQ(one.length(), 1);
}

TEST(Sampling, AClosedPolylineGivesItsStartTwice) {
    std::unique_ptr<AcDbPolyline> pline = square(AcGeVector2d(0, 0));
    AcGePoint2dArray points{AcGePoint2d(9, 9)};
    // Perimeter 8 at step 3: distance 3 runs 2 along the bottom and 1 up, giving (2, 1); distance
    // 6 reaches (0, 2); the end at 8 is the start again. The marker (9, 9) does not survive: the
    // result begins at (0, 0).
    ASSERT_EQ(SampleCurve2d(pline.get(), 3.0, points), 0);
    const AcGePoint2d expected[] = {{0, 0}, {2, 1}, {0, 2}, {0, 0}};
    ASSERT_EQ(points.length(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(points[i].isEqualTo(expected[i], AcGeTol())) << i;
}

TEST(Sampling, FarCurvesSampleAsNearOnes) {
    std::unique_ptr<AcDbPolyline> nearSquare = square(AcGeVector2d(0, 0));
    std::unique_ptr<AcDbPolyline> farSquare = square(AcGeVector2d(kFar, -kFar));
    AcGePoint3dArray nearPoints, farPoints;
    ASSERT_EQ(SampleCurve(nearSquare.get(), 0.7, nearPoints), 0);
    ASSERT_EQ(SampleCurve(farSquare.get(), 0.7, farPoints), 0);
    // Same count, and each far sample equals the near one moved by the offset, so nothing is lost
    // to precision far out.
    ASSERT_EQ(farPoints.length(), nearPoints.length());
    for (int i = 0; i < nearPoints.length(); ++i)
        EXPECT_TRUE(Near(farPoints[i], nearPoints[i] + AcGeVector3d(kFar, -kFar, 0))) << i;
}

// Polylines and splines are walked once from their start: the samples are
// the points the curve itself gives at each distance, arcs (either way,
// wider than a half circle, in a tilted plane) and far origins included.
TEST(Sampling, WalksGiveTheCurvesOwnPoints) {
    // Bulges 0.4 and 1.0 turn one way, -1.7 turns the other and spans more than a half circle;
    // elevation 3 and, for one curve, a tilted normal put the curve off the XY plane.
    auto bulged = [](const AcGeVector2d& offset, bool closed, const AcGeVector3d& normal) {
        auto pline = std::make_unique<AcDbPolyline>();
        const struct { AcGePoint2d p; double bulge; } vertices[] = {
            {{0, 0}, 0.0}, {{10, 0}, 0.4}, {{20, 5}, -1.7}, {{25, 15}, 0.0}, {{25, 30}, 1.0}, {{10, 30}, 0.0}};
        unsigned int i = 0;
        for (const auto& v : vertices) pline->addVertexAt(i++, v.p + offset, v.bulge);
        pline->setClosed(closed);
        pline->setElevation(3);
        pline->setNormal(normal);
        return pline;
    };
    auto cubic = [](const AcGeVector3d& offset, bool rational) {
        AcGePoint3dArray controls;
        // Nine control points at degree 3 need 13 knots; the ends repeat four times and 3.5 makes
        // the inner spacing uneven. Rational splines weight odd points 1.25 and even ones 1.
        for (int i = 0; i < 9; ++i) controls.append(AcGePoint3d(i * 7.0, (i % 3) * 11.0, 2.0) + offset);
        AcGeDoubleArray knots{0, 0, 0, 0, 1, 2, 3.5, 4, 5, 6, 6, 6, 6};
        AcGeDoubleArray weights;
        if (rational)
            for (int i = 0; i < 9; ++i) weights.append(1.0 + 0.25 * (i % 2));
        return std::make_unique<AcDbSpline>(3, rational, false, false, controls, knots, weights);
    };
    AcGePoint3dArray vertices2d{{0, 0, 0}, {12, 0, 0}, {12, 9, 0}, {3, 4, 0}};
    std::vector<std::unique_ptr<AcDbCurve>> curves;
    curves.push_back(bulged(AcGeVector2d(0, 0), false, AcGeVector3d::kZAxis));
    curves.push_back(bulged(AcGeVector2d(0, 0), true, AcGeVector3d::kZAxis));
    curves.push_back(bulged(AcGeVector2d(kFar, kFar), true, AcGeVector3d::kZAxis));
    curves.push_back(bulged(AcGeVector2d(0, 0), false, AcGeVector3d(0.3, -0.2, 1).normal()));
    // A closed 2-D polyline at elevation 4.
    curves.push_back(std::make_unique<AcDb2dPolyline>(AcDb::k2dSimplePoly, vertices2d, 4.0, true));
    curves.push_back(cubic(AcGeVector3d(0, 0, 0), false));
    curves.push_back(cubic(AcGeVector3d(0, 0, 0), true));
    curves.push_back(cubic(AcGeVector3d(-kFar, kFar, 0), false));
    for (size_t c = 0; c < curves.size(); ++c) {
        const double length = GetCurveLength(curves[c].get());
        AcGePoint3dArray points;
        ASSERT_EQ(SampleCurve(curves[c].get(), 1.3, points), 0) << c;
        // One sample per whole or partial step plus the end: for length 10, ceil(10 / 1.3) = 8,
        // plus 1 gives 9 points, the last at 10.
        ASSERT_EQ(points.length(), static_cast<int>(std::ceil(length / 1.3)) + 1) << c;
        for (int i = 0; i < points.length(); ++i) {
            AcGePoint3d expected;
            // The last distance is clamped to the length, so the final sample must be the curve's
            // end point.
            ASSERT_EQ(ShiftedPointAtDist(curves[c].get(), std::min(i * 1.3, length), expected), Acad::eOk);
            EXPECT_TRUE(Near(points[i], expected, 1e-6)) << "curve " << c << " sample " << i;
        }
    }
}

TEST(Sampling, RefusesInputThatWouldNeverEnd) {
    AcDbLine line({0, 0, 0}, {10, 0, 0});
    AcDbRay ray;
    std::unique_ptr<AcDbSpline> spline = shapelessSpline();
    const struct {
        const AcDbCurve* curve;
        double step;
    } cases[] = {
        {&line, 0.0},           // no step
        {&line, -1.0},          // a backward step
        {&line, std::nan("")},  // no number
        {&line, 1e-9},          // more points than allowed
        {&ray, 1.0},            // endless
        {spline.get(), 1.0},    // no length at all
    };
    for (const auto& c : cases) {
        AcGePoint3dArray points{AcGePoint3d(1, 2, 3)};
        // Each refusal returns nonzero and leaves the marker as the only entry in both the 3-D and
        // the 2-D array.
        EXPECT_NE(SampleCurve(c.curve, c.step, points), 0) << c.step;
        EXPECT_EQ(points.length(), 1) << c.step;
        AcGePoint2dArray flat{AcGePoint2d(1, 2)};
        EXPECT_NE(SampleCurve2d(c.curve, c.step, flat), 0) << c.step;
        EXPECT_EQ(flat.length(), 1) << c.step;
    }
}

TEST(Sampling, LightweightPolylineVerticesReplaceTheArray) {
    std::unique_ptr<AcDbPolyline> pline = square(AcGeVector2d(1, 1));
    pline->setElevation(5);
    AcGePoint3dArray points{AcGePoint3d(), AcGePoint3d(), AcGePoint3d(), AcGePoint3d(), AcGePoint3d()};
    // The count is 4 and the five placeholders are gone: the vertices replace the array, with
    // elevation 5 as z, and vertex 2 is (3, 3) after the (1, 1) offset.
    ASSERT_EQ(GetLwPolylinePoints(pline.get(), points), 4);
    ASSERT_EQ(points.length(), 4);
    EXPECT_TRUE(Near(points[0], {1, 1, 5}));
    EXPECT_TRUE(Near(points[2], {3, 3, 5}));
}
