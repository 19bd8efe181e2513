/*
 * Checks the 2-D and 3-D geometry classes against answers worked by hand. It covers arcs built
 * from bulges, sagittas and three points, and intersections and overlaps of segments, rays and
 * lines. It also covers arcs meeting lines and other arcs, linear entities meeting planes and each
 * other in space, a mirrored 3-D arc, and the type hierarchy. Most tests are table rows checked in
 * one loop, with each row's name streamed into every failure message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "ge/circarc2d.h"
#include "ge/circarc3d.h"
#include "ge/line2d.h"
#include "ge/line3d.h"
#include "ge/lineseg2d.h"
#include "ge/lineseg3d.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"
#include "ge/ray2d.h"

namespace {
using boost::math::double_constants::half_pi;
using boost::math::double_constants::pi;
using boost::math::double_constants::two_pi;

// The tolerance is absolute; every case lies within a few units of the origin, so 1e-9 sits far
// above the rounding.
constexpr double kNear = 1e-9;

// Compares each axis separately, so a failure shows which coordinate is off and for which case.
void expectPoint(const AcGePoint2d& actual, const AcGePoint2d& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kNear) << what;
    EXPECT_NEAR(actual.y, expected.y, kNear) << what;
}

// An arc with its expected centre, radius, sweep (start angle 0, end angle equal to the sweep),
// direction and three points along it.
struct ArcCase {
    const char* name;
    AcGeCircArc2d arc;
    AcGePoint2d center;
    double radius;
    double sweep;
    bool clockwise;
    // Points at a quarter, half and three quarters of the sweep.
    AcGePoint2d quarter, half, threeQuarters;
};

TEST(GeCircArc2d, BuiltFromBulgesAndThreePointsKeepTheirDirection) {
    // r2 = sqrt(1/2) = cos 45°, the coordinate of a unit circle's point at 45°.
    const double r2 = std::sqrt(0.5);
    // A bulge is tan(sweep/4), and a negative bulge turns clockwise: 1 gives a half circle,
    // tan(pi/8) a quarter turn and -tan(3pi/8) three quarters clockwise. With the flag true the
    // value is a sagitta: 1 on the chord from (1,0) to (-1,0) puts the middle at (0,1), the same
    // half circle. Three-point arcs run from the first point through the second to the third;
    // (6,5) via (4,5) to (5,4) turns 3pi/2 counter-clockwise about (5,5).
    const ArcCase cases[] = {
        {"bulge 1", AcGeCircArc2d({1, 0}, {-1, 0}, 1.0, false), {0, 0}, 1, pi, false, {r2, r2}, {0, 1}, {-r2, r2}},
        {"bulge -1", AcGeCircArc2d({1, 0}, {-1, 0}, -1.0, false), {0, 0}, 1, pi, true, {r2, -r2}, {0, -1}, {-r2, -r2}},
        {"sagitta 1", AcGeCircArc2d({1, 0}, {-1, 0}, 1.0, true), {0, 0}, 1, pi, false, {r2, r2}, {0, 1}, {-r2, r2}},
        {"quarter bulge", AcGeCircArc2d({2, 0}, {0, 2}, std::tan(pi / 8), false), {0, 0}, 2, half_pi, false,
         {2 * std::cos(pi / 8), 2 * std::sin(pi / 8)}, {2 * r2, 2 * r2}, {2 * std::sin(pi / 8), 2 * std::cos(pi / 8)}},
        {"large clockwise bulge", AcGeCircArc2d({1, 0}, {0, 1}, -std::tan(3 * pi / 8), false), {0, 0}, 1,
         3 * half_pi, true, {std::cos(3 * pi / 8), -std::sin(3 * pi / 8)}, {-r2, -r2},
         {-std::cos(pi / 8), std::sin(pi / 8)}},
        {"three points ccw", AcGeCircArc2d({1, 0}, {0, 1}, {-1, 0}), {0, 0}, 1, pi, false, {r2, r2}, {0, 1}, {-r2, r2}},
        {"three points cw", AcGeCircArc2d({1, 0}, {0, -1}, {-1, 0}), {0, 0}, 1, pi, true, {r2, -r2}, {0, -1},
         {-r2, -r2}},
        {"three points, three quarters", AcGeCircArc2d({6, 5}, {4, 5}, {5, 4}), {5, 5}, 1, 3 * half_pi, false,
         {5 + std::cos(3 * pi / 8), 5 + std::sin(3 * pi / 8)}, {5 - r2, 5 + r2},
         {5 - std::cos(pi / 8), 5 - std::sin(pi / 8)}},
    };
    for (const auto& c : cases) {
        const AcGeCircArc2d& arc = c.arc;
        expectPoint(arc.center(), c.center, c.name);
        EXPECT_NEAR(arc.radius(), c.radius, kNear) << c.name;
        EXPECT_EQ(arc.startAng(), 0.0) << c.name;
        EXPECT_NEAR(arc.endAng(), c.sweep, kNear) << c.name;
        EXPECT_EQ(arc.isClockWise(), c.clockwise) << c.name;
        EXPECT_TRUE(arc.refVec().isEqualTo((arc.startPoint() - arc.center()).normal())) << c.name;
        // evalPoint takes the angle from the start in the arc's own direction, so a clockwise
        // arc's quarter point lies below the x axis.
        expectPoint(arc.evalPoint(c.sweep / 4), c.quarter, c.name);
        expectPoint(arc.evalPoint(c.sweep / 2), c.half, c.name);
        expectPoint(arc.evalPoint(3 * c.sweep / 4), c.threeQuarters, c.name);
        double param = -1;
        // isOn also hands back the parameter of the point, here half the sweep.
        EXPECT_TRUE(arc.isOn(c.half, param)) << c.name;
        EXPECT_NEAR(param, c.sweep / 2, kNear) << c.name;
        EXPECT_NEAR(arc.paramOf(c.threeQuarters), 3 * c.sweep / 4, kNear) << c.name;
        EXPECT_NEAR(arc.length(0, c.sweep), c.radius * c.sweep, kNear) << c.name;
        double area = 0;
        EXPECT_TRUE(arc.area(0, c.sweep, area)) << c.name;
        // The area is the segment between arc and chord, r²(θ − sin θ)/2. That is pi/2 for the
        // half circle and (3pi/2 + 1)/2 for the three-quarter arc, and it is positive for
        // clockwise arcs too.
        EXPECT_NEAR(area, c.radius * c.radius * (c.sweep - std::sin(c.sweep)) / 2, kNear) << c.name;
        EXPECT_GT(area, 0.0) << c.name;
    }
}

TEST(GeCircArc2d, IsOnRespectsTheArcsBounds) {
    const AcGeCircArc2d upper({1, 0}, {0, 1}, {-1, 0});
    // (0,-1) lies on the circle but outside the upper half's sweep, and (0,1.1) lies off the
    // circle.
    EXPECT_FALSE(upper.isOn({0, -1}));
    EXPECT_FALSE(upper.isOn({0, 1.1}));
    double param = -1;
    // A point 1e-12 below the start lies within tolerance and gets parameter 0 instead of being
    // refused.
    EXPECT_TRUE(upper.isOn({1, -1e-12}, param));
    EXPECT_NEAR(param, 0.0, kNear);
    // The centre-and-radius constructor makes a full circle, the only closed arc here.
    EXPECT_TRUE(AcGeCircArc2d({0, 0}, 1).isClosed());
    EXPECT_FALSE(upper.isClosed());
}

using Linear2dPtr = std::shared_ptr<AcGeLinearEnt2d>;
// The builders return the entity through the base-class pointer, so one table can mix segments,
// rays and lines.
Linear2dPtr seg(AcGePoint2d a, AcGePoint2d b) { return std::make_shared<AcGeLineSeg2d>(a, b); }
Linear2dPtr ray(AcGePoint2d a, AcGeVector2d v) { return std::make_shared<AcGeRay2d>(a, v); }
Linear2dPtr line(AcGePoint2d a, AcGeVector2d v) { return std::make_shared<AcGeLine2d>(a, v); }

TEST(GeLinearEnt2d, IntersectionsStayWithinBounds) {
    struct Case { const char* name; Linear2dPtr a, b; bool found; AcGePoint2d at; };
    // Collinear overlapping pieces report no intersection point because they share a stretch,
    // which the overlap test covers. A ray counts only from its start forwards, and a zero-length
    // segment lying on a line meets it.
    const Case cases[] = {
        {"crossing segments", seg({0, 0}, {2, 2}), seg({0, 2}, {2, 0}), true, {1, 1}},
        {"touching at an end", seg({0, 0}, {1, 0}), seg({1, 0}, {1, 1}), true, {1, 0}},
        {"end on the other's middle", seg({0, 0}, {2, 0}), seg({1, 0}, {1, 1}), true, {1, 0}},
        {"short of the other", seg({0, 0}, {1, 0}), seg({1.5, -1}, {1.5, 1}), false, {}},
        {"parallel", seg({0, 0}, {1, 0}), seg({0, 1}, {1, 1}), false, {}},
        {"collinear overlapping", seg({0, 0}, {2, 0}), seg({1, 0}, {3, 0}), false, {}},
        {"ray forward", ray({1, -1}, AcGeVector2d::kYAxis), seg({0, 0}, {2, 0}), true, {1, 0}},
        {"ray missing backwards", ray({1, 1}, AcGeVector2d::kYAxis), seg({0, 0}, {2, 0}), false, {}},
        {"ray starting on the segment", ray({1, 0}, AcGeVector2d::kYAxis), seg({0, 0}, {2, 0}), true, {1, 0}},
        {"line beyond the segment", line({5, -1}, AcGeVector2d::kYAxis), seg({0, 0}, {2, 0}), false, {}},
        {"lines", line({0, 0}, {1, 1}), line({0, 4}, {1, -1}), true, {2, 2}},
        {"zero-length segment on a line", seg({1, 1}, {1, 1}), line({0, 0}, {1, 1}), true, {1, 1}},
    };
    // Each pair is tried both ways round. at is preset to (-99,-99) so that an unwritten point
    // shows, and it is checked after the second call.
    for (const auto& c : cases) {
        AcGePoint2d at(-99, -99);
        EXPECT_EQ(c.a->intersectWith(*c.b, at), c.found) << c.name;
        EXPECT_EQ(c.b->intersectWith(*c.a, at), c.found) << c.name;
        if (c.found) expectPoint(at, c.at, c.name);
    }
}

TEST(GeLinearEnt2d, OverlapGivesTheCommonPart) {
    struct Case {
        const char* name;
        Linear2dPtr a, b;
        bool found;
        AcGe::EntityId kind;
        AcGePoint2d start;
        AcGePoint2d end;  // for segments
    };
    // The common part is a segment whenever either piece is bounded, and a ray for a line with a
    // ray. Touching ends give a zero-length segment, and reversed directions still give (1,0) to
    // (2,0); crossing pieces share no stretch.
    const Case cases[] = {
        {"overlapping segments", seg({0, 0}, {2, 0}), seg({1, 0}, {3, 0}), true, AcGe::kLineSeg2d, {1, 0}, {2, 0}},
        {"opposite directions", seg({0, 0}, {2, 0}), seg({3, 0}, {1, 0}), true, AcGe::kLineSeg2d, {1, 0}, {2, 0}},
        {"one inside the other", seg({0, 0}, {4, 0}), seg({1, 0}, {2, 0}), true, AcGe::kLineSeg2d, {1, 0}, {2, 0}},
        {"touching ends", seg({0, 0}, {1, 0}), seg({1, 0}, {2, 0}), true, AcGe::kLineSeg2d, {1, 0}, {1, 0}},
        {"ray over a segment", seg({0, 0}, {2, 0}), ray({1, 0}, {1, 0}), true, AcGe::kLineSeg2d, {1, 0}, {2, 0}},
        {"line and ray", line({0, 0}, {1, 0}), ray({1, 0}, {-1, 0}), true, AcGe::kRay2d, {1, 0}, {}},
        {"collinear apart", seg({0, 0}, {1, 0}), seg({2, 0}, {3, 0}), false, AcGe::kLineSeg2d, {}, {}},
        {"parallel apart", seg({0, 0}, {1, 0}), seg({0, 1}, {1, 1}), false, AcGe::kLineSeg2d, {}, {}},
        {"crossing", seg({0, 0}, {1, 1}), seg({0, 1}, {1, 0}), false, AcGe::kLineSeg2d, {}, {}},
    };
    for (const auto& c : cases) {
        AcGeLinearEnt2d* common = nullptr;
        ASSERT_EQ(c.a->overlap(*c.b, common), c.found) << c.name;
        if (!c.found) continue;
        // overlap allocates the common part and the caller owns it; the unique_ptr deletes it even
        // when a check below fails.
        std::unique_ptr<AcGeLinearEnt2d> owner(common);
        EXPECT_EQ(common->type(), c.kind) << c.name;
        AcGePoint2d start, end;
        EXPECT_TRUE(common->hasStartPoint(start)) << c.name;
        expectPoint(start, c.start, c.name);
        // Only a segment has an end point, so hasEndPoint reports false for the ray.
        EXPECT_EQ(common->hasEndPoint(end), c.kind == AcGe::kLineSeg2d) << c.name;
        if (c.kind == AcGe::kLineSeg2d) expectPoint(end, c.end, c.name);
    }
}

TEST(GeCircArc2d, IntersectionsWithLinesAndArcs) {
    // h = sqrt(3)/2 is the height at which two unit circles one apart cross, at x = 0.5.
    const double h = std::sqrt(3.0) / 2;
    const AcGeCircArc2d circle({0, 0}, 1);
    const AcGeCircArc2d upper({1, 0}, {0, 1}, {-1, 0});
    struct Case {
        const char* name;
        // Each row wraps one intersectWith call, so line and arc cases share one loop; n receives
        // the count and p1, p2 the points.
        std::function<bool(int&, AcGePoint2d&, AcGePoint2d&)> intersect;
        std::vector<AcGePoint2d> points;
    };
    // The lambdas capture the arc and the line pointer by value, so they outlive the temporaries
    // in the table.
    auto withLine = [](const AcGeCircArc2d& arc, Linear2dPtr l) {
        return [arc, l](int& n, AcGePoint2d& p1, AcGePoint2d& p2) { return arc.intersectWith(*l, n, p1, p2); };
    };
    auto withArc = [](const AcGeCircArc2d& a, const AcGeCircArc2d& b) {
        return [a, b](int& n, AcGePoint2d& p1, AcGePoint2d& p2) { return a.intersectWith(b, n, p1, p2); };
    };
    // Points come along the line's direction, so the reversed secant swaps them. Tangency gives
    // one point and coincident circles give none. The upper arc drops the crossings at (0,-1) and
    // (0.5,-h), which lie outside its sweep.
    const Case cases[] = {
        {"secant", withLine(circle, seg({-2, 0}, {2, 0})), {{-1, 0}, {1, 0}}},
        {"secant against the line's direction", withLine(circle, seg({2, 0}, {-2, 0})), {{1, 0}, {-1, 0}}},
        {"tangent", withLine(circle, line({0, 1}, {1, 0})), {{0, 1}}},
        {"segment ending inside", withLine(circle, seg({0, 0}, {0, 2})), {{0, 1}}},
        {"through the arc once", withLine(upper, seg({0, -2}, {0, 2})), {{0, 1}}},
        {"ray missing backwards", withLine(upper, ray({0, 0}, {0, -1})), {}},
        {"touching the arc's end", withLine(upper, seg({1, 0}, {3, 0})), {{1, 0}}},
        {"missing", withLine(circle, line({0, 2}, {1, 0})), {}},
        {"two circles", withArc(circle, AcGeCircArc2d({1, 0}, 1)), {{0.5, h}, {0.5, -h}}},
        {"outside tangent", withArc(circle, AcGeCircArc2d({2, 0}, 1)), {{1, 0}}},
        {"inside tangent", withArc(AcGeCircArc2d({0, 0}, 2), AcGeCircArc2d({1, 0}, 1)), {{2, 0}}},
        {"coincident", withArc(circle, AcGeCircArc2d({0, 0}, 1)), {}},
        {"apart", withArc(circle, AcGeCircArc2d({3, 0}, 1)), {}},
        {"upper arc and circle", withArc(upper, AcGeCircArc2d({1, 0}, 1)), {{0.5, h}}},
    };
    for (const auto& c : cases) {
        int n = -1;
        AcGePoint2d p1, p2;
        // The call returns true exactly when a point is found, and n must be written even when
        // none is.
        EXPECT_EQ(c.intersect(n, p1, p2), !c.points.empty()) << c.name;
        ASSERT_EQ(n, static_cast<int>(c.points.size())) << c.name;
        if (n > 0) expectPoint(p1, c.points[0], c.name);
        if (n > 1) expectPoint(p2, c.points[1], c.name);
    }
}

TEST(GeLinearEnt3d, MeetsPlanesOnlyWithinItsBounds) {
    const AcGePlane xy = AcGePlane::kXYPlane;
    AcGePoint3d at;
    // A segment meets the plane only between its ends: one ending on the plane counts, one wholly
    // above does not. The unbounded line through (0,0,1) along (0,1,1) reaches z = 0 at (0,-1,0),
    // while one parallel to the plane never does.
    EXPECT_TRUE(AcGeLineSeg3d({1, 2, -1}, {1, 2, 1}).intersectWith(xy, at));
    EXPECT_TRUE(at.isEqualTo({1, 2, 0}));
    EXPECT_TRUE(AcGeLineSeg3d({1, 2, 0}, {1, 2, 1}).intersectWith(xy, at));
    EXPECT_FALSE(AcGeLineSeg3d({0, 0, 1}, {0, 0, 2}).intersectWith(xy, at));
    EXPECT_TRUE(AcGeLine3d({0, 0, 1}, {0, 1, 1}).intersectWith(xy, at));
    EXPECT_TRUE(at.isEqualTo({0, -1, 0}));
    EXPECT_FALSE(AcGeLine3d({0, 0, 1}, {1, 0, 0}).intersectWith(xy, at));
}

TEST(GeLinearEnt3d, SkewLinesDoNotMeet) {
    AcGePoint3d at;
    EXPECT_TRUE(AcGeLineSeg3d({0, 0, 0}, {2, 0, 0}).intersectWith(AcGeLineSeg3d({1, -1, 0}, {1, 1, 0}), at));
    EXPECT_TRUE(at.isEqualTo({1, 0, 0}));
    // Raising one segment by 1 leaves their plan views crossing, but the segments are skew, so no
    // point is found.
    EXPECT_FALSE(AcGeLineSeg3d({0, 0, 0}, {2, 0, 0}).intersectWith(AcGeLineSeg3d({1, -1, 1}, {1, 1, 1}), at));
}

TEST(GeCircArc3d, ThroughThreePointsAndTransformed) {
    // Going from (1,0,3) through (0,-1,3) turns clockwise seen from +z, so the normal is -z and
    // the sweep a half turn, with (0,-1,3) at parameter pi/2.
    AcGeCircArc3d arc({1, 0, 3}, {0, -1, 3}, {-1, 0, 3});
    EXPECT_TRUE(arc.center().isEqualTo({0, 0, 3}));
    EXPECT_TRUE(arc.normal().isEqualTo(-AcGeVector3d::kZAxis));
    EXPECT_NEAR(arc.endAng() - arc.startAng(), pi, kNear);
    EXPECT_TRUE(arc.evalPoint(half_pi).isEqualTo({0, -1, 3}, AcGeTol()));
    double param = 0;
    EXPECT_TRUE(arc.isOn({0, -1, 3}, param));
    EXPECT_NEAR(param, half_pi, kNear);
    EXPECT_FALSE(arc.isOn({0, 1, 3}));

    // Mirroring in the xy plane negates z; start, middle and end must land on their mirror images
    // in the same order.
    arc.transformBy(AcGeMatrix3d::mirroring(AcGePlane::kXYPlane));
    EXPECT_TRUE(arc.startPoint().distanceTo({1, 0, -3}) < kNear);
    EXPECT_TRUE(arc.evalPoint(half_pi).distanceTo({0, -1, -3}) < kNear);
    EXPECT_TRUE(arc.endPoint().distanceTo({-1, 0, -3}) < kNear);
}

TEST(GeEntity, KindsFollowTheHierarchy) {
    const AcGeLineSeg2d segment;
    EXPECT_EQ(segment.type(), AcGe::kLineSeg2d);
    EXPECT_TRUE(segment.isKindOf(AcGe::kLinearEnt2d));
    EXPECT_TRUE(segment.isKindOf(AcGe::kCurve2d));
    EXPECT_FALSE(segment.isKindOf(AcGe::kCircArc2d));
    EXPECT_TRUE(AcGeRay2d().isKindOf(AcGe::kLinearEnt2d));
    EXPECT_FALSE(AcGeCircArc2d().isKindOf(AcGe::kLinearEnt2d));
    // The ids carry fixed numeric values, not merely distinct ones.
    EXPECT_EQ(AcGe::kLineSeg2d, 22);
    EXPECT_EQ(AcGe::kLinearEnt2d, 20);
    EXPECT_EQ(AcGe::kCircArc2d, 10);
}
}  // namespace
