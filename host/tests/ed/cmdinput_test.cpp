// The answers of host commands: numbers and points typed in a script or
// sent by a program, non-finite ones refused before they reach the drawing,
// and the values passed shown as they were used.
#include <gmock/gmock.h>

#include <deque>
#include <iterator>
#include <limits>

#include "cadhost/commands.h"
#include "cadhost/script.h"
#include "db/adsname.h"
#include "db/line.h"
#include "drawingsession.h"
#include "ed/cmdinput.h"
#include "ed/command.h"

using namespace cadhost;

namespace {

// Text tokens must parse as a point or as a real, and only as one of them: "1.5,2" is a point and
// "-2.5e3" is a real. NaN, infinity, overflowing "1e999" and hexadecimal are refused as both,
// while spaces around the parts are accepted. Tokens that already hold a point or real qualify
// only when finite.
TEST(CmdTokens, OnlyFiniteNumbersAndPoints) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        CmdToken token;
        bool point, real;
    };
    auto typed = [](const wchar_t* text) {
        CmdToken t;
        t.kind = CmdToken::Kind::Text;
        t.text = text;
        return t;
    };
    // Only x varies, so the non-finite cases test a single coordinate.
    auto point = [](double x) {
        CmdToken t;
        t.kind = CmdToken::Kind::Point;
        t.point.set(x, 1, 2);
        return t;
    };
    auto real = [](double r) {
        CmdToken t;
        t.kind = CmdToken::Kind::Real;
        t.real = r;
        return t;
    };
    const Case cases[] = {{typed(L"1.5,2"), true, false}, {typed(L"-2.5e3"), false, true},
                          {typed(L"nan,0"), false, false}, {typed(L"0,inf,0"), false, false},
                          {typed(L"1e999"), false, false}, {typed(L"0x10"), false, false},
                          {typed(L" 3 , 4 "), true, false}, {point(5), true, false},
                          {point(nan), false, false},      {point(inf), false, false},
                          {real(7), false, true},           {real(nan), false, false},
                          {real(-inf), false, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].token.asPoint().has_value(), cases[i].point) << "case " << i;
        EXPECT_EQ(cases[i].token.asReal().has_value(), cases[i].real) << "case " << i;
    }
}

// Values a program passes are echoed so that they read back as the values used.
TEST(CmdTokens, PassedValuesAreShownAsTheValuesUsed) {
    struct Case {
        ads_point point;
        const wchar_t* shownPoint;
        double real;
        const wchar_t* shownReal;
    };
    // Expected echoes show each value in the shortest decimal form that reads back as the same
    // double, for example 1/3 to sixteen digits, 1e-6 as 0.000001 and 1e15 as 1e+15.
    const Case cases[] = {{{441517.123, 3380321.456, 0}, L"441517.123,3380321.456,0", 3380321.456, L"3380321.456"},
                          {{500000, 3400000, -2.5}, L"500000,3400000,-2.5", 2, L"2"},
                          {{0.1, 1.0 / 3, 1e-7}, L"0.1,0.3333333333333333,1e-07", 1e-6, L"0.000001"},
                          {{1e20, -1234567.0000001, 0}, L"1e+20,-1234567.0000001,0", 1e15, L"1e+15"}};
    for (const Case& c : cases) {
        resbuf* chain = acutBuildList(RTSTR, L"MOVE", RT3DPOINT, c.point, RTREAL, c.real, 0);
        std::deque<CmdToken> tokens;
        std::wstring name;
        // The leading RTSTR becomes the command name, so only the point and the real remain as
        // tokens.
        ASSERT_TRUE(tokensFromChain(chain, tokens, name));
        acutRelRb(chain);
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].text, c.shownPoint);
        EXPECT_EQ(tokens[1].text, c.shownReal);
    }
}

class CommandEcho : public DrawingSession {};

TEST_F(CommandEcho, APointPassedToACommandReadsBackAsTheValueUsed) {
    const ads_point centre = {441517.123, 3380321.456, 0};
    // The echo after "Specify center point:" and the recorded command line both carry the centre
    // as the value used.
    acedCommand(RTSTR, L"ZOOM", RTSTR, L"C", RT3DPOINT, centre, RTREAL, 250.0, 0);
    EXPECT_THAT(transcript(), ::testing::HasSubstr(L"Specify center point: 441517.123,3380321.456,0\n"));
    EXPECT_EQ(sentCommands().back(), L"ZOOM C 441517.123,3380321.456,0 250");
}

class MoveByNonFinite : public DrawingSession {};

TEST_F(MoveByNonFinite, LeavesTheDrawingAsItWas) {
    const AcDbObjectId line = add(new AcDbLine({0, 0, 0}, {10, 0, 0}));
    // In each script, 5,0 selects the line and the empty line ends the selection. The first script
    // then gives nan,0 as the base point; the second gives 0,0 and then 1e999,0 as the
    // displacement.
    EXPECT_TRUE(runScript(L"MOVE\n5,0\n\nnan,0\n").ok);
    EXPECT_TRUE(runScript(L"MOVE\n5,0\n\n0,0\n1e999,0\n").ok);
    ads_name name;
    acdbGetAdsName(name, line);
    const ads_point from = {0, 0, 0}, to = {std::numeric_limits<double>::infinity(), 0, 0};
    // A program passing an infinite destination must leave the line unmoved as well.
    acedCommand(RTSTR, L"MOVE", RTENAME, name, RTSTR, L"", RT3DPOINT, from, RT3DPOINT, to, 0);
    AcDbLine* l = nullptr;
    ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(l->startPoint().isEqualTo({0, 0, 0}));
    EXPECT_TRUE(l->endPoint().isEqualTo({10, 0, 0}));
    l->close();
}

}  // namespace
