// CHGCD_T2: its prompts and what it leaves in the drawing.
#include <gmock/gmock.h>

#include "commands.h"
#include "converterdrawing.h"
#include "cadhost/view.h"
#include "db/point.h"

using ::testing::HasSubstr;

namespace {

class ChgcdCommand : public ConverterDrawing {};

TEST_F(ChgcdCommand, PointsTakeTheirLabelsAndLonelyLabelsBecomePoints) {
    const AcDbObjectId point = add(new AcDbPoint({0, 0, 0}));
    const AcDbObjectId label = addText(1, 0, L"10.5");
    addText(40, 0, L"11");
    answers({L"", L"0.2", L"11", L"", L"ALL", L""});
    Cmd_CHGCD_T2();
    const std::wstring t = cadhost::transcript();
    EXPECT_THAT(t, HasSubstr(L"\n给定比例1:<1000>: "));
    EXPECT_THAT(t, HasSubstr(L"\n给定高程点半径<0.15>: 0.2"));
    EXPECT_THAT(t, HasSubstr(L"\n搜索半径系数 <1>: 11\n输入值应介于"));
    EXPECT_THAT(t, HasSubstr(L"\n选择高程点、高程标签"));
    const auto all = circles();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].centre, AcGePoint3d(0, 0, 10.5));
    EXPECT_EQ(all[0].radius, 0.2);
    EXPECT_EQ(all[0].label, handleOf(label));
    EXPECT_EQ(all[1].centre, AcGePoint3d(40, 0, 11));
    AcDbEntity* e = nullptr;
    EXPECT_EQ(acdbOpenAcDbEntity(e, point, AcDb::kForRead), Acad::eWasErased);
}

// A label too long for a real (or whose value at the scale is beyond the
// reals) gives no elevation: it is not used, and the command line says how
// many there were, once.
TEST_F(ChgcdCommand, LabelsBeyondTheRealsAreNotUsed) {
    const std::wstring huge = L"1" + std::wstring(400, L'0');
    for (const double x0 : {0.0, 500000.0}) {
        cadhost::endSession();
        cadhost::startSession();
        db = acdbHostApplicationServices()->workingDatabase();
        const double y0 = x0 == 0.0 ? 0.0 : 3400000.0;
        add(new AcDbPoint({x0, y0, 0}));
        addText(x0 + 1, y0, huge.c_str());  // nearer than the good label
        addText(x0 + 1.5, y0, L"12.5");
        addText(x0 + 40, y0, (L"-" + huge).c_str());  // alone
        addElevationBlock({x0 + 80, y0, 3.0}, 1.0, {{L"ZS", huge.c_str()}, {L"XS", L"5"}});
        answers({L"", L"0.2", L"", L"ALL", L""});
        Cmd_CHGCD_T2();
        const auto all = circles();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].centre, AcGePoint3d(x0, y0, 12.5));
        EXPECT_EQ(all[1].centre, AcGePoint3d(x0 + 80, y0, 3.0));  // the block's own height
        const std::wstring t = cadhost::transcript();
        const std::wstring said = L"\n3 个高程标签的数值超出范围, 未使用";
        EXPECT_THAT(t, HasSubstr(said));
        EXPECT_EQ(t.find(said), t.rfind(said));
    }
}

TEST_F(ChgcdCommand, EscapeOrARadiusOfZeroChangesNothing) {
    add(new AcDbPoint({0, 0, 0}));
    addText(1, 0, L"10.5");
    for (auto typed : {std::initializer_list<const wchar_t*>{L"", L"0"}, {L"", L"", L"<esc>"}, {L"<esc>"},
                       {L"", L"", L"", L"<esc>"}}) {
        cadhost::clearInput();
        answers(typed);
        Cmd_CHGCD_T2();
        EXPECT_TRUE(circles().empty());
        EXPECT_EQ(entityCount(), 2);
    }
    EXPECT_THAT(cadhost::transcript(), HasSubstr(L"\n输入值应大于 0.0000 且不大于 5.0000"));
}

// Spot heights as such blocks are made (a circle and an ELEV attribute
// definition, which the host keeps as read), referenced turned, scaled alike
// and unevenly, mirrored and in another plane with their ELEV attributes,
// near the origin and at survey coordinates: a window round them all finds
// each, and each becomes an elevation point at its height.
TEST_F(ChgcdCommand, TurnedScaledAndMirroredSpotHeightBlocksAreFoundByAWindow) {
    for (const AcGeVector3d at : {AcGeVector3d(0, 0, 0), AcGeVector3d(500000, 3400000, 0)}) {
        cadhost::endSession();
        cadhost::startSession();
        db = acdbHostApplicationServices()->workingDatabase();
        cadhost::showView(at.x + 50, at.y, 100, 200);
        const std::vector<AcGePoint3d> places = addPlacedSpotHeights(at);
        const std::wstring lo = std::to_wstring(at.x - 5) + L"," + std::to_wstring(at.y - 5);
        const std::wstring hi = std::to_wstring(at.x + 50) + L"," + std::to_wstring(at.y + 5);
        answers({L"", L"0.2", L"", L"W", lo.c_str(), hi.c_str(), L""});
        Cmd_CHGCD_T2();
        const auto all = circles();
        ASSERT_EQ(all.size(), places.size()) << at.x;
        for (size_t k = 0; k < places.size(); ++k) {
            EXPECT_LT(all[k].centre.distanceTo(places[k] + AcGeVector3d(0, 0, 10.5 + static_cast<double>(k))), 1e-9)
                << at.x << " " << k;
        }
    }
}

}  // namespace
