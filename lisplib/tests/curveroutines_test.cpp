// The curve routines on their own: far-origin intersections, spline-fit 2-D
// polylines, extended data of several applications, and splits that fail
// without leaving pieces.
#include <cmath>
#include <memory>

#include "appxdata.h"
#include "curveroutines.h"
#include "db/adsname.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "drawingsession.h"
#include "owneditems.h"

namespace {

using CurveRoutines = DrawingSession;

// The two diagonals of a 10-unit square placed near (5e8, 3.4e9) cross at its middle (x + 5, y +
// 5), and the routines must find it within 1e-6 even though the coordinates are so large.
TEST_F(CurveRoutines, FarFromTheOriginIntersectionsLieOnBothCurves) {
    const double x = 5e8, y = 3.4e9;
    AcDbLine a({x, y, 0}, {x + 10, y + 10, 0});
    AcDbLine b({x, y + 10, 0}, {x + 10, y, 0});
    AcGePoint3dArray points;
    ASSERT_EQ(ShiftedIntersectWithProjected(&a, &b, AcDb::kOnBothOperands, AcGePlane::kXYPlane, points), Acad::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_LT(points[0].distanceTo({x + 5, y + 5, 0}), 1e-6);
    AcGePoint3d at;
    // Line a runs along (1, 1) from its start, so the point sqrt(2) along it is one unit further
    // in x and in y.
    ASSERT_EQ(ShiftedPointAtParam(&a, std::sqrt(2.0), at), Acad::eOk);
    EXPECT_LT(at.distanceTo({x + 1, y + 1, 0}), 1e-6);
    AcGeDoubleArray dists;
    AcGePoint3dArray along;
    along.append(AcGePoint3d(x + 3, y + 3, 0));
    along.append(AcGePoint3d(x + 3, y + 4, 0));
    // Only (x + 3, y + 3) lies on line a, so one is expected back; its distance from the start is
    // 3 * sqrt(2).
    EXPECT_EQ(ShiftedDistsAtPoints(&a, along, dists), 1);
    EXPECT_NEAR(dists[0], 3 * std::sqrt(2.0), 1e-6);
}

TEST_F(CurveRoutines, SplineFit2dPolylinesConvertThroughTheirGeneratedVerticesAndStayAsTheyWere) {
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 5, 0), AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0),
                                 AcGePoint3d(1, 1, 0), AcGePoint3d(10, 5, 0)})
        points.append(p);
    // Five points make a cubic spline-fit 2-D polyline, whose vertices are then typed by hand.
    AcDb2dPolyline fitted(AcDb::k2dCubicSplinePoly, points);
    {
        const std::unique_ptr<AcDbObjectIterator> it(fitted.vertexIterator());
        int i = 0;
        // Vertices 0 and 4 become control vertices and vertices 1 to 3 fit vertices; only the fit
        // vertices are expected in the converted polyline.
        for (it->start(); !it->done(); it->step(), ++i)
            AcDb2dVertex::cast(it->entity())
                ->setVertexType(i == 0 || i == 4 ? AcDb::k2dSplineCtlVertex : AcDb::k2dSplineFitVertex);
    }
    AcDbPolyline* out = nullptr;
    // The new polyline comes back through out and is owned by the unique_ptr from the next line,
    // so it is deleted even when a later assertion stops the test.
    ASSERT_EQ(LwPolylineFrom2dPolyline(&fitted, out), Acad::eOk);
    const std::unique_ptr<AcDbPolyline> owned(out);
    ASSERT_NE(out, nullptr);
    // Conversion must not change the source polyline's spline type.
    EXPECT_EQ(fitted.polyType(), AcDb::k2dCubicSplinePoly);
    // Three vertices: the fit vertices 1, 2 and 3, at (0, 0), (1, 0) and (1, 1).
    ASSERT_EQ(out->numVerts(), 3u);
    const AcGePoint2d generated[] = {{0, 0}, {1, 0}, {1, 1}};
    for (unsigned i = 0; i < 3; ++i) {
        AcGePoint2d p;
        out->getPointAt(i, p);
        EXPECT_EQ(p, generated[i]);
    }
}

TEST_F(CurveRoutines, ExtendedDataOfEveryApplicationIsCopied) {
    acdbRegApp(L"ONE");
    acdbRegApp(L"TWO");
    AcDbLine from({0, 0, 0}, {1, 0, 0});
    // Each 1001 group opens one application's section: ONE holds a 1000 string and TWO a 1070
    // integer.
    resbuf* xdata = acutBuildList(1001, L"ONE", 1000, L"a", 1001, L"TWO", 1070, 7, 0);
    ASSERT_EQ(from.setXData(xdata), Acad::eOk);
    acutRelRb(xdata);
    AcDbLine to({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(CopyXData(&from, &to), Acad::eOk);
    // Each application's data is fetched by its name; a chain that xData returns must be released
    // by the caller.
    for (const ACHAR* app : {L"ONE", L"TWO"}) {
        resbuf* copied = to.xData(app);
        EXPECT_NE(copied, nullptr) << app;
        acutRelRb(copied);
    }
    // A null source is expected to copy nothing and still answer eOk.
    EXPECT_EQ(CopyXData(nullptr, &to), Acad::eOk);
    resbuf* chain = acutBuildList(1000, L"b", 0);
    EXPECT_EQ(SetAppXData(&to, L"THREE", chain), Acad::eOk);  // registered on the way
    acutRelRb(chain);
    resbuf* three = to.xData(L"THREE");
    ASSERT_NE(three, nullptr);
    // The first resbuf of the fetched chain is the application name, so the 1000 string is the
    // second.
    EXPECT_STREQ(three->rbnext->resval.rstring, L"b");
    acutRelRb(three);
}

TEST_F(CurveRoutines, SplitsThatFailAddNothing) {
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 1.0, 2.0, 3.0, 3.0}) knots.append(k);
    AcGePoint3dArray points;
    for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0), AcGePoint3d(4, 4, 0), AcGePoint3d(0, 0, 0)})
        points.append(p);
    // A degree-1, non-rational, closed, non-periodic spline: four control points need 4 + 1 + 1 =
    // 6 knots, so its parameters run from 0 to 3.
    AcDbSpline loop(1, false, true, false, points, knots, AcGeDoubleArray());
    AcGeDoubleArray params;
    params.append(5.0);  // beyond its end
    AcDbVoidPtrArray pieces;
    // A failed split must leave no pieces behind for the caller to free.
    EXPECT_NE(SplitCurveAtParams(&loop, params, pieces), Acad::eOk);
    EXPECT_TRUE(pieces.isEmpty());
    AcDbPolyline pl;
    pl.addVertexAt(0, {0, 0});
    pl.addVertexAt(1, {1, 0});
    // With no parameters the split is refused outright as eInvalidInput.
    EXPECT_EQ(SplitCurveAtParams(&pl, AcGeDoubleArray(), pieces), Acad::eInvalidInput);
    EXPECT_TRUE(pieces.isEmpty());
}

}  // namespace
