/*
 * Tests the AutoLISP reader, printer and evaluator, and the conversion between read values and
 * resbuf chains. readLisp turns text into forms and reports ok, incomplete and an error text, and
 * printLisp writes a form back. toArgumentChain and fromResultChain convert between values and
 * resbuf chains, which the test releases with acutRelRb. Evaluation tests run in a HostSession
 * fixture, so each starts with a fresh session and its own variables and builtins. kMaxLispDepth
 * bounds nesting in text, in chains and in values built by evaluation, and infinite reals are
 * refused.
 */
#include <limits>

#include "cadhost/lisp.h"
#include "hostsession.h"

using namespace cadhost;

namespace {

// Text read and printed back: the printer writes what AutoLISP writes.
TEST(LispReader, RoundTripsThroughThePrinter) {
    struct Case {
        const wchar_t* text;
        const wchar_t* printed;
    };
    // Integers print unchanged, 70000 included, while 3000000000 reads as a real printed in
    // exponent form. Reals always print with a decimal part ("1." becomes "1.0"), and 123456.789
    // is rounded to six significant digits, 123457.0. The octal escape \101 reads as A, and
    // control characters print back as octal escapes except \e and \r. Symbols are upper-cased,
    // nil prints lowercase, t prints as T, and () reads as nil. A dotted tail that is a list
    // merges into the list, and a quote expands to (QUOTE ...).
    const Case cases[] = {
        {L"12", L"12"},
        {L"-32768", L"-32768"},
        {L"70000", L"70000"},
        {L"3000000000", L"3.0e+09"},
        {L"2.5", L"2.5"},
        {L"1.", L"1.0"},
        {L".5", L"0.5"},
        {L"-1e3", L"-1000.0"},
        {L"123456.789", L"123457.0"},
        {L"\"a\\\"b\\\\c\\nd\\te\"", L"\"a\\\"b\\\\c\\nd\\te\""},
        {L"\"\\101\"", L"\"A\""},
        {L"\"\\007\\033\\r\\177\\233\"", L"\"\\007\\e\\r\\177\\233\""},
        {L"\"等高线\"", L"\"等高线\""},
        {L"nil", L"nil"},
        {L"NIL", L"nil"},
        {L"t", L"T"},
        {L"()", L"nil"},
        {L"abc", L"ABC"},
        {L"(1 (2.0 \"x\") nil T)", L"(1 (2.0 \"x\") nil T)"},
        {L"(1 . 2)", L"(1 . 2)"},
        {L"(1 2 . 3)", L"(1 2 . 3)"},
        {L"(1 . (2 3))", L"(1 2 3)"},
        {L"'(1 2)", L"(QUOTE (1 2))"},
        {L"(1.0 2.0 3.0)", L"(1.0 2.0 3.0)"},
        {L"; comment\n 5", L"5"},
    };
    // Each text must read as exactly one form. The ASSERTs stop the test at the first case that
    // fails to read, so the cases after it go unchecked.
    for (const Case& c : cases) {
        LispReadResult r = readLisp(c.text);
        ASSERT_TRUE(r.ok) << c.text;
        ASSERT_EQ(r.forms.size(), 1u) << c.text;
        EXPECT_EQ(printLisp(r.forms[0]), c.printed) << c.text;
    }
}

// incomplete is true only where more text could finish the form, such as an open list or an open
// string. A stray ")" or a misplaced dot is an error that more input cannot mend. Every case sets
// an error text.
TEST(LispReader, RefusesBrokenText) {
    struct Case {
        const wchar_t* text;
        bool incomplete;
    };
    for (const Case& c : {Case{L"(1 2", true}, Case{L"\"abc", true}, Case{L")", false}, Case{L"(1 . )", false},
                          Case{L"(. 1)", false}}) {
        LispReadResult r = readLisp(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.incomplete, c.incomplete) << c.text;
        EXPECT_FALSE(r.error.empty()) << c.text;
    }
}

TEST(LispArguments, IntegersPointsAndDottedPairsBecomeTheirResultTypes) {
    // The outer list's items are converted, not the list itself, so the chain has no enclosing
    // RTLB and RTLE. 1 becomes RTSHORT and 70000 RTLONG. Two reals become RTPOINT and three reals
    // RT3DPOINT, while (1 2) stays a bracketed list. A dotted pair is bracketed with RTDOTE
    // between car and cdr.
    LispReadResult r = readLisp(L"(1 70000 2.5 (1.0 2.0) (1.0 2.0 3.0) (1 2) (1 . \"a\") nil T \"s\")");
    ASSERT_TRUE(r.ok);
    resbuf* chain = toArgumentChain(r.forms[0].items);
    std::vector<short> types;
    for (resbuf* rb = chain; rb; rb = rb->rbnext) types.push_back(rb->restype);
    EXPECT_EQ(types, (std::vector<short>{RTSHORT, RTLONG, RTREAL, RTPOINT, RT3DPOINT, RTLB, RTSHORT, RTSHORT, RTLE,
                                         RTLB, RTSHORT, RTDOTE, RTSTR, RTLE, RTNIL, RTT, RTSTR}));
    // And back: a chain read as a result gives the same values.
    auto back = fromResultChain(chain);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r.forms[0]);
    acutRelRb(chain);
}

TEST(LispArguments, MalformedResultChainsAreRefused) {
    // acutBuildList takes type and value pairs and ends at 0. The three chains have, in turn, an
    // RTLB never closed, an RTLE never opened, and an RTDOTE with nothing before it; each is
    // refused with an empty optional.
    resbuf* unterminated = acutBuildList(RTLB, RTSHORT, 1, 0);
    resbuf* stray = acutBuildList(RTSHORT, 1, RTLE, 0);
    resbuf* dotFirst = acutBuildList(RTLB, RTDOTE, RTSHORT, 1, RTLE, 0);
    for (resbuf* chain : {unterminated, stray, dotFirst}) {
        EXPECT_FALSE(fromResultChain(chain).has_value());
        acutRelRb(chain);
    }
}

class LispEval : public HostSession {};

TEST_F(LispEval, SetqQuoteListAndVariables) {
    // setq assigns pairs left to right, so b's list sees a already 1. The result is the value of
    // the last form.
    auto r = evalLispText(L"(setq a 1 b (list a 2.0 \"x\")) (list b 'c (quote (d)))");
    ASSERT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
    EXPECT_EQ(printLisp(r.value), L"((1 2.0 \"x\") C (D))");
    // Names are upper-cased at reading, so looking up "B" finds b. An unbound name gives nil
    // rather than an error.
    EXPECT_EQ(printLisp(lispVariable(L"B")), L"(1 2.0 \"x\")");
    EXPECT_TRUE(lispVariable(L"unbound").isNil());
}

TEST_F(LispEval, UnknownFunctionsAndBadFormsAreErrors) {
    // In turn: an unknown function, a number as a setq target, setq with no value, a list as the
    // function, and quote with no argument.
    for (const wchar_t* text : {L"(nosuch 1)", L"(setq 1 2)", L"(setq a)", L"((1) 2)", L"(quote)"}) {
        auto r = evalLispText(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_FALSE(r.error.empty()) << text;
    }
    // The message names the function in its upper-cased form.
    EXPECT_EQ(evalLispText(L"(nosuch)").error, L"no function definition: NOSUCH");
}

TEST_F(LispEval, HostBuiltinsAreCalledWithEvaluatedArguments) {
    // The callback fills out and returns true, or sets error and returns false, and that error
    // becomes the evaluation's error.
    registerLispBuiltin(L"twice", [](const std::vector<LispValue>& args, LispValue& out, std::wstring& error) {
        if (args.size() != 1 || args[0].kind != LispValue::Kind::Int) {
            error = L"bad argument";
            return false;
        }
        out = LispValue::fromInt(args[0].integer * 2);
        return true;
    });
    // The builtin is registered as "twice" and called as TWICE, and it receives n already
    // evaluated to 21, giving 42.
    EXPECT_EQ(printLisp(evalLispText(L"(setq n 21) (TWICE n)").value), L"42");
    EXPECT_EQ(evalLispText(L"(twice \"x\")").error, L"bad argument");
}

}  // namespace

namespace {

// Nesting deeper than the reader takes is refused, in text and in chains,
// instead of exhausting the stack.
TEST(LispReader, RefusesListsNestedTooDeeply) {
    // Ten levels past the limit. A run of quotes nests too, since each one wraps the rest in a
    // QUOTE form. 20 levels are still accepted.
    const int deep = cadhost::kMaxLispDepth + 10;
    EXPECT_FALSE(cadhost::readLisp(std::wstring(deep, L'(') + std::wstring(deep, L')')).ok);
    EXPECT_FALSE(cadhost::readLisp(std::wstring(deep, L'\'') + L"x").ok);
    EXPECT_TRUE(cadhost::readLisp(std::wstring(20, L'(') + std::wstring(20, L')')).ok);
    resbuf* head = nullptr;
    // tail always points at the link to fill next, so each new resbuf is appended in place. The
    // chain is deep RTLB followed by deep RTLE: balanced but too deep.
    resbuf** tail = &head;
    for (int i = 0; i < 2 * deep; ++i) {
        *tail = acutNewRb(i < deep ? RTLB : RTLE);
        tail = &(*tail)->rbnext;
    }
    EXPECT_FALSE(cadhost::fromResultChain(head).has_value());
    acutRelRb(head);
}

}  // namespace

namespace {

class LispLimits : public HostSession {};

// A list nested again and again through a variable stops at the depth the
// reader takes; what was built before prints and passes on.
TEST_F(LispLimits, ListsBuiltThroughVariablesKeepTheDepthBound) {
    // Each (setq a (list a)) wraps a in one more list, and the loop counts successes until the
    // first refusal.
    ASSERT_TRUE(evalLispText(L"(setq a 1)").ok);
    int depth = 0;
    while (evalLispText(L"(setq a (list a))").ok) ++depth;
    EXPECT_EQ(depth, kMaxLispDepth);
    // A refused setq leaves a as it was, which the printed form below confirms: exactly
    // kMaxLispDepth parentheses around 1.
    EXPECT_EQ(evalLispText(L"(setq a (list a))").error, L"lists nested too deeply");
    // Building a deeper list inside another expression is refused as well.
    EXPECT_FALSE(evalLispText(L"(list 1 (list 2 a))").ok);
    const std::wstring printed = printLisp(lispVariable(L"A"));
    EXPECT_EQ(printed, std::wstring(kMaxLispDepth, L'(') + L"1" + std::wstring(kMaxLispDepth, L')'));
    // A value at the limit still converts to a chain and back unchanged.
    resbuf* chain = toArgumentChain({lispVariable(L"A")});
    EXPECT_EQ(fromResultChain(chain), lispVariable(L"A"));
    acutRelRb(chain);
}

TEST_F(LispLimits, NonFiniteNumbersAreRefusedWhereTheyEnter) {
    // Reals beyond double range are refused at reading. rfind with position 0 tests that the error
    // starts with the prefix.
    for (const wchar_t* text : {L"1e999", L"(f -1e999)", L"'(1.0 2e400)"}) {
        LispReadResult r = readLisp(text);
        EXPECT_FALSE(r.ok) << text;
        EXPECT_EQ(r.error.rfind(L"number out of range: ", 0), 0u) << text;
    }
    EXPECT_TRUE(readLisp(L"1e-999").ok);  // underflows to zero
    // A builtin can still produce infinity. The check comes when that value is passed on as an
    // argument, whether directly or inside a list, so take is never called and calls stays 0.
    registerLispBuiltin(L"huge", [](const std::vector<LispValue>&, LispValue& out, std::wstring&) {
        out = LispValue::fromReal(std::numeric_limits<double>::infinity());
        return true;
    });
    int calls = 0;
    registerLispBuiltin(L"take", [&calls](const std::vector<LispValue>&, LispValue&, std::wstring&) {
        ++calls;
        return true;
    });
    for (const wchar_t* text : {L"(take (huge))", L"(take (list 1.0 (huge)))"}) {
        EXPECT_EQ(evalLispText(text).error, L"bad argument value: 1.#INF is not a finite number") << text;
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace
