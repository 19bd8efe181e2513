// The curve conversion functions: new curves that keep the source's arcs,
// widths, elevation, linetype generation and extended data, survive a save
// and reopen, and leave the source as it was; failures add nothing.
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

#include "cadhost/database.h"
#include "cadhost/drawings.h"
#include "curvefixture.h"
#include "db/database.h"
#include "dbroutines.h"
#include "newpolyline.h"

using namespace cadhost;

namespace {

// Extends the curve fixture with a wide, arced polyline carrying extended data, and clears
// injected database faults after each test.
class CurveConversions : public CurveFunctions {
protected:
    void TearDown() override {
        // Faults are cleared before the base teardown so that one set by failAppend cannot reach
        // that teardown or a later test.
        clearDatabaseFaults();
        CurveFunctions::TearDown();
    }

    // An open polyline of four vertices along x with a half circle between
    // the last two, widths, elevation 7, linetype generation and extended data.
    AcDbObjectId addWidePolyline() {
        // Extended data can be attached only under a registered application name.
        acdbRegApp(L"SURVEY");
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, {0, 50}, 0.0, 1.0, 2.0);
        pl->addVertexAt(1, {10, 50}, 0.0, 2.0, 3.0);
        // Bulge 1.0 makes the segment from (20, 50) to (30, 50) a half circle of radius 5 about
        // (25, 50), running counterclockwise through (25, 45).
        pl->addVertexAt(2, {20, 50}, 1.0, 3.0, 4.0);
        pl->addVertexAt(3, {30, 50}, 0.0, 5.0, 6.0);
        pl->setElevation(7.0);
        pl->setPlinegen(true);
        pl->setColorIndex(3);
        // Group 1001 names the application and 1000 carries the string that xdataText reads back.
        resbuf* xdata = acutBuildList(1001, L"SURVEY", 1000, L"ridge", 0);
        pl->setXData(xdata);
        acutRelRb(xdata);
        return add(pl);
    }

    static std::vector<std::pair<double, double>> widthsOf(const AcDbPolyline* pl) {
        std::vector<std::pair<double, double>> out;
        for (unsigned i = 0; i < pl->numVerts(); ++i) {
            double s = 0, e = 0;
            pl->getWidthsAt(i, s, e);
            out.emplace_back(s, e);
        }
        return out;
    }

    static std::wstring xdataText(const AcDbObject* object) {
        // The first resbuf holds the application name, so the text sits in the next one; without
        // SURVEY data the result is empty.
        resbuf* xdata = object->xData(L"SURVEY");
        std::wstring out = xdata && xdata->rbnext ? xdata->rbnext->resval.rstring : L"";
        acutRelRb(xdata);
        return out;
    }
};

TEST_F(CurveConversions, SplittingAPolylineKeepsWhatEachPieceCarries) {
    name(L"WIDE", addWidePolyline());
    const int before = entityCount();
    // Parameter 1.0 is vertex 1 and 2.5 falls inside the arc from vertex 2, so the pieces span 0
    // to 1, 1 to 2.5 and 2.5 to 3, each added to the drawing.
    const LispValue pieces = eval(L"(Cur_getSplitCurves WIDE '(1.0 2.5))");
    ASSERT_EQ(pieces.items.size(), 3u);
    EXPECT_EQ(entityCount(), before + 3);
    const AcGePoint2d starts[] = {{0, 50}, {10, 50}, {25, 45}};  // 2.5: halfway round the half circle
    for (size_t i = 0; i < 3; ++i) {
        AcDbPolyline* piece = opened<AcDbPolyline>(pieces.items[i]);
        ASSERT_NE(piece, nullptr);
        AcGePoint2d start;
        piece->getPointAt(0, start);
        EXPECT_LT(start.distanceTo(starts[i]), kTol) << i;
        EXPECT_EQ(piece->elevation(), 7.0);
        EXPECT_TRUE(piece->hasPlinegen());
        EXPECT_EQ(piece->colorIndex(), 3);
        EXPECT_EQ(xdataText(piece), L"ridge");
        // The last vertex of an open piece starts no arc, also where the cut fell on one.
        double lastBulge = 1.0;
        // lastBulge starts at 1.0 so that a call which sets nothing fails the check.
        piece->getBulgeAt(piece->numVerts() - 1, lastBulge);
        EXPECT_EQ(lastBulge, 0.0) << i;
        if (i == 1) {
            // From vertex 1 to halfway round the arc: widths 2-3, then 3-3.5.
            ASSERT_EQ(piece->numVerts(), 3u);
            EXPECT_EQ(widthsOf(piece)[0], std::make_pair(2.0, 3.0));
            // 3.5 is the width halfway along the arc, whose widths run from 3 to 4.
            EXPECT_NEAR(widthsOf(piece)[1].second, 3.5, 1e-12);
            double bulge = 0;
            piece->getBulgeAt(1, bulge);
            // A quarter circle has an included angle of pi/2 and a bulge of tan(angle/4) =
            // tan(pi/8), about 0.414; the whole half circle had tan(pi/4) = 1.
            EXPECT_NEAR(bulge, std::tan(std::numbers::pi / 8), 1e-12);
        }
        piece->close();
    }
    // The source stays as it was.
    AcDbPolyline* source = opened<AcDbPolyline>(lispVariable(L"WIDE"));
    ASSERT_NE(source, nullptr);
    // Splitting only adds entities; the source keeps all four of its vertices.
    EXPECT_EQ(source->numVerts(), 4u);
    source->close();
}

TEST_F(CurveConversions, SplitParametersAreSortedKeptOnceAndWithinTheCurve) {
    name(L"WIDE", addWidePolyline());
    // Sorting, dropping the repeated 1.0 and discarding -1.0 and 9.0, which lie outside the
    // curve's range 0 to 3, leaves 1.0 and 2.5, so this form must give the same pieces as the one
    // below.
    const LispValue given = eval(L"(Cur_getSplitCurves WIDE '(2.5 1.0 1.0 9.0 -1.0))");
    const LispValue withShort = eval(L"(Cur_getSplitCurves WIDE 0 '(1.0 2.5))");
    ASSERT_EQ(given.items.size(), 3u);
    ASSERT_EQ(withShort.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        AcDbPolyline* a = opened<AcDbPolyline>(given.items[i]);
        AcDbPolyline* b = opened<AcDbPolyline>(withShort.items[i]);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->numVerts(), b->numVerts());
        a->close();
        b->close();
    }
    // Three reals read as one point are three parameters too.
    EXPECT_EQ(eval(L"(Cur_getSplitCurves WIDE '(0.5 1.0 2.5))").items.size(), 4u);
    // At points: the ones on the curve, in the order of the curve.
    EXPECT_EQ(eval(L"(Cur_getSplitCurves WIDE '((20.0 50.0 7.0) (10.0 50.0 7.0) (5.0 99.0 7.0)))").items.size(), 3u);
    // No point on the curve: the list that holds no piece.
    const LispValue none = eval(L"(Cur_getSplitCurves WIDE '((5.0 99.0 7.0) (6.0 99.0 7.0)))");
    // When no point lies on the curve, the answer is a list holding only nil, not nil itself.
    EXPECT_EQ(printLisp(none), L"(nil)");
}

TEST_F(CurveConversions, EveryKindOfCurveSplits) {
    const struct {
        const wchar_t* form;
        size_t pieces;
    } cases[] = {
        {L"(Cur_getSplitCurves LN '((1.5 2.0 0.0)))", 2},
        {L"(Cur_getSplitCurves ARC '((11.414213562373096 1.4142135623730951 0.0)))", 2},
        {L"(Cur_getSplitCurves CIR '(1.0 3.0))", 2},
        {L"(Cur_getSplitCurves P2D '((6.0 24.0 2.0)))", 2},
        {L"(Cur_getSplitCurves P3D '((1.5 32.0 6.0)))", 2},
        {L"(Cur_getSplitCurves SPL '((2.0 42.0 0.0)))", 2},
    };
    // The circle, cut at two parameters, must give two pieces where an open curve would give
    // three.
    for (const auto& c : cases) EXPECT_EQ(eval(c.form).items.size(), c.pieces) << std::string(c.form, c.form + 20);
    // 2-D polylines split into 2-D polylines at their elevation.
    const LispValue pieces = eval(L"(Cur_getSplitCurves P2D '(1.5))");
    ASSERT_EQ(pieces.items.size(), 2u);
    AcDb2dPolyline* second = opened<AcDb2dPolyline>(pieces.items[1]);
    ASSERT_NE(second, nullptr);
    // The piece keeps the source's elevation of 2, and its start (6, 24, 2) is the cut point in
    // world coordinates.
    EXPECT_EQ(second->elevation(), 2.0);
    AcGePoint3d start;
    second->getStartPoint(start);
    EXPECT_TRUE(Near(start, {6, 24, 2}));
    second->close();
}

TEST_F(CurveConversions, SplinePiecesLieAtTheHeightOfTheFirstControlPointAndKeepTheExtendedData) {
    AcGeDoubleArray knots;
    // Knots 0, 0, 0, 1, 1, 1 with three control points make a single quadratic span whose control
    // heights run 5, 9, 1.
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
    auto* spline = new AcDbSpline(2, false, false, false, Points3d({{0, 60, 5}, {2, 64, 9}, {4, 60, 1}}), knots,
                                  AcGeDoubleArray());
    acdbRegApp(L"SURVEY");
    resbuf* xdata = acutBuildList(1001, L"SURVEY", 1000, L"ridge", 0);
    spline->setXData(xdata);
    acutRelRb(xdata);
    name(L"TILTED", add(spline));
    const LispValue pieces = eval(L"(Cur_getSplitCurves TILTED '(0.5))");
    ASSERT_EQ(pieces.items.size(), 2u);
    for (const LispValue& p : pieces.items) {
        AcDbSpline* piece = opened<AcDbSpline>(p);
        ASSERT_NE(piece, nullptr);
        for (int k = 0; k < piece->numControlPoints(); ++k) {
            AcGePoint3d cp;
            piece->getControlPointAt(k, cp);
            // Every control point of both pieces lies at z 5, the first control point's height,
            // not at heights taken from the span.
            EXPECT_EQ(cp.z, 5.0);
        }
        EXPECT_EQ(xdataText(piece), L"ridge");
        piece->close();
    }
}

TEST_F(CurveConversions, AFailedAddKeepsThePiecesAddedBeforeIt) {
    name(L"WIDE", addWidePolyline());
    const int before = entityCount();
    // With an append made to fail, the split keeps the one piece added before the refusal, returns
    // only that piece and prints ERROR.
    failAppend(Acad::eOutOfMemory, 1);
    const LispValue pieces = eval(L"(Cur_getSplitCurves WIDE '(1.0 2.0))");
    EXPECT_EQ(pieces.items.size(), 1u);
    EXPECT_EQ(entityCount(), before + 1);
    EXPECT_EQ(transcript(), L"\nERROR");
    clearTranscript();
    // While the fault is set, each of these conversions answers nil and adds nothing to the one
    // new entity.
    for (const wchar_t* form : {L"(Cur_PolyToLW P2D)", L"(Cur_SPlineToLW SPL 0.1)", L"(Cur_ReverseTowards WIDE)",
                                L"(Cur_RarefyLwPL WIDE 0.1)"})
        EXPECT_TRUE(eval(form).isNil()) << std::string(form, form + std::wcslen(form));
    EXPECT_EQ(entityCount(), before + 1);
}

TEST_F(CurveConversions, TwoDPolylinesBecomeLightweightOnes) {
    acdbRegApp(L"SURVEY");
    AcGeDoubleArray bulges;
    for (double b : {0.5, 0.0, 0.0}) bulges.append(b);
    // Elevation 3, closed, every vertex widened from 0.25 to 0.75, and bulge 0.5 on the first
    // segment only.
    auto* source = new AcDb2dPolyline(AcDb::k2dSimplePoly, Points3d({{0, 70, 3}, {5, 70, 3}, {5, 75, 3}}), 3.0, true,
                                      0.25, 0.75, &bulges);
    source->setLinetypeGenerationOn();
    resbuf* xdata = acutBuildList(1001, L"SURVEY", 1000, L"kerb", 0);
    source->setXData(xdata);
    acutRelRb(xdata);
    name(L"OLD", add(source));
    AcDbPolyline* lw = opened<AcDbPolyline>(eval(L"(Cur_PolyToLW OLD)"));
    ASSERT_NE(lw, nullptr);
    EXPECT_EQ(lw->numVerts(), 3u);
    EXPECT_TRUE(lw->isClosed());
    EXPECT_EQ(lw->elevation(), 3.0);
    EXPECT_TRUE(lw->hasPlinegen());
    // Vertex 1 is checked so that widths must be copied for each vertex, not only the first.
    EXPECT_EQ(widthsOf(lw)[1], std::make_pair(0.25, 0.75));
    double bulge = 0;
    lw->getBulgeAt(0, bulge);
    EXPECT_EQ(bulge, 0.5);
    EXPECT_EQ(xdataText(lw), L"kerb");
    lw->close();
}

TEST_F(CurveConversions, SplinesBecomePolylinesThroughTheirSamplePoints) {
    AcDbPolyline* fine = opened<AcDbPolyline>(eval(L"(Cur_SPlineToLW SPL 0.01)"));
    AcDbPolyline* negative = opened<AcDbPolyline>(eval(L"(Cur_SPlineToLW SPL -0.01)"));
    AcDbPolyline* floored = opened<AcDbPolyline>(eval(L"(Cur_SPlineToLW SPL 0.0)"));
    ASSERT_TRUE(fine && negative && floored);
    // A negative value samples like its magnitude, while zero is not read literally and gives a
    // finer sampling than 0.01.
    EXPECT_EQ(fine->numVerts(), negative->numVerts());
    EXPECT_GT(floored->numVerts(), fine->numVerts());
    // Every vertex lies on the parabola x = 4t, y = 40 + 8t(1 - t).
    for (unsigned i = 0; i < fine->numVerts(); ++i) {
        AcGePoint2d p;
        fine->getPointAt(i, p);
        // Inverting x = 4t gives t, so each vertex's y can be compared with the parabola's.
        const double t = p.x / 4.0;
        EXPECT_NEAR(p.y, 40 + 8 * t * (1 - t), 1e-9);
    }
    for (AcDbPolyline* pl : {fine, negative, floored}) pl->close();

    // A closed spline gives a closed polyline whose last vertex is not its first again.
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 1.0, 2.0, 3.0, 4.0, 4.0}) knots.append(k);
    // A degree 1, closed spline through five control points whose last repeats the first traces a
    // 4 by 4 square at z 4.
    name(L"LOOP", add(new AcDbSpline(1, false, true, false,
                                     Points3d({{0, 80, 4}, {4, 80, 4}, {4, 84, 4}, {0, 84, 4}, {0, 80, 4}}), knots,
                                     AcGeDoubleArray())));
    AcDbPolyline* loop = opened<AcDbPolyline>(eval(L"(Cur_SPlineToLW LOOP 0.1)"));
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isClosed());
    EXPECT_EQ(loop->elevation(), 4.0);
    AcGePoint2d first, last;
    loop->getPointAt(0, first);
    loop->getPointAt(loop->numVerts() - 1, last);
    // The square's corners are 4 apart, so a distance above 1.0 rules out a repeated first point.
    EXPECT_GT(first.distanceTo(last), 1.0);
    double area = 0;
    loop->getArea(area);
    // A 4 by 4 square encloses 16.
    EXPECT_NEAR(area, 16.0, 1e-9);
    loop->close();
}

TEST_F(CurveConversions, ReversedCopiesRunTheOtherWay) {
    name(L"WIDE", addWidePolyline());
    AcDbPolyline* reversed = opened<AcDbPolyline>(eval(L"(Cur_ReverseTowards WIDE)"));
    ASSERT_NE(reversed, nullptr);
    AcGePoint2d first;
    reversed->getPointAt(0, first);
    EXPECT_EQ(first, AcGePoint2d(30, 50));
    // Segment i of the copy is segment 2 - i of the source with its widths swapped, so (3, 4)
    // becomes (4, 3) at vertex 0; the last vertex gets the source's final widths (5, 6) swapped to
    // (6, 5).
    EXPECT_EQ(widthsOf(reversed), (std::vector<std::pair<double, double>>{{4, 3}, {3, 2}, {2, 1}, {6, 5}}));
    double bulge = 0;
    reversed->getBulgeAt(0, bulge);
    // Run backwards, the half circle turns the other way, so bulge 1 becomes -1.
    EXPECT_EQ(bulge, -1.0);
    // Straight segments stay +0.0, as written by anyone else.
    for (unsigned i = 1; i < reversed->numVerts(); ++i) {
        reversed->getBulgeAt(i, bulge);
        EXPECT_EQ(bulge, 0.0) << i;
        // Negating a zero bulge would give -0.0, which compares equal to 0.0 but shows in signbit.
        EXPECT_FALSE(std::signbit(bulge)) << i;
    }
    EXPECT_EQ(xdataText(reversed), L"ridge");
    reversed->close();
    AcDbPolyline* source = opened<AcDbPolyline>(lispVariable(L"WIDE"));
    source->getPointAt(0, first);
    EXPECT_EQ(first, AcGePoint2d(0, 50));
    source->close();
}

TEST_F(CurveConversions, ThinningDropsVerticesWhereGeometryAndWidthsRunOn) {
    // Builds a straight three-vertex polyline with width 1 at the ends and the given widths at the
    // middle vertex.
    auto straight = [&](const wchar_t* var, double middleStart, double middleEnd, double length) {
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, {0, 90}, 0.0, 1.0, 1.0);
        pl->addVertexAt(1, {length / 2, 90}, 0.0, middleStart, middleEnd);
        pl->addVertexAt(2, {length, 90}, 0.0, 1.0, 1.0);
        name(var, add(pl));
    };
    straight(L"EVEN", 1.0, 1.0, 10.0);
    // This one is 2000 long, and its width steps from 1.0 to 2.5 at the middle vertex.
    straight(L"STEP", 2.5, 2.5, 2000.0);
    const struct {
        const wchar_t* form;
        unsigned vertices;
    } cases[] = {
        {L"(Cur_RarefyLwPL EVEN 0.001)", 2},
        {L"(Cur_RarefyLwPL STEP 1.0)", 3},   // the width changes by 1.5 at the middle
        {L"(Cur_RarefyLwPL STEP 0.0)", 2},   // a thousandth of 2000: 2.0
        {L"(Cur_RarefyLwPL STEP -3.0)", 2},
    };
    // A tolerance of 1.0 is below the 1.5 step, so the middle vertex stays; the 2.0 taken from 0.0
    // exceeds it, so the vertex goes.
    for (const auto& c : cases) {
        AcDbPolyline* thin = opened<AcDbPolyline>(eval(c.form));
        ASSERT_NE(thin, nullptr) << std::string(c.form, c.form + std::wcslen(c.form));
        EXPECT_EQ(thin->numVerts(), c.vertices) << std::string(c.form, c.form + std::wcslen(c.form));
        thin->close();
    }
    // A 2-D polyline gives a 2-D polyline; a polyline without length gives nothing.
    auto* p2d = new AcDb2dPolyline(AcDb::k2dSimplePoly, Points3d({{0, 95, 1}, {1, 95, 1}, {2, 95, 1}}), 1.0);
    name(L"THIN2D", add(p2d));
    AcDb2dPolyline* thin2d = opened<AcDb2dPolyline>(eval(L"(Cur_RarefyLwPL THIN2D 0.01)"));
    ASSERT_NE(thin2d, nullptr);
    AcGePoint3d end;
    thin2d->getEndPoint(end);
    // Thinning keeps the far end at (2, 95, 1).
    EXPECT_TRUE(Near(end, {2, 95, 1}));
    thin2d->close();
    auto* point = new AcDbPolyline;
    // Both vertices sit at (5, 5), so the polyline has zero length.
    point->addVertexAt(0, {5, 5});
    point->addVertexAt(1, {5, 5});
    name(L"DOT", add(point));
    EXPECT_TRUE(eval(L"(Cur_RarefyLwPL DOT 0.0)").isNil());
    // Two half circles are one circle, yet both arcs stay: one arc cannot close on itself.
    name(L"ROUND", add(NewPolyline({{0, 0}, {4, 0}}, true, {1.0, 1.0})));
    AcDbPolyline* round = opened<AcDbPolyline>(eval(L"(Cur_RarefyLwPL ROUND 0.001)"));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->numVerts(), 2u);
    round->close();
}

// The vertices of a polyline where they lie in the world.
std::vector<AcGePoint3d> WorldVertices(const AcDbPolyline* pl) {
    // The 3-D form of getPointAt returns world coordinates, with normal and elevation already
    // applied.
    std::vector<AcGePoint3d> out;
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
        AcGePoint3d p;
        pl->getPointAt(i, p);
        out.push_back(p);
    }
    return out;
}

TEST_F(CurveConversions, MirroredPolylinesSplitAndThinInPlace) {
    for (const AcGeVector2d& at : kPlaces) {
        // Seen in plan: along x, a half circle through (15, -5), then a sharp peak.
        const std::vector<AcGePoint2d> plan{AcGePoint2d(0, 0) + at,  AcGePoint2d(5, 0) + at, AcGePoint2d(10, 0) + at,
                                            AcGePoint2d(20, 0) + at, AcGePoint2d(21, 9) + at, AcGePoint2d(22, 0) + at};
        // Elevation 4 along the normal (0, 0, -1) puts every vertex at world z -4.
        AcDbPolyline* source = NewMirroredPolyline(plan, false, {0.0, 0.0, 1.0}, 4.0);
        source->setThickness(2.0);
        name(L"MIR", add(source));
        // The cuts fall at vertex 1 (5, 0), halfway round the half circle at (15, -5), and halfway
        // from (20, 0) to (21, 9) at (20.5, 4.5); together with the curve's ends these are the
        // five points in ends.
        const LispValue pieces = eval(L"(Cur_getSplitCurves MIR '(1.0 2.5 3.5))");
        ASSERT_EQ(pieces.items.size(), 4u) << at.x;
        const AcGePoint3d ends[] = {{at.x, at.y, -4},      {at.x + 5, at.y, -4},     {at.x + 15, at.y - 5, -4},
                                    {at.x + 20.5, at.y + 4.5, -4}, {at.x + 22, at.y, -4}};
        for (size_t i = 0; i < 4; ++i) {
            AcDbPolyline* piece = opened<AcDbPolyline>(pieces.items[i]);
            ASSERT_NE(piece, nullptr);
            // Each piece must keep the source's normal, elevation and thickness, so that its world
            // points match the source's.
            EXPECT_EQ(piece->normal(), AcGeVector3d(0, 0, -1));
            EXPECT_EQ(piece->elevation(), 4.0);
            EXPECT_EQ(piece->thickness(), 2.0);
            AcGePoint3d start, end;
            piece->getStartPoint(start);
            piece->getEndPoint(end);
            EXPECT_TRUE(Near(start, ends[i], 1e-6)) << at.x << " piece " << i;
            EXPECT_TRUE(Near(end, ends[i + 1], 1e-6)) << at.x << " piece " << i;
            piece->close();
        }
        // Thinning drops the vertex between two straight runs and leaves the rest where it was.
        AcDbPolyline* thin = opened<AcDbPolyline>(eval(L"(Cur_RarefyLwPL MIR 0.001)"));
        ASSERT_NE(thin, nullptr);
        EXPECT_EQ(thin->normal(), AcGeVector3d(0, 0, -1));
        EXPECT_EQ(thin->thickness(), 2.0);
        const std::vector<AcGePoint3d> got = WorldVertices(thin);
        thin->close();
        // The six plan vertices less the one at (5, 0) leave five.
        ASSERT_EQ(got.size(), plan.size() - 1) << at.x;
        for (size_t i = 0; i < got.size(); ++i) {
            // Index 0 maps to plan[0], and every later index skips plan[1].
            const AcGePoint2d& p = plan[i == 0 ? 0 : i + 1];
            EXPECT_TRUE(Near(got[i], {p.x, p.y, -4}, 1e-6)) << at.x << " " << i;
        }
    }
}

TEST_F(CurveConversions, MirroredTwoDPolylinesSplitInPlace) {
    for (const AcGeVector2d& at : kPlaces) {
        // By the arbitrary axis rule, normal (0, 0, -1) points OCS x along world -x and OCS z
        // along world -z, so OCS (-at.x, at.y) at elevation 4 lies at world (at.x, at.y, -4).
        auto* source = new AcDb2dPolyline(
            AcDb::k2dSimplePoly, Points3d({{-at.x, at.y, 4}, {-at.x - 10, at.y, 4}, {-at.x - 10, at.y + 10, 4}}), 4.0);
        source->setNormal(AcGeVector3d(0, 0, -1));
        source->setThickness(2.0);
        name(L"MIR2D", add(source));
        // The path runs 10 along x and then 10 along y; parameter 0.5 is halfway along the first
        // segment, at world (at.x + 5, at.y).
        const LispValue pieces = eval(L"(Cur_getSplitCurves MIR2D '(0.5))");
        ASSERT_EQ(pieces.items.size(), 2u) << at.x;
        AcDb2dPolyline* second = opened<AcDb2dPolyline>(pieces.items[1]);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->normal(), AcGeVector3d(0, 0, -1));
        EXPECT_EQ(second->thickness(), 2.0);
        AcGePoint3d start, end;
        second->getStartPoint(start);
        second->getEndPoint(end);
        second->close();
        EXPECT_TRUE(Near(start, {at.x + 5, at.y, -4}, 1e-6)) << at.x;
        // The second piece ends at the third vertex, at world (at.x + 10, at.y + 10, -4).
        EXPECT_TRUE(Near(end, {at.x + 10, at.y + 10, -4}, 1e-6)) << at.x;
    }
}

// A cubic spline-fit 2-D polyline: the curve generated through (0, 0),
// (5, 4), (10, 5), (15, 4), (20, 0) from a frame of three control vertices
// far off it, moved by AT.
AcDb2dPolyline* NewSplineFit(const AcGeVector2d& at) {
    AcGePoint3dArray points;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(5, 4), AcGePoint2d(10, 5), AcGePoint2d(15, 4),
                                 AcGePoint2d(20, 0), AcGePoint2d(0, 0), AcGePoint2d(10, 10), AcGePoint2d(20, 0)})
        points.append(AcGePoint3d(p.x + at.x, p.y + at.y, 1));
    auto* fitted = new AcDb2dPolyline(AcDb::k2dCubicSplinePoly, points, 1.0);
    const std::unique_ptr<AcDbObjectIterator> it(fitted->vertexIterator());
    int i = 0;
    for (it->start(); !it->done(); it->step(), ++i)
        AcDb2dVertex::cast(it->entity())->setVertexType(i < 5 ? AcDb::k2dSplineFitVertex : AcDb::k2dSplineCtlVertex);
    return fitted;
}

TEST_F(CurveConversions, SplineFitPolylinesAreWorkedOnAlongTheCurveTheUserSees) {
    const AcGePoint2d generated[] = {{0, 0}, {5, 4}, {10, 5}, {15, 4}, {20, 0}};
    for (const AcGeVector2d& at : kPlaces) {
        name(L"FIT", add(NewSplineFit(at)));
        // True when p lies within 1e-6 of one of the four generated segments: the cross product
        // divided by the segment length is the distance from the line, and the two dot products
        // keep the projection between the ends.
        auto onCurve = [&](const AcGePoint3d& p) {
            for (int i = 0; i + 1 < 5; ++i) {
                const AcGePoint2d a = generated[i] + at, b = generated[i + 1] + at;
                const AcGeVector2d ab = b - a, ap = AcGePoint2d(p.x, p.y) - a;
                if (std::fabs(ab.x * ap.y - ab.y * ap.x) <= 1e-6 * ab.length() && ap.dotProduct(ab) >= -1e-6 &&
                    ap.dotProduct(ab) <= ab.dotProduct(ab) + 1e-6)
                    return true;
            }
            return false;
        };
        // Split at a generated vertex and halfway along a generated segment.
        const LispValue pieces = eval(L"(Cur_getSplitCurves FIT (list " + LispPoint({at.x + 7.5, at.y + 4.5, 1}) +
                                      L" " + LispPoint({at.x + 15, at.y + 4, 1}) + L"))");
        ASSERT_EQ(pieces.items.size(), 3u) << at.x;
        double length = 0.0;
        for (const LispValue& p : pieces.items) {
            AcDb2dPolyline* piece = opened<AcDb2dPolyline>(p);
            ASSERT_NE(piece, nullptr);
            AcGePoint3dArray vertices;
            Get2dPolylinePoints(piece, vertices);
            for (const AcGePoint3d& v : vertices) EXPECT_TRUE(onCurve(v)) << at.x << ": " << v.x << ", " << v.y;
            double end = 0.0, piecelength = 0.0;
            piece->getEndParam(end);
            piece->getDistAtParam(end, piecelength);
            length += piecelength;
            piece->close();
        }
        const LispValue whole = eval(L"(Cur_GetDistAtPoint FIT " + LispPoint({at.x + 20, at.y, 1}) + L")");
        // Together the pieces must be as long as the distance along FIT to its end at (20, 0).
        EXPECT_NEAR(length, Real(whole), 1e-6) << at.x;
        // Its vertices, its lightweight form and its thinned copy: the generated vertices.
        const LispValue listed = eval(L"(Cur_ListPolyLine FIT)");
        // Five items, not eight: the three frame vertices are not listed.
        ASSERT_EQ(listed.items.size(), 5u) << at.x;
        for (size_t i = 0; i < 5; ++i)
            EXPECT_TRUE(Near(Point(listed.items[i].items[0]), {generated[i].x + at.x, generated[i].y + at.y, 0}, 1e-6));
        AcDbPolyline* lw = opened<AcDbPolyline>(eval(L"(Cur_PolyToLW FIT)"));
        ASSERT_NE(lw, nullptr);
        ASSERT_EQ(lw->numVerts(), 5u);
        for (const AcGePoint3d& v : WorldVertices(lw)) EXPECT_TRUE(onCurve(v)) << at.x;
        lw->close();
        AcDb2dPolyline* thin = opened<AcDb2dPolyline>(eval(L"(Cur_RarefyLwPL FIT 0.001)"));
        ASSERT_NE(thin, nullptr);
        AcGePoint3dArray thinned;
        Get2dPolylinePoints(thin, thinned);
        thin->close();
        // No three generated vertices are collinear, so thinning keeps all five.
        EXPECT_EQ(thinned.length(), 5) << at.x;
        for (const AcGePoint3d& v : thinned) EXPECT_TRUE(onCurve(v)) << at.x;
    }
}

TEST_F(CurveConversions, NewCurvesSurviveASaveAndReopen) {
    name(L"WIDE", addWidePolyline());
    const LispValue pieces = eval(L"(Cur_getSplitCurves WIDE '(1.0 2.5))");
    const LispValue lw = eval(L"(Cur_PolyToLW P2D)");
    const LispValue reversed = eval(L"(Cur_ReverseTowards WIDE)");
    ASSERT_EQ(pieces.items.size(), 3u);
    std::vector<AcDbHandle> handles;
    std::vector<unsigned> counts;
    // Records the handle and vertex count of the last split piece, the lightweight form of P2D and
    // the reversed copy.
    for (const LispValue* v : {&pieces.items[2], &lw, &reversed}) {
        AcDbPolyline* pl = opened<AcDbPolyline>(*v);
        ASSERT_NE(pl, nullptr);
        handles.push_back(pl->objectHandle());
        counts.push_back(pl->numVerts());
        pl->close();
    }
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "curveconversions.dxf").string();
    std::wstring error;
    ASSERT_TRUE(saveDrawing(path, error)) << std::string(error.begin(), error.end());
    ASSERT_TRUE(openDrawing(path, error)) << std::string(error.begin(), error.end());
    AcDbDatabase* reopened = acdbHostApplicationServices()->workingDatabase();
    // Opening the saved file gives a new database, so the checks below read the saved data and not
    // objects still in memory.
    ASSERT_NE(reopened, db);
    for (size_t i = 0; i < handles.size(); ++i) {
        AcDbObjectId id;
        // Handles survive the save, so each new curve is found again by its handle.
        ASSERT_EQ(reopened->getAcDbObjectId(id, false, handles[i]), Acad::eOk);
        AcDbPolyline* pl = nullptr;
        ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(pl->numVerts(), counts[i]);
        // Index 1 came from P2D, which lacks WIDE's linetype generation, extended data and
        // elevation of 7.
        if (i != 1) {
            EXPECT_TRUE(pl->hasPlinegen());
            EXPECT_EQ(xdataText(pl), L"ridge");
            EXPECT_EQ(pl->elevation(), 7.0);
        }
        pl->close();
    }
    std::filesystem::remove(path);
}

}  // namespace
