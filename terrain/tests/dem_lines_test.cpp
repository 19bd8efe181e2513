// The terrain model's line outputs: contours and boundaries; and break lines
// going in through the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "contour3d.h"
#include "dem.h"
#include "dtmsource.h"
#include "linestring3d.h"
#include "owneditems.h"
#include "spotheightmodel.h"
#include "trianglerecord.h"

namespace {

// Every corner's height equals its y, so a cut at height h runs along y = h.
const Points3 kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 10}, {0, 10, 10}};

// Deletes the contour pieces on every exit from a test, including the early return of a failed
// ASSERT.
struct OwnedPieces {
    AcArray<GxContour3d*> items;
    ~OwnedPieces() { DeleteOwnedItems(items); }
};

TEST(DemContours, ASquareCutHalfWayGivesOneJoinedContour) {
    GxDem model;
    ASSERT_TRUE(Build(model, kSquare));
    // The square splits along one diagonal into two triangles.
    ASSERT_EQ(model.numberoftriangles, 2);
    OwnedPieces pieces;
    ASSERT_TRUE(model.GetContoursAt(5.0, pieces.items));
    ASSERT_EQ(pieces.items.length(), 1);
    const GxContour3d& contour = *pieces.items[0];
    EXPECT_FALSE(contour.IsClosed());
    EXPECT_EQ(contour.Elevation(), 5.0);
    // Both ends plus the point where the cut crosses the shared diagonal.
    EXPECT_EQ(contour.VertexCount(), 3);  // one piece per crossed triangle, joined
    for (const AcGePoint2d& v : contour.Vertices()) EXPECT_NEAR(v.y, 5.0, 1e-12);
    // The contour's direction is not checked, so its ends are sorted before they are compared.
    std::vector<double> ends{contour.Vertices().first().x, contour.Vertices().last().x};
    std::sort(ends.begin(), ends.end());
    EXPECT_NEAR(ends[0], 0.0, 1e-12);
    EXPECT_NEAR(ends[1], 10.0, 1e-12);
}

// A corner on the plane counts once per triangle: with the other two corners
// on one side it gives a single point and no piece; with them on both sides it
// starts a piece.
TEST(DemContours, ACutThroughACornerCountsItOnce) {
    // Each case is one triangle cut at 5, with the number of pieces expected.
    struct Case { const char* name; Points3 triangle; int pieces; };
    const Case cases[] = {
        {"others below", {{0, 0, 5}, {10, 0, 0}, {0, 10, 0}}, 0},
        {"others above", {{0, 0, 7}, {10, 0, 5}, {0, 10, 9}}, 0},
        {"others on both sides", {{0, 0, 5}, {10, 0, 0}, {0, 10, 10}}, 1},
        {"plane misses", {{0, 0, 6}, {10, 0, 7}, {0, 10, 8}}, 0},
    };
    for (const auto& c : cases) {
        GxDem model;
        ASSERT_TRUE(Build(model, c.triangle)) << c.name;
        OwnedPieces pieces;
        // The result is true exactly when at least one piece is made.
        EXPECT_EQ(model.GetContoursAt(5.0, pieces.items), c.pieces > 0) << c.name;
        ASSERT_EQ(pieces.items.length(), c.pieces) << c.name;
        if (c.pieces) {
            // In the both-sides case the piece runs from the corner (0, 0) to (5, 5), where the
            // edge from height 0 to height 10 crosses 5.
            EXPECT_EQ(pieces.items[0]->VertexCount(), 2) << c.name;
        }
    }
}

TEST(DemContours, PiecesAlreadyInTheArrayJoinTheNewOnes) {
    GxDem model;
    ASSERT_TRUE(Build(model, kSquare));
    OwnedPieces pieces;
    auto* before = new GxContour3d;
    // This piece ends at (10, 5), where the square's contour at 5 also ends, so the two join into
    // one piece running from x 0 to x 20.
    const AcGePoint2d tail[] = {{20, 5}, {10, 5}};
    before->SetPoints(tail, tail + 2);
    before->SetElevation(5.0);
    pieces.items.append(before);
    ASSERT_TRUE(model.GetContoursAt(5.0, pieces.items));
    ASSERT_EQ(pieces.items.length(), 1);
    const AcGePoint2dArray& v = pieces.items[0]->Vertices();
    EXPECT_NEAR(std::min(v.first().x, v.last().x), 0.0, 1e-12);
    EXPECT_NEAR(std::max(v.first().x, v.last().x), 20.0, 1e-12);
}

TEST(DemBoundary, RunsAlongTheHullWithItsElevations) {
    GxDem model;
    // Four corners of heights 0 to 3 around an inner point at height 9.
    ASSERT_TRUE(Build(model, {{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 3}, {5, 5, 9}}));
    GxLineString3d boundary;
    ASSERT_TRUE(model.GetBoundary3d(boundary));
    ASSERT_EQ(boundary.VertexCount(), 4);  // the inner point is not on it
    for (int i = 0; i < 4; ++i) {
        const AcGePoint2d v = boundary.Vertices()[i];
        // The corners (0, 0), (10, 0), (10, 10) and (0, 10) carry the heights 0, 1, 2 and 3.
        EXPECT_EQ(boundary.ZValues()[i], v.x == 0 ? (v.y == 0 ? 0 : 3) : (v.y == 0 ? 1 : 2));
    }
    IRing<GxLineString> ring;
    ASSERT_TRUE(model.GetBoundaryRing(ring));
    EXPECT_TRUE(ring.IsClosed());
    EXPECT_EQ(ring.Vertices(), boundary.Vertices());
    // PointContainment gives 1 inside, 0 on the boundary and -1 outside.
    EXPECT_EQ(ring.PointContainment({5, 5}), 1);
    EXPECT_EQ(ring.PointContainment({10, 5}), 0);
    EXPECT_EQ(ring.PointContainment({11, 5}), -1);
    GxLineString plain;
    ASSERT_TRUE(model.GetBoundary(plain));
    EXPECT_EQ(plain.Vertices(), boundary.Vertices());
}

TEST(DemBoundary, NeedsThreeBoundaryVertices) {
    // One triangle of which only two sides are marked as boundary.
    TriangleRecord record;
    // Points takes flat x, y pairs and one height per point. The segment markers 1, 0, 1 mark the
    // first and third sides as boundary but not the second.
    record.Points({0, 0, 1, 0, 0, 1}, {0, 0, 0}).Triangles({0, 1, 2}).Segments({0, 1, 1, 2, 2, 0}, {1, 0, 1});
    GxDem model;
    ASSERT_TRUE(model.AssignInput(record));
    GxLineString3d boundary;
    // The seeded vertex shows that a failing GetBoundary3d clears its output.
    boundary.InsertVertexAt(0, {7, 7});
    EXPECT_FALSE(model.GetBoundary3d(boundary));
    EXPECT_EQ(boundary.VertexCount(), 0);

    GxDem empty;
    IRing<GxLineString> ring;
    ring.InsertVertexAt(0, {7, 7});
    // Unlike GetBoundary3d, this call on an empty model fails and leaves the ring as it was.
    EXPECT_FALSE(empty.GetBoundaryRing(ring));
    EXPECT_EQ(ring.VertexCount(), 1);
}

TEST(DtmSourceLines, PolylinesAddPointsAndSegments) {
    struct Case { const char* name; std::vector<AcGePoint2d> vertices; bool closed; std::vector<int> segments; };
    // A closed line adds a segment back to its first vertex, and with a single vertex that segment
    // runs from 1 to 1.
    const Case cases[] = {
        {"open", {{0, 0}, {1, 0}, {1, 1}}, false, {1, 2, 2, 3}},
        {"closed", {{0, 0}, {1, 0}, {1, 1}}, true, {1, 2, 2, 3, 3, 1}},
        {"closed, one vertex", {{4, 4}}, true, {1, 1}},
    };
    for (const auto& c : cases) {
        GxDemSource source;
        // A point already in the source takes index 0, so the polyline's vertices and segments
        // count from 1.
        source.AddPoint({-1, -1});
        GxLineString line;
        line.SetPoints(c.vertices.data(), c.vertices.data() + c.vertices.size());
        line.SetClosed(c.closed);
        // AddPolyline returns the index of the first vertex it adds.
        EXPECT_EQ(source.AddPolyline(line), 1) << c.name;
        EXPECT_EQ(source.numberofpoints, int(c.vertices.size()) + 1) << c.name;
        EXPECT_EQ(std::vector<int>(source.segmentlist, source.segmentlist + 2 * source.numberofsegments), c.segments)
            << c.name;
        // AddPoints adds the same vertices again but no segments, and it likewise returns the
        // first new index, which is size + 1.
        EXPECT_EQ(source.AddPoints(line), int(c.vertices.size()) + 1) << c.name;
        EXPECT_EQ(source.numberofsegments, int(c.segments.size()) / 2) << c.name;
    }
}

// A break line decides which diagonal of a square the model takes, through
// Prepare's merging of its ends with the square's corners.
TEST(DtmSourceLines, BreakLinesConstrainTheModel) {
    struct Case { const char* name; AcGePoint2d from, to; double middle; };
    // The corners (0, 0) and (10, 10) are 0 high and the other two are 10 high, so each case's
    // line runs along the diagonal whose ends share its height.
    const Case cases[] = {{"low diagonal", {0, 0}, {10, 10}, 0.0}, {"high diagonal", {10, 0}, {0, 10}, 10.0}};
    for (const auto& c : cases) {
        GxDemSource source;
        AddSpotHeights(source, {{0, 0, 0}, {10, 0, 10}, {10, 10, 0}, {0, 10, 10}});
        GxLineString3d line;
        const AcGePoint2d ends[] = {c.from, c.to};
        line.SetPoints(ends, ends + 2);
        const int first = source.AddPolyline(line);
        // The line's ends get the heights of the corners they lie on, so merging them in Prepare
        // meets no clash of heights.
        source.pointattributelist[first] = source.pointattributelist[first + 1] = c.middle;
        ASSERT_TRUE(source.Prepare()) << c.name;
        // Prepare merged the line's two ends into the corners, leaving four points.
        EXPECT_EQ(source.numberofpoints, 4) << c.name;
        GxDem model;
        ASSERT_TRUE(model.Triangulate(&source, "cpznQ")) << c.name;
        double z = -1;
        // (5, 5) lies on the break line, so its height is the line's height. Had the other
        // diagonal been taken, the answer would be the other pair's height.
        ASSERT_TRUE(model.ComputeElevationAt({5, 5}, z)) << c.name;
        EXPECT_NEAR(z, c.middle, 1e-9) << c.name;
    }
}
}  // namespace
