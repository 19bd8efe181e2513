// End-to-end: a survey sheet far from the origin with a 12 m cut whose top
// and toe are 3-D break lines, read through windows that cut the break lines.
// The ground is planes (above the cut, its face, below it, each in three
// stretches where the cut's fall along its length changes) meeting along the
// break lines, so any triangulation that keeps the break lines as edges
// answers each point exactly; one that loses them cuts across the face.
#include <gmock/gmock.h>

#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/drawings.h"
#include "cadhostrun.h"
#include "db/circle.h"
#include "db/polyline3d.h"
#include "drawingsession.h"
#include "elevationlabels.h"

namespace {

// The sheet's own axes: u along the cut, v across it (the face is 0 <= v <= 12),
// turned 30 degrees from the world's and placed at survey coordinates.
const double kAngle = std::numbers::pi / 6;
const AcGePoint2d kOrigin(440000, 3382000);

AcGePoint2d world(double u, double v) {
    return {kOrigin.x + u * std::cos(kAngle) - v * std::sin(kAngle), kOrigin.y + u * std::sin(kAngle) + v * std::cos(kAngle)};
}

// The cut's top along its length: rising, then steeper, then falling.
double top(double u) {
    if (u <= 80) return 130 + 0.02 * u;
    if (u <= 120) return 131.6 + 0.1 * (u - 80);
    return 135.6 - 0.05 * (u - 120);
}

double ground(double u, double v) {
    if (v <= 0) return top(u) + 0.05 * v;
    if (v <= 12) return top(u) - v;
    return top(u) - 12 + 0.05 * (v - 12);
}

// The ground under a world point.
double groundAt(const AcGePoint3d& p) {
    const double dx = p.x - kOrigin.x, dy = p.y - kOrigin.y;
    return ground(dx * std::cos(kAngle) + dy * std::sin(kAngle), -dx * std::sin(kAngle) + dy * std::cos(kAngle));
}

std::string lispPoint(const AcGePoint2d& p) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(9) << "'(" << p.x << ' ' << p.y << " 0.0)";
    return s.str();
}

std::string typedPoint(const AcGePoint2d& p) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(9) << p.x << ',' << p.y;
    return s.str();
}

class CutSheet : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        addLayer(L"DTM");
        for (double u = 0; u <= 200; u += 10)
            for (double v : {-60.0, -48.0, -36.0, -24.0, -12.0, -5.0, 17.0, 24.0, 36.0, 48.0, 60.0, 72.0}) {
                const AcGePoint2d p = world(u, v);
                auto* spot = new AcDbCircle({p.x, p.y, ground(u, v)}, AcGeVector3d::kZAxis, 0.5);
                spot->setLayer(L"DTM");
                add(spot);
            }
        const std::initializer_list<double> along = {0.0, 35.0, 80.0, 120.0, 165.0, 200.0};
        for (double v : {0.0, 12.0}) addBreakLine(along, {v});  // the cut's top and toe
        for (double u : {80.0, 120.0}) addBreakLine({u}, {-60.0, 0.0, 12.0, 72.0});  // across, where the fall changes
    }

    // A 3-D break line through the ground at every (u, v) of US and VS.
    void addBreakLine(std::initializer_list<double> us, std::initializer_list<double> vs) {
        AcGePoint3dArray vertices;
        for (double u : us)
            for (double v : vs) {
                const AcGePoint2d p = world(u, v);
                vertices.append({p.x, p.y, ground(u, v)});
            }
        auto* breakLine = new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices);
        breakLine->setLayer(L"DTM");
        add(breakLine);
    }

    // Saves the sheet, runs cadhost with the terrain plug-in and SCRIPT on it
    // and opens what it saved; the transcript.
    std::string run(const std::string& script) {
        const std::string drawing = tempPath("sheet.dxf"), saved = tempPath("labelled.dxf");
        std::wstring error;
        EXPECT_TRUE(cadhost::saveDrawing(drawing, error));
        const HostRun r =
            runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH + " --save " + saved, script);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(cadhost::openDrawing(saved, error)) << r.out;
        return r.out;
    }
};

// Each label stands on the ground, its text the height with two decimals.
void expectOnTheGround(const std::vector<Label>& labels) {
    int off = 0;
    for (const Label& label : labels) {
        const double expected = groundAt(label.at);
        if (std::fabs(label.at.z - expected) > 1e-6) ++off;
        EXPECT_EQ(label.text, cadhost::wformat(L"%.2f", label.at.z));
    }
    EXPECT_EQ(off, 0) << "of " << labels.size() << " labels off the ground";
}

TEST_F(CutSheet, GetZThroughWindowsThatCutTheBreakLinesAnswersTheGround) {
    // 200 points across the cut, in two halves, each read through a window
    // around its points that holds a part of the break lines only.
    std::string script;
    for (const auto& [first, last] : {std::pair{70.0, 98.0}, std::pair{105.0, 133.0}}) {
        std::string points;
        AcGePoint2d lo(1e300, 1e300), hi(-1e300, -1e300);
        for (double u = first; u <= last; u += 7)
            for (int j = 0; j < 20; ++j) {
                const AcGePoint2d p = world(u, -15 + 2.2 * j);
                points += lispPoint(p).substr(1) + ' ';
                lo.set(std::min(lo.x, p.x - 10), std::min(lo.y, p.y - 10));
                hi.set(std::max(hi.x, p.x + 10), std::max(hi.y, p.y + 10));
            }
        ASSERT_GT(lo.x, world(0, 0).x);  // the break lines run out of the window
        script += "(GetZ '(" + points + ") 1 " + lispPoint(lo) + ' ' + lispPoint(hi) + " \"DTM\" 1.0)\n";
    }
    // A crossing window round a vertex of the cut's top finds its break line.
    const AcGePoint2d vertex = world(80, 0);
    script += "ZOOM\nE\n(ssget \"C\" " + lispPoint({vertex.x - 1, vertex.y - 1}) + ' ' + lispPoint({vertex.x + 1, vertex.y + 1}) +
              " '((0 . \"POLYLINE\")))\n";

    const std::string out = run(script);
    const std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 200u) << out;
    expectOnTheGround(labels);
    EXPECT_NE(out.find("))\n<Selection set: "), std::string::npos);
}

TEST_F(CutSheet, GetzT2LabelsPicksOnTheCutWithTheGround) {
    // The search reaches 50 label heights (25 units) round each pick: a
    // stretch of the break lines.
    const AcGePoint2d spot = world(100, -12);
    std::string script = "GETZ_T2\n1000\n" + typedPoint({spot.x + 0.5, spot.y}) + "\n0.5\n";
    for (double u : {90.0, 100.0, 117.0})
        for (double v : {-3.0, -0.5, 0.5, 4.0, 6.0, 11.0, 12.5, 15.0}) script += typedPoint(world(u, v)) + "\n";
    const std::string out = run(script + "\n");
    const std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 24u) << out;
    expectOnTheGround(labels);
}

}  // namespace
