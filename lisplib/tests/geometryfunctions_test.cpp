// The geometry functions called as AutoLISP programs call them: tables of
// calls whose answers are worked out here, mesh grids checked line by line,
// and wrong calls answering nil.
#include <algorithm>
#include <numbers>
#include <set>
#include <utility>

#include "cadhost/database.h"
#include "curvefixture.h"
#include "ed/selset.h"
#include "nearlisp.h"
#include "newpolyline.h"
#include "setmembers.h"

using namespace cadhost;

namespace {

// Each shape is added to the drawing and bound by name to a LISP symbol, so calls can name it as
// SQ, OPEN and so on.
class LibraryGeometry : public CurveFunctions {
protected:
    void SetUp() override {
        CurveFunctions::SetUp();
        name(L"SQ", add(NewPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)));
        name(L"OPEN", add(NewPolyline({{0, 0}, {4, 0}, {4, 3}}, false)));
        // BOW visits its corners crosswise, so its sides cross in the middle.
        name(L"BOW", add(NewPolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true)));
        // A half circle below its diameter, of two quarter arcs, far from the origin.
        auto* half = NewPolyline({{kFarX, kFarY}, {kFarX + 1, kFarY - 1}, {kFarX + 2, kFarY}}, true);
        // A bulge of tan(pi / 8) makes a quarter arc, so the two arcs form a radius-1 half circle
        // centred at (kFarX + 1, kFarY), closed by its diameter.
        half->setBulgeAt(0, std::tan(std::numbers::pi / 8));
        half->setBulgeAt(1, std::tan(std::numbers::pi / 8));
        name(L"HALF", add(half));
        // The same half circle as one arc: two vertices make no centroid.
        auto* arc = NewPolyline({{0, 0}, {2, 0}}, true);
        // A bulge of 1 makes a half arc; the closing side from (2, 0) back to (0, 0) is straight.
        arc->setBulgeAt(0, 1.0);
        name(L"HALF2", add(arc));
        // Setup leaves a clean transcript, so tests can expect it to stay empty.
        cadhost::clearTranscript();
    }

    // Coordinates of this size check that results keep their precision far from the origin.
    static constexpr double kFarX = 500000.0, kFarY = 3000000.0;
};

const wchar_t* const kSquare = L"'((0.0 0.0 0.0) (10.0 0.0 0.0) (10.0 10.0 0.0) (0.0 10.0 0.0))";

TEST_F(LibraryGeometry, PositionAgainstAPolygon) {
    const std::wstring sq = kSquare;
    // 1 means inside, 0 on the boundary and -1 outside; z is ignored, so (0, 0, 9) lies on a
    // corner, a 2-D point is accepted, and 1e-6 below the bottom side is already outside.
    for (const auto& [point, answer] : std::initializer_list<std::pair<const wchar_t*, int>>{
             {L"'(5.0 5.0 0.0)", 1}, {L"'(10.0 5.0 0.0)", 0}, {L"'(15.0 5.0 0.0)", -1},
             {L"'(0.0 0.0 9.0)", 0}, {L"'(5.0 5.0)", 1}, {L"'(5.0 -0.000001 0.0)", -1}}) {
        const LispValue v = eval(L"(Geo_PositionByCurve " + std::wstring(point) + L" " + sq + L")");
        ASSERT_EQ(v.kind, LispValue::Kind::Int) << point;
        EXPECT_EQ(v.integer, answer) << point;
    }
    // A one-point polygon holds only that point and a two-point one only its segment; integer
    // coordinates answer nil.
    ExpectAnswers({
        {L"(Geo_PositionByCurve '(1.0 1.0 0.0) '((1.0 1.0 0.0)))", L"0"},
        {L"(Geo_PositionByCurve '(2.0 1.0 0.0) '((1.0 1.0 0.0)))", L"-1"},
        {L"(Geo_PositionByCurve '(2.0 0.0 0.0) '((0.0 0.0 0.0) (4.0 0.0 0.0)))", L"0"},
        {L"(Geo_PositionByCurve '(2.0 1.0 0.0) '((0.0 0.0 0.0) (4.0 0.0 0.0)))", L"-1"},
        {L"(Geo_PositionByCurve '(1.0 1.0 0.0) '((0.0 0.0 0.0) (4.0 0.0 0.0) (0.0 4.0 0.0)))", L"1"},
        {L"(Geo_PositionByCurve '(3.0 3.0 0.0) '((0.0 0.0 0.0) (4.0 0.0 0.0) (0.0 4.0 0.0)))", L"-1"},
        {L"(Geo_PositionByCurve '(1.0 1.0 0.0) nil)", L"nil"},
        {L"(Geo_PositionByCurve '(1.0 1.0 0.0))", L"nil"},
        {L"(Geo_PositionByCurve \"p\" '((0.0 0.0 0.0)))", L"nil"},
        {L"(Geo_PositionByCurve '(1 1 0) '((0.0 0.0 0.0)))", L"nil"},
    });
}

TEST_F(LibraryGeometry, AreaOfAPolygonInEitherOrientation) {
    // Area comes out positive in either orientation and ignores z: the triangle (0, 0), (4, 0),
    // (0, 3) gives 4 * 3 / 2 = 6; fewer than three points or points in a line give 0.0.
    ExpectAnswers({
        {L"(Geo_AreaWithPoints '((0.0 0.0 0.0) (10.0 0.0 0.0) (10.0 10.0 0.0) (0.0 10.0 0.0)))", L"100.0"},
        {L"(Geo_AreaWithPoints '((0.0 10.0 0.0) (10.0 10.0 0.0) (10.0 0.0 0.0) (0.0 0.0 0.0)))", L"100.0"},
        {L"(Geo_AreaWithPoints '((0.0 0.0 5.0) (4.0 0.0 1.0) (0.0 3.0 2.0)))", L"6.0"},
        {L"(Geo_AreaWithPoints '((0.0 0.0 0.0) (4.0 0.0 0.0)))", L"0.0"},
        {L"(Geo_AreaWithPoints '((0.0 0.0 0.0) (1.0 1.0 0.0) (2.0 2.0 0.0)))", L"0.0"},
        {L"(Geo_AreaWithPoints '(nil))", L"0.0"},
        {L"(Geo_AreaWithPoints nil)", L"nil"},
        {L"(Geo_AreaWithPoints '((0.0 0.0 0.0)) 1)", L"nil"},
        {L"(Geo_AreaWithPoints)", L"nil"},
    });
}

TEST_F(LibraryGeometry, CentroidsOfPolygonsAndCurves) {
    // Each answer is (centroid area); OPEN, closed as the triangle (0, 0), (4, 0), (4, 3), gives
    // area 6 and centroid (8 / 3, 3 / 3) = (2.66667, 1.0).
    ExpectAnswers({
        {L"(Geo_Centroid '((0.0 0.0 0.0) (10.0 0.0 0.0) (10.0 10.0 0.0) (0.0 10.0 0.0)))", L"((5.0 5.0 0.0) 100.0)"},
        {L"(Geo_Centroid '((0.0 0.0) (10.0 0.0) (10.0 10.0) (0.0 10.0)))", L"((5.0 5.0 0.0) 100.0)"},
        {L"(Geo_Centroid SQ)", L"((5.0 5.0 0.0) 100.0)"},
        // An open curve is closed by a straight segment.
        {L"(Geo_Centroid OPEN)", L"((2.66667 1.0 0.0) 6.0)"},
        // No area: no centroid.
        {L"(Geo_Centroid '((0.0 0.0 0.0) (1.0 1.0 0.0) (2.0 2.0 0.0)))", L"nil"},
        {L"(Geo_Centroid '((0.0 0.0 0.0) (4.0 0.0 0.0)))", L"nil"},
        {L"(Geo_Centroid '(nil))", L"nil"},
        {L"(Geo_Centroid LN)", L"nil"},
        {L"(Geo_Centroid ARC)", L"nil"},
        {L"(Geo_Centroid CIR)", L"nil"},
        {L"(Geo_Centroid SPL)", L"nil"},
        {L"(Geo_Centroid HALF2)", L"nil"},
        {L"(Geo_Centroid LN 1)", L"nil"},
        {L"(Geo_Centroid \"SQ\")", L"nil"},
        {L"(Geo_Centroid)", L"nil"},
    });
    // The half circle: area pi/2, centroid 4r/(3 pi) below the diameter's middle.
    const LispValue half = eval(L"(Geo_Centroid HALF)");
    // With r = 1 the centroid lies 4 / (3 * pi) below (kFarX + 1, kFarY), and the tolerance stays
    // at 1e-8 so far from the origin.
    ASSERT_EQ(half.items.size(), 2u);
    EXPECT_TRUE(Near(Point(half.items[0]), {kFarX + 1, kFarY - 4.0 / (3.0 * std::numbers::pi), 0}, 1e-8));
    EXPECT_NEAR(Real(half.items[1]), std::numbers::pi / 2, 1e-9);
}

// The mesh lines the answer's selection set holds, as (start, end) pairs.
std::vector<std::pair<AcGePoint3d, AcGePoint3d>> MeshLines(const LispValue& set) {
    std::vector<std::pair<AcGePoint3d, AcGePoint3d>> lines;
    for (AcDbObjectId id : SetMembers(set)) {
        AcDbLine* line = nullptr;
        // A member that does not open as a line is skipped rather than failing the whole list.
        if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
        lines.emplace_back(line->startPoint(), line->endPoint());
        line->close();
    }
    return lines;
}

TEST_F(LibraryGeometry, MirroredPolylinesAreMeasuredAndMeshedWhereTheyLieInPlan) {
    // The square and the half circle again, stored mirrored (normal (0, 0, -1)).
    name(L"MSQ", add(NewMirroredPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)));
    const double quarter = std::tan(std::numbers::pi / 8);
    name(L"MHALF", add(NewMirroredPolyline({{kFarX, kFarY}, {kFarX + 1, kFarY - 1}, {kFarX + 2, kFarY}}, true,
                                           {quarter, quarter}, 4.0)));
    // A mirrored polyline must measure the same as the plain one it mirrors.
    EXPECT_TRUE(NearLisp(eval(L"(Geo_Centroid MSQ)"), eval(L"(Geo_Centroid SQ)"), 1e-9));
    EXPECT_TRUE(NearLisp(eval(L"(Geo_Centroid MHALF)"), eval(L"(Geo_Centroid HALF)"), 1e-8));
    // The mesh's nodes and line ends.
    const auto nodes = [](const std::wstring& call) {
        const LispValue answer = eval(call);
        // The helper frees the answer's set and keeps only its node list; an answer that is not a
        // pair yields nil.
        if (answer.items.size() != 2) return LispValue::nil();
        const ads_name ss = {answer.items[0].name[0], answer.items[0].name[1]};
        acedSSFree(ss);
        return answer.items[1];
    };
    // The grid is compared both aligned at the centroid and rotated by 0.5 through a given base
    // point.
    for (const wchar_t* args : {L" 0.0 5.0)", L" 0.5 3.0 '(2.0 2.0 0.0))"}) {
        const LispValue expected = nodes(std::wstring(L"(Geo_Meshing SQ") + args);
        ASSERT_FALSE(expected.items.empty());
        EXPECT_TRUE(NearLisp(nodes(std::wstring(L"(Geo_Meshing MSQ") + args), expected, 1e-9)) << args;
    }
}

TEST_F(LibraryGeometry, AMeshAnchoredAtTheCentroid) {
    const int before = entityCount();
    const LispValue answer = eval(L"(Geo_Meshing SQ 0.0 5.0)");
    ASSERT_EQ(answer.items.size(), 2u);
    ASSERT_EQ(answer.items[0].kind, LispValue::Kind::PickSet);
    // The grid through (5, 5): the two inside lines; those along the sides are dropped.
    const auto lines = MeshLines(answer.items[0]);
    EXPECT_EQ(entityCount(), before + 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Near(lines[0].first, {0, 5, 0}) && Near(lines[0].second, {10, 5, 0}));
    EXPECT_TRUE(Near(lines[1].first, {5, 0, 0}) && Near(lines[1].second, {5, 10, 0}));
    EXPECT_EQ(printLisp(answer.items[1]),
              L"((0.0 0.0) (0.0 5.0) (0.0 10.0) (5.0 0.0) (5.0 5.0) (5.0 10.0) (10.0 0.0) (10.0 5.0) (10.0 10.0))");
    setLispVariable(L"MESH", answer.items[0]);
    // Utl_ReleaseSS answers T once it has released the set.
    EXPECT_EQ(printLisp(eval(L"(Utl_ReleaseSS MESH)")), L"T");
}

TEST_F(LibraryGeometry, AMeshThroughAGivenBasePoint) {
    const LispValue answer = eval(L"(Geo_Meshing SQ 0.0 5.0 '(2.0 2.0 0.0))");
    ASSERT_EQ(answer.items.size(), 2u);
    std::set<std::pair<double, double>> ends;
    // Through (2, 2) with spacing 5 the lines fall at 2 and 7 each way; those at -3 and 12 lie
    // outside the square.
    for (const auto& [a, b] : MeshLines(answer.items[0])) {
        ends.insert({a.x, a.y});
        ends.insert({b.x, b.y});
    }
    const std::set<std::pair<double, double>> expectedEnds = {{0, 2}, {10, 2}, {0, 7}, {10, 7},
                                                              {2, 0}, {2, 10}, {7, 0}, {7, 10}};
    EXPECT_EQ(ends, expectedEnds);
    // Corners, nodes inside, line ends: sorted by x, then y.
    EXPECT_EQ(printLisp(answer.items[1]),
              L"((0.0 0.0) (0.0 2.0) (0.0 7.0) (0.0 10.0) (2.0 0.0) (2.0 2.0) (2.0 7.0) (2.0 10.0) "
              L"(7.0 0.0) (7.0 2.0) (7.0 7.0) (7.0 10.0) (10.0 0.0) (10.0 2.0) (10.0 7.0) (10.0 10.0))");
    const ads_name ss = {answer.items[0].name[0], answer.items[0].name[1]};
    acedSSFree(ss);
}

TEST_F(LibraryGeometry, ARotatedMeshRunsAlongAndAcrossItsAngle) {
    const double angle = 0.5;
    const LispValue answer = eval(L"(Geo_Meshing SQ " + Num(angle) + L" 3.0)");
    ASSERT_EQ(answer.items.size(), 2u);
    const auto lines = MeshLines(answer.items[0]);
    ASSERT_GT(lines.size(), 4u);
    const AcGeVector3d along(std::cos(angle), std::sin(angle), 0), across(-std::sin(angle), std::cos(angle), 0);
    // A point counts as on a side when it lies within 1e-9 of x = 0, x = 10, y = 0 or y = 10 and
    // within the square's span on the other axis.
    const auto onSide = [](const AcGePoint3d& p) {
        const bool x = std::fabs(p.x) < 1e-9 || std::fabs(p.x - 10) < 1e-9;
        const bool y = std::fabs(p.y) < 1e-9 || std::fabs(p.y - 10) < 1e-9;
        return (x && p.y > -1e-9 && p.y < 10 + 1e-9) || (y && p.x > -1e-9 && p.x < 10 + 1e-9);
    };
    for (const auto& [a, b] : lines) {
        const AcGeVector3d d = (b - a).normal();
        // Each line must run along the angle or at right angles to it, with both ends on the
        // square's sides.
        EXPECT_TRUE(std::fabs(std::fabs(d.dotProduct(along)) - 1) < 1e-9 || std::fabs(std::fabs(d.dotProduct(across)) - 1) < 1e-9);
        EXPECT_TRUE(onSide(a) && onSide(b));
    }
    for (const LispValue& p : answer.items[1].items) {
        const AcGePoint3d q = Point(p);
        EXPECT_TRUE(q.x > -1e-9 && q.x < 10 + 1e-9 && q.y > -1e-9 && q.y < 10 + 1e-9);
    }
    const ads_name ss = {answer.items[0].name[0], answer.items[0].name[1]};
    acedSSFree(ss);
}

TEST_F(LibraryGeometry, MeshesThatCannotBeLaidAnswerNilAndAddNothing) {
    const int before = entityCount(), sets = liveSelectionSetCount();
    // Angles of pi / 2 and -0.1, spacings of zero or less, an integer angle, an open curve, a base
    // point outside, the circle, the half circle, the self-crossing bow, a line, too few or too
    // many arguments and a string each answer nil.
    ExpectAnswers({
        {L"(Geo_Meshing SQ 1.5707963267948966 5.0)", L"nil"},
        {L"(Geo_Meshing SQ -0.1 5.0)", L"nil"},
        {L"(Geo_Meshing SQ 0.0 0.0)", L"nil"},
        {L"(Geo_Meshing SQ 0.0 -5.0)", L"nil"},
        {L"(Geo_Meshing SQ 0 5.0)", L"nil"},
        {L"(Geo_Meshing OPEN 0.0 1.0)", L"nil"},
        {L"(Geo_Meshing SQ 0.0 5.0 '(20.0 20.0 0.0))", L"nil"},
        {L"(Geo_Meshing CIR 0.0 0.1)", L"nil"},
        {L"(Geo_Meshing HALF 0.0 0.1)", L"nil"},
        {L"(Geo_Meshing BOW 0.0 1.0)", L"nil"},
        {L"(Geo_Meshing LN 0.0 1.0)", L"nil"},
        // Finer than a million grid nodes.
        {L"(Geo_Meshing SQ 0.0 0.001)", L"nil"},
        {L"(Geo_Meshing SQ 0.0)", L"nil"},
        {L"(Geo_Meshing SQ 0.0 5.0 '(5.0 5.0 0.0) 1)", L"nil"},
        {L"(Geo_Meshing \"SQ\" 0.0 5.0)", L"nil"},
    });
    // Refused meshes leave no entity, no selection set and no printed message.
    EXPECT_EQ(entityCount(), before);
    EXPECT_EQ(liveSelectionSetCount(), sets);
    EXPECT_EQ(transcript(), L"");
}

// Spacings far beyond the boundary, and boundaries so large that the grid's
// arithmetic would overflow, answer nil and add nothing.
TEST_F(LibraryGeometry, MeshesThatCannotBeComputedExactlyAnswerNil) {
    // FAR is a long, thin triangle at the far coordinates; VAST is a square 1e80 on a side.
    name(L"FAR", add(NewPolyline({{kFarX, kFarY}, {kFarX + 100, kFarY + 10}, {kFarX, kFarY + 1}}, true)));
    name(L"VAST", add(NewPolyline({{0, 0}, {1e80, 0}, {1e80, 1e80}, {0, 1e80}}, true)));
    cadhost::clearTranscript();
    const int before = entityCount(), sets = liveSelectionSetCount();
    ExpectAnswers({
        {L"(Geo_Meshing SQ 0.0 1e153)", L"nil"},
        {L"(Geo_Meshing SQ 0.3 1e300)", L"nil"},
        {L"(Geo_Meshing FAR 0.0 1e15)", L"nil"},
        {L"(Geo_Meshing FAR 0.2 1e100)", L"nil"},
        {L"(Geo_Meshing FAR 0.0 1.7e308)", L"nil"},
        {L"(Geo_Meshing VAST 0.0 1e78)", L"nil"},
    });
    EXPECT_EQ(entityCount(), before);
    EXPECT_EQ(liveSelectionSetCount(), sets);
    EXPECT_EQ(transcript(), L"");
}

TEST_F(LibraryGeometry, WhereALineMeetsAPlane) {
    const std::wstring flat = L"'((0.0 0.0 0.0) (1.0 0.0 0.0) (0.0 1.0 0.0))";
    const std::wstring tilted = L"'((0.0 0.0 1.0) (1.0 0.0 2.0) (0.0 1.0 1.0))";  // z = 1 + x
    // A point answers a crossing and 0 answers none; a final 1 extends the segment into a full
    // line, so (0, 0, 1)-(0, 0, 2) then meets z = 0 at the origin.
    ExpectAnswers({
        {(L"(Geo_IntersectionPlane " + flat + L" '((0.0 0.0 -1.0) (0.0 0.0 1.0)))").c_str(), L"(0.0 0.0 0.0)"},
        {(L"(Geo_IntersectionPlane " + flat + L" '((0.0 0.0 1.0) (0.0 0.0 2.0)))").c_str(), L"0"},
        {(L"(Geo_IntersectionPlane " + flat + L" '((0.0 0.0 1.0) (0.0 0.0 2.0)) 0)").c_str(), L"0"},
        {(L"(Geo_IntersectionPlane " + flat + L" '((0.0 0.0 1.0) (0.0 0.0 2.0)) 1)").c_str(), L"(0.0 0.0 0.0)"},
        {(L"(Geo_IntersectionPlane " + tilted + L" '((2.0 2.0 -10.0) (2.0 2.0 10.0)))").c_str(), L"(2.0 2.0 3.0)"},
        {(L"(Geo_IntersectionPlane " + tilted + L" '((0.0 5.0 4.0) (3.0 5.0 7.0)) 1)").c_str(), L"0"},
        {(L"(Geo_IntersectionPlane " + flat + L" '((1.0 1.0 5.0) (1.0 1.0 5.0)) 1)").c_str(), L"0"},
        // Three points in a line, or repeated, give no plane.
        {L"(Geo_IntersectionPlane '((0.0 0.0 0.0) (1.0 1.0 1.0) (2.0 2.0 2.0)) '((0.0 0.0 -1.0) (0.0 0.0 1.0)) 1)", L"0"},
        {L"(Geo_IntersectionPlane '((1.0 0.0 0.0) (1.0 0.0 0.0) (0.0 1.0 0.0)) '((0.0 0.0 -1.0) (0.0 0.0 1.0)))", L"0"},
        {L"(Geo_IntersectionPlane '((0.0 0.0 0.0) (1.0 0.0 0.0) (0.0 1.0 0.0) (1.0 1.0 0.0)) '((0.0 0.0 -1.0) (0.0 0.0 1.0)))",
         L"nil"},
        {(L"(Geo_IntersectionPlane " + flat + L" '((0.0 0.0 -1.0) (0.0 0.0 1.0) (0.0 0.0 2.0)))").c_str(), L"nil"},
        {(L"(Geo_IntersectionPlane " + flat + L" '((0.0 0.0 -1.0) (0.0 0.0 1.0)) 1.0)").c_str(), L"nil"},
        {(L"(Geo_IntersectionPlane " + flat + L")").c_str(), L"nil"},
        {L"(Geo_IntersectionPlane)", L"nil"},
    });
}

}  // namespace
