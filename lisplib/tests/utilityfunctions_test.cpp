// The sort, string and selection-release functions called as AutoLISP
// programs call them: tables of calls with the answers written out by hand,
// every sort mode and element type, Chinese text, delimiters at both ends,
// empty pieces and wrong arguments.
#include <algorithm>
#include <cstdint>
#include <tuple>

#include "cadhost/database.h"
#include "curvefixture.h"

using namespace cadhost;

namespace {

using LibraryUtilities = CurveFunctions;

TEST_F(LibraryUtilities, SplitCutsAtEveryDelimiterAndKeepsTheLastPiece) {
    ExpectAnswers({
        {L"(Str_Split \"a,b,,c\" \",\")", L"(\"a\" \"b\" \"c\")"},
        {L"(Str_Split \"a,b,\" \",\")", L"(\"a\" \"b\")"},
        {L"(Str_Split \",a,b\" \",\")", L"(\"a\" \"b\")"},
        {L"(Str_Split \",,a,,b,,\" \",\")", L"(\"a\" \"b\")"},
        {L"(Str_Split \"abc\" \",\")", L"(\"abc\")"},
        {L"(Str_Split \"a::b::\" \"::\")", L"(\"a\" \"b\")"},
        {L"(Str_Split \"::a:b::c\" \"::\")", L"(\"a:b\" \"c\")"},
        {L"(Str_Split \"aXbxc\" \"X\")", L"(\"a\" \"bxc\")"},
        {L"(Str_Split \"高程,等高线，点\" \",\")", L"(\"高程\" \"等高线，点\")"},
        {L"(Str_Split \"甲、乙、、丙、\" \"、\")", L"(\"甲\" \"乙\" \"丙\")"},
        {L"(Str_Split \"高程点高程\" \"高程\")", L"(\"点\")"},
        {L"(Str_Split \"a b\" \" \")", L"(\"a\" \"b\")"},
        // Nothing left, or no delimiter to cut at.
        {L"(Str_Split \"\" \",\")", L"nil"},
        {L"(Str_Split \",,,\" \",\")", L"nil"},
        {L"(Str_Split \"a,b\" \"\")", L"nil"},
        {L"(Str_Split \"\" \"\")", L"nil"},
        // Wrong arguments.
        {L"(Str_Split \"a,b\")", L"nil"},
        {L"(Str_Split \"a,b\" 1)", L"nil"},
        {L"(Str_Split 1 \",\")", L"nil"},
        {L"(Str_Split \"a,b\" \",\" \",\")", L"nil"},
        {L"(Str_Split)", L"nil"},
    });
}

TEST_F(LibraryUtilities, ReplaceChangesEveryOccurrenceLeftToRight) {
    ExpectAnswers({
        {L"(Str_Replace \"aXbX\" \"X\" \"--\")", L"\"a--b--\""},
        {L"(Str_Replace \"aXbX\" \"x\" \"--\")", L"\"aXbX\""},
        {L"(Str_Replace \"aXbX\" \"\" \"--\")", L"\"aXbX\""},
        {L"(Str_Replace \"aaa\" \"aa\" \"b\")", L"\"ba\""},
        {L"(Str_Replace \"abc\" \"b\" \"bb\")", L"\"abbc\""},
        {L"(Str_Replace \"abc\" \"abc\" \"\")", L"\"\""},
        {L"(Str_Replace \"\" \"a\" \"b\")", L"\"\""},
        {L"(Str_Replace \"高程点高程\" \"高程\" \"标高\")", L"\"标高点标高\""},
        {L"(Str_Replace \",a,\" \",\" \"、\")", L"\"、a、\""},
        {L"(Str_Replace \"a\" \"b\")", L"nil"},
        {L"(Str_Replace \"a\" \"b\" 1)", L"nil"},
        {L"(Str_Replace \"a\" \"b\" \"c\" \"d\")", L"nil"},
        {L"(Str_Replace nil \"b\" \"c\")", L"nil"},
    });
}

TEST_F(LibraryUtilities, SortsStringsInTheirNaturalOrder) {
    ExpectAnswers({
        {L"(Utl_Sort '(\"a10\" \"a9\" \"a100\") 2)", L"(\"a9\" \"a10\" \"a100\")"},
        {L"(Utl_Sort '(\"a10\" \"a9\" \"a100\") 0)", L"(\"a100\" \"a10\" \"a9\")"},
        {L"(Utl_Sort '(\"10\" \"9\" \"100\") 2)", L"(\"9\" \"10\" \"100\")"},
        {L"(Utl_Sort '(\"1\" \"\" \"-1\") 2)", L"(\"-1\" \"\" \"1\")"},
        {L"(Utl_Sort '(\"ab1\" \"abc\") 2)", L"(\"abc\" \"ab1\")"},
        {L"(Utl_Sort '(\"a2.0\" \"a2\") 2)", L"(\"a2\" \"a2.0\")"},
        {L"(Utl_Sort '(\"b\" \"a\" \"b\" \"B\") 6)", L"(\"B\" \"a\" \"b\")"},
        {L"(Utl_Sort '(\"b\" \"a\" \"b\" \"B\") 4)", L"(\"b\" \"a\" \"B\")"},
        {L"(Utl_Sort '(\"b\" \"a\" \"b\") 2)", L"(\"a\" \"b\" \"b\")"},
        {L"(Utl_Sort '(\"第10页\" \"第9页\" \"第100页\") 2)", L"(\"第9页\" \"第10页\" \"第100页\")"},
        {L"(Utl_Sort '(\"第10页\" \"第9页\" \"第100页\") 0)", L"(\"第100页\" \"第10页\" \"第9页\")"},
        // Other bits of the flags are ignored.
        {L"(Utl_Sort '(\"a10\" \"a9\") 3)", L"(\"a9\" \"a10\")"},
        {L"(Utl_Sort '(\"a10\" \"a9\") 1)", L"(\"a10\" \"a9\")"},
        // No hexadecimal, infinity or not-a-number in the numbers read: "0x10",
        // "inf" and "nan" count 0; the old exponent letter d counts.
        {L"(Utl_Sort '(\"9\" \"0x10\") 2)", L"(\"0x10\" \"9\")"},
        {L"(Utl_Sort '(\"1\" \"inf\") 2)", L"(\"inf\" \"1\")"},
        {L"(Utl_Sort '(\"1\" \"nan\") 2)", L"(\"nan\" \"1\")"},
        {L"(Utl_Sort '(\"a1d2\" \"a50\") 2)", L"(\"a50\" \"a1d2\")"},
        {L"(Utl_Sort '(nil) 2)", L"(nil)"},
    });
}

TEST_F(LibraryUtilities, SortsNumbers) {
    ExpectAnswers({
        {L"(Utl_Sort '(3 1 2) 0)", L"(3 2 1)"},
        {L"(Utl_Sort '(3 1 2) 2)", L"(1 2 3)"},
        {L"(Utl_Sort '(3 1 3 2 1) 4)", L"(3 2 1)"},
        {L"(Utl_Sort '(3 1 3 2 1) 6)", L"(1 2 3)"},
        {L"(Utl_Sort '(100000 -5 7) 2)", L"(-5 7 100000)"},
        {L"(Utl_Sort '(2.5 -1.0 0.5 2.5) 0)", L"(2.5 2.5 0.5 -1.0)"},
        {L"(Utl_Sort '(2.5 -1.0 0.5 2.5) 4)", L"(2.5 0.5 -1.0)"},
        {L"(Utl_Sort '(2.5 -1.0 0.5 2.5) 6)", L"(-1.0 0.5 2.5)"},
        // Two or three reals reach the function as a point, and sort as reals.
        {L"(Utl_Sort '(1.0 1.0 2.0) 6)", L"(1.0 2.0)"},
        {L"(Utl_Sort '(3.0 1.0) 2)", L"(1.0 3.0)"},
    });
}

TEST_F(LibraryUtilities, SortsPointsWithTheTolerance) {
    ExpectAnswers({
        {L"(Utl_Sort '((1.0 2.0 3.0) (1.0 2.0 1.0)) 2)", L"((1.0 2.0 1.0) (1.0 2.0 3.0))"},
        {L"(Utl_Sort '((1.0 2.0 3.0) (0.0 0.0 0.0) (1.0 2.0 1.0)) 0)", L"((1.0 2.0 3.0) (1.0 2.0 1.0) (0.0 0.0 0.0))"},
        // x within the tolerance: y alone decides, against the x order.
        {L"(Utl_Sort '((1.0 5.0 0.0) (1.00000000001 3.0 0.0)) 2)", L"((1.0 3.0 0.0) (1.0 5.0 0.0))"},
        {L"(Utl_Sort '((0.0 0.0 0.0) (5.0 5.0 5.0) (0.00000000001 0.0 0.0)) 6)", L"((0.0 0.0 0.0) (5.0 5.0 5.0))"},
        {L"(Utl_Sort '((5.0 5.0 5.0) (0.0 0.0 0.0) (0.00000000001 0.0 0.0)) 4)", L"((5.0 5.0 5.0) (0.0 0.0 0.0))"},
        // 2-D points are read as points of the 3-D form, at height 0.
        {L"(Utl_Sort '((3.0 1.0) (1.0 2.0)) 2)", L"((1.0 2.0 0.0) (3.0 1.0 0.0))"},
    });
}

TEST_F(LibraryUtilities, SortRefusesWhatIsNoListOfOneKind) {
    ExpectAnswers({
        {L"(Utl_Sort nil 2)", L"nil"},
        {L"(Utl_Sort \"a\" 2)", L"nil"},
        {L"(Utl_Sort '(1 2) 2.0)", L"nil"},
        {L"(Utl_Sort '(1 \"a\") 2)", L"nil"},
        {L"(Utl_Sort '(1 2.5 3) 2)", L"nil"},
        {L"(Utl_Sort '(3 1 2))", L"nil"},
        {L"(Utl_Sort '(3 1 2) 2 2)", L"nil"},
        {L"(Utl_Sort)", L"nil"},
    });
}

// Orders with a tolerance are no strict weak orders (a point may be equal to
// each of two that are not equal to each other): the sort stays within the
// list and answers every point once.
TEST_F(LibraryUtilities, ASortByAnOrderWithToleranceLosesNoPoint) {
    std::wstring form = L"(Utl_Sort '(";
    std::vector<std::tuple<double, double>> points;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double x = 1.0 + (i % 7) * 0.6e-10, y = static_cast<double>(seed % 1000);
        points.emplace_back(x, y);
        form += L"(" + Num(x) + L" " + Num(y) + L" 0.0)";
    }
    for (int flags : {0, 2}) {
        const LispValue answer = eval(form + L") " + std::to_wstring(flags) + L")");
        ASSERT_EQ(answer.items.size(), points.size());
        std::vector<std::tuple<double, double>> got;
        for (const LispValue& p : answer.items) got.emplace_back(Real(p.items.at(0)), Real(p.items.at(1)));
        std::sort(got.begin(), got.end());
        std::vector<std::tuple<double, double>> expected = points;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    }
}

TEST_F(LibraryUtilities, ReleaseFreesOnlyASelectionSetGivenAlone) {
    const int before = liveSelectionSetCount();
    eval(L"(setq ss (ssget \"X\"))");
    ASSERT_EQ(liveSelectionSetCount(), before + 1);
    ExpectAnswers({
        {L"(Utl_ReleaseSS ss 1)", L"nil"},
        {L"(Utl_ReleaseSS \"ss\")", L"nil"},
        {L"(Utl_ReleaseSS)", L"nil"},
        {L"(Utl_ReleaseSS LN)", L"nil"},
    });
    EXPECT_EQ(liveSelectionSetCount(), before + 1);
    ExpectAnswers({{L"(Utl_ReleaseSS ss)", L"T"}});
    EXPECT_EQ(liveSelectionSetCount(), before);
    ExpectAnswers({{L"(Utl_ReleaseSS ss)", L"nil"}});
    EXPECT_EQ(transcript(), L"");
}

}  // namespace
