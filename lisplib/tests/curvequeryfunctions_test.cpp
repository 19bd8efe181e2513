// The curve query functions called as AutoLISP programs call them, on every
// kind of curve: answers checked against the geometry worked out here, and
// wrong calls answering nil without a trace.
#include <algorithm>
#include <numbers>
#include <vector>

#include "curvefixture.h"
#include "newpolyline.h"

using namespace cadhost;

namespace {

// Every form here is a wrong call: an argument missing or extra, a string where an entity, point
// or number belongs, a curve of the wrong kind, a mode out of range (4 and -1), or a point or
// parameter off the curve. Each must answer nil.
TEST_F(CurveFunctions, WrongCallsAnswerNilAndLeaveNoTrace) {
    // The count is taken first, so any entity that a failing call adds is caught by the last
    // check.
    const int before = entityCount();
    for (const wchar_t* form : {
             L"(Cur_ListPolyLine)", L"(Cur_ListPolyLine LN)", L"(Cur_ListPolyLine CIR)", L"(Cur_ListPolyLine LW 1)",
             L"(Cur_ListPolyLine \"LW\")", L"(Cur_isClockwise)", L"(Cur_isClockwise LN)", L"(Cur_isClockwise 1)",
             L"(Cur_GetDistAtPoint LN)", L"(Cur_GetDistAtPoint LN \"a\")", L"(Cur_GetDistAtPoint LN '(9.0 9.0 0.0))",
             L"(Cur_GetDistAtPoint LN 99.0)", L"(Cur_GetDistAtPoint LN '(0.0 0.0 0.0) 1)",
             L"(Cur_GetClosestPointTo LN '(0.0 0.0 0.0) 4)", L"(Cur_GetClosestPointTo LN '(0.0 0.0 0.0) -1)",
             L"(Cur_GetClosestPointTo LN '(0.0 0.0 0.0))", L"(Cur_GetClosestPointTo LN 1.0 0)",
             L"(Cur_isInsideCurve CIR '(20.0 0.0 0.0))", L"(Cur_isInsideCurve LW)",
             L"(Cur_Intersection LN CIR -1)", L"(Cur_Intersection LN ARC 0)", L"(Cur_Intersection LN CIR)",
             L"(Cur_Intersection LN \"x\" 0)", L"(Cur_Factor 3 1.0 LN)", L"(Cur_Factor \"0\" 1.0 LN)",
             L"(Cur_Factor 0 '(1.0 1.0 0.0) LN)", L"(Cur_Factor 1 1.0 LN)", L"(Cur_Factor 0 99.0 LN)",
             L"(Cur_Factor)", L"(Cur_SortPtOnCurve LN '((9.0 9.0 0.0) (8.0 8.0 0.0)))", L"(Cur_SortPtOnCurve LN)",
             L"(Cur_getSplitCurves LN)", L"(Cur_getSplitCurves LN \"a\")", L"(Cur_PolyToLW LW)",
             L"(Cur_PolyToLW P3D)", L"(Cur_SPlineToLW LN 0.1)", L"(Cur_SPlineToLW SPL)", L"(Cur_ReverseTowards LN)",
             L"(Cur_ReverseTowards P2D)", L"(Cur_RarefyLwPL LN 1.0)", L"(Cur_RarefyLwPL SPL 1.0)",
             L"(Cur_RarefyLwPL LW)",
         }) {
        // eval also expects r.ok, so nil must come back as an ordinary answer, not as an
        // evaluation error.
        EXPECT_TRUE(eval(form).isNil()) << std::string(form, form + std::wcslen(form));
    }
    // SetUp cleared the transcript, so any message these calls print fails this check.
    EXPECT_EQ(transcript(), L"");
    EXPECT_EQ(entityCount(), before);
}

// Each case is worked out from the SetUp curves. LN runs (0,0)-(3,4) and is 5 long, so (1.5,2) is
// 2.5 in. ARC of radius 2 reaches (10+√2, √2) after 45 degrees, 2·π/4 = π/2. LW runs 4 along x and
// then halfway round (4,12) at radius 2, so (6,12) is 4 + π in. P2D goes 6 along x and 4 up, 10 in
// all. P3D is sqrt(9+16+144) = 13 long, so its midpoint is 6.5 in.
TEST_F(CurveFunctions, DistancesAlongEveryKindOfCurve) {
    // These are SPL's control points. Its point at t = 0.5 is p0/4 + p1/2 + p2/4 = (2, 42), and
    // the curve is symmetric about x = 2, so that point lies at half its length.
    const AcGePoint3d p0(0, 40, 0), p1(2, 44, 0), p2(4, 40, 0);
    const struct {
        const wchar_t* curve;
        AcGePoint3d point;
        double dist;
    } cases[] = {
        {L"LN", {1.5, 2, 0}, 2.5},
        {L"ARC", {10 + std::sqrt(2.0), std::sqrt(2.0), 0}, std::numbers::pi / 2},
        {L"CIR", {20, 1, 0}, std::numbers::pi / 2},
        {L"LW", {6, 12, 5}, 4 + std::numbers::pi},
        {L"P2D", {6, 24, 2}, 10},
        {L"P3D", {1.5, 32, 6}, 6.5},
        {L"SPL", {2, 42, 0}, QuadraticLength(p0, p1, p2) / 2},
    };
    for (const auto& c : cases) {
        // The point keeps its z: the elevation of LW (5), of P2D (2) and the height of P3D (6).
        const std::wstring pt = L"'(" + Num(c.point.x) + L" " + Num(c.point.y) + L" " + Num(c.point.z) + L")";
        const std::wstring curve = c.curve;
        EXPECT_NEAR(Real(eval(L"(Cur_GetDistAtPoint " + curve + L" " + pt + L")")), c.dist, 1e-5) << c.curve;
        // The point's parameter gives the same distance, and Cur_Factor ties them together.
        const LispValue factor = eval(L"(Cur_Factor 1 " + pt + L" " + curve + L")");
        // Cur_Factor answers a list of parameter, point and distance, read here as items 0, 1 and
        // 2.
        ASSERT_EQ(factor.items.size(), 3u) << c.curve;
        EXPECT_NEAR(Real(factor.items[2]), c.dist, 1e-5) << c.curve;
        const double param = Real(factor.items[0]);
        // A bare number in place of a point is taken as a parameter, so the parameter Cur_Factor
        // gave must lead back to the same distance.
        EXPECT_NEAR(Real(eval(L"(Cur_GetDistAtPoint " + curve + L" " + Num(param) + L")")), c.dist, 1e-5);
        // Mode 2 starts from a distance, where mode 1 started from the point.
        const LispValue byDist = eval(L"(Cur_Factor 2 " + Num(c.dist) + L" " + curve + L")");
        ASSERT_EQ(byDist.items.size(), 3u) << c.curve;
        // The point found from a distance is expected with z 0 for every curve, LW, P2D and P3D
        // included.
        EXPECT_TRUE(Near(Point(byDist.items[1]), {c.point.x, c.point.y, 0}, 1e-5)) << c.curve;
    }
    // Lists: a point off the curve or a parameter beyond it is left out.
    const LispValue dists = eval(L"(Cur_GetDistAtPoint LN '((0.0 0.0 0.0) (9.0 9.0 0.0) (3.0 4.0 0.0)))");
    // (9,9) is off the line and dropped; (0,0) is the start at 0 and (3,4) the end at 5.
    ASSERT_EQ(dists.items.size(), 2u);
    EXPECT_NEAR(Real(dists.items[0]), 0.0, kTol);
    EXPECT_NEAR(Real(dists.items[1]), 5.0, kTol);
    // P2D's two segments, 6 and 8 long, span parameters 0 to 2. So 0.5 is 3 in, 1.5 is 6 + 4 = 10
    // and 2.0 is the end at 14, while 7.0 lies beyond and is dropped.
    const LispValue byParams = eval(L"(Cur_GetDistAtPoint P2D '(0.5 1.5 7.0 2.0))");
    ASSERT_EQ(byParams.items.size(), 3u);
    EXPECT_NEAR(Real(byParams.items[0]), 3.0, kTol);
    EXPECT_NEAR(Real(byParams.items[1]), 10.0, kTol);
    EXPECT_NEAR(Real(byParams.items[2]), 14.0, kTol);
}

TEST_F(CurveFunctions, VerticesAndBulgesOfPolylines) {
    // Each vertex comes as a dotted pair: a list holding the point, with the bulge as its tail.
    const LispValue lw = eval(L"(Cur_ListPolyLine LW)");
    ASSERT_EQ(lw.items.size(), 3u);
    const AcGePoint3d expected[] = {{0, 10, 0}, {4, 10, 0}, {4, 14, 0}};
    // These are the bulges LW was built with; the 1 on the second vertex is its half circle.
    const double bulges[] = {0.0, 1.0, 0.0};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(lw.items[i].items.size(), 1u);
        EXPECT_TRUE(Near(Point(lw.items[i].items[0]), expected[i]));  // z 0 whatever the elevation
        ASSERT_TRUE(lw.items[i].dottedTail);
        EXPECT_EQ(Real(*lw.items[i].dottedTail), bulges[i]);
    }
    // P2D has elevation 2, yet its last vertex (6, 28) comes back with z 0, as LW's do.
    const LispValue p2d = eval(L"(Cur_ListPolyLine P2D)");
    ASSERT_EQ(p2d.items.size(), 3u);
    EXPECT_TRUE(Near(Point(p2d.items[2].items[0]), {6, 28, 0}));
}

TEST_F(CurveFunctions, OrientationAndSidesOfPolylines) {
    // Builds a closed unit square, counter-clockwise unless asked for clockwise, which reverses
    // the corners.
    auto square = [&](bool clockwise) {
        std::vector<AcGePoint2d> corners{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (clockwise) std::reverse(corners.begin(), corners.end());
        return add(NewPolyline(corners, true));
    };
    name(L"CCW", square(false));
    name(L"CW", square(true));
    name(L"FLAT", add(NewPolyline({{0, 0}, {1, 0}, {2, 0}})));
    // A circle drawn as two half circles: its vertices alone enclose nothing, its arcs do.
    name(L"ROUND", add(NewPolyline({{0, 0}, {4, 0}}, true, {-1.0, -1.0})));
    // 1 is counter-clockwise, -1 clockwise, and 0 for FLAT, whose collinear points enclose no
    // area.
    EXPECT_EQ(eval(L"(Cur_isClockwise CCW)").integer, 1);
    EXPECT_EQ(eval(L"(Cur_isClockwise CW)").integer, -1);
    EXPECT_EQ(eval(L"(Cur_isClockwise FLAT)").integer, 0);
    // Bulges of -1 make clockwise half circles, so ROUND counts as clockwise.
    EXPECT_EQ(eval(L"(Cur_isClockwise ROUND)").integer, -1);
    // Inside answers 1, outside -1 and on the boundary 0, whichever way the square runs; (1.0,
    // 0.5) lies on its right side.
    for (const wchar_t* sq : {L"CCW", L"CW"}) {
        const std::wstring s = sq;
        EXPECT_EQ(eval(L"(Cur_isInsideCurve " + s + L" '(0.5 0.5 0.0))").integer, 1);
        EXPECT_EQ(eval(L"(Cur_isInsideCurve " + s + L" '(2.0 0.5 0.0))").integer, -1);
        EXPECT_EQ(eval(L"(Cur_isInsideCurve " + s + L" '(1.0 0.5 0.0))").integer, 0);
    }
}

TEST_F(CurveFunctions, PointsBesideSharpCornersAreOutside) {
    // The height of an equilateral triangle of side 10, about 8.66.
    const double h = 5 * std::sqrt(3.0);
    // An equilateral triangle and the sides of points about it.
    const struct {
        // (-1, 0.3) lies just left of corner (0,0), where the left side is at x = 0.3/√3 ≈ 0.17,
        // and (11, 0.3) lies just right of (10,0). Both are outside though close to a corner; the
        // corners and (5,0) on the base answer 0.
        AcGePoint2d point;
        int side;
    } cases[] = {
        {{5, 2}, 1},      {{-0.5, -1}, -1}, {{-1, 0.3}, -1}, {{10.5, -1}, -1}, {{11, 0.3}, -1},
        {{5, h + 1}, -1}, {{5, -1}, -1},    {{5, 0}, 0},     {{10, 0}, 0},     {{0, 0}, 0},
    };
    // Every case runs at each place in kPlaces, with and without mirroring, in both orientations:
    // 12 triangles with 10 points each.
    for (const AcGeVector2d& at : kPlaces) {
        for (const bool mirrored : {false, true}) {
            for (const bool clockwise : {false, true}) {
                std::vector<AcGePoint2d> corners{AcGePoint2d(0, 0) + at, AcGePoint2d(10, 0) + at,
                                                 AcGePoint2d(5, h) + at};
                if (clockwise) std::reverse(corners.begin(), corners.end());
                // TRI names the newest triangle each pass; the earlier ones stay in the drawing.
                name(L"TRI", add(mirrored ? NewMirroredPolyline(corners, true) : NewPolyline(corners, true)));
                for (const auto& c : cases) {
                    const AcGePoint2d p = c.point + at;
                    EXPECT_EQ(eval(L"(Cur_isInsideCurve TRI " + LispPoint({p.x, p.y, 0}) + L")").integer, c.side)
                        << at.x << (mirrored ? " mirrored " : " ") << (clockwise ? "cw " : "ccw ") << c.point.x
                        << ", " << c.point.y;
                }
            }
        }
    }
}

TEST_F(CurveFunctions, ArcsBoundTheInsideAndQueriesThatCannotBeAnsweredAnswerNil) {
    for (const AcGeVector2d& at : kPlaces) {
        for (const bool mirrored : {false, true}) {
            // A half disc below the x axis: the arc from (0, 0) round (5, -5) to (10, 0).
            const std::vector<AcGePoint2d> ends{AcGePoint2d(0, 0) + at, AcGePoint2d(10, 0) + at};
            // Bulge 1 from (0,0) to (10,0) is a counter-clockwise half circle about (5,0) with
            // radius 5. Closing the polyline adds the segment back along the x axis.
            name(L"HALF", add(mirrored ? NewMirroredPolyline(ends, true, {1.0}) : NewPolyline(ends, true, {1.0})));
            // Open: the chord closes it off.
            name(L"BOW", add(mirrored ? NewMirroredPolyline(ends, false, {1.0}) : NewPolyline(ends, false, {1.0})));
            for (const wchar_t* curve : {L"HALF", L"BOW"}) {
                const std::wstring c = curve;
                auto side = [&](double x, double y) {
                    return eval(L"(Cur_isInsideCurve " + c + L" " + LispPoint({at.x + x, at.y + y, 0}) + L")");
                };
                // (5,-4) lies 4 from the centre and (9,-1) lies √17 ≈ 4.12 from it, both inside
                // radius 5. (5,-6) is past the arc and (5,1) above the chord.
                EXPECT_EQ(side(5, -4).integer, 1) << at.x;
                EXPECT_EQ(side(9, -1).integer, 1) << at.x;
                EXPECT_EQ(side(5, -6).integer, -1) << at.x;
                EXPECT_EQ(side(5, 1).integer, -1) << at.x;
                EXPECT_EQ(side(0, 0).integer, 0) << at.x;
            }
            // (5,0) lies on HALF's closing segment, so it is on the boundary.
            EXPECT_EQ(eval(L"(Cur_isInsideCurve HALF " + LispPoint({at.x + 5, at.y, 0}) + L")").integer, 0);
            // BOW has no closing segment. The chord bounds its inside, as the checks above show,
            // yet a point on the chord answers -1.
            EXPECT_EQ(eval(L"(Cur_isInsideCurve BOW " + LispPoint({at.x + 5, at.y, 0}) + L")").integer, -1);
        }
    }
    // A point far out is outside; a polyline of one vertex has no sides.
    name(L"ONE", add(NewPolyline({{1, 1}})));
    // The far point's squared coordinates, 1e320, would overflow a double, and the answer must
    // still be -1.
    ExpectAnswers({
        {L"(Cur_isInsideCurve HALF '(1e160 1e160 0.0))", L"-1"},
        {L"(Cur_isInsideCurve ONE '(1.0 1.0 0.0))", L"nil"},
        {L"(Cur_isInsideCurve ONE '(2.0 1.0 0.0))", L"nil"},
    });
}

TEST_F(CurveFunctions, MirroredPolylinesAreSeenInPlan) {
    const double h = 5 * std::sqrt(3.0);
    for (const AcGeVector2d& at : kPlaces) {
        const std::vector<AcGePoint2d> ccw{AcGePoint2d(0, 0) + at, AcGePoint2d(10, 0) + at, AcGePoint2d(5, h) + at};
        const std::vector<AcGePoint2d> cw(ccw.rbegin(), ccw.rend());
        // Both triangles are passed 3.0, and the points sorted below come back at z -3.
        name(L"CCW", add(NewMirroredPolyline(ccw, true, {}, 3.0)));
        name(L"CW", add(NewMirroredPolyline(cw, true, {}, 3.0)));
        // A circle drawn counter-clockwise as two half circles.
        name(L"ROUND", add(NewMirroredPolyline({AcGePoint2d(0, 0) + at, AcGePoint2d(4, 0) + at}, true, {1.0, 1.0})));
        // The orientation answers follow the order in which the corners were given in plan.
        EXPECT_EQ(eval(L"(Cur_isClockwise CCW)").integer, 1) << at.x;
        EXPECT_EQ(eval(L"(Cur_isClockwise CW)").integer, -1) << at.x;
        // Positive bulges make counter-clockwise half circles, the opposite of ROUND in
        // OrientationAndSidesOfPolylines.
        EXPECT_EQ(eval(L"(Cur_isClockwise ROUND)").integer, 1) << at.x;
        // Points given in plan find the polyline at its height, -3 in the world.
        const AcGePoint2d apex = ccw[2];
        // first lies on the base, 2 from the start; the apex is reached after 10 + 10 = 20, so
        // first sorts ahead.
        const AcGePoint3d first(at.x + 2, at.y, 0), second(apex.x, apex.y, 0);
        // The apex goes in first, so the order of the answer must come from the curve, not from
        // the input.
        const LispValue sorted = eval(L"(Cur_SortPtOnCurve CCW (list " + LispPoint(second) + L" " +
                                      LispPoint(first) + L"))");
        ASSERT_EQ(sorted.items.size(), 2u) << at.x;
        EXPECT_TRUE(Near(Point(sorted.items[0]), {first.x, first.y, -3}, 1e-6)) << at.x;
        EXPECT_TRUE(Near(Point(sorted.items[1]), {second.x, second.y, -3}, 1e-6)) << at.x;
    }
}

TEST_F(CurveFunctions, ClosestPointsAndIntersections) {
    // (6,8) lies on LN's line beyond its end, so the closest point on the segment is the end
    // (3,4). The trailing 1 on the next call extends the line, which gives (6,8) itself.
    EXPECT_TRUE(Near(Point(eval(L"(Cur_GetClosestPointTo LN '(6.0 8.0 0.0) 0)")), {3, 4, 0}));
    EXPECT_TRUE(Near(Point(eval(L"(Cur_GetClosestPointTo LN '(6.0 8.0 0.0) 0 1)")), {6, 8, 0}));
    // Along x the line is met at y = 2; along z the point straight below.
    EXPECT_TRUE(Near(Point(eval(L"(Cur_GetClosestPointTo LN '(-5.0 2.0 0.0) 1)")), {1.5, 2, 0}));
    // Mode 3 looks along z: above (1.5,32), P3D is at its midpoint, height 6.
    EXPECT_TRUE(Near(Point(eval(L"(Cur_GetClosestPointTo P3D '(1.5 32.0 50.0) 3)")), {1.5, 32, 6}));

    // A line through the circle's centre along x meets it at x = 19 and 21.
    name(L"ACROSS", add(new AcDbLine({15, 0, 0}, {25, 0, 0})));
    const LispValue hits = eval(L"(Cur_Intersection ACROSS CIR 0)");
    ASSERT_EQ(hits.items.size(), 2u);
    EXPECT_TRUE(Near(Point(hits.items[0]), {19, 0, 0}));
    EXPECT_TRUE(Near(Point(hits.items[1]), {21, 0, 0}));
    // A short line that reaches the circle only when extended: modes 1 and 5 extend it.
    name(L"SHORT", add(new AcDbLine({15, 0, 0}, {16, 0, 0})));
    // SHORT ends at x = 16, three short of the circle at x = 19.
    EXPECT_TRUE(eval(L"(Cur_Intersection SHORT CIR 0)").isNil());
    EXPECT_EQ(eval(L"(Cur_Intersection SHORT CIR 1)").items.size(), 2u);
    EXPECT_EQ(eval(L"(Cur_Intersection SHORT CIR 5)").items.size(), 2u);
    // Swapping the curves shows that mode 5 extends only the first curve and mode 6 the second;
    // only an extended SHORT reaches the circle.
    EXPECT_TRUE(eval(L"(Cur_Intersection CIR SHORT 5)").isNil());
    EXPECT_EQ(eval(L"(Cur_Intersection CIR SHORT 6)").items.size(), 2u);
}

TEST_F(CurveFunctions, FarFromTheOriginPointsComeBackInDrawingCoordinates) {
    // The vertices are offset from (500000000, 3400000000) by (0,0), (30,40) and (30,100), giving
    // segments 50 and 60 long.
    auto* far = new AcDbPolyline;
    far->addVertexAt(0, {500000000.0, 3400000000.0});
    far->addVertexAt(1, {500000030.0, 3400000040.0});
    far->addVertexAt(2, {500000030.0, 3400000100.0});
    name(L"FAR", add(far));
    // Parameter 1.5 is halfway along the second segment, at offset (30,70), 50 + 30 = 80 in.
    const LispValue byParam = eval(L"(Cur_Factor 0 1.5 FAR)");
    ASSERT_EQ(byParam.items.size(), 3u);
    EXPECT_TRUE(Near(Point(byParam.items[1]), {500000030.0, 3400000070.0, 0}, 1e-5));
    EXPECT_NEAR(Real(byParam.items[2]), 80.0, 1e-6);
    const LispValue byDist = eval(L"(Cur_Factor 2 80.0 FAR)");
    ASSERT_EQ(byDist.items.size(), 3u);
    EXPECT_NEAR(Real(byDist.items[0]), 1.5, 1e-9);
    EXPECT_TRUE(Near(Point(byDist.items[1]), Point(byParam.items[1]), 1e-5));
    // The points are given without z. Offset (15,20) is halfway along the first segment, 25 in, so
    // it sorts ahead of (30,70) at 80.
    const LispValue sorted = eval(L"(Cur_SortPtOnCurve FAR '((500000030.0 3400000070.0) (500000015.0 3400000020.0)))");
    ASSERT_EQ(sorted.items.size(), 2u);
    EXPECT_TRUE(Near(Point(sorted.items[0]), {500000015.0, 3400000020.0, 0}, 1e-5));
}

TEST_F(CurveFunctions, PointsSortAlongTheCurveOnceEach) {
    // Five points go in, (3,4) twice and (9,9) off the line, so three come back, ordered from
    // (0,0).
    const LispValue sorted =
        eval(L"(Cur_SortPtOnCurve LN '((3.0 4.0 0.0) (9.0 9.0 0.0) (0.0 0.0 0.0) (1.5 2.0 0.0) (3.0 4.0 0.0)))");
    ASSERT_EQ(sorted.items.size(), 3u);
    EXPECT_TRUE(Near(Point(sorted.items[0]), {0, 0, 0}));
    EXPECT_TRUE(Near(Point(sorted.items[1]), {1.5, 2, 0}));
    EXPECT_TRUE(Near(Point(sorted.items[2]), {3, 4, 0}));
    // Points given in plan find a polyline at its elevation and a 3-D polyline where it passes above them.
    EXPECT_EQ(eval(L"(Cur_SortPtOnCurve LW '((6.0 12.0) (2.0 10.0)))").items.size(), 2u);
    // (0,30) is P3D's start and (1.5,32) lies below its midpoint, so that point sorts second and
    // comes back at height 6.
    const LispValue lifted = eval(L"(Cur_SortPtOnCurve P3D '((1.5 32.0) (0.0 30.0)))");
    ASSERT_EQ(lifted.items.size(), 2u);
    EXPECT_TRUE(Near(Point(lifted.items[1]), {1.5, 32, 6}));
}

}  // namespace

namespace {

// A spline whose knots are scaled or offset answers Cur_Factor as its twin
// does, its parameters mapped (a fault mended: scaled by 1e200 or 1e-200 it
// answered nil).
TEST_F(CurveFunctions, ASplineOfScaledKnotsAnswersAsItsTwin) {
    const struct {
        double scale, offset;
    } cases[] = {{1, 0}, {1e-200, 0}, {1e200, 0}, {1, 1000}};
    std::vector<std::vector<double>> twin;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.offset);
        AcGeDoubleArray knots;
        // Degree 3 with five control points takes 5 + 3 + 1 = 9 knots; the base range runs from 0
        // to 2.
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0, 2.0}) knots.append(c.offset + c.scale * k);
        // SCALED names this pass's spline; every control point lies at z 5.
        name(L"SCALED", add(new AcDbSpline(3, false, false, false,
                                           Points3d({{500000, 3400000, 5}, {500010, 3400020, 5}, {500030, 3400015, 5},
                                                     {500040, 3399990, 5}, {500060, 3400000, 5}}),
                                           knots, AcGeDoubleArray())));
        std::vector<double> answers;
        const LispValue byParam = eval(L"(Cur_Factor 0 " + Num(c.offset + c.scale * 0.75) + L" SCALED)");
        ASSERT_EQ(byParam.items.size(), 3u);
        // The answered parameter is mapped back to the base range before it is compared with 0.75.
        EXPECT_NEAR((Real(byParam.items[0]) - c.offset) / c.scale, 0.75, 1e-12);
        // z is set to 5, the height of every control point, before the point goes back to mode 1.
        const AcGePoint3d at(Point(byParam.items[1]).x, Point(byParam.items[1]).y, 5);
        // The distance that mode 0 answered is fed to mode 2, which must land on the same
        // parameter.
        const LispValue byDist = eval(L"(Cur_Factor 2 " + Num(Real(byParam.items[2])) + L" SCALED)");
        ASSERT_EQ(byDist.items.size(), 3u);
        EXPECT_NEAR((Real(byDist.items[0]) - c.offset) / c.scale, 0.75, 1e-9);
        const LispValue byPoint = eval(L"(Cur_Factor 1 " + LispPoint(at) + L" SCALED)");
        ASSERT_EQ(byPoint.items.size(), 3u);
        EXPECT_NEAR((Real(byPoint.items[0]) - c.offset) / c.scale, 0.75, 1e-9);
        // Parameters differ from case to case, so only the plan point and the two distances are
        // compared across cases.
        answers = {at.x, at.y, Real(byParam.items[2]), Real(byPoint.items[2])};
        // The first case, scale 1 and offset 0, is the twin that every later case must match to
        // within 1e-6.
        if (twin.empty()) twin.push_back(answers);
        for (size_t i = 0; i < answers.size(); ++i) EXPECT_NEAR(answers[i], twin.front()[i], 1e-6) << i;
    }
}

}  // namespace
