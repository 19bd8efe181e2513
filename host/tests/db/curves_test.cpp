/*
 * Checks curve entities against values worked out by hand. A table of CurveCase rows (lines, arcs,
 * circles, lightweight, 2-D and 3-D polylines, splines) drives parameterised tests of parameter,
 * distance and point queries, their round trips, splitting, and the extended data that split
 * pieces keep. Fixed tests cover rays, derivatives, tight extents, areas and planes, planarity,
 * closest points, transformed copies, explode and polyline conversion. Intersections are checked
 * in each extend mode, at shared vertices, for splines, bulges, long polylines and block
 * references. Far from the origin, hits are compared with ExactCrossing, and the tolerances grow
 * with the coordinates.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "db/adsname.h"
#include "db/blockreference.h"
#include "db/circle.h"
#include "db/dimension.h"
#include "db/line.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/polyline3d.h"
#include "db/spline.h"
#include "db/text.h"
#include "drawingsession.h"
#include "exactcrossing.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"
#include "lisp/resbuf.h"
#include "nearpoint.h"
#include "newpolyline.h"

namespace {

// kTol is the default for the two-argument Near; tests needing more slack pass their own tolerance
// to the three-argument one.
constexpr double kTol = 1e-7;

::testing::AssertionResult Near(const AcGePoint3d& actual, const AcGePoint3d& expected) {
    // Forwards to the global ::Near from an included header, with the tolerance fixed at kTol.
    return ::Near(actual, expected, kTol);
}

AcDbPolyline* lwpoly(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges = {},
                     bool closed = false) {
    // Bulges default to none and the polyline defaults to open; NewPolyline comes from an included
    // header.
    return NewPolyline(points, closed, bulges);
}

// A spline-fit 2-D polyline: two control vertices far away, and the fit
// vertices (0,0), (1,0), (1,1) that make its shape.
AcDb2dPolyline* splineFit2d() {
    // Indices 0 and 4 are control vertices far off the path; 1 to 3 are the fit vertices. The case
    // table expects parameters 0..2, length 2 and (1, 0.5) at 1.5, as for the straight path
    // through the fit vertices.
    AcGePoint3dArray points{{0, 5, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {10, 5, 0}};
    auto* p = new AcDb2dPolyline(AcDb::k2dCubicSplinePoly, points);
    std::unique_ptr<AcDbObjectIterator> it(p->vertexIterator());
    int i = 0;
    for (it->start(); !it->done(); it->step(), ++i) {
        auto* v = AcDb2dVertex::cast(it->entity());
        // Vertex types are set after construction, by position in the polyline's own vertex order.
        v->setVertexType(i == 0 || i == 4 ? AcDb::k2dSplineCtlVertex : AcDb::k2dSplineFitVertex);
    }
    return p;
}

// A clamped cubic Bezier arch from (0,0) to (4,0).
AcDbSpline* bezier() {
    // Four control points on knots 0,0,0,0,1,1,1,1 form one cubic Bezier piece. At 0.5 the weights
    // 1/8, 3/8, 3/8, 1/8 give x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 + 6 + 6 + 0) / 8 = 1.5, which
    // is also its highest y.
    return new AcDbSpline(3, false, false, false, AcGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}},
                          AcGeDoubleArray{0, 0, 0, 0, 1, 1, 1, 1}, AcGeDoubleArray());
}

// One row of known values for a curve. make returns a new curve on each call, so every test owns
// and frees its own.
struct CurveCase {
    std::string name;
    std::function<AcDbCurve*()> make;
    double startParam, endParam;
    AcGePoint3d startPoint, endPoint;
    double length;  // negative: not checked
    double param;   // a parameter with a known point
    AcGePoint3d point;
};

std::vector<CurveCase> curveCases() {
    // Worked values: the bulge of 1 turns (0,0)-(2,0) into a counterclockwise half circle of
    // radius 1 below the chord, through (1, -1) at parameter 0.5, so the length is pi + 3. The arc
    // across angle zero runs its parameter from 3pi/2 to 5pi/2, past 2pi.
    return {
        {"line", [] { return new AcDbLine({0, 0, 0}, {3, 4, 0}); }, 0, 5, {0, 0, 0}, {3, 4, 0}, 5, 2.5, {1.5, 2, 0}},
        {"quarter arc", [] { return new AcDbArc({0, 0, 0}, 2, 0, std::numbers::pi / 2); }, 0, std::numbers::pi / 2, {2, 0, 0}, {0, 2, 0},
         std::numbers::pi, std::numbers::pi / 4, {std::sqrt(2.0), std::sqrt(2.0), 0}},
        {"arc across angle zero", [] { return new AcDbArc({0, 0, 0}, 1, 3 * std::numbers::pi / 2, std::numbers::pi / 2); }, 3 * std::numbers::pi / 2,
         5 * std::numbers::pi / 2, {0, -1, 0}, {0, 1, 0}, std::numbers::pi, 2 * std::numbers::pi, {1, 0, 0}},
        {"circle", [] { return new AcDbCircle({1, 1, 0}, AcGeVector3d::kZAxis, 1); }, 0, 2 * std::numbers::pi, {2, 1, 0},
         {2, 1, 0}, 2 * std::numbers::pi, std::numbers::pi, {0, 1, 0}},
        {"polyline with a bulge", [] { return lwpoly({{0, 0}, {2, 0}, {2, 3}}, {1.0}); }, 0, 2, {0, 0, 0},
         {2, 3, 0}, std::numbers::pi + 3, 0.5, {1, -1, 0}},
        {"closed polyline", [] { return lwpoly({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true); }, 0, 4, {0, 0, 0},
         {0, 0, 0}, 8, 3.5, {0, 1, 0}},
        {"polyline at an elevation",
         [] {
             AcDbPolyline* p = lwpoly({{0, 0}, {4, 0}});
             p->setElevation(7);
             return p;
         },
         0, 1, {0, 0, 7}, {4, 0, 7}, 4, 0.25, {1, 0, 7}},
        {"2-D spline-fit polyline", [] { return splineFit2d(); }, 0, 2, {0, 0, 0}, {1, 1, 0}, 2, 1.5, {1, 0.5, 0}},
        {"3-D polyline",
         [] { return new AcDb3dPolyline(AcDb::k3dSimplePoly, AcGePoint3dArray{{0, 0, 0}, {0, 0, 3}, {4, 0, 3}}); },
         0, 2, {0, 0, 0}, {4, 0, 3}, 7, 1.5, {2, 0, 3}},
        {"clamped cubic spline", [] { return bezier(); }, 0, 1, {0, 0, 0}, {4, 0, 0}, -1, 0.5, {2, 1.5, 0}},
        {"closed quadratic spline",
         [] {
             // The closed flag is set and the last control point equals the first. At 1.5 the span
             // [1, 2] weighs (4,2), (4,6) and (0,8) by 1/8, 6/8 and 1/8, giving (28/8, 46/8) =
             // (3.5, 5.75).
             return new AcDbSpline(2, false, true, false,
                                   AcGePoint3dArray{{0, 0, 0}, {4, 2, 0}, {4, 6, 0}, {0, 8, 0}, {0, 0, 0}},
                                   AcGeDoubleArray{0, 0, 0, 1, 2, 3, 3, 3}, AcGeDoubleArray());
         },
         0, 3, {0, 0, 0}, {0, 0, 0}, -1, 1.5, {3.5, 5.75, 0}},
    };
}

// gtest calls this to name a failing case instead of dumping its bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class CurveQueries : public DrawingSession, public ::testing::WithParamInterface<CurveCase> {};

}  // namespace

TEST_P(CurveQueries, KnownValues) {
    const CurveCase& c = GetParam();
    std::unique_ptr<AcDbCurve> curve(c.make());
    double start = 0, end = 0, length = 0;
    AcGePoint3d p;
    ASSERT_EQ(curve->getStartParam(start), Acad::eOk);
    ASSERT_EQ(curve->getEndParam(end), Acad::eOk);
    EXPECT_NEAR(start, c.startParam, kTol);
    EXPECT_NEAR(end, c.endParam, kTol);
    ASSERT_EQ(curve->getStartPoint(p), Acad::eOk);
    EXPECT_TRUE(Near(p, c.startPoint));
    ASSERT_EQ(curve->getEndPoint(p), Acad::eOk);
    EXPECT_TRUE(Near(p, c.endPoint));
    // The distance at the end parameter is the full length; it is needed below even where the
    // table leaves it unchecked.
    ASSERT_EQ(curve->getDistAtParam(end, length), Acad::eOk);
    if (c.length >= 0) {
        EXPECT_NEAR(length, c.length, kTol);
    }
    ASSERT_EQ(curve->getPointAtParam(c.param, p), Acad::eOk);
    EXPECT_TRUE(Near(p, c.point));
    // Half a unit past the end is refused, for closed curves too, so parameters do not wrap round.
    EXPECT_EQ(curve->getPointAtParam(end + 0.5, p), Acad::eInvalidInput);
    EXPECT_EQ(curve->getParamAtDist(length + 0.5, start), Acad::eInvalidInput);
}

TEST_P(CurveQueries, ParameterDistanceAndPointRoundTrips) {
    std::unique_ptr<AcDbCurve> curve(GetParam().make());
    double start = 0, end = 0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    for (double f : {0.0, 0.2, 0.5, 0.73, 1.0}) {
        // Fractions of the parameter range, from start to end inclusive.
        const double param = start + f * (end - start);
        SCOPED_TRACE(param);
        AcGePoint3d point, again;
        double dist = 0, back = 0;
        ASSERT_EQ(curve->getPointAtParam(param, point), Acad::eOk);
        ASSERT_EQ(curve->getDistAtParam(param, dist), Acad::eOk);
        ASSERT_EQ(curve->getParamAtDist(dist, back), Acad::eOk);
        EXPECT_NEAR(back, param, 1e-6);
        ASSERT_EQ(curve->getPointAtDist(dist, again), Acad::eOk);
        EXPECT_TRUE(Near(again, point, 1e-6));
        // A closed curve's end point is its start point.
        if (!curve->isClosed() || f < 1.0) {
            // At f = 1 a closed curve's point equals its start, and the answer could rightly be
            // the start's distance and parameter, so that case is skipped.
            ASSERT_EQ(curve->getDistAtPoint(point, back), Acad::eOk);
            EXPECT_NEAR(back, dist, 1e-6);
            ASSERT_EQ(curve->getParamAtPoint(point, back), Acad::eOk);
            EXPECT_NEAR(back, param, 1e-6);
        }
    }
    // Off the curve: above its middle.
    AcGePoint3d middle;
    // Every curve in the table lies in a plane of constant z, so lifting the middle point by 0.25
    // always leaves the curve. Both point queries refuse it rather than snapping to the curve.
    curve->getPointAtParam((start + end) / 2, middle);
    double param = 0;
    EXPECT_EQ(curve->getParamAtPoint(middle + AcGeVector3d(0, 0, 0.25), param), Acad::eInvalidInput);
    EXPECT_EQ(curve->getDistAtPoint(middle + AcGeVector3d(0, 0, 0.25), param), Acad::eInvalidInput);
}

TEST_P(CurveQueries, SplitPiecesReproduceTheCurve) {
    std::unique_ptr<AcDbCurve> curve(GetParam().make());
    double start = 0, end = 0, length = 0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    curve->getDistAtParam(end, length);
    // The cuts sit at one third and two thirds of the parameter range.
    const AcGeDoubleArray cuts{start + (end - start) / 3, start + 2 * (end - start) / 3};
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(curve->getSplitCurves(cuts, pieces), Acad::eOk);
    // A closed curve's cuts become the ends of its pieces: one runs from the first cut to the
    // second, the other from the second round past the start back to the first. Hence two pieces,
    // not three.
    ASSERT_EQ(pieces.length(), curve->isClosed() ? 2 : 3);
    double total = 0;
    for (int i = 0; i < pieces.length(); ++i) {
        std::unique_ptr<AcDbCurve> piece(static_cast<AcDbCurve*>(pieces[i]));
        // A circle's pieces come back as arcs; other kinds keep their class.
        EXPECT_EQ(piece->isA(), curve->isA() == AcDbCircle::desc() ? AcDbArc::desc() : curve->isA());
        double pieceEnd = 0, pieceLength = 0;
        AcGePoint3d first, expected;
        piece->getEndParam(pieceEnd);
        // Each piece's length is its distance at its end parameter, and the lengths must add up to
        // the whole.
        piece->getDistAtParam(pieceEnd, pieceLength);
        total += pieceLength;
        piece->getStartPoint(first);
        // The expected start of piece i is cut i for a closed curve; for an open one it is the
        // curve's start, then cut i - 1.
        curve->getPointAtParam(curve->isClosed() ? cuts[i] : i == 0 ? start : cuts[i - 1], expected);
        EXPECT_TRUE(Near(first, expected, 1e-6)) << i;
    }
    EXPECT_NEAR(total, length, 1e-6);
}

TEST_P(CurveQueries, SplitPiecesKeepEveryApplicationsExtendedData) {
    std::unique_ptr<AcDbCurve> curve(GetParam().make());
    acdbRegApp(L"ONE");
    acdbRegApp(L"TWO");
    // Each application's data opens with a 1001 name group, followed here by a string (1000) or a
    // 16-bit integer (1070); the 0 ends the list.
    resbuf* xdata = acutBuildList(1001, L"ONE", 1000, L"ridge", 1001, L"TWO", 1070, 7, 0);
    ASSERT_EQ(curve->setXData(xdata), Acad::eOk);
    acutRelRb(xdata);
    double start = 0, end = 0;
    curve->getStartParam(start);
    curve->getEndParam(end);
    AcDbVoidPtrArray pieces;
    ASSERT_EQ(curve->getSplitCurves(AcGeDoubleArray{start + (end - start) / 3, start + 2 * (end - start) / 3}, pieces),
              Acad::eOk);
    ASSERT_FALSE(pieces.isEmpty());
    for (void* p : pieces) {
        std::unique_ptr<AcDbCurve> piece(static_cast<AcDbCurve*>(p));
        for (const ACHAR* app : {L"ONE", L"TWO"}) {
            resbuf* kept = piece->xData(app);
            // Both application names are three characters long, so the message narrows exactly
            // them.
            EXPECT_NE(kept, nullptr) << std::string(app, app + 3);
            acutRelRb(kept);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CurveQueries, ::testing::ValuesIn(curveCases()),
                         [](const auto& testInfo) {
                             std::string name;
                             // gtest test names may hold only letters, digits and underscores, so
                             // every other character becomes '_'; for example, "2-D spline-fit
                             // polyline" becomes "2_D_spline_fit_polyline".
                             for (char ch : testInfo.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

using CurveGeometry = DrawingSession;

TEST_F(CurveGeometry, RayHasAStartButNoEnd) {
    AcDbRay ray;
    ray.setBasePoint({1, 1, 0});
    ray.setUnitDir({0, 1, 0});
    double param = 0;
    AcGePoint3d p;
    // A ray is unbounded past its base, so it has no end parameter and no extents. Its parameter
    // is distance along the unit direction, so 2 gives (1, 1) + 2 × (0, 1).
    EXPECT_EQ(ray.getEndParam(param), Acad::eNotApplicable);
    ASSERT_EQ(ray.getPointAtParam(2, p), Acad::eOk);
    EXPECT_TRUE(Near(p, {1, 3, 0}));
    AcDbExtents extents;
    EXPECT_EQ(ray.getGeomExtents(extents), Acad::eInvalidExtents);
}

TEST_F(CurveGeometry, DerivativesFollowTheParameter) {
    // Each derivative is per unit of parameter. The line's parameter is distance, so its
    // derivative is the unit direction (0.6, 0.8). The arc's parameter is angle, so at pi/2 on
    // radius 2 it is (-2, 0). The polyline's second segment (2,0)-(2,3) spans one unit, giving (0,
    // 3).
    struct Case {
        std::unique_ptr<AcDbCurve> curve;
        double param;
        AcGeVector3d deriv;
    } cases[] = {
        {std::make_unique<AcDbLine>(AcGePoint3d(0, 0, 0), AcGePoint3d(3, 4, 0)), 1, {0.6, 0.8, 0}},
        {std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 2, 0, std::numbers::pi), std::numbers::pi / 2, {-2, 0, 0}},
        {std::unique_ptr<AcDbCurve>(lwpoly({{0, 0}, {2, 0}, {2, 3}}, {1.0})), 1.5, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        AcGeVector3d d;
        ASSERT_EQ(c.curve->getFirstDeriv(c.param, d), Acad::eOk);
        EXPECT_TRUE(d.isEqualTo(c.deriv, AcGeTol())) << c.curve->isA()->name();
    }
}

TEST_F(CurveGeometry, ExtentsAreTightAroundArcsAndSplines) {
    // Worked: the radius-2 circle with normal (1, 0, 1)/√2 reaches r·sqrt(1 - n²) along each axis,
    // that is √2 in x and z and 2 in y. The arc from pi/4 to 3pi/4 ends at y = √0.5 but rises to 1
    // at pi/2. Text "abcd" of height 2 is expected to be 4 × 0.6 × 2 = 4.8 wide. A zero-radius
    // circle gives a box of just its centre.
    struct Case {
        std::unique_ptr<AcDbEntity> entity;
        AcGePoint3d min, max;
    } cases[] = {
        {std::unique_ptr<AcDbEntity>(lwpoly({{0, 0}, {2, 0}, {2, 3}}, {1.0})), {0, -1, 0}, {2, 3, 0}},
        {std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 2, 0, std::numbers::pi / 2), {0, 0, 0}, {2, 2, 0}},
        {std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 1, std::numbers::pi / 4, 3 * std::numbers::pi / 4),
         {-std::sqrt(0.5), std::sqrt(0.5), 0}, {std::sqrt(0.5), 1, 0}},
        {std::make_unique<AcDbCircle>(AcGePoint3d(1, 2, 3), AcGeVector3d::kZAxis, 2), {-1, 0, 3}, {3, 4, 3}},
        {std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 1), 2),
         {-std::sqrt(2.0), -2, -std::sqrt(2.0)}, {std::sqrt(2.0), 2, std::sqrt(2.0)}},
        {std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 5), AcGeVector3d::kZAxis, 0), {5, 5, 5}, {5, 5, 5}},
        {std::unique_ptr<AcDbEntity>(bezier()), {0, 0, 0}, {4, 1.5, 0}},
        {std::make_unique<AcDbText>(AcGePoint3d(1, 1, 0), L"abcd", AcDbObjectId::kNull, 2.0),
         {1, 1, 0}, {1 + 4 * 0.6 * 2, 3, 0}},
    };
    for (const Case& c : cases) {
        AcDbExtents extents;
        ASSERT_EQ(c.entity->getGeomExtents(extents), Acad::eOk);
        EXPECT_TRUE(Near(extents.minPoint(), c.min, 1e-6)) << c.entity->isA()->name();
        EXPECT_TRUE(Near(extents.maxPoint(), c.max, 1e-6)) << c.entity->isA()->name();
    }
}

TEST_F(CurveGeometry, AreasAndPlanes) {
    // The bulge of 1 on the bottom side dips outside the square, adding a half disc of radius 1
    // (pi / 2) to the 4. The half-circle arc's area lies between arc and chord, also pi / 2. The
    // plane's point is expected at the first vertex, the centre, or the line's start.
    struct Case {
        std::unique_ptr<AcDbCurve> curve;
        double area;
        AcGePoint3d origin;
    } cases[] = {
        {std::unique_ptr<AcDbCurve>(lwpoly({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true)), 4, {0, 0, 0}},
        // A square with a half disc bulging out of its bottom side.
        {std::unique_ptr<AcDbCurve>(lwpoly({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1.0}, true)), 4 + std::numbers::pi / 2, {0, 0, 0}},
        {std::make_unique<AcDbCircle>(AcGePoint3d(5, 5, 1), AcGeVector3d::kZAxis, 2), 4 * std::numbers::pi, {5, 5, 1}},
        {std::make_unique<AcDbArc>(AcGePoint3d(0, 0, 0), 1, 0, std::numbers::pi), std::numbers::pi / 2, {0, 0, 0}},
        {std::make_unique<AcDbLine>(AcGePoint3d(1, 2, 3), AcGePoint3d(4, 2, 3)), 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        double area = 0;
        ASSERT_EQ(c.curve->getArea(area), Acad::eOk);
        EXPECT_NEAR(area, c.area, 1e-9) << c.curve->isA()->name();
        AcGePlane plane;
        AcDb::Planarity planarity;
        ASSERT_EQ(c.curve->getPlane(plane, planarity), Acad::eOk);
        EXPECT_TRUE(Near(plane.pointOnPlane(), c.origin));
    }
}

// Turns that cancel out leave a zigzag in its plane, not on a line.
TEST_F(CurveGeometry, PlanarityOfZigzagsAndStraightChains) {
    // The second zigzag keeps z = x and so lies in a tilted plane; the fourth breaks that with z =
    // 4 at x = 3.
    struct Case {
        std::vector<AcGePoint3d> points;
        AcDb::Planarity planarity;
    } cases[] = {
        {{{0, 0, 2}, {1, 1, 2}, {2, 0, 2}, {3, 1, 2}}, AcDb::kPlanar},
        {{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 3}}, AcDb::kPlanar},
        {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, AcDb::kLinear},
        {{{0, 0, 0}, {1, 1, 1}, {2, 0, 2}, {3, 1, 4}}, AcDb::kNonPlanar},
    };
    for (const Case& c : cases) {
        AcGePoint3dArray points;
        for (const AcGePoint3d& p : c.points) points.append(p);
        AcDb3dPolyline pl(AcDb::k3dSimplePoly, points);
        AcGePlane plane;
        AcDb::Planarity planarity;
        ASSERT_EQ(pl.getPlane(plane, planarity), Acad::eOk);
        EXPECT_EQ(planarity, c.planarity) << c.points[1].x << "," << c.points[1].y << "," << c.points[1].z;
        // For the non-planar chain the returned plane only has to pass within 1 of each point.
        for (const AcGePoint3d& p : c.points) EXPECT_NEAR(plane.distanceTo(p), 0.0, c.planarity == AcDb::kNonPlanar ? 1.0 : 1e-12);
    }
}

TEST_F(CurveGeometry, ClosestPointsWithAndWithoutExtension) {
    AcDbLine line({0, 0, 5}, {4, 0, 5});
    AcGePoint3d p;
    ASSERT_EQ(line.getClosestPointTo({6, 1, 5}, p), Acad::eOk);
    EXPECT_TRUE(Near(p, {4, 0, 5}));
    // With extension on, the line continues past (4, 0, 5), so the foot of the perpendicular, (6,
    // 0, 5), is the answer.
    ASSERT_EQ(line.getClosestPointTo({6, 1, 5}, p, true), Acad::eOk);
    EXPECT_TRUE(Near(p, {6, 0, 5}));
    // Seen from above the line lies over the point's projection.
    ASSERT_EQ(line.getClosestPointTo({2, 1, 0}, AcGeVector3d::kZAxis, p), Acad::eOk);
    EXPECT_TRUE(Near(p, {2, 0, 5}));
    AcDbArc arc({0, 0, 0}, 1, 0, std::numbers::pi / 2);
    // The extended arc is its full circle, so (-2, 0) reaches (-1, 0) even though the arc spans
    // only 0 to pi/2.
    ASSERT_EQ(arc.getClosestPointTo({-2, 0, 0}, p, true), Acad::eOk);
    EXPECT_TRUE(Near(p, {-1, 0, 0}));
}

TEST_F(CurveGeometry, TransformedCopiesKeepTheirShape) {
    std::unique_ptr<AcDbPolyline> pline(lwpoly({{0, 0}, {2, 0}, {2, 3}}, {1.0}));
    // A rotation about the (1, 1, 1) axis followed by a move takes the copy out of the XY plane.
    // Parameters must still map point for point, including 1.7 on the second segment.
    const AcGeMatrix3d xform =
        AcGeMatrix3d::translation({10, 20, 30}) * AcGeMatrix3d::rotation(std::numbers::pi / 3, AcGeVector3d(1, 1, 1));
    AcDbEntity* copy = nullptr;
    ASSERT_EQ(pline->getTransformedCopy(xform, copy), Acad::eOk);
    std::unique_ptr<AcDbCurve> moved(AcDbCurve::cast(copy));
    for (double param : {0.0, 0.5, 1.0, 1.7, 2.0}) {
        AcGePoint3d before, after;
        pline->getPointAtParam(param, before);
        ASSERT_EQ(moved->getPointAtParam(param, after), Acad::eOk);
        EXPECT_TRUE(Near(after, xform * before)) << param;
    }
    AcDbCircle circle({0, 0, 0}, AcGeVector3d::kZAxis, 1);
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2;
    // Stretching only x would turn the circle into an ellipse, so transformBy refuses.
    EXPECT_EQ(circle.transformBy(stretch), Acad::eCannotScaleNonUniformly);
}

// A point's x axis turns with it: about its normal, and mirrored.
TEST_F(CurveGeometry, APointsXAxisTurnsWithIt) {
    const AcGePoint3d at(500000, 3400000, 10);
    AcDbPoint point(at);
    point.setEcsRotation(std::numbers::pi / 6);
    // Rotating 45° about the normal through the point itself adds to the 30° ECS rotation: 30° +
    // 45° = 75°.
    ASSERT_EQ(point.transformBy(AcGeMatrix3d::rotation(std::numbers::pi / 4, AcGeVector3d::kZAxis, at)), Acad::eOk);
    EXPECT_NEAR(point.ecsRotation(), std::numbers::pi * 5 / 12, 1e-12);
    AcGeMatrix3d mirror;
    // A mirror in the plane x = at.x; the normal comes back reversed, and the ECS rotation must be
    // recomputed so that the world x axis comes out reflected.
    mirror.setToMirroring(AcGePlane(at, AcGeVector3d::kXAxis));
    ASSERT_EQ(point.transformBy(mirror), Acad::eOk);
    EXPECT_EQ(point.normal(), AcGeVector3d(0, 0, -1));
    // The x axis at 75° is mirrored in the world: (-cos 75°, sin 75°, 0).
    const AcGeVector3d along = AcGeMatrix3d::planeToWorld(point.normal()) *
                               AcGeVector3d(std::cos(point.ecsRotation()), std::sin(point.ecsRotation()), 0);
    EXPECT_TRUE(along.isEqualTo(AcGeVector3d(-std::cos(std::numbers::pi * 5 / 12), std::sin(std::numbers::pi * 5 / 12), 0)));
}

TEST_F(CurveGeometry, PolylinesExplodeIntoLinesAndArcs) {
    // A bulge of -1 makes the first segment a clockwise half circle over the top of (0,0)-(2,0).
    std::unique_ptr<AcDbPolyline> pline(lwpoly({{0, 0}, {2, 0}, {2, 3}}, {-1.0}));
    AcDbVoidPtrArray parts;
    ASSERT_EQ(pline->explode(parts), Acad::eOk);
    ASSERT_EQ(parts.length(), 2);
    std::unique_ptr<AcDbEntity> first(static_cast<AcDbEntity*>(parts[0])), second(static_cast<AcDbEntity*>(parts[1]));
    auto* arc = AcDbArc::cast(first.get());
    ASSERT_NE(arc, nullptr);
    ASSERT_NE(AcDbLine::cast(second.get()), nullptr);
    // A clockwise bulge: the arc runs over the top from (2,0) to (0,0).
    AcGePoint3d p;
    // An arc runs counterclockwise from its start angle, so the clockwise half circle starts at
    // (2, 0).
    arc->getStartPoint(p);
    EXPECT_TRUE(Near(p, {2, 0, 0}));
    // Adding 2pi when the end angle is below the start gives the middle even for arcs across angle
    // zero; here that middle is (1, 1).
    arc->getPointAtParam((arc->startAngle() + arc->endAngle() + 2 * std::numbers::pi * (arc->endAngle() < arc->startAngle())) / 2,
                         p);
    EXPECT_TRUE(Near(p, {1, 1, 0}));
}

TEST_F(CurveGeometry, ConversionBetweenPolylineKindsKeepsTheShape) {
    // The polyline is closed, has a 0.5 bulge on its first side and sits at an elevation, so
    // conversion must carry closure, bulge and z.
    std::unique_ptr<AcDbPolyline> pline(lwpoly({{0, 0}, {2, 0}, {2, 3}}, {0.5}, true));
    pline->setElevation(4);
    AcDb2dPolyline* converted = nullptr;
    ASSERT_EQ(pline->convertTo(converted, false), Acad::eOk);
    std::unique_ptr<AcDb2dPolyline> owned(converted);
    AcDbPolyline back;
    AcDbEntity* source = converted;
    ASSERT_EQ(back.convertFrom(source, false), Acad::eOk);
    ASSERT_EQ(back.numVerts(), 3u);
    EXPECT_TRUE(back.isClosed());
    EXPECT_EQ(back.elevation(), 4);
    // 2.5 falls on the closing segment, which checks that closure survives both conversions.
    for (double param : {0.5, 1.5, 2.5}) {
        AcGePoint3d a, b, c;
        pline->getPointAtParam(param, a);
        converted->getPointAtParam(param, b);
        back.getPointAtParam(param, c);
        EXPECT_TRUE(Near(b, a));
        EXPECT_TRUE(Near(c, a));
    }
}

// ---- intersections ----

namespace {

// One pair of lines and the hits expected in one extend mode.
struct ModeCase {
    std::string name;
    AcGePoint3d thisStart, thisEnd, argStart, argEnd;
    AcDb::Intersect mode;
    std::vector<AcGePoint3d> hits;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class LineIntersections : public DrawingSession, public ::testing::WithParamInterface<ModeCase> {};

}  // namespace

TEST_P(LineIntersections, ExtendModes) {
    const ModeCase& c = GetParam();
    AcDbLine mine(c.thisStart, c.thisEnd), other(c.argStart, c.argEnd);
    AcGePoint3dArray points;
    ASSERT_EQ(mine.intersectWith(&other, c.mode, points), Acad::eOk);
    ASSERT_EQ(points.length(), static_cast<int>(c.hits.size()));
    // Hits are compared in the order intersectWith returns them.
    for (size_t i = 0; i < c.hits.size(); ++i) EXPECT_TRUE(Near(points[static_cast<int>(i)], c.hits[i]));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LineIntersections,
    ::testing::Values(
        // The argument lies beyond this line's end.
        ModeCase{"beyond_this_both", {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, AcDb::kOnBothOperands, {}},
        ModeCase{"beyond_this_this", {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, AcDb::kExtendThis, {{3, 0, 0}}},
        ModeCase{"beyond_this_arg", {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, AcDb::kExtendArg, {}},
        ModeCase{"beyond_this_extboth", {0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}, AcDb::kExtendBoth, {{3, 0, 0}}},
        // This line passes below the argument's end.
        ModeCase{"below_arg_both", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {1, 2, 0}, AcDb::kOnBothOperands, {}},
        ModeCase{"below_arg_this", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {1, 2, 0}, AcDb::kExtendThis, {}},
        ModeCase{"below_arg_arg", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {1, 2, 0}, AcDb::kExtendArg, {{1, 0, 0}}},
        ModeCase{"below_arg_extboth", {0, 0, 0}, {4, 0, 0}, {1, 1, 0}, {1, 2, 0}, AcDb::kExtendBoth, {{1, 0, 0}}},
        // Only both extended meet.
        ModeCase{"apart_both", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, AcDb::kOnBothOperands, {}},
        ModeCase{"apart_this", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, AcDb::kExtendThis, {}},
        ModeCase{"apart_arg", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, AcDb::kExtendArg, {}},
        ModeCase{"apart_extboth", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}, AcDb::kExtendBoth, {{3, 0, 0}}},
        // In projection on the XY plane; the point lies on this line, high up.
        ModeCase{"different_heights", {0, 0, 5}, {4, 0, 5}, {1, -1, 0}, {1, 1, 0}, AcDb::kOnBothOperands,
                 {{1, 0, 5}}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// A quarter arc in the first quadrant and a short line on the negative x axis from -2 to -0.5.
// Extending the arc gives the full circle, which the line meets at (-1, 0). Extending the line
// gives the whole x axis, which meets the arc at (1, 0). Extending both gives both points, in that
// order.
TEST_F(CurveGeometry, ArcsExtendRoundTheirCircle) {
    AcDbArc arc({0, 0, 0}, 1, 0, std::numbers::pi / 2);
    AcDbLine line({-2, 0, 0}, {-0.5, 0, 0});
    const std::vector<std::pair<AcDb::Intersect, std::vector<AcGePoint3d>>> cases = {
        {AcDb::kOnBothOperands, {}},
        {AcDb::kExtendThis, {{-1, 0, 0}}},
        {AcDb::kExtendArg, {{1, 0, 0}}},
        {AcDb::kExtendBoth, {{1, 0, 0}, {-1, 0, 0}}},
    };
    for (const auto& [mode, hits] : cases) {
        AcGePoint3dArray points;
        ASSERT_EQ(arc.intersectWith(&line, mode, AcGePlane::kXYPlane, points), Acad::eOk);
        ASSERT_EQ(points.length(), static_cast<int>(hits.size())) << mode;
        for (size_t i = 0; i < hits.size(); ++i) EXPECT_TRUE(Near(points[static_cast<int>(i)], hits[i])) << mode;
    }
}

TEST_F(CurveGeometry, OpenPolylinesExtendAtTheirEnds) {
    // A quarter arc from (1,0) to (0,1), then up to (0,3).
    std::unique_ptr<AcDbPolyline> pline(lwpoly({{1, 0}, {0, 1}, {0, 3}}, {std::tan(std::numbers::pi / 8)}));
    AcDbLine left({-2, 0, 0}, {-0.5, 0, 0}), above({-1, 5, 0}, {1, 5, 0});
    const struct {
        const AcDbLine* arg;
        AcDb::Intersect mode;
        std::vector<AcGePoint3d> hits;
    } cases[] = {
        {&left, AcDb::kOnBothOperands, {}},
        {&left, AcDb::kExtendThis, {{-1, 0, 0}}},  // the first arc round its circle
        {&above, AcDb::kOnBothOperands, {}},
        {&above, AcDb::kExtendThis, {{0, 5, 0}}},  // the last segment on
    };
    for (const auto& c : cases) {
        AcGePoint3dArray points;
        // kExtendThis extends only the polyline, at its first arc and its last segment.
        ASSERT_EQ(pline->intersectWith(c.arg, c.mode, AcGePlane::kXYPlane, points), Acad::eOk);
        ASSERT_EQ(points.length(), static_cast<int>(c.hits.size())) << c.mode;
        for (size_t i = 0; i < c.hits.size(); ++i) EXPECT_TRUE(Near(points[static_cast<int>(i)], c.hits[i]));
    }
}

TEST_F(CurveGeometry, AHitAtSharedVerticesIsReportedOnce) {
    // Two Vs touching tip to tip, and a closed square crossed at its start vertex.
    std::unique_ptr<AcDbPolyline> lower(lwpoly({{0, 0}, {1, 1}, {2, 0}}));
    std::unique_ptr<AcDbPolyline> upper(lwpoly({{0, 2}, {1, 1}, {2, 2}}));
    AcGePoint3dArray points;
    // (1, 1) ends a segment in each V, so up to four segment pairs meet there, yet it must be
    // reported once.
    ASSERT_EQ(lower->intersectWith(upper.get(), AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(Near(points[0], {1, 1, 0}));

    std::unique_ptr<AcDbPolyline> square(lwpoly({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, true));
    AcDbLine diagonal({-1, -1, 0}, {3, 3, 0});
    points.removeAll();
    // The diagonal crosses the square at its start vertex (0, 0), shared by the first and the
    // closing side, and at (2, 2); each point must appear once.
    ASSERT_EQ(square->intersectWith(&diagonal, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_TRUE(Near(points[0], {0, 0, 0}));
    EXPECT_TRUE(Near(points[1], {2, 2, 0}));
}

TEST_F(CurveGeometry, SplinesAndBulgesMeetLines) {
    std::unique_ptr<AcDbSpline> arch(bezier());
    std::unique_ptr<AcDbPolyline> bulged(lwpoly({{0, 0}, {2, 0}}, {1.0}));
    AcDbLine across({-1, 0.75, 0}, {5, 0.75, 0}), down({1, 1, 0}, {1, -3, 0});
    AcGePoint3dArray points;
    // The arch peaks at y = 1.5, so the line y = 0.75 crosses it once going up and once coming
    // down.
    ASSERT_EQ(arch->intersectWith(&across, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 2);
    for (const AcGePoint3d& p : points) EXPECT_NEAR(p.y, 0.75, 1e-5);
    points.removeAll();
    // Only the half circle below the chord meets x = 1, at its lowest point (1, -1).
    ASSERT_EQ(bulged->intersectWith(&down, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(Near(points[0], {1, -1, 0}));
}

TEST_F(CurveGeometry, LongPolylinesIntersectQuickly) {
    // A zigzag of n segments across a straight polyline of n vertices: n hits.
    const int n = 20000;
    std::unique_ptr<AcDbPolyline> zigzag(new AcDbPolyline), flat(new AcDbPolyline);
    for (int i = 0; i <= n; ++i) zigzag->addVertexAt(i, AcGePoint2d(i, i % 2));
    // Worked count: zigzag segment i crosses y = 0.5 at x = i + 0.5, and the flat line covers x
    // from 0.25 to 19999.25. Segments 0 to 19998 therefore hit it: n - 1 = 19999.
    for (int i = 0; i < n; ++i) flat->addVertexAt(i, AcGePoint2d(i + 0.25, 0.5));
    AcGePoint3dArray points;
    ASSERT_EQ(zigzag->intersectWith(flat.get(), AcDb::kOnBothOperands, points), Acad::eOk);
    EXPECT_EQ(points.length(), n - 1);
}

TEST_F(CurveGeometry, BlockReferencesTakePartThroughTheirEntities) {
    // addBlock comes from the fixture and returns the block's id.
    const AcDbObjectId blockId = addBlock(L"MARK", {new AcDbLine({0, 0, 0}, {2, 0, 0})});

    AcDbBlockReference ref({10, 0, 0}, blockId);
    // The block line (0,0)-(2,0), turned a quarter and moved to (10, 0), becomes (10, 0)-(10, 2).
    ref.setRotation(std::numbers::pi / 2);
    AcDbLine across({9, 1, 0}, {11, 1, 0});
    AcGePoint3dArray points;
    ASSERT_EQ(ref.intersectWith(&across, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(Near(points[0], {10, 1, 0}));
    points.removeAll();
    // The same hit must be found with the reference as the argument rather than as this.
    ASSERT_EQ(across.intersectWith(&ref, AcDb::kOnBothOperands, points), Acad::eOk);
    ASSERT_EQ(points.length(), 1);
    AcDbExtents extents;
    ASSERT_EQ(ref.getGeomExtents(extents), Acad::eOk);
    EXPECT_TRUE(Near(extents.maxPoint(), {10, 2, 0}));
    points.removeAll();
    // The reference's box is just a vertical segment at x = 10, so the extended line y = 1 meets
    // it at a single point.
    ASSERT_EQ(ref.boundingBoxIntersectWith(&across, AcDb::kExtendArg, AcGePlane::kXYPlane, points), Acad::eOk);
    EXPECT_EQ(points.length(), 1);
}

TEST_F(CurveGeometry, SplinesMeetStraightPiecesAndArcsExactlyFarFromTheOrigin) {
    // A cubic arch half a million units out, met by a vertical line and a circle.
    AcDbSpline arch(3, false, false, false,
                    AcGePoint3dArray{{500000, 3400000, 7}, {500200, 3400900, 7}, {500300, 3399100, 7}, {500500, 3400000, 7}},
                    AcGeDoubleArray{0, 0, 0, 0, 1, 1, 1, 1}, AcGeDoubleArray());
    // At y ≈ 3.4e6 doubles are spaced about 4.7e-10 apart, so the 1e-9 checks below allow about
    // two units in the last place.
    AcDbLine across({500250, 3399000, 7}, {500250, 3401000, 7});
    AcDbCircle round({500100, 3400200, 7}, AcGeVector3d::kZAxis, 150);
    AcGePoint3dArray hits;
    ASSERT_EQ(arch.intersectWith(&across, AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits), Acad::eOk);
    ASSERT_EQ(hits.length(), 1);
    EXPECT_NEAR(hits[0].x, 500250, 1e-9);
    // Empties the array before it is reused.
    hits.setLogicalLength(0);
    ASSERT_EQ(arch.intersectWith(&round, AcDb::kOnBothOperands, AcGePlane::kXYPlane, hits), Acad::eOk);
    ASSERT_EQ(hits.length(), 2);  // in and out again
    // Both hits must lie on the circle, within 1e-9 of its radius.
    for (const AcGePoint3d& h : hits) EXPECT_NEAR(h.distanceTo({500100, 3400200, 7}), 150, 1e-9);
}

namespace {

// Near the origin, where surveyors draw, and far past where coordinates keep
// millimetres.
const AcGePoint2d kPlaces[] = {{0.0, 0.0}, {500000.0, 3400000.0}, {5e8, 3.4e9}};

}  // namespace

TEST_F(CurveGeometry, ABoundaryMeetsEveryLineWhereExactArithmeticDoes) {
    for (const AcGePoint2d& o : kPlaces) {
        // A boundary with acute corners, and lines thrown across it.
        std::vector<AcGePoint2d> ring;
        // The corners are offsets from each place o, so the same boundary is tested near the
        // origin and far out.
        const double corners[][2] = {{0, 0}, {173.3, 11.9}, {41.7, 27.1}, {181.9, 96.7}, {12.1, 170.3}, {97.3, 61.1}};
        for (const auto& c : corners) ring.push_back(o + AcGeVector2d(c[0], c[1]));
        std::unique_ptr<AcDbPolyline> boundary(lwpoly(ring, {}, true));
        // A fixed seed makes the 200 lines the same on every run. Offsets from -20 to 200 reach
        // past the ring's span of 0 to about 182, so some lines miss it or end inside it.
        std::mt19937_64 random(31);
        std::uniform_real_distribution<double> offset(-20.0, 200.0);
        for (int i = 0; i < 200; ++i) {
            const AcGePoint2d a = o + AcGeVector2d(offset(random), offset(random));
            const AcGePoint2d b = o + AcGeVector2d(offset(random), offset(random));
            std::vector<AcGePoint2d> expected;
            for (size_t k = 0; k < ring.size(); ++k) {
                AcGePoint2d at;
                // Edge k runs from corner k to corner k + 1, wrapping to corner 0 for the closing
                // edge. ExactCrossing gives whether it crosses the segment a-b and where.
                if (ExactCrossing(a, b, ring[k], ring[(k + 1) % ring.size()], at)) expected.push_back(at);
            }
            AcDbLine line({a.x, a.y, 0}, {b.x, b.y, 0});
            AcGePoint3dArray hits;
            ASSERT_EQ(line.intersectWith(boundary.get(), AcDb::kOnBothOperands, hits), Acad::eOk);
            // The hit count must equal ExactCrossing's count, and each expected point must have a
            // hit near it.
            ASSERT_EQ(hits.length(), static_cast<int>(expected.size())) << o.y << " line " << i;
            for (const AcGePoint2d& e : expected) {
                const bool found = std::any_of(hits.begin(), hits.end(), [&](const AcGePoint3d& h) {
                    // The bound grows with y. At y = 3.4e9, where doubles are spaced about 4.8e-7
                    // apart, the term 1e-14 × 3.4e9 adds 3.4e-5; near the origin the bound is
                    // 1e-9.
                    return AcGePoint2d(h.x, h.y).distanceTo(e) <= 1e-9 + 1e-14 * std::fabs(e.y);
                });
                EXPECT_TRUE(found) << o.y << " line " << i;
            }
        }
    }
}

TEST_F(CurveGeometry, ARayFromAfarMeetsABoxTwice) {
    for (const AcGePoint2d& o : kPlaces) {
        AcDbCircle round({o.x + 50, o.y + 50, 0}, AcGeVector3d::kZAxis, 50);
        // Nearly along the box's lower side, from five kilometres away.
        AcDbRay ray;
        ray.setBasePoint({o.x - 5000.3, o.y + 3.7, 0});
        ray.setUnitDir(AcGeVector3d(5100.3, -0.9, 0).normal());
        AcGePoint3dArray hits;
        ASSERT_EQ(round.boundingBoxIntersectWith(&ray, AcDb::kOnBothOperands, hits), Acad::eOk);
        ASSERT_EQ(hits.length(), 2) << o.y;
        for (const AcGePoint3d& h : hits) {
            // The x tolerance scales with |o.x|: 1e-6 at the origin, about 0.5 at 500000.
            const bool onSide = std::fabs(h.x - o.x) <= 1e-6 * (1 + std::fabs(o.x)) ||
                                std::fabs(h.x - (o.x + 100)) <= 1e-6 * (1 + std::fabs(o.x));
            EXPECT_TRUE(onSide) << h.x - o.x << "," << h.y - o.y;
        }
    }
}

TEST_F(CurveGeometry, ClosestPointsAlongADirectionLieOnTheLineThroughThePoint) {
    const AcGeVector3d directions[] = {AcGeVector3d::kXAxis, AcGeVector3d(3, 4, 0).normal(),
                                       AcGeVector3d(1, -2, 5).normal()};
    for (const AcGePoint2d& o : kPlaces) {
        const AcGePoint3d center(o.x + 1000, o.y + 1000, 0);
        std::vector<std::unique_ptr<AcDbCurve>> curves;
        curves.emplace_back(new AcDbCircle(center, AcGeVector3d::kZAxis, 1000));
        curves.emplace_back(new AcDbArc(center, 1000, 0.3, 2.9));
        curves.emplace_back(lwpoly({o, o + AcGeVector2d(700.3, 11.9), o + AcGeVector2d(1400.7, 900.1),
                                    o + AcGeVector2d(120.5, 1300.9)},
                                   {0.4, -0.8, 0.3}, true));
        for (const auto& curve : curves) {
            double start = 0, end = 0;
            ASSERT_EQ(curve->getStartParam(start), Acad::eOk);
            ASSERT_EQ(curve->getEndParam(end), Acad::eOk);
            // k from 1 to 7 samples inside the parameter range, leaving out the ends, which
            // coincide on closed curves.
            for (int k = 1; k < 8; ++k) {
                AcGePoint3d on;
                ASSERT_EQ(curve->getPointAtParam(start + (end - start) * k / 8, on), Acad::eOk);
                for (const AcGeVector3d& dir : directions) {
                    // The line through the point along the direction meets the curve at ON.
                    const AcGePoint3d given = on + dir * 37.5;
                    AcGePoint3d answer;
                    ASSERT_EQ(curve->getClosestPointTo(given, dir, answer), Acad::eOk);
                    // off is the answer's distance from that line: the length of (answer - given)
                    // × dir for a unit dir. The answer need not be the point on; any point of the
                    // curve on the line passes.
                    const double off = (answer - given).crossProduct(dir).length();
                    EXPECT_LE(off, 1e-9 + 1e-15 * std::fabs(given.y))
                        << curve->isA()->name() << " at " << o.y << ", param " << k << "/8, direction " << dir.x;
                }
            }
        }
    }
}
