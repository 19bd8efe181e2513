// BOUNDARY typed in a script or sent by a program: the area around a point
// traced from lines, arcs, circles and polylines, with its islands.
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "base/wformat.h"
#include "cadhost/commands.h"
#include "cadhost/script.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/polyline.h"
#include "db/spline.h"
#include "drawingsession.h"
#include "ed/command.h"
#include "ed/selset.h"
#include "ed/sysvars.h"
#include "newpolyline.h"

using namespace cadhost;

namespace {

// Measures of one polyline as read back by madeAfter: the area from getArea, the vertex count,
// whether it is closed or has bulges, and the name of its layer.
struct Made {
    double area;
    int vertices;
    bool closed;
    bool hasBulges;
    std::wstring layer;
};

// A drawing session with helpers that draw squares and lines, and that list the polylines appended
// after a given entity so each test sees only what one BOUNDARY run made.
class Boundary : public DrawingSession {
public:
    using DrawingSession::add;
    // A closed polyline running counterclockwise from (x0, y0); for example, square(0, 0, 10)
    // encloses an area of 100.
    AcDbObjectId square(double x0, double y0, double side) {
        return add(NewPolyline({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}, true));
    }
    AcDbObjectId line(double x1, double y1, double x2, double y2) {
        return add(new AcDbLine({x1, y1, 0}, {x2, y2, 0}));
    }
    // The polylines appended after the entity LAST (nothing: from the start),
    // in drawing order as acdbEntNext walks them.
    std::vector<Made> madeAfter(const ads_name last) {
        std::vector<Made> out;
        // An ads_name parameter is an array, so the walk copies it into e, which then steps
        // through the drawing.
        ads_name e = {last[0], last[1]};
        ads_name next;
        // The walk ends when acdbEntNext stops returning RTNORM, which happens past the last
        // entity.
        while (acdbEntNext(e[0] || e[1] ? e : nullptr, next) == RTNORM) {
            AcDbObjectId id;
            acdbGetObjectId(id, next);
            AcDbPolyline* p = nullptr;
            // Entities that do not open as an AcDbPolyline, such as the lines and circles a case
            // drew, are skipped but still stepped over below.
            if (acdbOpenObject(p, id, AcDb::kForRead) == Acad::eOk) {
                double area = 0;
                p->getArea(area);
                AcDbLayerTableRecord* layer = nullptr;
                std::wstring name;
                // If the layer record does not open, the name stays empty.
                if (acdbOpenObject(layer, p->layerId(), AcDb::kForRead) == Acad::eOk) {
                    const ACHAR* n = nullptr;
                    layer->getName(n);
                    name = n;
                    layer->close();
                }
                out.push_back({area, static_cast<int>(p->numVerts()), p->isClosed(), p->hasBulges(), name});
                p->close();
            }
            // The step runs for skipped entities too; without it the loop would ask for the same
            // next entity forever.
            e[0] = next[0];
            e[1] = next[1];
        }
        return out;
    }
};

// One BOUNDARY run: name becomes the test's name, draw adds the entities, and point is the pick
// point. The listed areas are the closed polylines expected in creation order. The message must
// appear in the transcript.
struct Case {
    const char* name;
    std::function<void(Boundary&)> draw;
    AcGePoint2d point;
    std::vector<double> areas;  // outer loop first; none: no boundary
    const wchar_t* message;
};

// Each instance gets its own session, so every case starts from a drawing holding only what its
// draw function adds.
class BoundaryCases : public Boundary, public ::testing::WithParamInterface<Case> {};

// Worked areas: in SquareCutByACross, (2,7) lies in the quarter 0..5 by 5..10, giving 25. In the
// triangle case, the slanted lines are y = 2x and y = 20 - 2x, so they meet at (5,10) over the
// base 0..10, giving 50. A circle inside the square adds an island loop after the outer one; a
// circle touching a side becomes a notch, giving 100 - 4π in one loop.
const Case kCases[] = {
    {"SquareCutByACross",
     [](Boundary& b) {
         b.square(0, 0, 10);
         b.line(5, -2, 5, 12);
         b.line(-2, 5, 12, 5);
     },
     {2, 7},
     {25},
     L"BOUNDARY created 1 polyline"},
    {"OvershootingEdgesMakeATriangle",
     [](Boundary& b) {
                  b.line(-1, 0, 11, 0);
         b.line(-0.5, -1, 5.5, 11);
         b.line(4.5, 11, 10.5, -1);
     },
     {5, 3},
     {50},
     L"BOUNDARY created 1 polyline"},
    {"ArcSide",
     [](Boundary& b) {
         b.line(0, 0, 10, 0);
         b.add(new AcDbArc({5, 0, 0}, 5, 0, std::numbers::pi));
     },
     {5, 2},
     {std::numbers::pi * 12.5},
     L"BOUNDARY created 1 polyline"},
    {"CircleIsland",
     [](Boundary& b) {
         b.square(0, 0, 10);
         b.add(new AcDbCircle({5, 5, 0}, AcGeVector3d::kZAxis, 2));
     },
     {1, 1},
     {100, std::numbers::pi * 4},
     L"BOUNDARY created 2 polylines"},
    {"InsideTheIsland",
     [](Boundary& b) {
         b.square(0, 0, 10);
         b.add(new AcDbCircle({5, 5, 0}, AcGeVector3d::kZAxis, 2));
     },
     {5, 5},
     {std::numbers::pi * 4},
     L"BOUNDARY created 1 polyline"},
    {"CircleTouchingTheSide",
     [](Boundary& b) {
         b.square(0, 0, 10);
         b.add(new AcDbCircle({5, 2, 0}, AcGeVector3d::kZAxis, 2));
     },
     {1, 1},
     {100 - std::numbers::pi * 4},
     L"BOUNDARY created 1 polyline"},
    {"NestedIslandsOnlyTheOuterOne",
     [](Boundary& b) {
                  // Only the square 2..8 becomes an island of the loop around (1,1); the square
                  // inside it is not traced.
                  b.square(0, 0, 10);
         b.square(2, 2, 6);
         b.square(4, 4, 2);
     },
     {1, 1},
     {100, 36},
     L"BOUNDARY created 2 polylines"},
    {"DanglingAndBridgingLinesAreLeftOut",
     [](Boundary& b) {
                  // The pick (1,8) yields the outer square and the island square 4..6 (area 4);
                  // none of the three lines changes either loop.
                  b.square(0, 0, 10);
         b.square(4, 4, 2);
         b.line(1, 1, 3, 2);   // dangling inside
         b.line(0, 5, 4, 5);   // bridge from the outer loop to the island
         b.line(10, 10, 12, 12);  // dangling outside
     },
     {1, 8},
     {100, 4},
     L"BOUNDARY created 2 polylines"},
    {"OpenGap",
     [](Boundary& b) {
                  // The last line stops at y = 0.5, leaving a gap at the left side, so no closed
                  // loop surrounds (5,5).
                  b.line(0, 0, 10, 0);
         b.line(10, 0, 10, 10);
         b.line(10, 10, 0, 10);
         b.line(0, 10, 0, 0.5);
     },
     {5, 5},
     {},
     L"Valid hatch boundary not found.\nPick internal point or [Advanced options]: \nBOUNDARY created 0 polylines"},
    {"PointOnAnEdge",
     [](Boundary& b) { b.square(0, 0, 10); },
     {0, 5},
     {},
     L"Valid hatch boundary not found.\nPick internal point or [Advanced options]: \nBOUNDARY created 0 polylines"},
    {"PolylineBulgeCutByASpline",
     [](Boundary& b) {
         auto* p = new AcDbPolyline;
         // A bulge of -1 gives a half circle of radius 5 centred at (5,0).
         p->addVertexAt(0, {0, 0}, -1);  // a half circle above, then back along y = 0
         p->addVertexAt(1, {10, 0}, 0);
         p->setClosed(true);
         b.add(p);
         // The degree-1 spline is the line y = 2 from x = -6 to 16, wider than the half circle, so
         // it cuts off the strip 0 ≤ y ≤ 2. That strip's area is the integral of 2√(25 − y²) from
         // 0 to 2, which is 2√21 + 25·asin(0.4).
         AcGePoint3dArray ctrl;
         AcGeDoubleArray knots;
         // A straight clamped spline of degree 1 across the half circle.
         ctrl.append({-6, 2, 0});
         ctrl.append({16, 2, 0});
         knots.append(0);
         knots.append(0);
         knots.append(1);
         knots.append(1);
         b.add(new AcDbSpline(1, false, false, false, ctrl, knots, AcGeDoubleArray()));
     },
     {5, 1},
     {2 * std::sqrt(21.0) + 25 * std::asin(0.4)},  // the half disc below y = 2
     L"BOUNDARY created 1 polyline"},
};

// Each case typed in a script, then sent by a program in the short form
// (the polylines of the first run then lie on edges already there).
TEST_P(BoundaryCases, FromAScriptAndFromAProgram) {
    const Case& c = GetParam();
    c.draw(*this);
    showView(5, 5, 30, 30);
    for (bool program : {false, true}) {
        ads_name last;
        // The marker is taken again before each run, so the second run's check ignores the first
        // run's polylines.
        acdbEntLast(last);
        // Clearing the transcript keeps the first run's message from satisfying the second run's
        // check.
        clearTranscript();
        if (program) {
            const ads_point p = {c.point.x, c.point.y, 0};
            // The empty string answers the repeated pick prompt and ends the command.
            EXPECT_EQ(acedCommand(RTSTR, L"BOUNDARY", RTPOINT, p, RTSTR, L"", RTNONE), RTNORM);
        } else {
            // %.6g suits the small coordinates of these cases. The empty line after the point ends
            // picking.
            ASSERT_TRUE(runScript(acFormat(L"BOUNDARY\n%.6g,%.6g\n\n", c.point.x, c.point.y)).ok);
        }
        EXPECT_THAT(transcript(), ::testing::HasSubstr(c.message));
        const std::vector<Made> made = madeAfter(last);
        // For the cases that find no boundary, the expected list is empty, so nothing may be made.
        ASSERT_EQ(made.size(), c.areas.size()) << (program ? "program" : "script");
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_TRUE(made[i].closed);
            EXPECT_NEAR(made[i].area, c.areas[i], 1e-6) << "loop " << i;
        }
    }
}

// Case names become test names, so each must be unique and usable as a test identifier.
INSTANTIATE_TEST_SUITE_P(Cases, BoundaryCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// The arc turns into one bulged segment, so the loop has only the line's two endpoints as
// vertices. The current layer is set after drawing, so the polyline goes on Areas, not on the
// layer of its edges.
TEST_F(Boundary, ArcsBecomeBulgesOnTheCurrentLayer) {
    line(0, 0, 10, 0);
    add(new AcDbArc({5, 0, 0}, 5, 0, std::numbers::pi));
    db->setClayer(addLayer(L"Areas"));
    showView(5, 5, 30, 30);
    ads_name last;
    acdbEntLast(last);
    ASSERT_TRUE(runScript(L"BOUNDARY\n5,1\n\n").ok);
    const std::vector<Made> made = madeAfter(last);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].hasBulges);
    EXPECT_EQ(made[0].vertices, 2);
    EXPECT_EQ(made[0].layer, L"Areas");
}

// The answers go as follows: A opens the advanced options, B asks for a boundary set, and N makes
// a new one. RTPICKS passes the set, and the first "" ends the selection. The second "" leaves the
// options, then the point is picked and the last "" ends. Because the crossing line is not in the
// set, (1,1) yields the whole square (100) and the island 4..6 by 1..3 (4).
TEST_F(Boundary, AProgramPassesABoundarySetAndThePoint) {
    const AcDbObjectId outer = square(0, 0, 10);
    line(5, -2, 5, 12);  // not in the set: ignored
    const AcDbObjectId island = square(4, 1, 2);
    ads_name a, b, set;
    acdbGetAdsName(a, outer);
    acdbGetAdsName(b, island);
    ASSERT_EQ(acedSSAdd(a, nullptr, set), RTNORM);
    ASSERT_EQ(acedSSAdd(b, set, set), RTNORM);
    showView(5, 5, 30, 30);
    ads_name last;
    acdbEntLast(last);
    const ads_point p = {1, 1, 0};
    EXPECT_EQ(acedCommand(RTSTR, L"BOUNDARY", RTSTR, L"A", RTSTR, L"B", RTSTR, L"N", RTPICKS, set, RTSTR, L"",
                          RTSTR, L"", RTPOINT, p, RTSTR, L"", 0),
              RTNORM);
    // The selection set is freed only after the command has used it.
    acedSSFree(set);
    const std::vector<Made> made = madeAfter(last);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0].area, 100, 1e-9);  // outer loop first
    EXPECT_NEAR(made[1].area, 4, 1e-9);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"Enter an option [Boundary set/Island detection/Object type]: B"));
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"BOUNDARY created 2 polylines"));

    // The short form: everything visible, so the line counts.
    acdbEntLast(last);
    const ads_point q = {7, 7, 0};
    EXPECT_EQ(acedCommand(RTSTR, L"BOUNDARY", RTPOINT, q, RTSTR, L"", 0), RTNORM);
    const std::vector<Made> again = madeAfter(last);
    ASSERT_EQ(again.size(), 1u);
    // With the line at x = 5 counted, (7,7) lies in the right half, 5..10 by 0..10, which is 50.
    // The line also splits the island, and its part 5..6 by 1..3 (area 2) becomes a notch, so 50 −
    // 2 = 48.
    EXPECT_NEAR(again[0].area, 48, 1e-9);  // the line cuts the island into the area
}

TEST_F(Boundary, AScriptChoosesTheBoundarySetByWindow) {
    square(0, 0, 10);
    line(5, -2, 5, 12);  // reaches out of the window: not chosen
    showView(5, 5, 30, 30);
    ads_name last;
    acdbEntLast(last);
    // W picks by window from (-1,-1) to (11,11). The two empty lines end the selection and the
    // options before the point 7,7 is picked.
    ASSERT_TRUE(runScript(L"BOUNDARY\nA\nB\nN\nW\n-1,-1\n11,11\n\n\n7,7\n\n").ok);
    const std::vector<Made> made = madeAfter(last);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0].area, 100, 1e-9);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"Specify candidate set for boundary [New/Everything] <Everything>: N"
                                                   L"\nSelect objects: W"));
}

TEST_F(Boundary, ThePointMustBeInTheViewTheAreaNeedNot) {
    square(0, 0, 10);
    // The view holds the pick (1,1) but not the whole square, yet the full area of 100 is traced.
    showView(1, 1, 1, 1);
    ads_name last;
    acdbEntLast(last);
    ASSERT_TRUE(runScript(L"BOUNDARY\n1,1\n\n").ok);
    EXPECT_EQ(madeAfter(last).size(), 1u);
    acdbEntLast(last);
    // After 8,8 is refused, the non-finite and huge points that follow make no polyline either,
    // and the empty line ends the command.
    ASSERT_TRUE(runScript(L"BOUNDARY\n8,8\nnan,1\n1e308,1e308\n\n").ok);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"Point is outside of the view."));
    EXPECT_TRUE(madeAfter(last).empty());
}

// The 0.1 rad offset keeps every ray off the square's corners. With a length of 90, each ray
// passes the farthest side from the centre, at most about 70.7 away, so all twelve split the
// square into wedge cells.
TEST_F(Boundary, FarFromTheOriginAndAcrossManyEdges) {
    // Voronoi-like cells: a fan of lines from a centre, cut by a square, at
    // survey coordinates.
    const double x0 = 3.5e6, y0 = 4.2e6;
    square(x0, y0, 100);
    for (int k = 0; k < 12; ++k) {
        const double a = k * std::numbers::pi / 6 + 0.1;
        line(x0 + 50, y0 + 50, x0 + 50 + 90 * std::cos(a), y0 + 50 + 90 * std::sin(a));
    }
    showView(x0 + 50, y0 + 50, 200, 200);
    double total = 0;
    for (int k = 0; k < 12; ++k) {
        // Each pick lies halfway in angle between two neighbouring rays, 20 from the centre, well
        // inside the square. The twelve cells should therefore tile all 100 by 100 of it.
        const double a = k * std::numbers::pi / 6 + 0.1 + std::numbers::pi / 12;
        ads_name last;
        acdbEntLast(last);
        ASSERT_TRUE(runScript(acFormat(L"BOUNDARY\n%.12g,%.12g\n\n", x0 + 50 + 20 * std::cos(a),
                                       y0 + 50 + 20 * std::sin(a)))
                        .ok);
        const std::vector<Made> made = madeAfter(last);
        ASSERT_EQ(made.size(), 1u) << k << "\n" << acToUtf8(transcript());
        total += made[0].area;
    }
    EXPECT_NEAR(total, 100 * 100, 1e-3);
}

TEST_F(Boundary, EscapeMakesNothing) {
    square(0, 0, 10);
    showView(5, 5, 30, 30);
    ads_name last;
    acdbEntLast(last);
    // The escape arrives after the point but before the empty line that would end picking, so the
    // run is cancelled and nothing is made.
    ASSERT_TRUE(runScript(L"BOUNDARY\n1,1\n<esc>\n").ok);
    EXPECT_TRUE(madeAfter(last).empty());
}

}  // namespace
