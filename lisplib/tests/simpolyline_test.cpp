// Line strings with widths and stored bulges: widths and arcs follow every
// edit of the vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bulge.h"
#include "db/circle.h"
#include "db/polyline.h"
#include "ring.h"
#include "simpolyline.h"

namespace {

using Widths = std::vector<std::pair<double, double>>;
using Points = std::vector<AcGePoint2d>;

// Widths are set after SetPoints because SetPoints resets every width to 0. Vertices beyond the
// given widths keep (0, 0).
template <class T = GxSimPolyLine>
T Make(const Points& points, const Widths& widths = {}, bool closed = false) {
    T line;
    line.SetPoints(points.data(), points.data() + points.size());
    line.SetClosed(closed);
    for (size_t i = 0; i < widths.size(); ++i) line.SetWidthsAt(static_cast<int>(i), widths[i].first, widths[i].second);
    return line;
}

// Entry i holds the start and end width of the segment beginning at vertex i.
Widths WidthsOf(const GxSimPolyLine& line) {
    Widths out;
    for (int i = 0; i < line.VertexCount(); ++i) out.emplace_back(line.StartWidths()[i], line.EndWidths()[i]);
    return out;
}

// Entry i is the bulge of the segment beginning at vertex i.
std::vector<double> BulgesOf(const GxLineString& line) {
    std::vector<double> out;
    for (int i = 0; i < line.VertexCount(); ++i) out.push_back(line.GetBulgeAt(i));
    return out;
}

// A vertex inserted into an empty line gets (0, 0). When every start and end width is 2.5, the
// appended vertex gets (2.5, 2.5) as well.
TEST(SimPolyLine, InsertedVerticesTakeTheOneWidthOrNone) {
    GxSimPolyLine empty;
    empty.InsertVertexAt(0, {0, 0});
    EXPECT_EQ(WidthsOf(empty), (Widths{{0, 0}}));
    GxSimPolyLine even = Make({{0, 0}, {1, 0}, {2, 0}}, {{2.5, 2.5}, {2.5, 2.5}, {2.5, 2.5}});
    even.InsertVertexAt(3, {3, 0});
    EXPECT_EQ(WidthsOf(even).back(), std::make_pair(2.5, 2.5));
    // Only the second segment's start width differs: no one width.
    GxSimPolyLine uneven = Make({{0, 0}, {1, 0}, {2, 0}}, {{2.5, 2.5}, {1.0, 2.5}, {2.5, 2.5}});
    uneven.InsertVertexAt(3, {3, 0});
    EXPECT_EQ(WidthsOf(uneven).back(), std::make_pair(0.0, 0.0));
}

TEST(SimPolyLine, CutsInterpolateWidthsAndReversalSwapsThem) {
    GxSimPolyLine line = Make({{0, 0}, {4, 0}, {4, 4}}, {{0, 4}, {1, 2}, {7, 7}});
    // Parameter 0.25 on segment 0, which is 4 long with widths 0 to 4, cuts at x = 1 with width 0
    // + 0.25 * 4 = 1. Segment 0 becomes 0 to 1 and the new segment 1 to 4.
    EXPECT_EQ(line.InsertVertexAtParam(0.25), 1);
    EXPECT_EQ(WidthsOf(line), (Widths{{0, 1}, {1, 4}, {1, 2}, {7, 7}}));
    // The cut sits at the start of segment 2, so that segment keeps start width 1 and gets end
    // width 1. The new vertex 3 carries the old (1, 2).
    EXPECT_EQ(line.InsertVertexAtParam(2.0), 3);  // a whole parameter: f = 0
    EXPECT_EQ(WidthsOf(line)[2], std::make_pair(1.0, 1.0));
    EXPECT_EQ(WidthsOf(line)[3], std::make_pair(1.0, 2.0));

    GxSimPolyLine open = Make({{0, 0}, {1, 0}, {2, 0}}, {{1, 2}, {3, 4}, {5, 6}});
    // Reversing swaps each segment's pair and reverses their order; the last vertex's pair, which
    // starts no segment, stays last and is swapped too.
    open.Reverse();
    EXPECT_EQ(WidthsOf(open), (Widths{{4, 3}, {2, 1}, {6, 5}}));
    GxSimPolyLine closed = Make({{0, 0}, {1, 0}, {1, 1}}, {{1, 2}, {3, 4}, {5, 6}}, true);
    // The closed line comes out with the same widths as the open one.
    closed.Reverse();  // segment (1,1)->(0,0) is the old closing one, now segment 0
    EXPECT_EQ(WidthsOf(closed), (Widths{{4, 3}, {2, 1}, {6, 5}}));
    EXPECT_EQ(closed.Vertices()[0], AcGePoint2d(1, 1));
}

// A middle vertex goes only when the two segments' widths form one linear ramp over their lengths.
// With lengths 1 and 3, 0→1 then 1→4 rise by 1 per unit, so the merged segment runs 0→4 and keeps
// the first start width and the second end width. kGxIgnoreWidths removes the vertex even when its
// widths are off the ramp.
TEST(SimPolyLine, RedundantVerticesGoOnlyWhereTheWidthsRunOnAsOneRamp) {
    const struct {
        Widths widths;
        bool removed;
    } cases[] = {
        {{{0, 1}, {1, 4}, {0, 0}}, true},    // lengths 1 and 3: 0 -> 4 evenly
        {{{0, 2}, {2, 4}, {0, 0}}, false},   // the vertex's width is off the ramp
        {{{0, 1}, {1.5, 4}, {0, 0}}, false}, // the widths jump at the vertex
        {{{2, 2}, {2, 2}, {0, 0}}, true},
        {{{2, 2}, {3, 2}, {0, 0}}, false},
    };
    for (const auto& c : cases) {
        GxSimPolyLine line = Make({{0, 0}, {1, 0}, {4, 0}}, c.widths);
        EXPECT_EQ(line.RemoveVertexIfRedundant(1), c.removed);
        if (c.removed) {
            EXPECT_EQ(WidthsOf(line)[0], std::make_pair(c.widths[0].first, c.widths[1].second));
        }
    }
    GxSimPolyLine ignored = Make({{0, 0}, {1, 0}, {4, 0}}, {{0, 2}, {2, 4}, {0, 0}});
    EXPECT_TRUE(ignored.RemoveVertexIfRedundant(1, kGxIgnoreWidths));
}

// Vertex equality includes widths unless kGxIgnoreWidths is passed. A GxContour3d vertex at the
// same point counts as unequal unless widths are ignored. SetPoints resets widths and elevation to
// 0.
TEST(SimPolyLine, EqualVerticesNeedEqualWidthsAndSetPointsClearsThem) {
    const GxSimPolyLine a = Make({{0, 0}, {1, 0}}, {{1, 1}, {1, 1}});
    const GxSimPolyLine b = Make({{0, 0}, {1, 0}}, {{1, 2}, {1, 1}});
    EXPECT_TRUE(a.IsVertexEqual(1, a, 1));
    EXPECT_FALSE(a.IsVertexEqual(0, b, 0));
    EXPECT_TRUE(a.IsVertexEqual(0, b, 0, kGxIgnoreWidths));
    GxContour3d other;
    const AcGePoint2d p(0, 0);
    other.SetPoints(&p, &p + 1);
    EXPECT_FALSE(a.IsVertexEqual(0, other, 0));
    EXPECT_TRUE(a.IsVertexEqual(0, other, 0, kGxIgnoreWidths));
    GxSimPolyLine c = a;
    c.SetElevation(5);
    c.SetPoints(&p, &p + 1);
    EXPECT_EQ(WidthsOf(c), (Widths{{0, 0}}));
    EXPECT_EQ(c.Elevation(), 0.0);
}

TEST(SimPolyLine, PolylinesKeepWidthsElevationAndArcsThroughTheLineString) {
    AcDbPolyline source;
    source.addVertexAt(0, {0, 0}, 0.5, 1, 2);
    source.addVertexAt(1, {4, 0}, 0, 3, 4);
    source.addVertexAt(2, {4, 4}, 0, 5, 6);
    source.setElevation(12.5);
    GxSimPolyLine plain;
    EXPECT_EQ(plain.SetFromLwPolyline(&source), Acad::eNotThatKindOfClass);  // arcs need stored bulges
    IBulge<GxSimPolyLine> line;
    ASSERT_EQ(line.SetFromLwPolyline(&source), Acad::eOk);
    EXPECT_EQ(WidthsOf(line), (Widths{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(BulgesOf(line), (std::vector<double>{0.5, 0, 0}));
    line.Reverse();
    EXPECT_EQ(BulgesOf(line), (std::vector<double>{0, -0.5, 0}));
    AcDbPolyline written;
    ASSERT_EQ(line.WriteToLwPolyline(&written), Acad::eOk);
    EXPECT_EQ(written.elevation(), 12.5);
    double s = 0, e = 0, bulge = 0;
    written.getWidthsAt(0, s, e);
    written.getBulgeAt(1, bulge);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(4.0, 3.0));
    EXPECT_EQ(bulge, -0.5);
    AcDbArc arc;
    EXPECT_EQ(line.SetFromArc(&arc), Acad::eNotThatKindOfClass);
}

// A half circle from (0,0) to (2,0) with bulge 1 sweeps 180°. Cutting at 0.5 gives two 90° arcs,
// each with bulge tan(90°/4) = tan(pi/8), meeting at (1, -1) below the chord.
TEST(Bulge, ArcsAreCutAtTheFractionOfTheirSweep) {
    IBulge<GxLineString> line;
    const Points points = {{0, 0}, {2, 0}, {2, 2}};
    line.SetPoints(points.data(), points.data() + 3);
    line.SetBulgeAt(0, 1.0);  // a half circle
    EXPECT_EQ(line.InsertVertexAtParam(0.5), 1);
    EXPECT_NEAR(line.GetBulgeAt(0), std::tan(std::numbers::pi / 8), 1e-12);
    EXPECT_NEAR(line.GetBulgeAt(1), std::tan(std::numbers::pi / 8), 1e-12);
    EXPECT_NEAR(line.Vertices()[1].distanceTo({1, -1}), 0.0, 1e-12);
    IBulge<GxLineString> whole;
    whole.SetPoints(points.data(), points.data() + 3);
    whole.SetBulgeAt(0, 1.0);
    // At parameter 0 the new vertex sits on vertex 0: the zero-length segment gets bulge 0 and the
    // whole arc's bulge 1 moves to the new segment. Calling SetPoints again clears every bulge.
    EXPECT_EQ(whole.InsertVertexAtParam(0.0), 1);
    EXPECT_EQ(BulgesOf(whole)[0], 0.0);
    EXPECT_NEAR(BulgesOf(whole)[1], 1.0, 1e-12);
    whole.SetPoints(points.data(), points.data() + 3);
    EXPECT_EQ(BulgesOf(whole), (std::vector<double>{0, 0, 0}));
}

// The ring copy carries no bulges. On append, the shared end point (2,0) appears once, so the
// bulges run {1, -0.5, 0}. A plain line string appends with bulge 0.
TEST(Bulge, RingsCopiedFromArcsHaveNoneAndAppendsCarryThem) {
    IBulge<GxLineString> line;
    const Points points = {{0, 0}, {2, 0}};
    line.SetPoints(points.data(), points.data() + 2);
    line.SetBulgeAt(0, 1.0);
    const std::unique_ptr<GxLineString> ring(line.CopyAsRing());
    EXPECT_FALSE(ring->HasBulges());
    IBulge<GxLineString> more;
    const Points next = {{2, 0}, {4, 0}};
    more.SetPoints(next.data(), next.data() + 2);
    more.SetBulgeAt(0, -0.5);
    ASSERT_EQ(line.AppendWithBulges(more), Acad::eOk);
    EXPECT_EQ(BulgesOf(line), (std::vector<double>{1, -0.5, 0}));
    GxLineString plain;
    const Points tail = {{4, 0}, {5, 0}};
    plain.SetPoints(tail.data(), tail.data() + 2);
    ASSERT_EQ(line.AppendWithBulges(plain), Acad::eOk);
    EXPECT_EQ(BulgesOf(line), (std::vector<double>{1, -0.5, 0, 0}));
}

// Two vertices with bulge 1 each, closed, form two half circles of radius 1 around the origin. The
// origin is inside (1) and (1, -2) is outside (-1). A ring over GxSimPolyLine refuses the arcs.
TEST(Bulge, LibraryRingsTellInsideOfArcs) {
    AcDbPolyline circle;
    circle.addVertexAt(0, {0, 1}, 1.0);
    circle.addVertexAt(1, {0, -1}, 1.0);
    circle.setClosed(true);
    IRing<IBulge<GxLineString>> ring;
    ASSERT_EQ(ring.SetFromEntity(&circle), Acad::eOk);
    EXPECT_EQ(ring.PointContainment({0, 0}), 1);
    EXPECT_EQ(ring.PointContainment({1, -2}), -1);
    IRing<GxSimPolyLine> widthsOnly;
    EXPECT_EQ(widthsOnly.SetFromEntity(&circle), Acad::eNotThatKindOfClass);
}

}  // namespace
