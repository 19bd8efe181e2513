// End-to-end: cadhost runs the sample curve script against the function
// library on the sample curve sheet, saves the drawing, and the saved drawing
// holds the new curves.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "cadhost/drawings.h"
#include "cadhost/session.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/polyline.h"

using ::testing::HasSubstr;

namespace {

struct HostRun {
    std::string out;
    int status = -1;
};

HostRun runCadhost(const std::string& args) {
    const std::string cmd = std::string(CADHOST_PATH) + " " + args + " 2>&1";
    HostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CadhostCurves, TheSampleScriptAnswersAndItsNewCurvesAreSaved) {
    const std::string saved = ::testing::TempDir() + "curves-out.dxf";
    const HostRun r = runCadhost(std::string("--open ") + SAMPLE_DIR + "/curves.dxf --load " + AMBREL_PATH +
                                 " --script " + SAMPLE_DIR + "/curves.scr --save " + saved);
    ASSERT_EQ(r.status, 0) << r.out;
    // 30-40-50 line: halfway is 25; a quarter of the arc of radius 20 is 5 pi; the
    // 3-D polyline's first leg is 130 long.
    EXPECT_THAT(r.out, HasSubstr("(Cur_GetDistAtPoint ln '(15.0 20.0 0.0))\n25.0\n"));
    EXPECT_THAT(r.out, HasSubstr("(Cur_GetDistAtPoint arc 0.785398163397448)\n15.708\n"));
    EXPECT_THAT(r.out, HasSubstr("\n(0.0 130.0)\n"));
    EXPECT_THAT(r.out, HasSubstr("(Cur_Intersection short cir 0)\nnil\n"));
    EXPECT_THAT(r.out, HasSubstr("(Cur_Intersection short cir 1)\n((190.0 0.0 0.0) (210.0 0.0 0.0))\n"));
    // Halfway round the half circle about (40, 120): 40 + 10 pi along.
    EXPECT_THAT(r.out, HasSubstr("(Cur_Factor 0 1.5 lw)\n(1.5 (60.0 120.0) 71.4159)\n"));
    EXPECT_THAT(r.out, HasSubstr("((0.0 100.0 5.0) (60.0 140.0 5.0) (80.0 140.0 5.0))"));

    cadhost::startSession();
    std::wstring error;
    ASSERT_TRUE(cadhost::openDrawing(saved, error)) << std::string(error.begin(), error.end());
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    std::map<std::wstring, int> kinds;
    double piecesLength = 0.0;
    int lightweight = 0;
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
        ++kinds[e->isA()->name()];
        if (auto* pl = AcDbPolyline::cast(e)) {
            // The four pieces of the split follow the two lightweight polylines drawn.
            ++lightweight;
            double end = 0, length = 0;
            pl->getEndParam(end);
            pl->getDistAtParam(end, length);
            if (lightweight >= 3 && lightweight <= 6) piecesLength += length;
        }
        e->close();
    }
    delete it;
    space->close();
    EXPECT_EQ(kinds[L"AcDbPolyline"], 2 + 4 + 1 + 2 + 1 + 1);
    EXPECT_EQ(kinds[L"AcDb2dPolyline"], 1);
    EXPECT_EQ(kinds[L"AcDbSpline"], 2);
    EXPECT_NEAR(piecesLength, 40 + 20 * M_PI + 40, 1e-6);
    cadhost::endSession();
    std::remove(saved.c_str());
}

}  // namespace
