// GETZ_T2 where the plain reading of its dialogue goes wrong: a stored scale
// below 1:1, a scale that does not come out whole in thousandths, a terrain
// layer that cannot be read, and terrain that gives no triangulation.
#include <gmock/gmock.h>

#include "cadhost/database.h"
#include "db/adsname.h"
#include "ed/sysvars.h"
#include "liveentities.h"
#include "planeterrain.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class GetZDialogue : public PlaneTerrain {
protected:
    static double Userr4() {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(L"USERR4", &rb), RTNORM);
        return rb.resval.rreal;
    }
    static void SetUserr4(double value) {
        resbuf rb{};
        rb.restype = RTREAL;
        rb.resval.rreal = value;
        ASSERT_EQ(acedSetVar(L"USERR4", &rb), RTNORM);
    }
    // The entities of model space.
    int EntityCount() {
        return static_cast<int>(LiveEntities().size());
    }
};

// A stored scale below 1:1 would be offered as 1:0, and Enter would store a
// scale of 0, by which lengths are then divided.
TEST_F(GetZDialogue, AStoredScaleBelowOneToOneIsNotOffered) {
    SetUserr4(0.0004);
    const std::wstring said = Run(L"GETZ_T2\n\n0.5,0\n1\n\n");
    EXPECT_THAT(said, Not(HasSubstr(L"给定比例<0>")));
    EXPECT_THAT(said, Not(HasSubstr(L"比例: 1:0,")));
    EXPECT_GT(Userr4(), 0.0009);
}

// 1001 / 1000 * 1000 is 1000.9999999999999: the status line rounds it.
TEST_F(GetZDialogue, TheStatusLineShowsTheScaleAsGiven) {
    const std::wstring said = Run(L"GETZ_T2\n1001\n0.5,0\n1\n\n");
    EXPECT_THAT(said, HasSubstr(L"当前地形图层为: T, 比例: 1:1001, 字高1.00"));
    EXPECT_DOUBLE_EQ(Userr4(), 1.001);
}

// A picked entity that cannot be read leaves no terrain layer: the status
// line names none, every layer is searched, and the next run asks again.
TEST_F(GetZDialogue, ATerrainLayerThatCannotBeReadIsNone) {
    ads_name name;
    ASSERT_EQ(acdbEntNext(nullptr, name), RTNORM);  // the spot height at (-20, -20)
    AcDbObjectId spot;
    ASSERT_EQ(acdbGetObjectId(spot, name), Acad::eOk);
    cadhost::failOpen(spot, Acad::eWasOpenForWrite);
    std::wstring said = Run(L"GETZ_T2\n1000\n-19.5,-20\n1\n30,30\n\n");
    cadhost::clearDatabaseFaults();
    EXPECT_THAT(said, HasSubstr(L"当前地形图层为: , 比例: 1:1000, 字高1.00"));
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, acFormat(L"%.2f", Ground(30, 30)));
    said = Run(L"GETZ_T2\n1000\n0.5,0\n\n");
    EXPECT_THAT(said, HasSubstr(L"确定层选择等高线或高程点"));
}

// Two spot heights alone make no terrain model: no label, nothing added.
TEST_F(GetZDialogue, TerrainWithoutATriangulationLabelsNothing) {
    for (double x : {1000.0, 1010.0}) {
        auto* spot = new AcDbCircle({x, 1000, 5}, AcGeVector3d::kZAxis, 0.5);
        spot->setLayer(L"T");
        add(spot);
    }
    const int before = EntityCount();
    Run(L"GETZ_T2\n1000\n0.5,0\n1\n1005,1000\n");
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(EntityCount(), before);
}

}  // namespace
