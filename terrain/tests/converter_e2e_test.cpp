// End to end through cadhost: a survey drawing whose heights live only in
// labels and elevation blocks is brought to the terrain plug-in's convention
// by CHGCD_T2 and CHGC_T2, and GetZ then reads the true ground off it.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "base/wformat.h"
#include "cadhost/drawings.h"
#include "cadhostrun.h"
#include "converterdrawing.h"
#include "db/line.h"
#include "db/point.h"
#include "surface.h"

namespace {

// The ENTITIES section of a saved drawing.
std::string entitiesOf(const std::string& path) {
    std::ifstream in(path);
    const std::string dxf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = dxf.find("\nENTITIES\n");
    return from == std::string::npos ? std::string() : dxf.substr(from, dxf.find("\nENDSEC\n", from) - from);
}

std::wstring label(double z) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", z);
    return cadhost::fromUtf8(text);
}

class ConverterEndToEnd : public ConverterDrawing {
protected:
    // Elevation points of four kinds on a 20 m grid, all at z 0, with their
    // heights in labels beside them (or in the attribute of a scaled block),
    // and labels on their own between them.
    void drawSurvey() {
        const AcDbObjectId points = addLayer(L"GCD"), labels = addLayer(L"GCD_TEXT");
        int kind = 0;
        for (double x = 20; x <= 380; x += 20) {
            for (double y = 20; y <= 280; y += 20, ++kind) {
                const double px = sample::kOriginX + x, py = sample::kOriginY + y;
                const double z = sample::Elevation(px, py);
                known.push_back({px, py});
                switch (kind % 4) {
                    case 0: addCircle(px, py, 0.0, points); break;
                    case 1: onLayer(new AcDbPoint({px, py, 0.0}), points); break;
                    case 2: onLayer(new AcDbArc({px, py, 0.0}, 0.5, 0.0, 3.0), points); break;
                    case 3: addElevationBlock({px, py, 0.0}, 0.4, {{L"ELEV", label(z).c_str()}}, points); break;
                }
                if (kind % 4 != 3) addText(px + 0.8, py - 0.5, label(z).c_str(), 1.5, labels);
                if (kind % 5 == 0) {
                    lonely.push_back({px + 10, py + 10});
                    addText(px + 10, py + 10, label(sample::Elevation(px + 10, py + 10)).c_str(), 1.5, labels);
                }
            }
        }
    }
    std::vector<sample::Point> known, lonely;
};

// The z of every point of GetZ's answer "((x y z) ...)", in order.
std::vector<double> elevationsOf(std::string answer) {
    answer = answer.substr(0, answer.find('\n', 1));
    for (char& c : answer)
        if (c == '(' || c == ')') c = ' ';
    std::istringstream in(answer);
    std::vector<double> out;
    double x = 0, y = 0, z = 0;
    while (in >> x >> y >> z) out.push_back(z);
    return out;
}

TEST_F(ConverterEndToEnd, LabelledPointsTakeTheirHeightsAndGetzReadsThem) {
    drawSurvey();
    const std::string drawing = ::testing::TempDir() + "converter_survey.dxf";
    const std::string once = ::testing::TempDir() + "converter_once.dxf";
    const std::string twice = ::testing::TempDir() + "converter_twice.dxf";
    const std::string labelled = ::testing::TempDir() + "converter_labelled.dxf";
    std::wstring error;
    ASSERT_TRUE(cadhost::saveDrawing(drawing, error));

    const std::string load = std::string("--load ") + TERRAVALE_PATH;
    // CHGCD_T2: 1:1000, radius 0.5, factor 1, everything. CHGC_T2: the
    // terrain layers are those of the first circle and of its label.
    const double x0 = sample::kOriginX + 20, y0 = sample::kOriginY + 20;
    char picks[128];
    std::snprintf(picks, sizeof picks, "%.3f,%.3f\n%.3f,%.3f\n", x0 + 0.5, y0, x0 + 1.0, y0 - 0.1);
    const std::string convert = std::string("CHGCD_T2\n\n0.5\n\nALL\n\nCHGC_T2\n") + picks + "\nY\n\n0.5\nALL\n\n";
    std::string getz = "(GetZ '(";
    for (const auto& list : {known, lonely})
        for (const sample::Point& p : list) getz += "(" + std::to_string(p.x) + " " + std::to_string(p.y) + ") ";
    getz += ") 0 '(500000.0 3400000.0 0.0) '(500400.0 3400300.0 0.0) \"GCD\" 1.0)\n";

    const HostRun first = runCadhost("--open " + drawing + " " + load + " --save " + once, convert + getz);
    ASSERT_EQ(first.status, 0) << first.out;
    const std::string& out = first.out;
    const std::vector<double> z = elevationsOf(out.substr(out.rfind("\n((")));
    ASSERT_EQ(z.size(), known.size() + lonely.size()) << out.substr(out.size() - 2000);
    size_t i = 0;
    for (const auto& list : {known, lonely})
        for (const sample::Point& p : list) {
            EXPECT_NEAR(z[i], sample::Elevation(p.x, p.y), 0.006) << i;
            ++i;
        }

    // A second run of both commands finds every entity converted already
    // (only the layer switching of CHGC_T2 shows).
    const HostRun second = runCadhost("--open " + once + " " + load + " --save " + twice, convert);
    EXPECT_EQ(second.status, 0) << second.out;
    EXPECT_FALSE(entitiesOf(once).empty());
    EXPECT_EQ(entitiesOf(once), entitiesOf(twice));

    // GETZ_T2 (terrain layer picked on the first circle) labels the ground at
    // the circle made from the first lonely label: one more text of its value.
    char getzT2[256];
    std::snprintf(getzT2, sizeof getzT2, "GETZ_T2\n\n%.3f,%.3f\n\n%.3f,%.3f\n\n", x0 + 0.5, y0, lonely[0].x,
                  lonely[0].y);
    const std::string written = "\n  1\n" + cadhost::toUtf8(label(sample::Elevation(lonely[0].x, lonely[0].y))) + "\n";
    const auto count = [&written](const std::string& text) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(written, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    const HostRun third = runCadhost("--open " + twice + " " + load + " --save " + labelled, getzT2);
    EXPECT_EQ(third.status, 0) << third.out;
    EXPECT_EQ(count(entitiesOf(labelled)), count(entitiesOf(twice)) + 1);
}

// CHGC_T2 takes its terrain layers only from the kinds its message names: a
// picked line is refused with that message and the pick is asked again.
TEST_F(ConverterEndToEnd, ALinePickedForTheTerrainLayersIsRefused) {
    const double x = sample::kOriginX + 20, y = sample::kOriginY + 20;
    onLayer(new AcDbLine({x - 10, y + 5, 0}, {x + 10, y + 5, 0}), addLayer(L"ROADS"));
    addCircle(x, y, 5.0, addLayer(L"GCD"));
    const std::string drawing = tempPath("line.dxf");
    std::wstring error;
    ASSERT_TRUE(cadhost::saveDrawing(drawing, error));
    char picks[128];
    std::snprintf(picks, sizeof picks, "%.3f,%.3f\n%.3f,%.3f\n", x, y + 5, x + 0.5, y);
    const HostRun r = runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH,
                                 std::string("CHGC_T2\n") + picks + "\n<esc>\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr(
                           "\n只能选取LWPOLYLINE POLYLINE INSERT CIRCLE POINT TEXT ARC 实体\n选择等高线或高程点确定打开的层"));
    EXPECT_THAT(r.out, ::testing::HasSubstr("选择了 <GCD> ,共1个图层视为地形图层"));
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("ROADS")));
}

// A layer name holding an escape sequence and a line feed is shown with
// them escaped: it can neither drive the terminal nor forge a line.
TEST_F(ConverterEndToEnd, ALayerNameCannotWriteToTheTerminal) {
    const double x = sample::kOriginX + 20, y = sample::kOriginY + 20;
    addCircle(x, y, 5.0, addLayer(L"GCD\x1b[2J\nCommand: ERASE\a"));
    const std::string drawing = tempPath("layer.dxf");
    std::wstring error;
    ASSERT_TRUE(cadhost::saveDrawing(drawing, error));
    char pick[64];
    std::snprintf(pick, sizeof pick, "%.3f,%.3f\n", x + 0.5, y);
    const HostRun r = runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH,
                                 std::string("CHGC_T2\n") + pick + "\n<esc>\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("选择了 <GCD\\e[2J\\nCommand: ERASE\\007> ,共1个图层视为地形图层"));
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(r.out.find('\a'), std::string::npos);
    EXPECT_THAT(r.out, ::testing::Not(::testing::HasSubstr("\nCommand: ERASE")));
}

// Spot-height blocks with attributes, turned, scaled, mirrored and in
// another plane, near the origin and at survey coordinates, saved and
// converted through cadhost by CHGCD_T2 with a window round each group: every
// one is read back as an elevation point at its height.
TEST_F(ConverterEndToEnd, PlacedSpotHeightBlocksAreConvertedByAWindow) {
    std::vector<AcGePoint3d> places;
    std::string convert;
    for (const AcGeVector3d at : {AcGeVector3d(0, 0, 0), AcGeVector3d(500000, 3400000, 0)}) {
        const std::vector<AcGePoint3d> placed = addPlacedSpotHeights(at);
        places.insert(places.end(), placed.begin(), placed.end());
        // The view shows the group, and the window is drawn round it.
        char window[128];
        std::snprintf(window, sizeof window, "W\n%.3f,%.3f\n%.3f,%.3f\n", at.x - 5, at.y - 5, at.x + 50, at.y + 5);
        convert += std::string("ZOOM\n") + window + "CHGCD_T2\n\n0.2\n\n" + window + "\n";
    }
    const std::string drawing = tempPath("placed.dxf"), converted = tempPath("placed-out.dxf");
    std::wstring error;
    ASSERT_TRUE(cadhost::saveDrawing(drawing, error));
    const HostRun r = runCadhost("--open " + drawing + " --load " + TERRAVALE_PATH + " --save " + converted, convert);
    ASSERT_EQ(r.status, 0) << r.out;
    cadhost::endSession();
    cadhost::startSession();
    ASSERT_TRUE(cadhost::openDrawing(converted, error));
    db = acdbHostApplicationServices()->workingDatabase();
    const auto all = circles();
    ASSERT_EQ(all.size(), places.size()) << r.out;
    for (size_t k = 0; k < places.size(); ++k)
        EXPECT_LT(all[k].centre.distanceTo(places[k] + AcGeVector3d(0, 0, 10.5 + static_cast<double>(k % 5))), 1e-6)
            << k;
    for (const std::string& file : {drawing, converted}) std::remove(file.c_str());
}

}  // namespace

namespace {

// The sample script of the converter commands runs on the sample sheet.
TEST(ConverterSample, TheScriptConvertsTheSampleSheet) {
    const std::string out = ::testing::TempDir() + "site-converted.dxf";
    std::ifstream in(std::string(SAMPLE_DIR) + "/convert.scr");
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const HostRun r = runCadhost(
        "--open " + std::string(SAMPLE_PATH) + " --load " + TERRAVALE_PATH + " --save " + out, script);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, ::testing::HasSubstr("选择了 <TERRAIN> ,共1个图层视为地形图层"));
    EXPECT_THAT(entitiesOf(out), ::testing::HasSubstr("\nEP_Label\n"));
    std::remove(out.c_str());
}

}  // namespace
