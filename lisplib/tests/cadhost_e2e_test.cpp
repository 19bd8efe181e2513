// End-to-end: cadhost runs the sample curve script against the function
// library on the sample curve sheet, saves the drawing, and the saved drawing
// holds the new curves.
#include <gmock/gmock.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "cadhost/drawings.h"
#include "cadhost/session.h"
#include "cadhostrun.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/polyline.h"
#include "db/extents.h"
#include "newpolyline.h"
#include "spaceentities.h"

using ::testing::HasSubstr;

namespace {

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
    std::map<std::wstring, int> kinds;
    double piecesLength = 0.0;
    int lightweight = 0;
    ForEachEntity(acdbHostApplicationServices()->workingDatabase(), [&](AcDbEntity& e) {
        ++kinds[e.isA()->name()];
        if (auto* pl = AcDbPolyline::cast(&e)) {
            // The four pieces of the split follow the two lightweight polylines drawn.
            ++lightweight;
            double end = 0, length = 0;
            pl->getEndParam(end);
            pl->getDistAtParam(end, length);
            if (lightweight >= 3 && lightweight <= 6) piecesLength += length;
        }
    });
    EXPECT_EQ(kinds[L"AcDbPolyline"], 2 + 4 + 1 + 2 + 1 + 1);
    EXPECT_EQ(kinds[L"AcDb2dPolyline"], 1);
    EXPECT_EQ(kinds[L"AcDbSpline"], 2);
    EXPECT_NEAR(piecesLength, 40 + 20 * std::numbers::pi + 40, 1e-6);
    cadhost::endSession();
    std::remove(saved.c_str());
}

// The sample sheet with the closed polyline through CORNERS (clockwise) across
// its contours, saved under PATH; the polyline's handle.
std::string SheetWithBoundary(const std::string& path, const std::vector<AcGePoint2d>& corners) {
    cadhost::startSession();
    std::wstring error;
    EXPECT_TRUE(cadhost::openDrawing(std::string(SAMPLE_DIR) + "/site.dxf", error));
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    auto* boundary = NewPolyline(corners, true);
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    space->appendAcDbEntity(id, boundary);
    space->close();
    boundary->close();
    char handle[32];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(id.handle()));
    EXPECT_TRUE(cadhost::saveDrawing(path, error));
    cadhost::endSession();
    return handle;
}

TEST(CadhostTrim, ASheetTrimmedToARectangleHoldsOnlyWhatLiesInsideCutAtTheEdge) {
    const std::string sheet = ::testing::TempDir() + "trim-sheet.dxf";
    const std::string script = ::testing::TempDir() + "trim-sheet.scr";
    const std::string saved = ::testing::TempDir() + "trim-out.dxf";
    const AcGePoint2d lo(500150, 3400100), hi(500250, 3400200);
    const std::string handle = SheetWithBoundary(sheet, {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}});
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "(setq b (handent \"%s\"))\n(Cur_TRDWG b 1)\n", handle.c_str());
    std::fclose(f);
    const HostRun r = runCadhost("--open " + sheet + " --load " + AMBREL_PATH + " --script " + script + " --save " + saved);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("[裁剪中...] 0%"));
    EXPECT_THAT(r.out, HasSubstr("<Selection set: "));
    const std::string check = std::string(SYSTEM_PYTHON) + " " + TRIM_CHECK + " " + saved + " 500150 3400100 500250 3400200";
    const HostRun checked = runShell(check + " 2>&1");
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_THAT(checked.out, HasSubstr("LWPOLYLINE="));
    for (const std::string& file : {sheet, script, saved}) std::remove(file.c_str());
}

// The sample sheet cut across by a triangle with acute corners, once keeping
// what lies inside (mode 1), once what lies outside (mode 5): nothing is left
// on the wrong side, and the two halves hold every metre of the sheet's curves.
TEST(CadhostTrim, TheSheetCutByAnAcuteTriangleKeepsEachSideAndEveryMetre) {
    const std::vector<AcGePoint2d> triangle{{500005, 3400020}, {500420, 3400300}, {500300, 3400030}};
    const std::string sheet = ::testing::TempDir() + "trim-triangle.dxf";
    const std::string handle = SheetWithBoundary(sheet, triangle);
    std::string check = std::string(SYSTEM_PYTHON) + " " + TRIM_SHEET_CHECK + " " + sheet;
    std::vector<std::string> files{sheet};
    for (int mode : {1, 5}) {
        const std::string script = ::testing::TempDir() + "trim-triangle-" + std::to_string(mode) + ".scr";
        const std::string saved = ::testing::TempDir() + "trim-triangle-" + std::to_string(mode) + "-out.dxf";
        std::ofstream(script) << "(setq b (handent \"" << handle << "\"))\n(Cur_TRDWG b " << mode << ")\n";
        const HostRun r =
            runCadhost("--open " + sheet + " --load " + AMBREL_PATH + " --script " + script + " --save " + saved);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_THAT(r.out, HasSubstr("<Selection set: "));
        check += " " + saved;
        files.insert(files.end(), {script, saved});
    }
    check += " " + handle;
    for (const AcGePoint2d& corner : triangle) check += " " + std::to_string(corner.x) + " " + std::to_string(corner.y);
    const HostRun checked = runShell(check + " 2>&1");
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_THAT(checked.out, HasSubstr("in both"));
    for (const std::string& file : files) std::remove(file.c_str());
}

// Mirrored polylines (normal (0, 0, -1), as other programs often write
// them) near the origin, at survey coordinates and far out, split and thinned
// by a script and saved: every new polyline lies on the polyline it came from.
TEST(CadhostCurves, MirroredPolylinesAreSplitAndThinnedWhereTheyLie) {
    const std::string sheet = tempPath("mirrored.dxf");
    const std::string saved = tempPath("mirrored-out.dxf");
    std::string script;
    {
        cadhost::startSession();
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        AcDbBlockTableRecord* space = nullptr;
        acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
        for (const AcGeVector2d& at : {AcGeVector2d(0, 0), AcGeVector2d(500000, 3400000), AcGeVector2d(5e8, 3.4e9)}) {
            // Seen in plan: east, a half circle through (15, -5), then a sharp peak.
            std::vector<AcGePoint2d> plan;
            for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(5, 0), AcGePoint2d(10, 0), AcGePoint2d(20, 0),
                                         AcGePoint2d(21, 9), AcGePoint2d(22, 0)})
                plan.push_back(p + at);
            AcDbPolyline* polyline = NewMirroredPolyline(plan, false, {0.0, 0.0, 1.0}, 4.0);
            AcDbObjectId id;
            space->appendAcDbEntity(id, polyline);
            polyline->close();
            char handle[32];
            std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(id.handle()));
            script += std::string("(setq m (handent \"") + handle +
                      "\"))\n(Cur_getSplitCurves m '(1.0 2.5 3.5))\n(Cur_RarefyLwPL m 0.001)\n";
        }
        space->close();
        std::wstring error;
        ASSERT_TRUE(cadhost::saveDrawing(sheet, error));
        cadhost::endSession();
    }
    const std::string scriptPath = tempPath("mirrored.scr");
    std::ofstream(scriptPath) << script;
    const HostRun r =
        runCadhost("--open " + sheet + " --load " + AMBREL_PATH + " --script " + scriptPath + " --save " + saved);
    ASSERT_EQ(r.status, 0) << r.out;

    cadhost::startSession();
    std::wstring error;
    ASSERT_TRUE(cadhost::openDrawing(saved, error));
    std::vector<AcDbPolyline*> polylines;
    ForEachEntity(acdbHostApplicationServices()->workingDatabase(), [&](AcDbEntity& e) {
        if (auto* pl = AcDbPolyline::cast(&e)) polylines.push_back(static_cast<AcDbPolyline*>(pl->clone()));
    });
    // Three sources, each with four pieces and a thinned copy.
    ASSERT_EQ(polylines.size(), 3u * 6u);
    for (size_t s = 0; s < 3; ++s) {
        const AcDbPolyline* source = polylines[s];
        double end = 0, length = 0, piecesLength = 0;
        source->getEndParam(end);
        source->getDistAtParam(end, length);
        for (const AcDbPolyline* made : polylines) {
            AcGePoint3d first;
            made->getStartPoint(first);
            double dist = 0;
            if (made == source || source->getDistAtPoint(first, dist) != Acad::eOk) continue;
            EXPECT_EQ(made->normal(), AcGeVector3d(0, 0, -1));
            for (unsigned i = 0; i < made->numVerts(); ++i) {
                AcGePoint3d p, onSource;
                made->getPointAt(i, p);
                source->getClosestPointTo(p, onSource);
                EXPECT_LT(p.distanceTo(onSource), 1e-6) << s << ": " << p.x << ", " << p.y << ", " << p.z;
            }
            double madeEnd = 0, madeLength = 0;
            made->getEndParam(madeEnd);
            made->getDistAtParam(madeEnd, madeLength);
            if (made->numVerts() < 5) piecesLength += madeLength;  // the pieces, not the thinned copy
        }
        EXPECT_NEAR(piecesLength, length, 1e-6) << s;
    }
    for (AcDbPolyline* pl : polylines) delete pl;
    cadhost::endSession();
    for (const std::string& file : {sheet, scriptPath, saved}) std::remove(file.c_str());
}

// A drawing of every kind the trimming meets, made and checked by ezdxf,
// trimmed through cadhost in one mode near the origin or far from it, by a
// boundary drawn plainly or mirrored (normal (0, 0, -1)).
struct EveryKindCase {
    int mode;
    bool far;
    bool mirrored = false;
};

class CadhostTrimEveryKind : public ::testing::TestWithParam<EveryKindCase> {};

TEST_P(CadhostTrimEveryKind, IsTrimmedAsTheModeSaysAndReadBackByEzdxf) {
    const EveryKindCase& c = GetParam();
    const std::string stem = ::testing::TempDir() + "trim-every-" + std::to_string(c.mode) + (c.far ? "-far" : "") +
                             (c.mirrored ? "-mirrored" : "");
    const std::string drawing = stem + ".dxf", script = stem + ".scr", saved = stem + "-out.dxf";
    const std::string corner = c.far ? " 500000 3400000" : " 0 0";
    const std::string checker = std::string(SYSTEM_PYTHON) + " " + TRIM_MODES_CHECK;
    const HostRun made = runShell(checker + " make " + drawing + corner + (c.mirrored ? " mirrored" : "") + " 2>&1");
    ASSERT_EQ(made.status, 0) << made.out;
    std::string handle = made.out;
    while (!handle.empty() && std::isspace(static_cast<unsigned char>(handle.back()))) handle.pop_back();
    FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "(setq b (handent \"%s\"))\n(Cur_TRDWG b %d)\n", handle.c_str(), c.mode);
    if (c.mode == 2 || c.mode == 3) std::fprintf(f, "0,0\n1000,0\n");  // MOVE: 1000 m east
    std::fclose(f);
    const HostRun r = runCadhost("--open " + drawing + " --load " + AMBREL_PATH + " --script " + script + " --save " + saved);
    ASSERT_EQ(r.status, 0) << r.out;
    // The reference scaled unevenly stays whole and is named; nothing is left unmoved.
    EXPECT_THAT(r.out, HasSubstr("有1个块参照不能分解,整体保留: "));
    EXPECT_THAT(r.out, ::testing::Not(HasSubstr("could not be moved")));
    const HostRun checked = runShell(checker + " check " + std::to_string(c.mode) + " " + saved + corner + " 2>&1");
    EXPECT_EQ(checked.status, 0) << checked.out;
    for (const std::string& file : {drawing, script, saved}) std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryMode, CadhostTrimEveryKind,
                         ::testing::Values(EveryKindCase{1, false}, EveryKindCase{2, false}, EveryKindCase{3, false},
                                           EveryKindCase{4, false}, EveryKindCase{5, false}, EveryKindCase{6, false},
                                           EveryKindCase{7, false}, EveryKindCase{1, true}, EveryKindCase{2, true},
                                           EveryKindCase{3, true}, EveryKindCase{4, true}, EveryKindCase{5, true},
                                           EveryKindCase{6, true}, EveryKindCase{7, true}, EveryKindCase{1, true, true},
                                           EveryKindCase{2, true, true}, EveryKindCase{5, false, true}),
                         [](const auto& testInfo) {
                             return "Mode" + std::to_string(testInfo.param.mode) + (testInfo.param.far ? "Far" : "Near") +
                                    (testInfo.param.mirrored ? "Mirrored" : "");
                         });

TEST(CadhostImages, TheDialogStartsInTheFolderOfADrawingOpenedByItsBareName) {
    const std::string script = tempPath("bare.scr");
    std::ofstream(script) << "(Ent_InsertRasterImage)\nimages/survey.png\n\n";
    // Run in the samples' folder, the drawing named without a folder.
    const HostRun r = runShell(std::string("env -C ") + SAMPLE_DIR + " " + CADHOST_PATH + " --open site.dxf --load " +
                               AMBREL_PATH + " --script " + script + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr(std::string("[Open] ") + SAMPLE_DIR));
    EXPECT_THAT(r.out, HasSubstr("<Selection set: "));
    std::remove(script.c_str());
}

TEST(CadhostTrim, TheSampleScriptMovesACutOutCopy) {
    const std::string saved = ::testing::TempDir() + "trim-sample-out.dxf";
    const HostRun r = runCadhost(std::string("--open ") + SAMPLE_DIR + "/site.dxf --load " + AMBREL_PATH +
                                 " --script " + SAMPLE_DIR + "/trim.scr --save " + saved);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("(Cur_isClockwise hollow)\n-1\n"));
    EXPECT_THAT(r.out, HasSubstr("Specify second point or <use first point as displacement>: 500300,3400300\n"));
    EXPECT_THAT(r.out, HasSubstr("(Cur_TRDWG hollow 8)\nnil\n"));
    // The copy lies 200 m north of the hollow, clear of the sheet (y below 3400300).
    cadhost::startSession();
    std::wstring error;
    ASSERT_TRUE(cadhost::openDrawing(saved, error));
    int moved = 0, closedBoundaries = 0;
    ForEachEntity(acdbHostApplicationServices()->workingDatabase(), [&](AcDbEntity& e) {
        AcDbExtents box;
        if (e.getGeomExtents(box) == Acad::eOk && box.minPoint().y > 3400300) {
            ++moved;
            if (auto* pl = AcDbPolyline::cast(&e); pl && pl->isClosed()) ++closedBoundaries;
        }
    });
    EXPECT_GT(moved, 3);
    EXPECT_GE(closedBoundaries, 1);
    cadhost::endSession();
    std::remove(saved.c_str());
}

// Blocks that reference themselves (A holds a circle and a reference of A; B
// and C reference each other), referenced near the origin, mirrored and at
// survey coordinates, are trimmed in modes 1 and 3: a reference draws its
// block once and its reference of itself nothing, and ezdxf reads the result.
TEST(CadhostTrim, SelfReferencingBlocksAreTakenApartOnce) {
    for (int mode : {1, 3}) {
        const std::string saved = tempPath("trim-" + std::to_string(mode) + ".dxf");
        const HostRun r = runCadhost(std::string("--open ") + SELF_REFERENCING_BLOCKS + " --load " + AMBREL_PATH +
                                         " --save " + saved,
                                     "(setq b (handent \"47\"))\n(Cur_TRDWG b " + std::to_string(mode) + ")\n");
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_THAT(r.out, HasSubstr("<Selection set: "));
        const HostRun checked = runShell(std::string(SYSTEM_PYTHON) + " -c \"import ezdxf; d = ezdxf.readfile('" +
                                         saved + "'); print(len(d.blocks.get('A')))\" 2>&1");
        EXPECT_EQ(checked.out, "2\n") << mode;
        std::remove(saved.c_str());
    }
}

// A chain of 10000 blocks, each holding a circle and a reference of the
// next, trimmed: taken apart 64 levels deep (BlockTrimHandler::kMaxNesting),
// in no time and without running out of stack.
TEST(CadhostTrim, ADeepChainOfBlocksIsTakenApartToTheNestingLimit) {
    const std::string sheet = tempPath("chain.dxf"), saved = tempPath("chain-out.dxf");
    const HostRun made = runShell(
        std::string(SYSTEM_PYTHON) + " -c \"import ezdxf\n" +
        "d = ezdxf.new('R2000')\n" +
        "for i in range(10000):\n" +
        "    b = d.blocks.new('B%d' % i)\n" +
        "    b.add_circle((0, 0), 1)\n" +
        "    i < 9999 and b.add_blockref('B%d' % (i + 1), (0.5, 0), dxfattribs={'rotation': 10})\n" +
        "d.modelspace().add_blockref('B0', (500010, 3400010))\n" +
        "print(d.modelspace().add_lwpolyline([(500009, 3400009), (500009, 3400012), (500012, 3400012), " +
        "(500012, 3400009)], close=True).dxf.handle)\n" +
        "d.saveas('" + sheet + "')\" 2>&1");
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string handle = made.out.substr(0, made.out.find('\n'));
    const HostRun r = runCadhost("--open " + sheet + " --load " + AMBREL_PATH + " --save " + saved,
                                 "(setq b (handent \"" + handle + "\"))\n(Cur_TRDWG b 1)\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const HostRun checked = runShell(std::string(SYSTEM_PYTHON) + " -c \"import ezdxf; d = ezdxf.readfile('" + saved +
                                     "'); print(len(d.modelspace()) > 1)\" 2>&1");
    EXPECT_EQ(checked.out, "True\n");
    for (const std::string& file : {sheet, saved}) std::remove(file.c_str());
}

}  // namespace
