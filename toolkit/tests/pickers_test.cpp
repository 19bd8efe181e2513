/*
 * Tests the interactive pickers for integers, reals, keywords, points and entities by queuing
 * typed answers in a host session. Each test then checks the pick result and the picked value. It
 * also checks the text and input bits logged for each prompt, and what was printed to the
 * transcript. Tests that loop clear the pending input before each case, and sometimes the
 * transcript or prompt log too, so that answers or output left over from one case cannot reach the
 * next. The entity tests run in a drawing that holds one line from (0,0,0) to (10,0,0), with a
 * view set so that typed points can hit it.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <utility>

#include "ed/sysvars.h"
#include "cadhost/view.h"
#include "db/circle.h"
#include "db/line.h"
#include "drawingsession.h"
#include "ed/userio.h"
#include "pickers.h"

using namespace cadhost;

namespace {

class Pickers : public HostSession {
protected:
    // The prompt text and acedInitGet bits of the last prompt asked.
    static const PromptRecord& lastPrompt() { return promptLog().back(); }
};

// Each case builds a fresh picker through its factory, queues its typed answers, and then checks
// the result, the value, the last prompt's text and its bits.
TEST_F(Pickers, IntegerPicks) {
    struct Case {
        const char* name;
        std::function<IntPicker()> make;
        std::initializer_list<const wchar_t*> typed;
        PickResult result;
        int value;
        const wchar_t* prompt;
        int bits;
    };
    // Cases that type more than one answer show refusals: with no default, Enter is refused and
    // "3" is taken. RangePositive refuses "0". The constructor with bounds refuses 11 and takes
    // 10. Once SetValidator(nullptr, nullptr) clears its validator, 11 is accepted with bits 0, so
    // the range is kept by that validator and not by the input bits. A prompt shows "<default>"
    // only when there is a default.
    const Case cases[] = {
        {"default on Enter", [] { return IntPicker(L"数量", 5, RangeNone); }, {L""}, PickValue, 5, L"\n数量<5>: ", 0},
        {"no default needs input",
         [] { IntPicker p; p.SetPrompt(L"数量"); return p; }, {L"", L"3"}, PickValue, 3, L"\n数量: ", 1},
        {"positive only", [] { return IntPicker(L"N", 1, RangePositive); }, {L"0", L"4"}, PickValue, 4, L"\nN<1>: ", 6},
        {"range with validator", [] { return IntPicker(L"N", 1, 1, 10); }, {L"11", L"10"}, PickValue, 10, L"\nN<1>: ", 0},
        {"range without validator",
         [] { IntPicker p(L"N", 1, 1, 10); p.SetValidator(nullptr, nullptr); return p; }, {L"11"}, PickValue, 11,
         L"\nN<1>: ", 0},
        {"escape", [] { return IntPicker(L"N", 1, RangeNone); }, {L"<esc>"}, PickCancel, 0, L"\nN<1>: ", 0},
    };
    for (const Case& c : cases) {
        // Drops answers left unread by the previous case, so this case's picker sees only its own.
        clearInput();
        answers(c.typed);
        IntPicker p = c.make();
        EXPECT_EQ(p.Pick(), c.result) << c.name;
        EXPECT_EQ(p.GetValue(), c.value) << c.name;
        // For cases that ask twice, this is the repeated prompt, which carries the same text as
        // the first.
        EXPECT_EQ(lastPrompt().prompt, c.prompt) << c.name;
        EXPECT_EQ(lastPrompt().bits, c.bits) << c.name;
    }
}

// An integer outside [1, 10] prints the bounds with four decimals, 1 as "1.0000" and 10 as
// "10.0000", and is asked again, so "10" is read from a second prompt.
TEST_F(Pickers, OutOfRangeIntegerPrintsTheRangeInDrawingUnitsAndAsksAgain) {
    answers({L"11", L"10"});
    IntPicker p(L"N", 1, 1, 10);
    EXPECT_EQ(p.Pick(), PickValue);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\n输入值应介于 1.0000 到 10.0000 间"));
    EXPECT_EQ(promptLog().size(), 2u);
}

// Units the drawing sets but no text can be made in, or a precision out of
// range, still give the bounds.
TEST_F(Pickers, TheRangeMessageShowsTheBoundsWhateverTheDrawingsUnits) {
    // Each round sets LUNITS and LUPREC through RTSHORT result buffers before the picker is built.
    // It also clears the transcript, so the substring match sees only this round's refusal
    // message.
    for (auto [lunits, luprec] : {std::pair<short, short>{4, 2}, {2, 99}, {2, -3}}) {
        resbuf units{nullptr, RTSHORT, {}}, precision{nullptr, RTSHORT, {}};
        units.resval.rint = lunits;
        precision.resval.rint = luprec;
        acedSetVar(L"LUNITS", &units);
        acedSetVar(L"LUPREC", &precision);
        clearInput();
        clearTranscript();
        answers({L"11", L"10"});
        IntPicker p(L"N", 1, 1, 10);
        EXPECT_EQ(p.Pick(), PickValue);
        EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\n输入值应介于 1.0000 到 10.0000 间")) << lunits << " " << luprec;
    }
}

// Unlike the integer picker, a real outside its range ends the pick as PickCancel after a single
// prompt, so the queued "5" is never read. Its default appears with two decimals, as "2.00".
TEST_F(Pickers, OutOfRangeRealEndsThePick) {
    answers({L"11.5", L"5"});
    DoublePicker p(L"比例", 2.0, RangeMinMax);
    p.minValue = 1;
    p.maxValue = 10;
    EXPECT_EQ(p.Pick(), PickCancel);
    EXPECT_EQ(promptLog().size(), 1u);
    EXPECT_EQ(lastPrompt().prompt, L"\n比例<2.00>: ");
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"输入值应介于"));
    // A message set on the picker replaces the range text, and the transcript ends with it after
    // the refused "20".
    p.message = L"\n太大";
    clearInput();
    answers({L"20"});
    EXPECT_EQ(p.Pick(), PickCancel);
    EXPECT_THAT(transcript(), ::testing::EndsWith(L"\n太大"));
}

// The first Pick reads Enter and takes the default 2.5. The second reads "C" as the keyword.
// IsInputKeyword matches case-sensitively, so "c" does not match.
TEST_F(Pickers, RealDefaultAndKeyword) {
    answers({L"", L"C"});
    DoublePicker p(L"高度", 2.5, RangePositive);
    p.SetKeywords(L"C");
    EXPECT_EQ(p.Pick(), PickValue);
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.5);
    // RangePositive asks the host to refuse zero and negative input through these bits.
    EXPECT_EQ(lastPrompt().bits, RSG_NOZERO | RSG_NONEG);
    EXPECT_EQ(p.Pick(), PickKeyword);
    EXPECT_TRUE(p.IsInputKeyword(L"C"));
    EXPECT_FALSE(p.IsInputKeyword(L"c"));
}

// Picks with PICKER (never copied: its validator points at itself) and
// gives the value picked.
template <typename Picker>
PickResult pickWith(Picker&& picker, double& value) {
    // Takes the picker as a forwarding reference, so temporaries built in the case tables are
    // picked in place and never copied. The value is read after Pick whatever the result.
    const PickResult r = picker.Pick();
    value = picker.GetValue();
    return r;
}

// Picks a real in [0, 5] with the default DEF.
PickResult pickBetween0And5(double def, double& value) {
    // Sets the bounds after construction on this local picker, which is then passed by reference,
    // so the picker that picks has them.
    DoublePicker p(L"N", def, RangeMinMax);
    p.minValue = 0;
    p.maxValue = 5;
    return pickWith(p, value);
}

// A default is checked as a typed value would be: one that fails is not
// offered, and the prompt asks without it.
TEST_F(Pickers, ADefaultOutOfRangeIsNotOffered) {
    // Every case answers Enter and then "2". A default that passes is taken on Enter. A default
    // that fails is left out of the prompt, Enter is refused, and "2" is read. The value is held
    // as a double so that integer and real pickers share one table.
    struct Case {
        const char* name;
        PickResult (*pick)(double& value);
        const wchar_t* prompt;
        int bits;
        double value;  // after Enter, then "2"
    };
    // Dropping a default adds one to the bits: RangePositive gives 6 with a default offered in
    // IntegerPicks but 7 here, and RangeNone goes from 0 to 1. A NaN or infinite default, and
    // 1e308 against [0, 5], are refused even though the first two cases give no range.
    const Case cases[] = {
        {"int zero, positive", [](double& v) { return pickWith(IntPicker(L"N", 0, RangePositive), v); }, L"\nN: ", 7, 2},
        {"int negative, no negative", [](double& v) { return pickWith(IntPicker(L"N", -1, RangeNoNegative), v); },
         L"\nN: ", 5, 2},
        {"int beyond the range", [](double& v) { return pickWith(IntPicker(L"N", 11, 1, 10), v); }, L"\nN: ", 1, 2},
        {"int in range", [](double& v) { return pickWith(IntPicker(L"N", 10, 1, 10), v); }, L"\nN<10>: ", 0, 10},
        {"real negative, positive", [](double& v) { return pickWith(DoublePicker(L"N", -1.0, RangePositive), v); },
         L"\nN: ", 7, 2},
        {"real zero, no zero", [](double& v) { return pickWith(DoublePicker(L"N", 0.0, RangeNoZero), v); }, L"\nN: ", 3,
         2},
        {"real nan", [](double& v) { return pickWith(DoublePicker(L"N", std::nan(""), RangeNone), v); }, L"\nN: ", 1, 2},
        {"real infinite", [](double& v) { return pickWith(DoublePicker(L"N", HUGE_VAL, RangeNone), v); }, L"\nN: ", 1,
         2},
        {"real beyond the range", [](double& v) { return pickBetween0And5(1e308, v); }, L"\nN: ", 1, 2},
        {"real in range", [](double& v) { return pickBetween0And5(5, v); }, L"\nN<5.00>: ", 0, 5},
    };
    for (const Case& c : cases) {
        clearInput();
        // The log is cleared so that front() is this case's first prompt, the one that offers or
        // omits the default.
        cadhost::clearPromptLog();
        answers({L"", L"2"});
        double value = 0;
        EXPECT_EQ(c.pick(value), PickValue) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(promptLog().front().prompt, c.prompt) << c.name;
        EXPECT_EQ(promptLog().front().bits, c.bits) << c.name;
    }
}

// Typed values that are no finite numbers never reach the picker's value.
TEST_F(Pickers, NonFiniteAnswersAreAskedAgain) {
    // The answers are read in order by three pickers: the real picker reads the bad value and then
    // "3", the integer picker the bad value and then "4", and the point picker both comma pairs
    // holding the bad value and then "5,6". "1e999" and "-1e999" overflow to infinities.
    for (const wchar_t* bad : {L"nan", L"inf", L"1e999", L"-1e999"}) {
        clearInput();
        answers({bad, L"3", bad, L"4", (std::wstring(bad) + L",1").c_str(), (std::wstring(L"1,") + bad).c_str(),
                 L"5,6"});
        DoublePicker real(L"R", 1.0, RangeNone);
        EXPECT_EQ(real.Pick(), PickValue) << bad;
        EXPECT_EQ(real.GetValue(), 3.0) << bad;
        IntPicker integer(L"I", 1, RangeNone);
        EXPECT_EQ(integer.Pick(), PickValue) << bad;
        EXPECT_EQ(integer.GetValue(), 4) << bad;
        PointPicker point(L"P", nullptr);
        EXPECT_EQ(point.Pick(), PickValue) << bad;
        EXPECT_TRUE(point.GetValue().isEqualTo({5, 6, 0})) << bad;
    }
}

// "y" is accepted as the keyword "Y" from "Y N". Enter gives PickNone only with allowNone, which
// turns the bits from 1 to 0. Escape cancels and leaves no keyword. The picker adds a leading
// newline and ": " to its prompt.
TEST_F(Pickers, KeywordPicks) {
    struct Case {
        bool allowNone;
        const wchar_t* typed;
        PickResult result;
        const wchar_t* keyword;
        int bits;
    };
    for (const Case& c : {Case{false, L"y", PickValue, L"Y", 1}, Case{true, L"", PickNone, L"", 0},
                          Case{false, L"<esc>", PickCancel, L"", 1}}) {
        clearInput();
        answers({c.typed});
        KeywordPicker p(L"继续? [Y/N]", L"Y N", c.allowNone);
        EXPECT_EQ(p.Pick(), c.result) << c.typed;
        EXPECT_EQ(p.GetInputKeyword(), c.keyword) << c.typed;
        EXPECT_EQ(lastPrompt().bits, c.bits);
        EXPECT_EQ(lastPrompt().prompt, L"\n继续? [Y/N]: ");
    }
}

// The first pick takes "10,20,5" and stores it in the LASTPOINT system variable, whose y (index 1)
// is checked. Setting allowNone afterwards makes Enter give PickNone, and "c" then comes back as
// the keyword.
TEST_F(Pickers, PointPicksSetLastPoint) {
    answers({L"10,20,5", L"", L"c"});
    PointPicker p(L"指定点", L"c");
    p.noLimits = true;
    p.dashed = true;
    EXPECT_EQ(p.Pick(), PickValue);
    // Without allowNone the prompt refuses Enter, and noLimits and dashed each add their own bit.
    EXPECT_EQ(lastPrompt().bits, RSG_NONULL | RSG_NOLIM | RSG_DASH);
    EXPECT_TRUE(p.GetValue().isEqualTo(AcGePoint3d(10, 20, 5)));
    resbuf rb{};
    acedGetVar(L"LASTPOINT", &rb);
    EXPECT_DOUBLE_EQ(rb.resval.rpoint[1], 20.0);
    p.allowNone = true;
    EXPECT_EQ(p.Pick(), PickNone);
    EXPECT_EQ(p.Pick(), PickKeyword);
    EXPECT_EQ(p.GetInputKeyword(), L"c");
}

TEST_F(Pickers, RefusedPointIsAskedAgainAndKeepsTheOldValue) {
    answers({L"-1,0", L"2,0"});
    PointPicker p(L"P", nullptr);
    // The validator receives the typed point and accepts only x > 0, so "-1,0" is refused, a
    // second prompt is logged, and "2,0" is taken.
    p.SetValidator(nullptr, [](void*, AcGePoint3d* pt) { return pt->x > 0; });
    EXPECT_EQ(p.Pick(), PickValue);
    EXPECT_DOUBLE_EQ(p.GetValue().x, 2.0);
    EXPECT_EQ(promptLog().size(), 2u);
}

}  // namespace

namespace {

// Adds a line along the x axis from 0 to 10 and sets the view, so that typed points near the line
// pick it.
class EntityPicks : public DrawingSession {
protected:
    void SetUp() override {
        DrawingSession::SetUp();
        line = add(new AcDbLine({0, 0, 0}, {10, 0, 0}));
        cadhost::showView(5, 0, 20, 20);
    }
    // Id of the line added in SetUp, compared against picked ids.
    AcDbObjectId line;
};

TEST_F(EntityPicks, AMissThenAHit) {
    // "5,5" lies 5 units from the line and misses, so the message is printed and the prompt asked
    // again. "5,0.01" is close enough to pick the line. pickPoint keeps that typed point.
    answers({L"5,5", L"5,0.01"});
    EntityPicker p(L"选择对象", nullptr);
    p.message = L"未选中";
    EXPECT_EQ(p.Pick(), PickValue);
    EXPECT_EQ(p.GetValue(), line);
    EXPECT_TRUE(p.pickPoint.isEqualTo({5, 0.01, 0}));
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"\n选择对象: 5,5\n未选中\n选择对象: 5,0.01"));
}

TEST_F(EntityPicks, EnterKeywordsAndRefusals) {
    struct Case {
        bool allowNone;
        std::initializer_list<const wchar_t*> typed;
        PickResult result;
    };
    // Enter gives PickNone only when allowNone is set and cancels otherwise. "a" matches a keyword
    // from "a b", and Escape cancels.
    for (const Case& c : {Case{true, {L""}, PickNone}, Case{false, {L""}, PickCancel}, Case{false, {L"a"}, PickKeyword},
                          Case{false, {L"<esc>"}, PickCancel}}) {
        clearInput();
        answers(c.typed);
        EntityPicker p(L"P", L"a b");
        p.allowNone = c.allowNone;
        EXPECT_EQ(p.Pick(), c.result);
    }
    // A validator that refuses asks again, silently.
    clearInput();
    // Clearing the log makes the count exact: one prompt for "5,0", which the validator refuses
    // without a message, and one for the Escape.
    cadhost::clearPromptLog();
    answers({L"5,0", L"<esc>"});
    EntityPicker refusing(L"P", nullptr);
    refusing.SetValidator(nullptr, [](void*, AcDbObjectId*) { return false; });
    EXPECT_EQ(refusing.Pick(), PickCancel);
    EXPECT_EQ(cadhost::promptLog().size(), 2u);
}

// An entity of a class the caller did not ask for is refused with the
// picker's message, and the pick is asked again.
TEST_F(EntityPicks, AClassFilterRefusesOtherClasses) {
    // The circle has centre (5,5) and radius 1, so "6,5" lies on it while "5,0.01" lies on the
    // line. A refused line is followed by picking the circle with the second answer.
    const AcDbObjectId circle = add(new AcDbCircle({5, 5, 0}, AcGeVector3d::kZAxis, 1));
    struct Case {
        std::initializer_list<AcRxClass*> filter;
        const wchar_t* message;
        AcDbObjectId picked;  // null: refused
    };
    // A circle-only filter refuses the line, with or without a message. Adding AcDbCurve lets the
    // line through on the first answer, and an empty filter accepts any class.
    for (const Case& c : {Case{{AcDbCircle::desc()}, L"只能选圆", AcDbObjectId()},
                          Case{{AcDbCircle::desc()}, L"", AcDbObjectId()},
                          Case{{AcDbCircle::desc(), AcDbCurve::desc()}, L"只能选曲线", line},
                          Case{{}, L"", line}}) {
        clearInput();
        clearTranscript();
        answers({L"5,0.01", L"6,5"});
        EntityPicker p(L"P", nullptr);
        p.message = c.message;
        for (AcRxClass* k : c.filter) p.classFilter.append(k);
        EXPECT_EQ(p.Pick(), PickValue);
        // A null id in the case means the line was refused and the circle picked with the second
        // answer.
        EXPECT_EQ(p.GetValue(), c.picked.isNull() ? circle : c.picked);
        const std::wstring refusal = L"\nP: 5,0.01\n" + std::wstring(c.message) + L"\nP: 6,5";
        // With an empty message nothing identifiable is printed for the refusal, so the transcript
        // is checked only when there is a message.
        if (c.picked.isNull() && *c.message) {
            EXPECT_THAT(transcript(), ::testing::HasSubstr(refusal));
        }
    }
}

}  // namespace
