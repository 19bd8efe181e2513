// UI_FindInvalidElevate: sample values of entity elevations, the list dialog's
// labels, bounds, range filter and inversion, and the selection set answered.
#include "dialogfixture.h"
#include "db/circle.h"
#include "db/line.h"
#include "db/point.h"
#include "db/polyline.h"
#include "db/polyline3d.h"
#include "elevationlist.h"
#include "newpolyline.h"

using namespace cadhost;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Each wchar_t is cast to one char, so only ASCII text survives; here it only labels failure
// messages.
std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

class ElevationList : public LibraryDialogs {
protected:
    // A circle at each elevation, all in the set SS.
    std::vector<AcDbObjectId> circles(std::initializer_list<double> elevations) {
        std::vector<AcDbObjectId> out;
        double x = 0;
        // Circles start at x = 10 and step 10 along x, each centred at its elevation on z.
        for (double z : elevations) out.push_back(add(new AcDbCircle({x += 10, 0, z}, AcGeVector3d::kZAxis, 1.0)));
        // SS holds every entity in the drawing, not only these circles.
        EXPECT_TRUE(evalLispText(L"(setq ss (ssget \"X\"))").ok);
        return out;
    }
    // Both helpers read list control 110 of the most recent dialog: its labels and its selection
    // flags.
    static std::vector<std::wstring> listed() { return lastDialog().control(110)->items; }
    static std::vector<bool> chosen() { return lastDialog().control(110)->selected; }
};

TEST_F(ElevationList, SampleValuesAreElevationsOverTheInterval) {
    const std::vector<AcDbObjectId> ids = circles({10, 10.5, 11});
    // With interval 0.5 the elevations 10, 10.5 and 11 list as 20, 21 and 22, each elevation
    // divided by the interval.
    ASSERT_TRUE(call(L"(UI_FindInvalidElevate 0.5 (ssget \"X\"))", {L"<esc>"}).ok);
    EXPECT_THAT(listed(), ElementsAre(L"20.000", L"21.000", L"22.000"));
    for (const wchar_t* form : {L"(UI_FindInvalidElevate 1.0 ss)", L"(UI_FindInvalidElevate 0.0 (ssget \"X\"))",
                                L"(UI_FindInvalidElevate -2.0 (ssget \"X\"))"}) {
        // Intervals of 0.0 and -2.0 list the same labels as 1.0; choosing 10.500 and confirming
        // answers a set holding only the second circle.
        const LispEvalResult r = call(form, {L"<select 110 10.500>", L"<click 确定>"});
        ASSERT_TRUE(r.ok) << Narrow(form);
        EXPECT_THAT(listed(), ElementsAre(L"10.000", L"10.500", L"11.000"));
        EXPECT_THAT(members(r.value), ElementsAre(ids[1]));
    }
}

TEST_F(ElevationList, EqualSamplesAreOneItemThatAnswersEveryEntity) {
    // Two circles share elevation 3 and become one item; the polylines at 5, the line at 7 and the
    // 3-D polyline at 9 are added next.
    const std::vector<AcDbObjectId> ids = circles({3, 5, 3});
    auto* pl = new AcDbPolyline;
    pl->addVertexAt(0, {0, 0});
    pl->addVertexAt(1, {5, 5});
    pl->setElevation(5.0);
    const AcDbObjectId lw = add(pl);
    // Stored mirrored (normal (0, 0, -1)): its elevation -5 lies at height 5.
    const AcDbObjectId mirrored = add(NewMirroredPolyline({{0, 0}, {5, 5}}, false, {}, -5.0));
    const AcDbObjectId ln = add(new AcDbLine({0, 0, 7}, {1, 1, 7}));
    AcGePoint3dArray vertices;
    vertices.append({0, 0, 9});
    vertices.append({1, 0, 9});
    const AcDbObjectId p3d = add(new AcDb3dPolyline(AcDb::k3dSimplePoly, vertices));
    // Selecting 5.000 and 0.000 answers the circle at 5, both polylines, the line and the 3-D
    // polyline, which list under 0.000 rather than their own heights; 3.000 stays unselected, so
    // those two circles are left out.
    const LispEvalResult r = call(L"(UI_FindInvalidElevate 1.0 (ssget \"X\"))",
                                  {L"<select 110 5.000>", L"<select 110 0.000>", L"<click 确定>"});
    ASSERT_TRUE(r.ok);
    EXPECT_THAT(listed(), ElementsAre(L"0.000", L"3.000", L"5.000"));
    EXPECT_EQ(members(r.value), (std::set<AcDbObjectId>{ids[1], lw, mirrored, ln, p3d}));
}

TEST_F(ElevationList, LabelsAndBoundsDescribeTheSamples) {
    // Elevations 1, 2 and 4: three samples, average 7 / 3 = 2.333, maximum 4 and minimum 1;
    // up-down 115 and edit 106 carry the maximum, 116 and 108 the minimum.
    circles({1, 2, 4});
    ASSERT_TRUE(call(L"(UI_FindInvalidElevate 1.0 ss)", {L"<esc>"}).ok);
    const DialogState& d = lastDialog();
    EXPECT_EQ(d.caption, L"样本高程");
    EXPECT_EQ(d.control(111)->text, L"样本共有3项.");
    EXPECT_EQ(d.control(112)->text, L"平均高程:2.333.");
    EXPECT_EQ(d.control(113)->text, L"最大高程:4.000.");
    EXPECT_EQ(d.control(114)->text, L"最小高程:1.000.");
    EXPECT_EQ(d.control(115)->position, 4);
    EXPECT_EQ(d.control(106)->text, L"4");
    EXPECT_EQ(d.control(116)->position, 1);
    EXPECT_EQ(d.control(108)->text, L"1");
    EXPECT_TRUE(d.keepsFocus);
}

TEST_F(ElevationList, TheFilterSelectsTheRangeAndTheInversionTurnsTheSelectionRound) {
    circles({-2.5, 0, 3, 5.5, 7.2});
    // Each row is one fresh dialog: its actions, then <esc>, and the list's selection flags left
    // afterwards.
    const struct {
        std::initializer_list<const wchar_t*> actions;
        std::vector<bool> selected;
    } cases[] = {
        {{L"<click 过滤>"}, {true, true, true, true, true}},
        {{L"<up-down 115 5>", L"<up-down 116 0>", L"<click 过滤>"}, {false, true, true, false, false}},
        {{L"<type 106 6>", L"<type 108 -3>", L"<click 过滤>"}, {true, true, true, true, false}},
        {{L"<select 110 0.000>", L"<select 110 5.500>", L"<click 反选>"}, {true, false, true, false, true}},
        {{L"<click 反选>"}, {false, false, false, false, false}},
        {{L"<select 110 3.000>", L"<select 110 3.000>", L"<click 反选>"}, {false, false, false, false, false}},
    };
    // Row 2 filters from 0 to 5 and selects 0 and 3; row 3 filters from -3 to 6 and drops only
    // 7.2; rows 5 and 6 show that inverting an empty selection selects nothing.
    for (const auto& c : cases) {
        std::vector<const wchar_t*> actions(c.actions);
        actions.push_back(L"<esc>");
        // Actions are queued one by one because each row's list is built at run time, so call()
        // cannot take it.
        for (const wchar_t* a : actions) answers({a});
        const LispEvalResult r = evalLispText(L"(UI_FindInvalidElevate 1.0 (ssget \"X\"))");
        ASSERT_TRUE(r.ok);
        // Every row ends with <esc>, so every answer is nil.
        EXPECT_TRUE(r.value.isNil());
        EXPECT_EQ(chosen(), c.selected) << Narrow(*c.actions.begin());
    }
    // After the last row, which sets no bound, the up-down controls stand at 8 and -3 for samples
    // running from -2.5 to 7.2.
    EXPECT_EQ(lastDialog().control(115)->position, 8);
    EXPECT_EQ(lastDialog().control(116)->position, -3);
}

TEST_F(ElevationList, EscAndTheCloseBoxAnswerNilAndNeverFilter) {
    circles({1, 2});
    for (const wchar_t* end : {L"<esc>", L"<close>"}) {
        const LispEvalResult r = call(L"(UI_FindInvalidElevate 1.0 (ssget \"X\"))", {end});
        EXPECT_TRUE(r.ok && r.value.isNil());
        EXPECT_THAT(chosen(), ElementsAre(false, false));
        // Both endings close the dialog with IDCANCEL.
        EXPECT_EQ(lastDialog().result, IDCANCEL);
    }
}

TEST_F(ElevationList, ARefusedBoundKeepsTheDialogOpenAndMakesNoSet) {
    circles({1, 2});
    const int sets = liveSelectionSetCount();
    // The text x is refused on two clicks of 确定, each printing the integer message; then 12 is
    // typed and the third click is accepted.
    const LispEvalResult r = call(L"(UI_FindInvalidElevate 1.0 (ssget \"X\"))",
                                  {L"<select 110 2.000>", L"<type 106 x>", L"<click 确定>", L"<click 确定>",
                                   L"<type 106 12>", L"<click 确定>"});
    ASSERT_TRUE(r.ok);
    EXPECT_THAT(transcript(), HasSubstr(L"<click 确定>\n** Please enter an integer. **\n<click 确定>\n** Please enter"));
    // The answered set is the only one left; the argument's set was freed.
    EXPECT_EQ(liveSelectionSetCount(), sets + 1);
    // members() frees the answered set, which brings the count back to where it began.
    EXPECT_EQ(members(r.value).size(), 1u);
    EXPECT_EQ(liveSelectionSetCount(), sets);
}

TEST_F(ElevationList, WithoutSamplesTheDialogShowsNoAverageAndAnswersNil) {
    // Without a set argument the function prompts for entities; the empty answer picks none, so
    // the list stays empty.
    const LispEvalResult r = call(L"(UI_FindInvalidElevate 1.0)", {L"", L"<click 确定>"});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.value.isNil());
    EXPECT_EQ(lastDialog().control(112)->text, L"平均高程:无.");
    EXPECT_TRUE(lastDialog().control(110)->items.empty());
    EXPECT_THAT(transcript(), HasSubstr(L"选择高程实体"));
}

TEST_F(ElevationList, WrongCallsAnswerNilWithoutADialogAndFreeTheSet) {
    circles({1});
    const int runs = dialogsRun();
    const int sets = liveSelectionSetCount();
    // An integer interval, no arguments, a string for the set and a string interval each answer
    // nil before any dialog opens.
    for (const wchar_t* form : {L"(UI_FindInvalidElevate 1 ss)", L"(UI_FindInvalidElevate)",
                                L"(UI_FindInvalidElevate 1.0 \"ss\")", L"(UI_FindInvalidElevate \"1.0\")"}) {
        const LispEvalResult r = call(form, {});
        EXPECT_TRUE(r.ok && r.value.isNil()) << Narrow(form);
    }
    EXPECT_EQ(dialogsRun(), runs);
    // An extra argument answers nil too, and the set built by ssget is still freed, so the set
    // count ends unchanged.
    EXPECT_TRUE(call(L"(UI_FindInvalidElevate 1.0 (ssget \"X\") 7)", {}).value.isNil());
    EXPECT_EQ(liveSelectionSetCount(), sets);
}

// -0.0004 rounds to 0.0 and 3000000.0126 to 3000000.013, while -3000000000.25 and 1e300 already
// have three decimals or fewer and must come back unchanged.
TEST(RoundTo3Decimals, RoundsHalvesAwayFromZeroInAnyRange) {
    const struct {
        double x, rounded;
    } cases[] = {
        {0.0, 0.0},         {1.23449, 1.234},         {1.2346, 1.235},          {-1.2346, -1.235},
        {-0.0004, 0.0},     {2.5, 2.5},               {214748.3646, 214748.365}, {3.0e6 + 0.0126, 3000000.013},
        {-3.0e9 - 0.25, -3000000000.25}, {1e300, 1e300},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundTo3Decimals(c.x), c.rounded) << c.x;
}

}  // namespace
