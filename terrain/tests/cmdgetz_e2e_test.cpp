// End-to-end: GETZ_T2 and GetZ through cadhost on drawings whose settings
// are out of range and on terrains that give no model, with answers that are
// out of range or no numbers. Each run is time-limited; it must say why on
// the command line, keep taking the script's answers as answers, end with
// the right status, and save a drawing that reads back.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cadhost/drawings.h"
#include "cadhostrun.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "elevationlabels.h"
#include "ed/sysvars.h"
#include "hostsession.h"

using namespace cadhost;
using ::testing::HasSubstr;

namespace {

// A point on the sample's summit spot height: picks the terrain layer.
const std::string kTerrainPick = "500123.292,3400150.332";
// The sample's window for GetZ, and a point inside it.
const std::string kWindow = " '(500150.0 3400050.0 0.0) '(500300.0 3400200.0 0.0) \"TERRAIN\" ";

// Runs cadhost with the terrain plug-in on DRAWING and SCRIPT, saving to SAVED;
// a run longer than a minute is killed (status 124).
HostRun runGetZ(const std::string& drawing, const std::string& script, const std::string& saved) {
    return runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH + " --save " + saved, script);
}

void setReal(const ACHAR* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
}

void addCircle(double x, double y, double z) {
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* circle = new AcDbCircle(AcGePoint3d(x, y, z), AcGeVector3d::kZAxis, 0.5);
    AcDbObjectId id;
    EXPECT_EQ(space->appendAcDbEntity(id, circle), Acad::eOk);
    circle->close();
    space->close();
}

// The text heights and strings of the elevation labels of the current drawing.
std::vector<std::pair<double, std::wstring>> labels() {
    std::vector<std::pair<double, std::wstring>> out;
    for (const Label& label : Labels()) out.emplace_back(label.height, label.text);
    return out;
}

struct Case {
    const char* name;
    std::function<void()> draw;  // makes the drawing in the current document
    std::string script;
    std::vector<std::string> said;  // each on the command line
    int status;
    std::vector<double> labelHeights;  // the new labels in the saved drawing
};

// Case parameters print as their names.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void sample() {
    std::wstring error;
    ASSERT_TRUE(openDrawing(SAMPLE_PATH, error));
}

std::function<void()> sampleWith(const ACHAR* name, double value) {
    return [=] {
        sample();
        setReal(name, value);
    };
}

// Spot heights on layer 0 around the origin; the script picks the first.
std::function<void()> spots(std::vector<std::array<double, 3>> points) {
    return [=] {
        for (const auto& p : points) addCircle(p[0], p[1], p[2]);
    };
}

// The labels in AFTER that are not in BEFORE.
std::vector<std::pair<double, std::wstring>> added(std::vector<std::pair<double, std::wstring>> before,
                                                   const std::vector<std::pair<double, std::wstring>>& after) {
    std::vector<std::pair<double, std::wstring>> out;
    for (const auto& label : after) {
        auto it = std::find(before.begin(), before.end(), label);
        if (it != before.end()) before.erase(it);
        else out.push_back(label);
    }
    return out;
}

// Makes the case's drawing, runs cadhost on it and reads the saved drawing
// back; a run that fails must have saved nothing.
void runCase(const Case& c) {
    c.draw();
    const std::string drawing = tempPath("in.dxf"), saved = tempPath("out.dxf");
    std::wstring error;
    ASSERT_TRUE(saveDrawing(drawing, error));
    const auto before = labels();
    std::remove(saved.c_str());

    const HostRun r = runGetZ(drawing, c.script, saved);
    EXPECT_EQ(r.status, c.status) << r.out;
    for (const std::string& s : c.said) EXPECT_THAT(r.out, HasSubstr(s));
    if (c.status != 0) {  // a failed script saves nothing
        EXPECT_FALSE(std::ifstream(saved).good());
        return;
    }

    ASSERT_TRUE(openDrawing(saved, error)) << std::string(error.begin(), error.end());
    const auto written = added(before, labels());
    ASSERT_EQ(written.size(), c.labelHeights.size()) << r.out;
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i].first, c.labelHeights[i]);
        EXPECT_TRUE(std::isfinite(std::stod(std::string(written[i].second.begin(), written[i].second.end()))));
    }
}

// Picks that find no model, settings out of range and odd answers.
const std::string kLabelAt = "500200,3400100\n";
// Scale Enter, terrain layer, then the label height as given.
const std::string kStart = "GETZ_T2\n\n" + kTerrainPick + "\n";
const std::string kOnSpots = "GETZ_T2\n\n0.5,0\n\n1,1\n\n";
const std::string kNoModel = "搜索范围内的地形不足以构成三角网(至少需要三个不共线的点), 未标注\n(c)";
const Case kCases[] = {
    {"TEXTSIZE -1", sampleWith(L"TEXTSIZE", -1), kStart + "\n2\n" + kLabelAt + "\n",
     {"字高 -1 超出范围(0.001 到 10000), 请给定字高\n给定字高: \nRequires numeric value\n给定字高: 2"}, 0, {2}},
    {"TEXTSIZE 0", sampleWith(L"TEXTSIZE", 0), kStart + "2\n" + kLabelAt + "\n",
     {"字高 0 超出范围(0.001 到 10000), 请给定字高\n给定字高: 2"}, 0, {2}},
    {"TEXTSIZE 1e-300", sampleWith(L"TEXTSIZE", 1e-300), kStart + "2\n" + kLabelAt + "\n",
     {"字高 1e-300 超出范围"}, 0, {2}},
    {"TEXTSIZE 1e308", sampleWith(L"TEXTSIZE", 1e308), kStart + "2\n" + kLabelAt + "\n",
     {"字高 1e+308 超出范围"}, 0, {2}},
    {"USERR4 1e15", sampleWith(L"USERR4", 1e15), "GETZ_T2\n\n1000\n" + kTerrainPick + "\n\n" + kLabelAt + "\n",
     {"USERR4 中的比例 1:1e+18 不可用, 请给定比例\n给定比例: \nRequires an integer value\n给定比例: 1000",
      "比例: 1:1000,"},
     0, {1.5}},
    {"typed height 1e308", sample, kStart + "1e308\n",
     {"给定字高<1.50>: 1e308\n输入值应介于 0.0010 到 10000.0000 间"}, 0, {}},
    {"typed height 1e308, then the script goes on", sample, kStart + "1e308\n" + kLabelAt,
     {"输入值应介于 0.0010 到 10000.0000 间\nCommand: 500200,3400100\nUnknown command"}, 1, {}},
    {"typed non-finite numbers", sample,
     "GETZ_T2\n1e999\n\n" + kTerrainPick + "\ninf\nnan\n\nnan,0\n500200,inf\n" + kLabelAt + "\n",
     {"给定比例<1000>: 1e999\nRequires an integer value", "给定字高<1.50>: inf\nRequires numeric value.",
      ": nan,0\nInvalid point or option keyword.", ": 500200,inf\nInvalid point or option keyword."},
     0, {1.5}},
    {"a pick far from the terrain", sample, kStart + "\n499000,3399000\n" + kLabelAt + "\n",
     {"499000,3399000\n搜索范围内没有地形(高程点、等高线), 未标注\n"}, 0, {1.5}},
    {"a pick off the model", sample, kStart + "\n500405,3400150\n" + kLabelAt + "\n",
     {"500405,3400150\n1 个点不在地形三角网范围内, 未标注\n"}, 0, {1.5}},
    {"too many samples along a line", sample, kStart + "\nb\n500090,3400277.5\n1e-9\n" + kLabelAt + "\n",
     {"给定距离(m)<20.00>: 1e-9\n距离过小, 线上的点将多于 1000000 个, 未标注\n"}, 0, {1.5}},
    {"too many samples along station lines", sample, kStart + "\nb\na\nALL\n\n1e-9\n" + kLabelAt + "\n",
     {"给定距离(m)<20.00>: 1e-9\n距离过小, 4 条桩号线上的点将多于 1000000 个, 未标注\n"}, 0, {1.5}},
    {"no station line selected", sample, kStart + "\nb\na\n\n" + kLabelAt + "\n",
     {"Select objects: \n没有选到桩号线(ZH 层上的直线), 未标注\n"}, 0, {1.5}},
    {"a terrain of one point", spots({{0, 0, 10}}), kOnSpots, {kNoModel}, 0, {}},
    {"identical points", spots({{0, 0, 10}, {0, 0, 10}, {0, 0, 11}}), kOnSpots, {kNoModel}, 0, {}},
    {"collinear points", spots({{0, 0, 10}, {5, 5, 11}, {10, 10, 12}}), kOnSpots, {kNoModel}, 0, {}},
    {"GetZ factor 1e308", sample, "(GetZ '((500240.0 3400180.0)) 1" + kWindow + "1e308)\n",
     {"乘以比例 1e+308 超出数值范围, 未标注\nnil"}, 0, {}},
    {"GetZ with TEXTSIZE -1", sampleWith(L"TEXTSIZE", -1), "(GetZ '((500240.0 3400180.0)) 1" + kWindow + "1.0)\n",
     {"TEXTSIZE -1 不宜作标注字高, 改用 2.5\n(("}, 0, {2.5}},
    {"MOVE by a point not a number", sample, "MOVE\n" + kTerrainPick + "\n\nnan,0\n\n", {}, 0, {}},
};

// Each case makes its drawing in a session of its own, saves it, runs
// cadhost on it and reads the saved drawing back.
class GetZThroughCadhost : public HostSession, public ::testing::WithParamInterface<Case> {};

TEST_P(GetZThroughCadhost, SaysWhyEndsRightAndSavesADrawingThatReadsBack) { runCase(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, GetZThroughCadhost, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace

namespace {

// A spot height as a circle of radius 0.5 on layer TERRAIN: own (X, Y, Z)
// about NORMAL (the groups 210 to 230, none for the world's z).
std::string spotHeight(double x, double y, double z, const std::string& normal = "") {
    return "0\nCIRCLE\n8\nTERRAIN\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n" +
           std::to_string(z) + "\n40\n0.5\n" + normal;
}

}  // namespace

// A spot height stored mirrored (normal (0, 0, -1), its own x and z against
// the world's) enters the model where it lies in the world.
TEST(GetZOnAMirroredSpotHeight, AnswersItsHeightWhereItLies) {
    for (const double x0 : {0.0, 500000.0}) {
        const double y0 = x0 == 0.0 ? 0.0 : 3400000.0;
        SCOPED_TRACE(x0);
        const std::string drawing = tempPath("mirrored.dxf");
        std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n" + spotHeight(x0, y0, 10) +
                                      spotHeight(x0 + 100, y0, 10) + spotHeight(x0 + 100, y0 + 100, 10) +
                                      spotHeight(x0, y0 + 100, 10) +
                                      spotHeight(-(x0 + 50), y0 + 50, -20, "210\n0\n220\n0\n230\n-1\n") +
                                      "0\nENDSEC\n0\nEOF\n";
        char script[200];
        std::snprintf(script, sizeof script,
                      "(GetZ '((%.1f %.1f)) 0 '(%.1f %.1f 0.0) '(%.1f %.1f 0.0) \"TERRAIN\" 1.0)\n", x0 + 50, y0 + 50,
                      x0 - 10, y0 - 10, x0 + 110, y0 + 110);
        const HostRun r = runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH, script);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_THAT(r.out, HasSubstr(" 20.0))")) << r.out;
    }
}

// A spline contour whose knots are scaled or offset gives GetZ the answers
// its twin of plain knots gives (a fault mended: scaled by 1e200 it was left
// out without a word, by 1e-200 as "A contour inf long").
TEST(GetZOnASplineContour, KnotsScaledOrOffsetGiveItsTwinsAnswers) {
    const struct {
        double scale, offset;
    } cases[] = {{1, 0}, {1e-200, 0}, {1e200, 0}, {1, 1000}};
    std::string twin;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.offset);
        std::string spline = "0\nSPLINE\n8\nTERRAIN\n100\nAcDbEntity\n100\nAcDbSpline\n70\n8\n71\n3\n72\n9\n73\n5\n";
        char value[64];
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 2.0, 2.0, 2.0}) {
            std::snprintf(value, sizeof value, "%.17g", c.offset + c.scale * k);
            spline += std::string("40\n") + value + "\n";
        }
        for (const auto& [x, y] : {std::pair{500000.0, 3400050.0}, {500030.0, 3400070.0}, {500060.0, 3400030.0},
                                   {500080.0, 3400060.0}, {500100.0, 3400050.0}})
            spline += "10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n14.0\n";
        const std::string drawing = tempPath("spline-contour.dxf");
        std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n" + spotHeight(500000, 3400000, 6) +
                                      spotHeight(500100, 3400000, 6) + spotHeight(500100, 3400100, 6) +
                                      spotHeight(500000, 3400100, 6) + spline + "0\nENDSEC\n0\nEOF\n";
        const HostRun r = runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH,
                                     "(GetZ '((500040.0 3400040.0) (500070.0 3400060.0)) 0 '(499990.0 3399990.0 0.0) "
                                     "'(500110.0 3400110.0 0.0) \"TERRAIN\" 1.0)\n");
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_THAT(r.out, Not(HasSubstr("contour"))) << r.out;
        if (twin.empty()) twin = r.out;
        EXPECT_EQ(r.out, twin);
    }
    // The contour counts: without it every answer is the corners' 6.
    EXPECT_THAT(twin, Not(HasSubstr("6.0 6.0")));
}
