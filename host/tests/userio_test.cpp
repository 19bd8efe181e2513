/*
 * Tests the host's user-input calls by queuing typed answers with answers() and checking the
 * return code, the value written and the echoed transcript. clearInput() and clearTranscript()
 * reset the fixture between loop rounds. promptLog() records one entry per prompt shown.
 */
#include <cwchar>

#include "ed/sysvars.h"
#include "ed/userio.h"
#include "hostsession.h"

using namespace cadhost;

namespace {

class UserInput : public HostSession {};

TEST_F(UserInput, IntegerRefusalsAskAgainWithTheNextAnswer) {
    // Six answers are refused in turn, each printing its reason and prompting again, so 7 is the
    // first one accepted and seven prompts are logged; the empty answer is refused only because of
    // RSG_NONULL.
    answers({L"abc", L"2.5", L"40000", L"0", L"-3", L"", L"7"});
    acedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
    int v = 0;
    EXPECT_EQ(acedGetInt(L"\nN: ", &v), RTNORM);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(transcript(),
              L"\nN: abc\nRequires an integer value.\nN: 2.5\nRequires an integer value."
              L"\nN: 40000\nRequires an integer between -32768 and 32767.\nN: 0\nValue must be nonzero."
              L"\nN: -3\nValue must be positive.\nN: \nRequires an integer value\nN: 7");
    ASSERT_EQ(promptLog().size(), 7u);
    EXPECT_EQ(promptLog()[0].bits, RSG_NONULL | RSG_NOZERO | RSG_NONEG);
}

// Only decimal numbers that a double holds: "nan", "inf", "1e999" or
// hexadecimal would otherwise reach the drawing, which cannot keep them.
TEST_F(UserInput, NumbersThatAreNotFiniteOrNotDecimalAreRefused) {
    // Each bad text goes once to every getter before a valid answer. A point with a bad coordinate
    // in either place, as in "nan,1" or "1,2,nan", is refused as a whole.
    for (const wchar_t* bad : {L"nan", L"NAN", L"inf", L"-inf", L"infinity", L"1e999", L"-1e400", L"0x10", L"1e"}) {
        clearInput();
        clearTranscript();
        answers({bad, L"2", bad, L"3", bad, L"1,2", std::wstring(bad).append(L",1").c_str(),
                 std::wstring(L"1,2,").append(bad).c_str(), L"4,5"});
        double r = 0;
        EXPECT_EQ(acedGetReal(L"R: ", &r), RTNORM) << bad;
        EXPECT_EQ(r, 2.0) << bad;
        int i = 0;
        EXPECT_EQ(acedGetInt(L"I: ", &i), RTNORM) << bad;
        EXPECT_EQ(i, 3) << bad;
        ads_point p = {0, 0, 0};
        EXPECT_EQ(acedGetPoint(nullptr, L"P: ", p), RTNORM) << bad;
        EXPECT_EQ(p[0], 1.0) << bad;
        EXPECT_EQ(acedGetPoint(nullptr, L"P: ", p), RTNORM) << bad;
        EXPECT_EQ(p[0], 4.0) << bad;
        // The refusal line must directly follow the first echoed answer; for "nan" it starts at
        // the position of "R: " plus 3 plus 3.
        EXPECT_EQ(transcript().find(L"\nRequires numeric value."), transcript().find(L"R: ") + 3 + wcslen(bad)) << bad;
    }
}

TEST_F(UserInput, InitGetLastsForOneCall) {
    answers({L"", L""});
    acedInitGet(RSG_NONULL, nullptr);
    // The second acedInitGet replaces the first, so the empty answer is accepted, and the next
    // call with no acedInitGet behaves the same way.
    acedInitGet(0, nullptr);
    double r = 0;
    EXPECT_EQ(acedGetReal(L"R: ", &r), RTNONE);
    EXPECT_EQ(acedGetReal(L"R: ", &r), RTNONE);
}

TEST_F(UserInput, KeywordsMatchByCapitalsOrWholeTextInAnyCase) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* expected;  // null: refused
    };
    // Names before "_" are local and the names after it are the global ones in the same order. "x"
    // and "EXIT" pick eXit but "exi" does not; "lt" and "lty" pick LType but "l" does not.
    const Case cases[] = {{L"x", L"eXit"}, {L"EXIT", L"eXit"}, {L"exi", nullptr}, {L"lt", L"LType"},
                          {L"lty", L"LType"}, {L"l", nullptr},  {L"c", L"c"},       {L"C", L"c"},
                          {L"_Quit", L"eXit"}};
    for (const Case& c : cases) {
        clearInput();
        answers({c.typed, L"<esc>"});
        acedInitGet(0, L"eXit LType c _ Quit Linetype c");
        ACHAR out[64] = L"";
        int rc = acedGetKword(L"K: ", out, 64);
        if (c.expected) {
            EXPECT_EQ(rc, RTNORM) << c.typed;
            // Global names are answered.
            std::wstring want = c.expected == std::wstring(L"eXit") ? L"Quit"
                                : c.expected == std::wstring(L"LType") ? L"Linetype" : L"c";
            EXPECT_EQ(std::wstring(out), want) << c.typed;
        } else {
            EXPECT_EQ(rc, RTCAN) << c.typed;
        }
    }
}

TEST_F(UserInput, NumbersOrKeywordsAndPoints) {
    answers({L"b", L"12.5,3", L"1,2,3", L"1;2", L"<esc>"});
    acedInitGet(0, L"b c");
    int v = 0;
    // "b" is an acedInitGet keyword, so the call answers RTKWORD and the text is fetched with
    // acedGetInput.
    EXPECT_EQ(acedGetInt(L"N: ", &v), RTKWORD);
    ACHAR kw[16] = L"";
    acedGetInput(kw, 16);
    EXPECT_EQ(std::wstring(kw), L"b");
    ads_point p = {0, 0, 0};
    // The keywords applied to acedGetInt only; "12.5,3" has two coordinates, so z becomes 0.
    EXPECT_EQ(acedGetPoint(nullptr, L"P: ", p), RTNORM);
    EXPECT_DOUBLE_EQ(p[0], 12.5);
    EXPECT_DOUBLE_EQ(p[2], 0.0);
    EXPECT_EQ(acedGetPoint(nullptr, L"P: ", p), RTNORM);
    EXPECT_DOUBLE_EQ(p[2], 3.0);
    EXPECT_EQ(acedGetPoint(nullptr, L"P: ", p), RTCAN);  // "1;2" refused, then Esc
}

TEST_F(UserInput, RealsAsTextInDecimalAndScientificUnits) {
    struct Case {
        double value;
        int unit, prec, dimzin;
        const wchar_t* text;
    };
    // DIMZIN 8 drops trailing zeros (1.5 at four places gives "1.5") and DIMZIN 4 drops the
    // leading zero (0.25 gives ".250"); -0.001 at two places shows no sign.
    const Case cases[] = {{2.5, 2, 2, 0, L"2.50"},      {1234.5678, -1, -1, 0, L"1234.5678"},
                          {-0.001, 2, 2, 0, L"0.00"},   {1.5, 2, 4, 8, L"1.5"},
                          {0.25, 2, 3, 4, L".250"},     {2.0, 2, 2, 8, L"2"},
                          {1234.5, 1, 2, 0, L"1.23E+03"}};
    for (const Case& c : cases) {
        resbuf z{nullptr, RTSHORT, {}};
        z.resval.rint = static_cast<short>(c.dimzin);
        acedSetVar(L"DIMZIN", &z);
        ACHAR out[64] = L"";
        ASSERT_EQ(acdbRToS(c.value, c.unit, c.prec, out, 64), RTNORM) << c.text;
        EXPECT_EQ(std::wstring(out), c.text);
    }
    ACHAR out[64];
    EXPECT_EQ(acdbRToS(1.0, 4, 2, out, 64), RTERROR);
}

TEST_F(UserInput, StringsStopAtASpaceUnlessSpacesAreAllowed) {
    answers({L"two words", L"two words"});
    ACHAR out[64] = L"";
    // With 0 as first argument the answer stops at the space; with 1 the whole line is kept.
    acedGetString(0, L"S: ", out, 64);
    EXPECT_EQ(std::wstring(out), L"two");
    acedGetString(1, L"S: ", out, 64);
    EXPECT_EQ(std::wstring(out), L"two words");
}

}  // namespace
