/*
 * Checks a 2-D line string whose parameter starts at 0 on the first vertex and grows by 1 along
 * each segment, so segment i covers parameters i to i + 1. A closed string adds one closing
 * segment whose end parameter lands on vertex 0 again. Each case builds its string with Make from
 * the shared vertex lists and compares vertices through VerticesOf and SamePoints. The IBulge
 * variant stores a bulge per vertex and carries the arc cases. Contour and 3-D line strings check
 * that split pieces keep their elevation or their z values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include "contour3d.h"
#include "ge/matrix3d.h"
#include "linestring3d.h"
#include "linestringtesting.h"
#include "owneditems.h"
#include "ring.h"

namespace {

// Two unit segments: parameters run 0 to 2 when open, and 0 to 3 when closed, because closing adds
// the segment from (1, 1) back to (0, 0).
const Points kL = {{0, 0}, {1, 0}, {1, 1}};              // open unless said otherwise
// The unit square: closed, its parameters run 0 to 4, and 4 is vertex 0 again.
const Points kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // closed unless said otherwise

// One row for GetPointAtParam: point is compared only when found says the call should succeed.
struct ParamCase {
    Points vertices;
    bool closed;
    double param;
    bool found;
    AcGePoint2d point;
};

TEST(LineString, PointAtParam) {
    // Worked cases: 1.5 on the open L is halfway up (1, 0) to (1, 1), which gives (1, 0.5). 2.5 is
    // past the end of the open L but halfway along the closing segment of the closed one, which
    // gives (0.5, 0.5). A lone vertex answers parameter 0 only, and an empty string answers
    // nothing.
    const ParamCase cases[] = {
        {kL, false, 1.5, true, {1, 0.5}},   {kL, false, 2, true, {1, 1}},   {kL, false, 0, true, {0, 0}},
        {kL, false, 2.5, false, {}},        {kL, false, -0.1, false, {}},   {kL, true, 2.5, true, {0.5, 0.5}},
        {kL, true, 3, true, {0, 0}},        {kL, true, 3.01, false, {}},    {{{4, 4}}, false, 0, true, {4, 4}},
        {{}, false, 0, false, {}},
    };
    for (const ParamCase& c : cases) {
        AcGePoint2d point;
        const GxLineString line = Make(c.vertices, c.closed);
        // ASSERT stops at the first wrong success flag, since a point from a failed call is not
        // meaningful to compare.
        ASSERT_EQ(line.GetPointAtParam(c.param, point), c.found) << c.param;
        if (c.found) {
            EXPECT_TRUE(point.isEqualTo(c.point)) << c.param;
        }
    }
}

// Parameters that are not numbers, infinite or far outside answer a failure
// from every parameter routine, never a vertex at a wild index.
TEST(LineString, ParamsOutsideTheLineFail) {
    // 4.0e9 is above the largest value a 32-bit int holds.
    const double kNaN = std::numeric_limits<double>::quiet_NaN(), kInf = std::numeric_limits<double>::infinity();
    for (const double param : {kNaN, -kNaN, kInf, -kInf, 1e300, -1e300, 4.0e9}) {
        for (const bool closed : {false, true}) {
            GxLineString line = Make(kSquare, closed);
            AcGePoint2d point;
            EXPECT_FALSE(line.GetPointAtParam(param, point)) << param;
            // A failed insertion answers -1 rather than a vertex index.
            EXPECT_EQ(line.InsertVertexAtParam(param), -1) << param;
            // GetSubCurve hands back an owned pointer; the unique_ptr frees it if one comes back.
            EXPECT_EQ(std::unique_ptr<GxLineString>(line.GetSubCurve(param, 1.0)), nullptr) << param;
            EXPECT_EQ(std::unique_ptr<GxLineString>(line.GetSubCurve(1.0, param)), nullptr) << param;
            AcGePoint2dArray points;
            // One bad parameter fails the whole batch, even though 0.5 alone is valid.
            EXPECT_FALSE(line.GetPointsAtParams(AcGeDoubleArray{0.5, param}, points)) << param;
            AcArray<GxLineString*> pieces;
            // SplitAtParams still reports eOk here; whatever pieces it appends belong to the
            // caller.
            EXPECT_EQ(line.SplitAtParams(AcGeDoubleArray{0.5, param}, pieces), Acad::eOk);
            DeleteOwnedItems(pieces);
            // None of the calls above may change the source vertices.
            EXPECT_TRUE(SamePoints(VerticesOf(line), kSquare)) << param;
        }
    }
    const GxLineString line = Make(kSquare, true);
    // The closed square has segments 0 to 3, so 4 is one past the last, and the int extremes probe
    // index arithmetic.
    for (const int index : {-1, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(line.GetSegmentAt(index), nullptr) << index;
}

// Closed square: (0, 0.5) is halfway along the closing segment (0, 1) to (0, 0), so 3 + 0.5 = 3.5.
// Vertex 0 answers 0, not the end parameter 4.
TEST(LineString, ParamAtPoint) {
    double param = -1;
    EXPECT_TRUE(Make(kL).GetParamAtPoint({1, 0.5}, param));
    EXPECT_DOUBLE_EQ(param, 1.5);
    EXPECT_FALSE(Make(kL).GetParamAtPoint({2, 2}, param));
    EXPECT_TRUE(Make(kSquare, true).GetParamAtPoint({0, 0.5}, param));
    EXPECT_DOUBLE_EQ(param, 3.5);
    EXPECT_TRUE(Make(kSquare, true).GetParamAtPoint({0, 0}, param));
    EXPECT_DOUBLE_EQ(param, 0);
}

// The returned value is the new vertex's index. A whole parameter duplicates the vertex there and
// puts the copy after it: parameter 1 gives index 2 with (1, 0) twice. A parameter past a closed
// string's end, here 4.5, inserts nothing.
TEST(LineString, InsertVertexAtParam) {
    const struct {
        Points vertices;
        bool closed;
        double param;
        int index;
        Points expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}}, false, 1, 2, {{0, 0}, {1, 0}, {1, 0}, {2, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}}, false, 0.5, 1, {{0, 0}, {0.5, 0}, {1, 0}, {2, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}}, false, 2, 3, {{0, 0}, {1, 0}, {2, 0}, {2, 0}}},
        // The end of a closed line string is vertex 0 again: its copy goes last.
        {kSquare, true, 4, 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {kSquare, true, 3.5, 4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.5}}},
        {kSquare, true, 4.5, -1, kSquare},
    };
    for (const auto& c : cases) {
        GxLineString line = Make(c.vertices, c.closed);
        EXPECT_EQ(line.InsertVertexAtParam(c.param), c.index) << c.param;
        EXPECT_TRUE(SamePoints(VerticesOf(line), c.expected)) << c.param;
    }
}

// On an open string a from above to runs backwards, e.g. 1.5 to 0.5. On a closed string it runs
// forward through vertex 0 instead: 3.5 to 0.5 on the square gives (0, 0.5), (0, 0), (0.5, 0).
// Equal parameters give one vertex when open but the whole loop when closed.
TEST(LineString, SubCurve) {
    const struct {
        Points vertices;
        bool closed;
        double from, to;
        Points expected;
    } cases[] = {
        {kL, false, 0.5, 1.5, {{0.5, 0}, {1, 0}, {1, 0.5}}},
        {kL, false, 1.5, 0.5, {{1, 0.5}, {1, 0}, {0.5, 0}}},
        {kL, false, 0.25, 0.75, {{0.25, 0}, {0.75, 0}}},
        {kL, false, 0.75, 0.25, {{0.75, 0}, {0.25, 0}}},
        {kL, false, 1, 2, {{1, 0}, {1, 1}}},
        {kL, false, 0.5, 1, {{0.5, 0}, {1, 0}}},
        {kL, false, 1, 1, {{1, 0}}},
        {kSquare, true, 3.5, 0.5, {{0, 0.5}, {0, 0}, {0.5, 0}}},
        {kSquare, true, 0.5, 2.5, {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}},
        // Through vertex 0 at whole parameters: no repeated vertices at either end.
        {kSquare, true, 3, 1, {{0, 1}, {0, 0}, {1, 0}}},
        {kSquare, true, 2.5, 0, {{0.5, 1}, {0, 1}, {0, 0}}},
        // Up to the end parameter, which is vertex 0 again.
        {kSquare, true, 1, 4, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {kSquare, true, 0.5, 4, {{0.5, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {kSquare, true, 4, 2, {{0, 0}, {1, 0}, {1, 1}}},
        // Within one segment, the long way round.
        {kSquare, true, 0.75, 0.25, {{0.75, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.25, 0}}},
        // The whole loop opened at the parameter.
        {kSquare, true, 2, 2, {{1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}}},
        {kSquare, true, 2.5, 2.5, {{0.5, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0.5, 1}}},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<GxLineString> piece(Make(c.vertices, c.closed).GetSubCurve(c.from, c.to));
        ASSERT_TRUE(piece) << c.from << " to " << c.to;
        EXPECT_TRUE(SamePoints(VerticesOf(*piece), c.expected)) << c.from << " to " << c.to;
        // Every piece here comes back open, even the whole loop cut at one parameter.
        EXPECT_FALSE(piece->IsClosed());
    }
}

// From 0 to the end parameter, the piece keeps the closed flag, unlike the equal-parameter loops
// above, which come back open.
TEST(LineString, SubCurveOfTheWholeIsACopyWithItsClosedFlag) {
    const std::unique_ptr<GxLineString> open(Make(kL).GetSubCurve(0, 2));
    const std::unique_ptr<GxLineString> closed(Make(kSquare, true).GetSubCurve(0, 4));
    EXPECT_TRUE(SamePoints(VerticesOf(*open), kL));
    EXPECT_FALSE(open->IsClosed());
    EXPECT_TRUE(SamePoints(VerticesOf(*closed), kSquare));
    EXPECT_TRUE(closed->IsClosed());
    // 2.5 is past the open L's end, so the answer is null and there is nothing to free.
    EXPECT_EQ(Make(kL).GetSubCurve(0, 2.5), nullptr);
}

// A cut at 0 or at the end parameter adds no piece: {0, 2} on the open L gives one piece. On the
// closed square, two cuts give two pieces, the second wrapping through vertex 0. A single cut
// opens the loop into one piece that starts and ends at the cut.
TEST(LineString, SplitAtParams) {
    const struct {
        Points vertices;
        bool closed;
        AcGeDoubleArray params;
        std::vector<Points> pieces;
    } cases[] = {
        {kL, false, {1}, {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}}},
        {kL, false, {0, 2}, {{{0, 0}, {1, 0}, {1, 1}}}},
        {kL, false, {0.5, 1.5}, {{{0, 0}, {0.5, 0}}, {{0.5, 0}, {1, 0}, {1, 0.5}}, {{1, 0.5}, {1, 1}}}},
        {kSquare, true, {0.5, 2.5}, {{{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}}, {{0.5, 1}, {0, 1}, {0, 0}, {0.5, 0}}}},
        {kSquare, true, {1, 3}, {{{1, 0}, {1, 1}, {0, 1}}, {{0, 1}, {0, 0}, {1, 0}}}},
        {kSquare, true, {1}, {{{1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}}}},
        // 0 and the end parameter are one cut.
        {kSquare, true, {0, 2, 4}, {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}}},
    };
    for (const auto& c : cases) {
        AcArray<GxLineString*> pieces;
        EXPECT_EQ(Make(c.vertices, c.closed).SplitAtParams(c.params, pieces), Acad::eOk);
        // ASSERT so the loop below never indexes past either list.
        ASSERT_EQ(pieces.length(), static_cast<int>(c.pieces.size()));
        for (int i = 0; i < pieces.length(); ++i) EXPECT_TRUE(SamePoints(VerticesOf(*pieces[i]), c.pieces[i]));
        // Each piece is heap-allocated and owned by the caller.
        DeleteOwnedItems(pieces);
    }
}

// An empty parameter list is refused, and the output array is left untouched.
TEST(LineString, SplitWithoutParamsAppendsNothing) {
    AcArray<GxLineString*> pieces;
    EXPECT_EQ(Make(kL).SplitAtParams({}, pieces), Acad::eInvalidInput);
    EXPECT_TRUE(pieces.isEmpty());
}

// In these cases the flags select which ends may meet. 2 appends other when its start meets line's
// end, and 4 appends it reversed when its end meets line's end. 8 and 16 join at line's start,
// where line comes out reversed. 30 allows all four. A join the flags don't allow, e.g. flag 2
// with other ending at (1, 0), returns eInvalidInput with line unchanged. Other is never changed.
TEST(LineString, Join) {
    const Points ab = {{0, 0}, {1, 0}};
    const struct {
        Points other;
        int flags;
        Acad::ErrorStatus status;
        Points expected;
    } cases[] = {
        {{{1, 0}, {2, 0}}, 2, Acad::eOk, {{0, 0}, {1, 0}, {2, 0}}},
        {{{2, 0}, {1, 0}}, 4, Acad::eOk, {{0, 0}, {1, 0}, {2, 0}}},
        {{{0, 0}, {-1, 0}}, 8, Acad::eOk, {{1, 0}, {0, 0}, {-1, 0}}},
        {{{-1, 0}, {0, 0}}, 16, Acad::eOk, {{1, 0}, {0, 0}, {-1, 0}}},
        {{{2, 0}, {1, 0}}, 2, Acad::eInvalidInput, ab},
        {{{-1, 0}, {0, 0}}, 2 | 4 | 8, Acad::eInvalidInput, ab},
        {{{5, 5}, {6, 6}}, 30, Acad::eInvalidInput, ab},
        {{}, 30, Acad::eInvalidInput, ab},
        {{{1, 0}, {2, 0}}, 30, Acad::eOk, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const auto& c : cases) {
        GxLineString line = Make(ab);
        const GxLineString other = Make(c.other);
        EXPECT_EQ(line.Join(other, c.flags), c.status) << c.flags;
        EXPECT_TRUE(SamePoints(VerticesOf(line), c.expected)) << c.flags;
        EXPECT_TRUE(SamePoints(VerticesOf(other), c.other));
        EXPECT_FALSE(line.IsClosed());
    }
}

// The joined piece ends on the line's start, so the line closes with no repeated (0, 0): four
// vertices, the square. A closed string can neither take a join nor be joined onto another.
TEST(LineString, JoinThatMeetsItsStartCloses) {
    GxLineString line = Make(kL);
    EXPECT_EQ(line.Join(Make({{1, 1}, {0, 1}, {0, 0}}), 2), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(line), kSquare));
    EXPECT_TRUE(line.IsClosed());
    EXPECT_EQ(line.Join(Make({{0, 0}, {5, 5}}), 30), Acad::eClosePartialFailure);
    EXPECT_EQ(Make(kL).Join(line, 30), Acad::eClosePartialFailure);
}

// Append needs other to start at this string's end; an empty string takes other whole, and a
// closed one refuses.
TEST(LineString, Append) {
    GxLineString line = Make({{0, 0}, {1, 0}});
    EXPECT_EQ(line.Append(Make({{5, 5}, {6, 6}})), Acad::eInvalidInput);
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{0, 0}, {1, 0}}));
    EXPECT_EQ(line.Append(Make({{1, 0}, {2, 0}})), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{0, 0}, {1, 0}, {2, 0}}));

    GxLineString empty;
    EXPECT_EQ(empty.Append(Make(kL)), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(empty), kL));
    GxLineString closed = Make(kSquare, true);
    EXPECT_EQ(closed.Append(Make({{0, 0}, {2, 2}})), Acad::eClosePartialFailure);
}

// Interior vertices on a straight run are dropped, but a path that turns back, as from (1, 0) to
// (0.5, 0), keeps all its vertices. On a closed string the closing segment counts too, yet vertex
// 0 stays even when it lies between its neighbours.
TEST(LineString, RemoveRedundantVertices) {
    const struct {
        Points vertices;
        bool closed;
        Points expected;
    } cases[] = {
        {{{0, 0}, {1, 0}, {2, 0}, {2, 1}}, false, {{0, 0}, {2, 0}, {2, 1}}},
        {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false, {{0, 0}, {3, 0}}},
        {{{0, 0}, {1, 0}, {0.5, 0}}, false, {{0, 0}, {1, 0}, {0.5, 0}}},
        {{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // The last vertex of a closed line string lies on its closing segment.
        {{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}, true, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        // Vertex 0 is never removed.
        {{{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, true, {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}},
    };
    for (const auto& c : cases) {
        GxLineString line = Make(c.vertices, c.closed);
        line.RemoveRedundantVertices();
        EXPECT_TRUE(SamePoints(VerticesOf(line), c.expected));
    }
}

// A bulge of tan(pi / 8) makes each segment a quarter circle, as a bulge is the tangent of a
// quarter of the arc's included angle. Removal must keep the area of the unit circle, pi.
TEST(LineString, RemoveRedundantVerticesKeepsACircleOfArcsACircle) {
    IBulge<GxLineString> halves = UnitCircle();
    halves.RemoveRedundantVertices();
    EXPECT_EQ(halves.VertexCount(), 2);
    EXPECT_NEAR(halves.GetArea(), std::numbers::pi, 1e-9);

    IBulge<GxLineString> quarters = Make<IBulge<GxLineString>>({{1, 0}, {0, 1}, {-1, 0}, {0, -1}}, true);
    for (int i = 0; i < 4; ++i) quarters.SetBulgeAt(i, std::tan(std::numbers::pi / 8));
    quarters.RemoveRedundantVertices();
    EXPECT_GE(quarters.VertexCount(), 2);
    EXPECT_NEAR(quarters.GetArea(), std::numbers::pi, 1e-9);
}

// Runs of equal neighbouring vertices collapse to one. On a closed string the last vertex equal to
// vertex 0 makes vertex 0 go, so the list starts at (1, 0). The closed flag never changes, and a
// lone vertex stays.
TEST(LineString, RemoveDuplicateVertices) {
    const struct {
        Points vertices;
        bool closed;
        Points expected;
    } cases[] = {
        {{{0, 0}, {0, 0}, {1, 0}}, false, {{0, 0}, {1, 0}}},
        {{{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}, false, {{0, 0}, {1, 0}, {2, 0}}},
        {{{0, 0}, {1, 0}, {1, 0}}, false, {{0, 0}, {1, 0}}},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true, {{1, 0}, {1, 1}, {0, 0}}},
        {{{0, 0}}, true, {{0, 0}}},
    };
    for (const auto& c : cases) {
        GxLineString line = Make(c.vertices, c.closed);
        line.RemoveDuplicateVertices();
        EXPECT_TRUE(SamePoints(VerticesOf(line), c.expected));
        EXPECT_EQ(line.IsClosed(), c.closed);
    }
}

// RotateStart(2) makes vertex 2 the first, and translating by (3, 4, 5) moves each 2-D vertex by
// (3, 4). RemoveVertexAt answers the count left: 4 becomes 3, and 0 on an empty string.
TEST(LineString, EditsInPlace) {
    GxLineString line = Make({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    line.RotateStart(2);
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{2, 0}, {3, 0}, {0, 0}, {1, 0}}));
    line.Reverse();
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{1, 0}, {0, 0}, {3, 0}, {2, 0}}));
    line.TransformBy(AcGeMatrix3d::rotation(std::numbers::pi / 2, AcGeVector3d::kZAxis));
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{1, 0}, {0, 0}, {3, 0}, {2, 0}}));
    line.TransformBy(AcGeMatrix3d::translation({3, 4, 5}));
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{4, 4}, {3, 4}, {6, 4}, {5, 4}}));
    EXPECT_EQ(line.RemoveVertexAt(0), 3);
    line.Reset();
    EXPECT_EQ(line.VertexCount(), 0);
    EXPECT_EQ(line.RemoveVertexAt(0), 0);
}

// A plain line string takes only zero bulges. A refused SetFromCircArc leaves the string empty and
// open.
TEST(LineString, RefusesBulges) {
    GxLineString line = Make(kL);
    EXPECT_EQ(line.SetBulgeAt(0, 0.5), Acad::eNotThatKindOfClass);
    EXPECT_EQ(line.SetBulgeAt(0, 0.0), Acad::eOk);
    EXPECT_FALSE(line.HasBulges());
    EXPECT_EQ(line.SetFromCircArc(AcGeCircArc2d({0, 0}, 1.0)), Acad::eNotThatKindOfClass);
    EXPECT_EQ(line.VertexCount(), 0);
    EXPECT_FALSE(line.IsClosed());
}

// CopyAsRing makes an IRing that is closed, so the L gets 3 segments. Copy of that ring is a plain
// line string that still keeps the closed flag.
TEST(LineString, CopiesKeepTheirKind) {
    const GxLineString open = Make(kL);
    const std::unique_ptr<GxLineString> ring(open.CopyAsRing());
    ASSERT_TRUE(dynamic_cast<IRing<GxLineString>*>(ring.get()));
    EXPECT_TRUE(ring->IsClosed());
    EXPECT_EQ(ring->SegmentCount(), 3);
    const std::unique_ptr<GxLineString> plain(ring->Copy());
    EXPECT_FALSE(dynamic_cast<IRing<GxLineString>*>(plain.get()));
    EXPECT_TRUE(plain->IsClosed());
}

// Arcs, through a line string that stores bulges. The semicircle from (1, 0)
// to (-1, 0) runs counter-clockwise through (0, 1).
class ArcLineString : public ::testing::Test {
protected:
    // Bulge 1 on vertex 0 makes segment 0 the half circle; segment 1 runs straight from (-1, 0)
    // down to (-1, -1).
    IBulge<GxLineString> SemicircleThenLine() {
        IBulge<GxLineString> line = Make<IBulge<GxLineString>>({{1, 0}, {-1, 0}, {-1, -1}});
        line.SetBulgeAt(0, 1.0);
        return line;
    }
};

// On an arc the parameter follows the swept angle: 0.25 of the half circle is 45 degrees, giving
// (sqrt 0.5, sqrt 0.5), and 135 degrees gives 0.75.
TEST_F(ArcLineString, PointsAndParamsFollowTheAngle) {
    const IBulge<GxLineString> line = SemicircleThenLine();
    AcGePoint2d point;
    ASSERT_TRUE(line.GetPointAtParam(0.5, point));
    EXPECT_TRUE(point.isEqualTo({0, 1}, AcGeTol()));
    ASSERT_TRUE(line.GetPointAtParam(0.25, point));
    EXPECT_NEAR(point.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(point.y, std::sqrt(0.5), 1e-12);
    double param = 0;
    ASSERT_TRUE(line.GetParamAtPoint({-std::sqrt(0.5), std::sqrt(0.5)}, param));
    EXPECT_NEAR(param, 0.75, 1e-12);
    EXPECT_EQ(line.GetSegmentAt(0)->type(), AcGe::kCircArc2d);
    EXPECT_EQ(line.GetSegmentAt(1)->type(), AcGe::kLineSeg2d);
}

// Cutting the 180-degree arc at 0.5 leaves two 90-degree arcs, each with bulge tan(90 / 4 degrees)
// = tan(pi / 8). The sub-curve from 0.25 keeps 135 degrees of arc, giving bulge tan(3pi / 16),
// then half of the straight segment.
TEST_F(ArcLineString, CuttingAnArcSplitsItsBulge) {
    IBulge<GxLineString> line = SemicircleThenLine();
    EXPECT_EQ(line.InsertVertexAtParam(0.5), 1);
    EXPECT_NEAR(line.GetBulgeAt(0), std::tan(std::numbers::pi / 8), 1e-12);
    EXPECT_NEAR(line.GetBulgeAt(1), std::tan(std::numbers::pi / 8), 1e-12);

    const std::unique_ptr<GxLineString> piece(SemicircleThenLine().GetSubCurve(0.25, 1.5));
    ASSERT_TRUE(piece);
    EXPECT_TRUE(SamePoints(VerticesOf(*piece), {{std::sqrt(0.5), std::sqrt(0.5)}, {-1, 0}, {-1, -0.5}}));
    EXPECT_NEAR(piece->GetBulgeAt(0), std::tan(3 * std::numbers::pi / 16), 1e-12);
    EXPECT_NEAR(piece->GetBulgeAt(1), 0.0, 1e-12);
}

// After reversal the vertices are (-1, -1), (-1, 0), (1, 0), so the arc's bulge moves to index 1
// and flips sign. signbit is needed because EXPECT_EQ treats -0.0 as equal to 0.0.
TEST_F(ArcLineString, ReversingKeepsStraightSegmentsPositiveZero) {
    IBulge<GxLineString> line = SemicircleThenLine();
    line.Reverse();
    EXPECT_EQ(line.GetBulgeAt(1), -1.0);
    for (int i : {0, 2}) {
        EXPECT_EQ(line.GetBulgeAt(i), 0.0);
        EXPECT_FALSE(std::signbit(line.GetBulgeAt(i))) << i;
    }
}

// Split at 0.5, 1.0 and 2.5, each of the four pieces starts on an arc and ends with bulge 0,
// though the source's last bulge is not 0.
TEST_F(ArcLineString, OpenPiecesEndWithoutAnArc) {
    // Three quarter circles in a row, each with its bulge, and one more stored on the last vertex.
    const double quarter = std::tan(std::numbers::pi / 8);
    IBulge<GxLineString> line = Make<IBulge<GxLineString>>({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
    for (int i = 0; i < 4; ++i) line.SetBulgeAt(i, quarter);
    AcArray<GxLineString*> pieces;
    ASSERT_EQ(line.SplitAtParams({0.5, 1.0, 2.5}, pieces), Acad::eOk);
    ASSERT_EQ(pieces.length(), 4);
    for (const GxLineString* piece : pieces) {
        EXPECT_EQ(piece->GetBulgeAt(piece->VertexCount() - 1), 0.0);
        EXPECT_NE(piece->GetBulgeAt(0), 0.0);
    }
    DeleteOwnedItems(pieces);
    // Sub-curves end the same way, including 0 to 3, which spans the whole open string.
    for (const auto& [from, to] : {std::pair{0.0, 3.0}, std::pair{0.25, 0.75}, std::pair{2.5, 0.5}}) {
        const std::unique_ptr<GxLineString> piece(line.GetSubCurve(from, to));
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->GetBulgeAt(piece->VertexCount() - 1), 0.0) << from << " to " << to;
    }
}

// Pieces keep their source's kind: contour pieces sit at elevation 7. In the rising string z
// equals the index, which equals x, so a cut at 3.25 gets z 3.25.
TEST(LineString, PiecesCarryWhatBelongsToTheirVertices) {
    // A line string at a height, and one whose z rises by 1 a vertex.
    GxContour3d contour = Make<GxContour3d>({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    contour.SetElevation(7.0);
    GxLineString3d rising = Make<GxLineString3d>({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    for (int i = 0; i < 5; ++i) rising.SetZAt(i, i);
    for (const GxLineString* line : {static_cast<const GxLineString*>(&contour), static_cast<const GxLineString*>(&rising)}) {
        AcArray<GxLineString*> pieces;
        ASSERT_EQ(line->SplitAtParams({1.5, 2.0, 3.25}, pieces), Acad::eOk);
        ASSERT_EQ(pieces.length(), 4);
        const Points expected[] = {{{0, 0}, {1, 0}, {1.5, 0}}, {{1.5, 0}, {2, 0}}, {{2, 0}, {3, 0}, {3.25, 0}},
                                   {{3.25, 0}, {4, 0}}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(SamePoints(VerticesOf(*pieces[i]), expected[i])) << i;
            AcGePoint3dArray points;
            pieces[i]->GetPoints3d(points);
            for (const AcGePoint3d& p : points) EXPECT_DOUBLE_EQ(p.z, line == &contour ? 7.0 : p.x) << i;
        }
        EXPECT_TRUE(dynamic_cast<const GxContour3d*>(pieces[0]) || line == &rising);
        EXPECT_TRUE(dynamic_cast<const GxLineString3d*>(pieces[0]) || line == &contour);
        DeleteOwnedItems(pieces);
    }
}

// Two quarter arcs on one circle become one half arc with bulge 1. Going out and back along the
// same arc, with opposite bulges, is not merged.
TEST_F(ArcLineString, ArcsOfOneCircleMerge) {
    const double quarter = std::tan(std::numbers::pi / 8);
    IBulge<GxLineString> line = Make<IBulge<GxLineString>>({{1, 0}, {0, 1}, {-1, 0}});
    line.SetBulgeAt(0, quarter);
    line.SetBulgeAt(1, quarter);
    line.RemoveRedundantVertices();
    EXPECT_TRUE(SamePoints(VerticesOf(line), {{1, 0}, {-1, 0}}));
    EXPECT_NEAR(line.GetBulgeAt(0), 1.0, 1e-12);

    IBulge<GxLineString> back = Make<IBulge<GxLineString>>({{1, 0}, {0, 1}, {1, 0}});
    back.SetBulgeAt(0, quarter);
    back.SetBulgeAt(1, -quarter);
    back.RemoveRedundantVertices();
    EXPECT_EQ(back.VertexCount(), 3);
}

// A full circle of radius 1 about (2, 3) becomes two half arcs between (2, 4) and (2, 2), with
// bulges of 1 or -1 by direction, and is closed. The three-point half arc stays open.
TEST_F(ArcLineString, CircleFromACircularArc) {
    for (bool clockwise : {false, true}) {
        IBulge<GxLineString> circle;
        const AcGeCircArc2d arc({2, 3}, 1.0, 0.0, 2 * std::numbers::pi, AcGeVector2d::kXAxis, clockwise);
        EXPECT_EQ(circle.SetFromCircArc(arc), Acad::eOk);
        EXPECT_TRUE(SamePoints(VerticesOf(circle), {{2, 4}, {2, 2}}));
        EXPECT_DOUBLE_EQ(circle.GetBulgeAt(0), clockwise ? -1.0 : 1.0);
        EXPECT_DOUBLE_EQ(circle.GetBulgeAt(1), clockwise ? -1.0 : 1.0);
        EXPECT_TRUE(circle.IsClosed());
    }
    IBulge<GxLineString> half;
    EXPECT_EQ(half.SetFromCircArc(AcGeCircArc2d({1, 0}, {0, 1}, {-1, 0})), Acad::eOk);
    EXPECT_TRUE(SamePoints(VerticesOf(half), {{1, 0}, {-1, 0}}));
    EXPECT_NEAR(half.GetBulgeAt(0), 1.0, 1e-12);
    EXPECT_FALSE(half.IsClosed());
}

}  // namespace
