// End-to-end: GetZ and GETZ_T2 through cadhost on the survey sheet with a cut
// (cutsheet.h), reading the ground through windows that cut its break lines:
// every answer is the ground, exactly.
#include <gmock/gmock.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "cadhost/drawings.h"
#include "cadhostrun.h"
#include "cutsheet.h"
#include "elevationlabels.h"

namespace {

using namespace cutsheet;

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

class CutSheetThroughCadhost : public CutSheet {
protected:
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

TEST_F(CutSheetThroughCadhost, GetZThroughWindowsThatCutTheBreakLinesAnswersTheGround) {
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
    script += "ZOOM\nE\n(ssget \"C\" " + lispPoint({vertex.x - 1, vertex.y - 1}) + ' ' +
              lispPoint({vertex.x + 1, vertex.y + 1}) +
              " '((0 . \"POLYLINE\")))\n";

    const std::string out = run(script);
    const std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 200u) << out;
    expectOnTheGround(labels);
    EXPECT_NE(out.find("))\n<Selection set: "), std::string::npos);
}

TEST_F(CutSheetThroughCadhost, GetzT2LabelsPicksOnTheCutWithTheGround) {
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
