// Curve edits the function library relies on: linetype generation, copying a
// 2-D polyline into another, spline control and fit points, and the nearest
// point seen along a direction where the view is degenerate.
#include <memory>

#include "cadhost/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "drawingsession.h"
#include "ge/nurbcurve3d.h"

namespace {

// Builds an AcGePoint3dArray from a braced list, for the constructors that take one.
AcGePoint3dArray points3d(std::initializer_list<AcGePoint3d> list) {
    AcGePoint3dArray out;
    for (const AcGePoint3d& p : list) out.append(p);
    return out;
}

// Collects a 2-D polyline's vertex positions in iteration order, casting each vertex entity to
// AcDb2dVertex. The unique_ptr frees the iterator.
std::vector<AcGePoint3d> verticesOf(const AcDb2dPolyline& pl) {
    std::vector<AcGePoint3d> out;
    const std::unique_ptr<AcDbObjectIterator> it(pl.vertexIterator());
    for (it->start(); !it->done(); it->step()) out.push_back(AcDb2dVertex::cast(it->entity())->position());
    return out;
}

TEST(CurveEdits, LinetypeGenerationTravelsWithConversions) {
    AcDbPolyline lw;
    lw.addVertexAt(0, {0, 0});
    lw.addVertexAt(1, {4, 0});
    EXPECT_FALSE(lw.hasPlinegen());
    ASSERT_EQ(lw.setPlinegen(true), Acad::eOk);
    AcDb2dPolyline* converted = nullptr;
    // The plinegen flag of the lightweight polyline must reach the 2-D polyline that convertTo
    // makes.
    ASSERT_EQ(lw.convertTo(converted, false), Acad::eOk);
    const std::unique_ptr<AcDb2dPolyline> owned(converted);
    EXPECT_TRUE(converted->isLinetypeGenerationOn());
    converted->setLinetypeGenerationOff();
    AcDbPolyline back;
    // back starts with the flag set, so reading false after convertFrom shows that the conversion
    // takes the source's off state rather than keeping its own.
    back.setPlinegen(true);
    AcDbEntity* source = converted;
    ASSERT_EQ(back.convertFrom(source, false), Acad::eOk);
    EXPECT_FALSE(back.hasPlinegen());
}

TEST(CurveEdits, A2dPolylineTakesAnothersDataAndCopiesOfItsVertices) {
    AcDb2dPolyline source(AcDb::k2dSimplePoly, points3d({{0, 0, 7}, {3, 0, 7}, {3, 4, 7}}), 7.0, true);
    source.setLinetypeGenerationOn();
    source.setColorIndex(3);
    // target starts with one vertex of its own; after copyFrom it must hold the source's three.
    AcDb2dPolyline target(AcDb::k2dSimplePoly, points3d({{9, 9, 0}}));
    ASSERT_EQ(target.copyFrom(&source), Acad::eOk);
    EXPECT_EQ(target.elevation(), 7.0);
    EXPECT_TRUE(target.isClosed());
    EXPECT_TRUE(target.isLinetypeGenerationOn());
    EXPECT_EQ(target.colorIndex(), 3);
    ASSERT_EQ(verticesOf(target).size(), 3u);
    EXPECT_EQ(verticesOf(target)[2], AcGePoint3d(3, 4, 7));
    // The source still has its three vertices, so the target received copies rather than the
    // source's vertex objects.
    EXPECT_EQ(verticesOf(source).size(), 3u);  // the source keeps its own
    AcDbLine line;
    // Only another 2-D polyline is accepted; a line gives eNotThatKindOfClass.
    EXPECT_EQ(target.copyFrom(&line), Acad::eNotThatKindOfClass);
}

TEST_F(DrawingSession, A2dPolylineInADrawingDoesNotCopyFromAnother) {
    auto* pl = new AcDb2dPolyline(AcDb::k2dSimplePoly, points3d({{0, 0, 0}, {1, 0, 0}}));
    const AcDbObjectId id = add(pl);
    AcDb2dPolyline other(AcDb::k2dSimplePoly, points3d({{5, 5, 0}, {6, 5, 0}}));
    AcDb2dPolyline* opened = nullptr;
    ASSERT_EQ(acdbOpenObject(opened, id, AcDb::kForWrite), Acad::eOk);
    // Once the polyline is in a drawing and opened for write, copyFrom refuses with
    // eNotApplicable.
    EXPECT_EQ(opened->copyFrom(&other), Acad::eNotApplicable);
    opened->close();
}

TEST(CurveEdits, SplineControlAndFitPointsAreSetOneByOne) {
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
    // Degree 2 with knots 0,0,0,1,1,1 and three control points is a single quadratic Bezier piece,
    // so at 0.5 the weights are 1/4, 1/2 and 1/4.
    AcDbSpline spline(2, false, false, false, points3d({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}), knots, AcGeDoubleArray());
    ASSERT_EQ(spline.setControlPointAt(1, {1, 4, 5}), Acad::eOk);
    AcGePoint3d p;
    spline.getPointAtParam(0.5, p);
    EXPECT_NEAR(p.y, 2.0, 1e-12);  // (0 + 2 * 4 + 0) / 4
    // z comes only from the moved middle point: 5 × 1/2 = 2.5.
    EXPECT_NEAR(p.z, 2.5, 1e-12);
    // Index 3 lies past the three control points. A spline made from control points has no fit
    // points, so index 0 is refused too.
    EXPECT_EQ(spline.setControlPointAt(3, {0, 0, 0}), Acad::eInvalidIndex);
    EXPECT_EQ(spline.setFitPointAt(0, {0, 0, 0}), Acad::eInvalidIndex);

    AcDbSpline fitted;
    fitted.setFitData(points3d({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), 3, 0.0, AcGeVector3d(), AcGeVector3d());
    ASSERT_EQ(fitted.setFitPointAt(1, {1, 1, 5}), Acad::eOk);
    fitted.getFitPointAt(1, p);
    EXPECT_EQ(p, AcGePoint3d(1, 1, 5));
}

TEST(CurveEdits, NurbsCurvesTakeAPeriodicFlagAndSampleWithoutParameters) {
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 1.0, 1.0}) knots.append(k);
    // A degree-1 curve on knots 0,0,1,1 is the straight segment from (0,0,0) to (4,0,0); false is
    // its periodic flag.
    const AcGeNurbCurve3d curve(1, AcGeKnotVector(knots), points3d({{0, 0, 0}, {4, 0, 0}}), false);
    AcGePoint3dArray samples;
    // Sampling parameters 0 to 1 with a 0.01 tolerance yields only the two ends for a straight
    // piece.
    curve.getSamplePoints(0.0, 1.0, 0.01, samples);
    ASSERT_EQ(samples.length(), 2);
    EXPECT_EQ(samples[1], AcGePoint3d(4, 0, 0));
}

TEST(CurveEdits, SeenEndOnAStraightPieceAnswersItsPointNearestInSpace) {
    AcDbLine line({0, 0, 0}, {10, 0, 0});
    AcGePoint3d p;
    // Seen along x the line is end-on, so all of its points project to one place. The answer is
    // then the point nearest in space: (4, 3) drops to (4, 0), and (-5, 3) clamps to the start.
    ASSERT_EQ(line.getClosestPointTo({4, 3, 0}, AcGeVector3d::kXAxis, p), Acad::eOk);
    EXPECT_EQ(p, AcGePoint3d(4, 0, 0));
    ASSERT_EQ(line.getClosestPointTo({-5, 3, 0}, AcGeVector3d::kXAxis, p), Acad::eOk);
    EXPECT_EQ(p, AcGePoint3d(0, 0, 0));
    // A polyline whose two pieces lie behind each other along y: the nearer one.
    AcDbPolyline pl;
    pl.addVertexAt(0, {0, 0});
    pl.addVertexAt(1, {2, 0});
    pl.addVertexAt(2, {2, 5});
    pl.addVertexAt(3, {0, 5});
    // The bottom piece (y = 0) and the top piece (y = 5) overlap when seen along y. From (1, 4)
    // the top is nearer; from (1, 1) the bottom is.
    ASSERT_EQ(pl.getClosestPointTo({1, 4, 0}, AcGeVector3d::kYAxis, p), Acad::eOk);
    EXPECT_NEAR(p.distanceTo({1, 5, 0}), 0.0, 1e-9);
    ASSERT_EQ(pl.getClosestPointTo({1, 1, 0}, AcGeVector3d::kYAxis, p), Acad::eOk);
    EXPECT_NEAR(p.distanceTo({1, 0, 0}), 0.0, 1e-9);
}

}  // namespace
