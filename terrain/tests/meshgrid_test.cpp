// Geo_Meshing2: a grid over a closed boundary, its lines drawn and its cell
// pieces answered with their elevations on the terrain model.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "db/adsname.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline.h"
#include "cutsheet.h"
#include "drawingsession.h"
#include "ed/selset.h"
#include "loadedmodule.h"
#include "nearlisp.h"
#include "newpolyline.h"
#include "setmembers.h"

using namespace cadhost;

namespace {

class MeshGrid : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        ASSERT_NE(LoadedModule(TERRAVALE_PATH), nullptr);
    }
    AcDbObjectId outline(std::vector<AcGePoint2d> points, bool closed = true, double bulge = 0) {
        return add(NewPolyline(points, closed, {bulge}));
    }
    AcDbObjectId square() { return outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
    // Spot heights on the plane z = x + 2y + 100 around the square.
    void terrain() {
        for (const AcGePoint2d& p : {AcGePoint2d(-12, -12), AcGePoint2d(22, -12), AcGePoint2d(22, 22), AcGePoint2d(-12, 22)})
            add(new AcDbCircle({p.x, p.y, p.x + 2 * p.y + 100}, AcGeVector3d::kZAxis, 0.5));
    }
    LispValue call(AcDbObjectId boundary, const std::wstring& rest) {
        setEntityVariable(L"B", boundary);
        const LispEvalResult r = evalLispText(L"(Geo_Meshing2 b " + rest + L")");
        EXPECT_TRUE(r.ok) << cadhost::toUtf8(r.error);
        return r.value;
    }
    std::vector<AcDbLine> linesOf(const LispValue& set) {
        std::vector<AcDbLine> out;
        for (AcDbObjectId id : SetMembers(set)) {
            AcDbLine* line = nullptr;
            if (acdbOpenObject(line, id, AcDb::kForRead) == Acad::eOk) {
                out.emplace_back(line->startPoint(), line->endPoint());
                line->close();
            }
        }
        const ads_name ss = {set.name[0], set.name[1]};
        acedSSFree(ss);
        return out;
    }
};

TEST_F(MeshGrid, CellsInsideTheBoundaryWithTheirElevations) {
    terrain();
    const LispValue answer = call(square(), L"\"\" 0.0 0.0 2.5");
    ASSERT_EQ(answer.kind, LispValue::Kind::List);
    ASSERT_EQ(answer.items.size(), 2u);
    ASSERT_EQ(answer.items[0].kind, LispValue::Kind::PickSet);
    // The grid lines inside: three each way (the ones on the boundary are not drawn).
    const std::vector<AcDbLine> lines = linesOf(answer.items[0]);
    EXPECT_EQ(lines.size(), 6u);
    for (const AcDbLine& l : lines) EXPECT_NEAR(l.startPoint().distanceTo(l.endPoint()), 10, 1e-9);
    const std::vector<LispValue>& cells = answer.items[1].items;
    ASSERT_EQ(cells.size(), 16u);
    for (const LispValue& cell : cells) {
        ASSERT_EQ(cell.items.size(), 5u);  // the centre and four corners, all on the model
        for (const LispValue& p : cell.items) {
            const double x = p.items[0].real, y = p.items[1].real, z = p.items[2].real;
            EXPECT_NEAR(z, x + 2 * y + 100, 1e-6);
        }
    }
    EXPECT_NEAR(cells[0].items[0].items[0].real, 1.25, 1e-9);  // the first cell's centre
    EXPECT_NEAR(cells[0].items[0].items[1].real, 1.25, 1e-9);
}

TEST_F(MeshGrid, WithoutTerrainCentresAtZeroAndNoCorners) {
    const LispValue answer = call(outline({{0, 0}, {10, 0}, {0, 10}}), L"\"*\" 0.0 0.3 5.0");
    ASSERT_EQ(answer.kind, LispValue::Kind::List);
    linesOf(answer.items[0]);
    ASSERT_FALSE(answer.items[1].items.empty());
    for (const LispValue& cell : answer.items[1].items) {
        ASSERT_EQ(cell.items.size(), 1u);
        EXPECT_EQ(cell.items[0].items[2].real, 0);
    }
}

TEST_F(MeshGrid, AGridNodeOnTheBasePoint) {
    const LispValue answer = call(square(), L"\"\" 0.0 0.0 2.5 '(1.0 1.0 0.0)");
    ASSERT_EQ(answer.kind, LispValue::Kind::List);
    bool throughBase = false;
    for (const AcDbLine& l : linesOf(answer.items[0]))
        throughBase = throughBase || (std::fabs(l.startPoint().x - 1) < 1e-9 && std::fabs(l.endPoint().x - 1) < 1e-9);
    EXPECT_TRUE(throughBase);
}

TEST_F(MeshGrid, RefusedRequests) {
    const AcDbObjectId box = square();
    const AcDbObjectId open = outline({{0, 0}, {10, 0}, {10, 10}}, false);
    const AcDbObjectId arc = outline({{0, 0}, {10, 0}, {10, 10}}, true, 0.5);
    const AcDbObjectId bowTie = outline({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    const struct {
        AcDbObjectId boundary;
        const wchar_t* rest;
    } cases[] = {
        {box, L"\"\" 0.0 1.5707963267948966 2.5"},  // a right angle
        {box, L"\"\" 0.0 -0.1 2.5"},
        {box, L"\"\" 0.0 0.0 0.0"},
        {box, L"\"\" 0.0 0.0 -1.0"},
        {box, L"\"\" 0 0.0 2.5"},                  // an integer
        {box, L"\"\" 0.0 0.0 2.5 '(20.0 5.0 0.0)"},  // a base outside
        {box, L"\"\" 0.0 0.0 0.0001"},              // ten thousand million cells
        {open, L"\"\" 0.0 0.0 2.5"},
        {arc, L"\"\" 0.0 0.0 2.5"},
        {bowTie, L"\"\" 0.0 0.0 2.5"},
    };
    ads_name before, after;
    acdbEntLast(before);
    for (const auto& c : cases) EXPECT_TRUE(call(c.boundary, c.rest).isNil()) << cadhost::toUtf8(c.rest);
    acdbEntLast(after);
    EXPECT_EQ(before[0], after[0]);  // nothing drawn
    EXPECT_FALSE(call(box, L"\"\" 0.0 0.0 2.5 '(10.0 5.0 0.0)").isNil());  // a base on the boundary
}

// Spacings far beyond the boundary, and boundaries so large that the grid's
// arithmetic would overflow, answer nil and draw nothing; a spacing wider
// than the boundary at survey coordinates is still laid
// through the centroid.
TEST_F(MeshGrid, GridsThatCannotBeComputedExactlyAnswerNil) {
    const AcDbObjectId survey = outline({{500000, 3400000}, {500100, 3400000}, {500100, 3400100}, {500000, 3400100}});
    const AcDbObjectId acute = outline({{500000, 3400000}, {500100, 3400010}, {500000, 3400001}});
    const AcDbObjectId vast = outline({{0, 0}, {1e80, 0}, {1e80, 1e80}, {0, 1e80}});
    const struct {
        AcDbObjectId boundary;
        const wchar_t* rest;
    } cases[] = {
        {survey, L"\"\" 0.0 0.0 1e15"},   {survey, L"\"\" 0.0 0.3 1e100"}, {survey, L"\"\" 0.0 0.0 1e154"},
        {survey, L"\"\" 0.0 0.0 1e300"},  {acute, L"\"\" 0.0 0.2 1e160"},  {survey, L"\"\" 0.0 0.0 1.7e308"},
        {square(), L"\"\" 0.0 0.0 1e154"}, {vast, L"\"\" 0.0 0.0 1e78"},    {vast, L"\"\" 0.0 0.4 2e79"},
    };
    ads_name before, after;
    acdbEntLast(before);
    for (const auto& c : cases) EXPECT_TRUE(call(c.boundary, c.rest).isNil()) << cadhost::toUtf8(c.rest);
    acdbEntLast(after);
    EXPECT_EQ(before[0], after[0]);
    const LispValue wide = call(survey, L"\"\" 0.0 0.0 1000.0");
    ASSERT_EQ(wide.kind, LispValue::Kind::List);
    linesOf(wide.items[0]);
    ASSERT_EQ(wide.items[1].items.size(), 4u);  // the grid lines through the centroid cut it in four
    const LispValue& centre = wide.items[1].items[0].items[0];
    EXPECT_NEAR(centre.items[0].real, 500025, 1e-6);
    EXPECT_NEAR(centre.items[1].real, 3400025, 1e-6);
}

// Far from the origin every piece's centroid lies among its corners (the
// pieces of a cell and a triangle are convex): worked out near the origin,
// it is not thrown metres off by rounding.
TEST_F(MeshGrid, CentroidsFarFromTheOriginLieInTheirPieces) {
    const double x0 = 500000, y0 = 3400000;
    // Spot heights at the corners of the grid's box (turned by 0.1) widened by 30 m.
    const double c = std::cos(0.1), s = std::sin(0.1);
    for (const AcGePoint2d& p : {AcGePoint2d(-30, -30), AcGePoint2d(430, -30), AcGePoint2d(430, 70), AcGePoint2d(-30, 70)})
        add(new AcDbCircle({x0 + p.x * c - p.y * s, y0 + p.x * s + p.y * c, 100}, AcGeVector3d::kZAxis, 0.5));
    const AcDbObjectId acute = outline({{x0, y0}, {x0 + 400, y0 + 37}, {x0 + 3, y0 + 41.3}});
    const LispValue answer = call(acute, L"\"\" 0.0 0.1 7.3");
    ASSERT_EQ(answer.kind, LispValue::Kind::List);
    linesOf(answer.items[0]);
    ASSERT_GT(answer.items[1].items.size(), 50u);
    for (const LispValue& cell : answer.items[1].items) {
        ASSERT_GE(cell.items.size(), 4u);  // the centroid and at least three corners, all on the model
        double lowX = HUGE_VAL, lowY = HUGE_VAL, highX = -HUGE_VAL, highY = -HUGE_VAL;
        for (size_t k = 1; k < cell.items.size(); ++k) {
            lowX = std::min(lowX, cell.items[k].items[0].real);
            highX = std::max(highX, cell.items[k].items[0].real);
            lowY = std::min(lowY, cell.items[k].items[1].real);
            highY = std::max(highY, cell.items[k].items[1].real);
        }
        const double x = cell.items[0].items[0].real, y = cell.items[0].items[1].real;
        EXPECT_TRUE(lowX - 1e-6 <= x && x <= highX + 1e-6 && lowY - 1e-6 <= y && y <= highY + 1e-6)
            << x - x0 << "," << y - y0;
    }
}

TEST_F(MeshGrid, AMirroredBoundaryIsGriddedWhereItLiesInPlan) {
    // An acute triangle far out, drawn plainly and stored mirrored (normal
    // (0, 0, -1)), over a slope of spot heights.
    const double x0 = 500000, y0 = 3400000;
    for (const AcGePoint2d& p : {AcGePoint2d(-30, -30), AcGePoint2d(100, -30), AcGePoint2d(100, 70), AcGePoint2d(-30, 70)})
        add(new AcDbCircle({x0 + p.x, y0 + p.y, 100 + p.x / 10}, AcGeVector3d::kZAxis, 0.5));
    const std::vector<AcGePoint2d> corners{{x0, y0}, {x0 + 60, y0 + 7}, {x0 + 3, y0 + 41.3}};
    const LispValue plain = call(outline(corners), L"\"\" 0.0 0.2 4.5");
    const LispValue mirrored = call(add(NewMirroredPolyline(corners, true)), L"\"\" 0.0 0.2 4.5");
    ASSERT_EQ(plain.items.size(), 2u);
    ASSERT_EQ(mirrored.items.size(), 2u);
    EXPECT_EQ(linesOf(mirrored.items[0]).size(), linesOf(plain.items[0]).size());
    ASSERT_GT(plain.items[1].items.size(), 20u);
    EXPECT_TRUE(NearLisp(mirrored.items[1], plain.items[1], 1e-6));
}

// A grid over a small boundary on the cut: its terrain area, the grid's box
// widened by five spacings, holds a stretch of the break lines only, and
// every centroid and corner is answered with the ground under it.
class MeshGridOnTheCut : public CutSheet {
protected:
    void SetUp() override {
        CutSheet::SetUp();
        ASSERT_NE(LoadedModule(TERRAVALE_PATH), nullptr);
    }
};

TEST_F(MeshGridOnTheCut, CellsOnTheCutFaceHaveTheGroundsElevations) {
    std::vector<AcGePoint2d> corners;
    for (const auto& [u, v] : {std::pair{90.0, -6.0}, {90.0, 18.0}, {110.0, 18.0}, {110.0, -6.0}})
        corners.push_back(cutsheet::world(u, v));
    setEntityVariable(L"B", add(NewPolyline(corners, true)));
    const LispEvalResult r = evalLispText(L"(Geo_Meshing2 b \"DTM\" 0.0 0.0 2.0)");
    ASSERT_TRUE(r.ok) << cadhost::toUtf8(r.error);
    ASSERT_EQ(r.value.kind, LispValue::Kind::List);
    const ads_name lines = {r.value.items[0].name[0], r.value.items[0].name[1]};
    acedSSFree(lines);
    int points = 0, off = 0;
    for (const LispValue& cell : r.value.items[1].items)
        for (const LispValue& p : cell.items) {
            ++points;
            if (std::fabs(p.items[2].real - cutsheet::groundAt({p.items[0].real, p.items[1].real, 0})) > 1e-6) ++off;
        }
    EXPECT_GT(points, 500);
    EXPECT_EQ(off, 0) << "of " << points << " points off the ground";
}

}  // namespace
