// CHGC_T2: the terrain-layer dialogue, the layer states it leaves, and the
// conversion onto one terrain layer.
#include <gmock/gmock.h>

#include "commands.h"
#include "converterdrawing.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline3d.h"
#include "db/spline.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class ChgcCommand : public ConverterDrawing {
protected:
    void SetUp() override {
        ConverterDrawing::SetUp();
        a = addLayer(L"A");
        b = addLayer(L"B");
        locked = addLayer(L"LOCKED", LayerState::locked);
        frozen = addLayer(L"FROZEN", LayerState::frozen);
        off = addLayer(L"OFF", LayerState::off);
        addContour(10, 4.0, a);
        addContour(20, 5.0, a);
        addCircle(30, 0, 6.0, b);
    }
    AcDbObjectId addContour(double x, double z, AcDbObjectId layer) {
        auto* pl = new AcDbPolyline;
        pl->addVertexAt(0, {x, 0});
        pl->addVertexAt(1, {x, 10});
        pl->setElevation(z);
        return onLayer(pl, layer);
    }
    struct State {
        bool off, frozen, locked;
        bool operator==(const State& o) const { return off == o.off && frozen == o.frozen && locked == o.locked; }
    };
    std::vector<State> states() {
        std::vector<State> out;
        for (AcDbObjectId id : {a, b, locked, frozen, off}) {
            AcDbLayerTableRecord* layer = nullptr;
            acdbOpenObject(layer, id, AcDb::kForRead);
            out.push_back({layer->isOff(), layer->isFrozen(), layer->isLocked()});
            layer->close();
        }
        return out;
    }
    const std::vector<State> kBefore = {{false, false, false}, {false, false, false}, {false, false, true},
                                        {false, true, false}, {true, false, false}};
    AcDbObjectId a, b, locked, frozen, off;
};

TEST_F(ChgcCommand, TheLayerListGrowsAndShrinks) {
    answers({L"10,5", L"20,5", L"10,5", L"30.5,0", L"U", L"U", L"U", L""});
    Cmd_CHGC_T2();
    const std::wstring t = cadhost::transcript();
    EXPECT_THAT(t, HasSubstr(L"\n选择了 <A> ,共1个图层视为地形图层"));
    EXPECT_THAT(t, HasSubstr(L"\n选择了 <A> <B> ,共2个图层视为地形图层"));
    EXPECT_THAT(t, HasSubstr(L"\n选择了  A ,共1个图层作为地形图层"));
    // The third U restored the first prompt, whose Enter ends the command.
    EXPECT_THAT(t, ::testing::EndsWith(L"\n选择等高线或高程点确定打开的层,关闭其他层<退出>: "));
    EXPECT_EQ(states(), kBefore);
    EXPECT_EQ(circles()[0].layer, L"B");
}

TEST_F(ChgcCommand, NoAndEscapeGiveEveryLayerItsStateBack) {
    // N: the layers as they were, and the picking starts again; then Y and
    // Esc at the scale.
    answers({L"10,5", L"", L"N", L"30.5,0", L"", L"Y", L"<esc>"});
    Cmd_CHGC_T2();
    EXPECT_THAT(cadhost::transcript(), HasSubstr(L"关闭层是否正确?(Y or N)<Y>: N"));
    EXPECT_EQ(states(), kBefore);
    // Esc at the question itself.
    answers({L"10,5", L"", L"<esc>"});
    Cmd_CHGC_T2();
    EXPECT_EQ(states(), kBefore);
}

TEST_F(ChgcCommand, EverythingEndsOnTheLayerOfTheContourWithTheSmallestX) {
    onLayer(new AcDbPoint({40, 0, 7.0}), b);
    add(new AcDbPoint({45, 0, 7.0}));  // on a layer switched off: ALL selects it too
    const AcDbObjectId breakLine =
        add(new AcDb3dPolyline(AcDb::k3dSimplePoly, AcGePoint3dArray{{70, 0, 5}, {75, 3, 6}, {80, 0, 8}}));
    addCircle(30, 0, 6.0002, b);  // a duplicate of the circle, within 0.001
    addText(50, 0, L"8.5", 1.0, b);
    AcGePoint3dArray controls;
    for (double x : {60.0, 61.0, 62.0, 63.0}) controls.append({x, x - 60, 9.0});
    AcGeDoubleArray knots;
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) knots.append(k);
    const AcDbObjectId spline =
        onLayer(new AcDbSpline(3, false, false, false, controls, knots, AcGeDoubleArray()), b);
    answers({L"30.5,0", L"10,5", L"", L"", L"", L"0.2", L"ALL", L""});
    Cmd_CHGC_T2();
    // A spline contour is selected and collected like the polylines.
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, spline, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->layerId(), a);
    EXPECT_EQ(xdataString(e, L"原图层"), L"B");
    e->close();
    ASSERT_EQ(acdbOpenAcDbEntity(e, breakLine, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->layerId(), a);
    EXPECT_EQ(xdataString(e, L"原图层"), L"0");
    e->close();
    const auto all = circles();
    ASSERT_EQ(all.size(), 3u);
    for (const Circle& c : all) {
        EXPECT_EQ(c.layer, L"A");
        EXPECT_EQ(c.radius, 0.2);
    }
    EXPECT_EQ(all[0].former, L"B");
    EXPECT_EQ(all[1].former, L"B");
    EXPECT_EQ(all[2].former, L"0");
    // The switched layers stay as the user accepted them, locks and freezes untouched.
    const std::vector<State> after = states();
    EXPECT_TRUE(after[2].off && after[2].locked);
    EXPECT_TRUE(after[3].off && after[3].frozen);
    EXPECT_FALSE(after[0].off || after[1].off);
}

TEST_F(ChgcCommand, OnlyTextsLeaveTheDrawingAsItWas) {
    const AcDbObjectId text = addText(50, 0, L"8.5", 1.0, b);
    answers({L"30.5,0", L"", L"", L"", L"", L"W", L"49,-1", L"60,5", L""});
    Cmd_CHGC_T2();
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, text, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(e->layerId(), b);
    e->close();
    EXPECT_EQ(states(), kBefore);  // nothing converted: the layers come back
}

}  // namespace
