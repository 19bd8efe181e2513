// GETZ_T2 and GetZ on the sample survey sheet, as a surveyor and an AutoLISP
// program use them: the dialogue, the labels written, and elevations checked
// against the smooth surface the sheet was drawn from.
#include <gmock/gmock.h>

#include <cmath>
#include <regex>

#include "base/wformat.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/script.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/database.h"
#include "db/symboltables.h"
#include "elevationlabels.h"
#include "hostsession.h"
#include "loadedmodule.h"
#include "surface.h"

using namespace cadhost;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// A point on the summit's spot-height circle: picks the terrain layer.
constexpr const wchar_t* kTerrainPick = L"500123.292,3400150.332";

class GetZOnTheSample : public HostSession {
protected:
    void SetUp() override {
        HostSession::SetUp();
        ASSERT_NE(LoadedModule(TERRAVALE_PATH), nullptr);
        std::wstring error;
        ASSERT_TRUE(openDrawing(SAMPLE_PATH, error)) << std::string(error.begin(), error.end());
        clearTranscript();
    }

    static std::wstring run(const std::wstring& script) {
        clearTranscript();
        ScriptResult r = runScript(script);
        EXPECT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
        return transcript();
    }
};

TEST_F(GetZOnTheSample, FirstRunAsksEverythingTheSecondOnlyTheScale) {
    const std::wstring first = run(std::wstring(L"GETZ_T2\n1000\n") + kTerrainPick + L"\n\n500200,3400100\n\n");
    EXPECT_THAT(first, HasSubstr(L"给定比例<1000>: 1000"));
    EXPECT_THAT(first, HasSubstr(L"确定层选择等高线或高程点: "));
    EXPECT_THAT(first, HasSubstr(L"给定字高<1.50>: "));
    EXPECT_THAT(first, HasSubstr(L"当前地形图层为: TERRAIN, 比例: 1:1000, 字高1.50"));
    ASSERT_EQ(Labels().size(), 1u);

    const ViewChange before = currentView();
    const std::wstring second = run(L"GETZ_T2\n\n500300,3400200\n\n");
    EXPECT_THAT(second, HasSubstr(L"给定比例<1000>: "));
    EXPECT_THAT(second, Not(HasSubstr(L"确定层选择")));
    EXPECT_THAT(second, Not(HasSubstr(L"给定字高")));
    EXPECT_EQ(Labels().size(), 2u);
    // Enter ends the command with the view as it was.
    EXPECT_NEAR(currentView().centerX, before.centerX, 1e-6);
    EXPECT_NEAR(currentView().height, before.height, 1e-6);
}

TEST_F(GetZOnTheSample, LabelsAreCircleAndTextGroupedAndNeverReadAsTerrain) {
    run(std::wstring(L"GETZ_T2\n\n") + kTerrainPick + L"\n\n500210.5,3400120.25\n500210.5,3400120.25\n\n");
    const auto written = Labels();
    ASSERT_EQ(written.size(), 2u);
    // The second label at the same place reads the same ground, not the first
    // label's circle.
    EXPECT_EQ(written[0].text, written[1].text);
    EXPECT_TRUE(std::regex_match(std::string(written[0].text.begin(), written[0].text.end()),
                                 std::regex(R"(\d+\.\d\d)")));
    EXPECT_NEAR(std::stod(std::string(written[0].text.begin(), written[0].text.end())), written[0].at.z,
                0.006);
}

TEST_F(GetZOnTheSample, ResetAsksEverythingAgainAndRefusesARadiusOutOfRange) {
    const std::wstring out = run(std::wstring(L"GETZ_T2\n\n") + kTerrainPick +
                                 L"\n\nc\n1000\n" + kTerrainPick + L"\n2\n1\n1001\n30\n\n");
    EXPECT_THAT(out, HasSubstr(L"给定比例<1000>: 1000"));  // a reset offers 1:1000
    EXPECT_THAT(out, HasSubstr(L"给定字高<1.50>: 2"));
    EXPECT_THAT(out, HasSubstr(L"给定搜索半径<50>: 1\n输入值应介于"));
    EXPECT_THAT(out, HasSubstr(L": 1001\n输入值应介于"));
    EXPECT_THAT(out, HasSubstr(L"当前地形图层为: TERRAIN, 比例: 1:1000, 字高2.00"));
}

TEST_F(GetZOnTheSample, APickOffTheTerrainWritesNothingSaysWhyAndAsksAgain) {
    // Just beyond the sheet's edge: terrain around, but the point off the model.
    const std::wstring off = run(std::wstring(L"GETZ_T2\n\n") + kTerrainPick + L"\n\n500405,3400150\n500200,3400100\n\n");
    EXPECT_THAT(off, HasSubstr(L"500405,3400150\n1 个点不在地形三角网范围内, 未标注\n"));
    EXPECT_EQ(Labels().size(), 1u);
    // Far from any terrain the window finds nothing: said so, and the next
    // answer is still a point for the command.
    const std::wstring far = run(L"GETZ_T2\n\n499000,3399000\n500200,3400100\n\n");
    EXPECT_THAT(far, HasSubstr(L"499000,3399000\n搜索范围内没有地形(高程点、等高线), 未标注\n"));
    EXPECT_EQ(Labels().size(), 2u);
}

// Points between contours, away from the summits: the model answers the
// drawn surface within a quarter of the 1 m contour interval.
TEST_F(GetZOnTheSample, ElevationsFollowTheSurveyedSurface) {
    const std::vector<std::pair<double, double>> points = {
        {500200.0, 3400100.0}, {500300.0, 3400200.0}, {500050.0, 3400250.0}, {500330.0, 3400060.0},
        {500160.5, 3400090.25}, {500240.0, 3400180.0}, {500080.0, 3400140.0}, {500370.0, 3400240.0}};
    std::wstring list;
    for (auto [x, y] : points) list += cadhost::wformat(L"(%.3f %.3f) ", x, y);
    auto r = evalLispText(L"(GetZ '(" + list + L") 0 '(500000.0 3400000.0 0.0) '(500400.0 3400300.0 0.0) \"TERRAIN\" 1.0)");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.value.items.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const LispValue& p = r.value.items[i];
        ASSERT_TRUE(p.isPoint());
        EXPECT_NEAR(p.items[2].real, sample::Elevation(points[i].first, points[i].second), 0.25) << i;
    }
    // Through the command too.
    run(std::wstring(L"GETZ_T2\n\n") + kTerrainPick + L"\n\n500160.5,3400090.25\n\n");
    const auto written = Labels();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_NEAR(written[0].at.z, sample::Elevation(500160.5, 3400090.25), 0.25);
}

TEST_F(GetZOnTheSample, GetZScalesDropsPointsOffTheModelAndAnswersNilForNothing) {
    const std::wstring window = L" '(500150.0 3400050.0 0.0) '(500300.0 3400200.0 0.0) \"TERRAIN\" ";
    auto once = evalLispText(L"(GetZ '((500240.0 3400180.0)) 0" + window + L"1.0)");
    auto twice = evalLispText(L"(GetZ '((500240.0 3400180.0)) 1" + window + L"2.0)");
    ASSERT_TRUE(once.ok && twice.ok);
    EXPECT_NEAR(twice.value.items[0].items[2].real, 2 * once.value.items[0].items[2].real, 1e-9);
    const auto written = Labels();
    ASSERT_EQ(written.size(), 1u);  // only the call with the flag wrote
    EXPECT_EQ(written[0].text, cadhost::wformat(L"%.2f", twice.value.items[0].items[2].real));
    EXPECT_NEAR(written[0].at.z, once.value.items[0].items[2].real, 1e-9);  // drawn at the ground height

    auto dropped = evalLispText(L"(GetZ '((500240.0 3400180.0) (600000.0 3400180.0)) 0" + window + L"1.0)");
    EXPECT_EQ(dropped.value.items.size(), 1u);
    // A window with no terrain in it: nil, never the points unchanged.
    auto empty = evalLispText(
        L"(GetZ '((500240.0 3400180.0)) 0 '(600000.0 3500000.0 0.0) '(600010.0 3500010.0 0.0) \"TERRAIN\" 1.0)");
    EXPECT_TRUE(empty.value.isNil());
    // A single spot height in the window (the summit's), and a terrain layer with nothing on it: nil too.
    EXPECT_TRUE(evalLispText(L"(GetZ '((500123.3 3400149.8)) 0 '(500122.7 3400149.2 0.0) '(500123.9 3400150.4 0.0) "
                             L"\"TERRAIN\" 1.0)")
                    .value.isNil());
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* nothing = new AcDbLayerTableRecord;
    nothing->setName(L"EMPTY");
    ASSERT_EQ(layers->add(nothing), Acad::eOk);
    nothing->close();
    layers->close();
    EXPECT_TRUE(evalLispText(L"(GetZ '((500240.0 3400180.0)) 0" + window.substr(0, window.rfind(L"\"TERRAIN\"")) +
                             L"\"EMPTY\" 1.0)")
                    .value.isNil());
    // The factor must be a real.
    EXPECT_TRUE(evalLispText(L"(GetZ '((500240.0 3400180.0)) 0" + window + L"1)").value.isNil());

    // One answer each: the list, or nil.
    Invocation inv;
    ASSERT_TRUE(invokeLispFunction(L"GetZ",
                                   {evalLispText(L"'((500240.0 3400180.0))").value, LispValue::fromInt(0),
                                    evalLispText(L"'(500150.0 3400050.0 0.0)").value,
                                    evalLispText(L"'(500300.0 3400200.0 0.0)").value, LispValue::fromString(L"TERRAIN"),
                                    LispValue::fromReal(1.0)},
                                   inv));
    EXPECT_EQ(inv.answer, Invocation::Answer::Value);
    EXPECT_EQ(inv.answers, 1);
    ASSERT_TRUE(invokeLispFunction(L"GetZ", {}, inv));
    EXPECT_EQ(inv.answer, Invocation::Answer::Nil);
    EXPECT_EQ(inv.answers, 1);
}

}  // namespace
