/*
 * Tests line strings that carry a z value per vertex and contours that carry one elevation for all
 * vertices. Helpers build either from 2-D points with z, or from points with an elevation. The
 * cases check that every edit keeps the z array as long as the vertex list and moving with it:
 * inserting at a parameter interpolates z, while sub-curves, rings and copies keep it. Redundancy
 * and append checks weigh z unless kGxIgnoreZ is passed. Contours compare and join only at equal
 * elevation, and a failed join leaves the contour as it was.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "contour3d.h"
#include "ge/circarc3d.h"
#include "ge/matrix3d.h"
#include "linestring3d.h"
#include "linestringtesting.h"
#include "ring.h"

namespace {

GxContour3d Contour(const Points& points, double elevation, bool closed = false) {
    GxContour3d contour = Make<GxContour3d>(points, closed);
    contour.SetElevation(elevation);
    return contour;
}

template <class T = GxLineString3d>
T Line3d(const std::vector<AcGePoint3d>& points, bool closed = false) {
    T line;
    // Each xy is inserted at the end and its z set at the index the insert returns.
    for (const AcGePoint3d& p : points) line.SetZAt(line.InsertVertexAt(line.VertexCount(), {p.x, p.y}), p.z);
    line.SetClosed(closed);
    return line;
}

// Copies the z values into a vector so whole sequences compare with EXPECT_EQ.
std::vector<double> ZOf(const GxLineString3d& line) {
    return {line.ZValues().begin(), line.ZValues().end()};
}

TEST(Contour3d, CarriesItsElevation) {
    GxContour3d contour = Contour({{0, 0}, {2, 0}}, 12);
    AcGePoint3dArray points;
    EXPECT_EQ(contour.GetPoints3d(points), 2);
    EXPECT_EQ(points[1], AcGePoint3d(2, 0, 12));
    AcGePoint3d point;
    ASSERT_TRUE(contour.GetPoint3dAtParam(0.5, point));
    // Parameter 0.5 is halfway along the single segment; z is the elevation.
    EXPECT_EQ(point, AcGePoint3d(1, 0, 12));

    contour.TransformBy(AcGeMatrix3d::translation({1, 2, 3}));
    EXPECT_TRUE(SamePoints(VerticesOf(contour), {{1, 2}, {3, 2}}));
    // The translation moves the vertices by (1, 2) and adds its z of 3 to the elevation: 12 + 3 =
    // 15.
    EXPECT_DOUBLE_EQ(contour.Elevation(), 15);

    const std::unique_ptr<GxContour3d> copy(contour.Copy());
    EXPECT_DOUBLE_EQ(copy->Elevation(), 15);
    const std::unique_ptr<GxLineString> ring(contour.CopyAsRing());
    const auto* contourRing = dynamic_cast<IRing<GxContour3d>*>(ring.get());
    ASSERT_TRUE(contourRing);
    EXPECT_DOUBLE_EQ(contourRing->Elevation(), 15);
    // The ring copy is an IRing over the contour type, closed, with the elevation kept.
    EXPECT_TRUE(contourRing->IsClosed());

    const std::unique_ptr<GxLineString> piece(contour.GetSubCurve(0.5, 1));
    EXPECT_DOUBLE_EQ(dynamic_cast<GxContour3d&>(*piece).Elevation(), 15);

    contour.SetPoints(nullptr, nullptr);
    // Clearing the points resets the elevation to 0.
    EXPECT_DOUBLE_EQ(contour.Elevation(), 0);
}

TEST(Contour3d, JoinsOnlyAtItsOwnElevation) {
    const GxContour3d low = Contour({{0, 0}, {1, 0}}, 10), high = Contour({{1, 0}, {2, 0}}, 10.5);
    // Equal xy is not enough: elevations 10 and 10.5 differ unless kGxIgnoreZ is passed, and a
    // plain line string does not match a contour vertex.
    EXPECT_FALSE(low.IsVertexEqual(1, high, 0, 0));
    EXPECT_TRUE(low.IsVertexEqual(1, high, 0, kGxIgnoreZ));
    EXPECT_FALSE(low.IsVertexEqual(1, Make({{1, 0}}), 0, 0));

    // A join that fails after turning this contour round turns it back.
    GxContour3d contour = Contour({{1, 0}, {0, 0}}, 10);
    // Joining start to start reverses this contour first; the elevation mismatch then fails the
    // join and the reversal is undone.
    EXPECT_EQ(contour.Join(high, kGxJoinStartToStart), Acad::eInvalidInput);
    EXPECT_TRUE(SamePoints(VerticesOf(contour), {{1, 0}, {0, 0}}));
    GxContour3d same = Contour({{1, 0}, {0, 0}}, 10.5);
    EXPECT_EQ(same.Join(high, kGxJoinStartToStart), Acad::eOk);
    // At equal elevation the reversed contour is extended by high's second vertex.
    EXPECT_TRUE(SamePoints(VerticesOf(same), {{0, 0}, {1, 0}, {2, 0}}));
}

TEST(LineString3d, InsertedVerticesTakeTheirZ) {
    const struct {
        std::vector<AcGePoint3d> vertices;
        bool closed;
        double param;
        int index;
        double z;
    } cases[] = {
        {{{0, 0, 0}, {2, 0, 2}}, false, 0.5, 1, 1},
        {{{0, 0, 0}, {2, 0, 2}}, false, 1, 2, 2},
        {{{0, 0, 0}, {2, 0, 2}}, false, 0, 1, 0},
        {{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}, true, 3.5, 4, 2.5},
        {{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}, true, 4, 4, 1},
    };
    for (const auto& c : cases) {
        GxLineString3d line = Line3d(c.vertices, c.closed);
        // z is interpolated along the segment: param 0.5 between z 0 and 2 gives 1. On the closed
        // square, param 3.5 lies on the closing segment from z 4 back to 1, giving 2.5, and param
        // 4 takes vertex 0's z of 1 as a new last vertex.
        EXPECT_EQ(line.InsertVertexAtParam(c.param), c.index) << c.param;
        EXPECT_DOUBLE_EQ(line.ZValues()[c.index], c.z) << c.param;
        EXPECT_EQ(line.ZValues().length(), line.VertexCount());
    }
}

TEST(LineString3d, SubCurvesCarryZ) {
    const GxLineString3d line = Line3d({{0, 0, 0}, {2, 0, 2}, {2, 2, 4}});
    const std::unique_ptr<GxLineString> piece(line.GetSubCurve(0.5, 1.5));
    // Parameters 0.5 to 1.5 give the interpolated ends 1 and 3 around vertex 1's z of 2.
    EXPECT_EQ(ZOf(dynamic_cast<GxLineString3d&>(*piece)), (std::vector<double>{1, 2, 3}));
    const std::unique_ptr<GxLineString> back(line.GetSubCurve(1.5, 0));
    // A start beyond the end gives the piece in reverse, down to vertex 0's z.
    EXPECT_EQ(ZOf(dynamic_cast<GxLineString3d&>(*back)), (std::vector<double>{3, 2, 0}));

    const GxLineString3d square = Line3d({{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}, true);
    const std::unique_ptr<GxLineString> wrap(square.GetSubCurve(3, 1));
    // From 3 to 1 on a closed line the piece wraps through vertex 0: z 4, 1, 2.
    EXPECT_EQ(ZOf(dynamic_cast<GxLineString3d&>(*wrap)), (std::vector<double>{4, 1, 2}));
    const std::unique_ptr<GxLineString> ring(square.CopyAsRing());
    ASSERT_TRUE(dynamic_cast<IRing<GxLineString3d>*>(ring.get()));
    EXPECT_EQ(ZOf(dynamic_cast<GxLineString3d&>(*ring)), (std::vector<double>{1, 2, 3, 4}));
}

TEST(LineString3d, RedundantOnlyWhereZRunsEvenly) {
    const struct {
        std::vector<AcGePoint3d> vertices;
        bool closed;
        int index;
        int flags;
        bool removed;
    } cases[] = {
        {{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, false, 1, 0, true},
        {{{0, 0, 0}, {1, 0, 5}, {2, 0, 2}}, false, 1, 0, false},
        {{{0, 0, 0}, {1, 0, 5}, {2, 0, 2}}, false, 1, kGxIgnoreZ, true},
        {{{0, 0, 0}, {3, 0, 3}, {4, 0, 4}}, false, 1, 0, true},
        {{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, false, 0, 0, false},
        {{{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, false, 2, 0, false},
        // The last vertex of a closed line string sits between it and vertex 0.
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}}, true, 4, 0, true},
        {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 1, 0}}, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        GxLineString3d line = Line3d(c.vertices, c.closed);
        // A middle vertex is redundant only if it is collinear in xy and its z lies on the even
        // run between its neighbours; (3, 0, 3) between (0, 0, 0) and (4, 0, 4) is three quarters
        // along in both. End vertices of an open line are kept.
        EXPECT_EQ(line.RemoveVertexIfRedundant(c.index, c.flags), c.removed) << c.index;
        EXPECT_EQ(line.VertexCount(), static_cast<int>(c.vertices.size()) - (c.removed ? 1 : 0));
        EXPECT_EQ(line.ZValues().length(), line.VertexCount());
    }
}

TEST(LineString3d, EditsMoveZWithTheVertices) {
    GxLineString3d line = Line3d({{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}});
    // Rotating the start to index 2 gives z 3, 4, 1, 2.
    line.RotateStart(2);
    EXPECT_EQ(ZOf(line), (std::vector<double>{3, 4, 1, 2}));
    line.Reverse();
    EXPECT_EQ(ZOf(line), (std::vector<double>{2, 1, 4, 3}));
    line.TransformBy(AcGeMatrix3d::translation({0, 0, 10}));
    EXPECT_EQ(ZOf(line), (std::vector<double>{12, 11, 14, 13}));
    line.RemoveVertexAt(1);
    EXPECT_EQ(ZOf(line), (std::vector<double>{12, 14, 13}));
    line.SetPoints(nullptr, nullptr);
    EXPECT_TRUE(ZOf(line).empty());
}

TEST(LineString3d, Append) {
    const struct {
        double otherFirstZ;
        int flags;
        Acad::ErrorStatus status;
        std::vector<double> z;
    } cases[] = {
        {5, 0, Acad::eOk, {4, 5, 6}},
        {7, 0, Acad::eInvalidInput, {4, 5}},
        {7, kGxIgnoreZ, Acad::eOk, {4, 7, 6}},
    };
    for (const auto& c : cases) {
        GxLineString3d line = Line3d({{0, 0, 4}, {1, 0, 5}});
        // The last z must equal the appended line's first z unless kGxIgnoreZ is passed, and then
        // the joint takes the other's z of 7. A refused append leaves z unchanged.
        EXPECT_EQ(line.Append(Line3d({{1, 0, c.otherFirstZ}, {2, 0, 6}}), AcGeContext::gTol, c.flags), c.status);
        EXPECT_EQ(ZOf(line), c.z);
    }
    GxLineString3d line = Line3d({{0, 0, 4}, {1, 0, 5}});
    // A plain line string has no z, so its vertices, the shared one included, get 0.
    EXPECT_EQ(line.Append(Make({{1, 0}, {2, 0}}), AcGeContext::gTol, kGxIgnoreZ), Acad::eOk);
    EXPECT_EQ(ZOf(line), (std::vector<double>{4, 0, 0}));
}

TEST(LineString3d, SegmentsInSpace) {
    const GxLineString3d line = Line3d({{0, 0, 0}, {2, 0, 2}});
    const std::unique_ptr<AcGeCurve3d> straight = line.GetSegment3dAt(0);
    ASSERT_TRUE(straight);
    EXPECT_EQ(straight->type(), AcGe::kLineSeg3d);

    IBulge<GxLineString3d> arc = Line3d<IBulge<GxLineString3d>>({{1, 0, 0}, {-1, 0, 2}});
    arc.SetBulgeAt(0, 1.0);
    AcGePoint3d middle;
    ASSERT_TRUE(arc.GetPoint3dAtParam(0.5, middle));
    // Bulge 1 makes a half circle through (0, 1), and z runs from 0 to 2, reaching 1 at mid
    // parameter.
    EXPECT_TRUE(middle.isEqualTo({0, 1, 1}));
    const std::unique_ptr<AcGeCurve3d> curved = arc.GetSegment3dAt(0);
    ASSERT_TRUE(curved);
    EXPECT_EQ(curved->type(), AcGe::kCircArc3d);
}

TEST(LineString3d, NoSegmentOrPointOutsideTheLine) {
    IBulge<GxLineString3d> arc = Line3d<IBulge<GxLineString3d>>({{1, 0, 0}, {-1, 0, 2}});
    arc.SetBulgeAt(0, 1.0);
    // Any index other than 0 on this one-segment line, the lowest int included, yields null.
    for (const int index : {-1, 1, std::numeric_limits<int>::min()}) EXPECT_EQ(arc.GetSegment3dAt(index), nullptr);
    AcGePoint3d point;
    // Not-a-number, infinite or far negative parameters yield false.
    for (const double param : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300})
        EXPECT_FALSE(arc.GetPoint3dAtParam(param, point)) << param;
}

}  // namespace
