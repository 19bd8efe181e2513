/*
 * Tests the text helpers: classifying a text as a whole number, a decimal or no number, splitting
 * at commas into an existing array, cutting a module path after its last separator, and formatting
 * with printf-style patterns.
 */
#include <gtest/gtest.h>

#include "textroutines.h"

namespace {

TEST(GetNumericKind, WholeDecimalOrNoNumber) {
    struct Case {
        const wchar_t* text;
        int kind;
    };
    // Kind 1 is a whole number and 2 a decimal. A sign may lead, "1.2.3" still counts as decimal,
    // and an exponent, a trailing sign or a leading space gives 0.
    const Case cases[] = {
        {L"125", 1},  {L"-3.75", 2}, {L"+.5", 2}, {L"1.2.3", 2}, {L"12-", 0}, {L"1e5", 0}, {L" 1", 0},
        // A text without a digit is no number.
        {L"", 0},     {L".", 0},     {L"-", 0},   {L"+", 0},     {L"-.", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetNumericKind(c.text), c.kind) << c.text;
}

TEST(SplitByComma, AppendsOnlyNonEmptyPiecesWithTheirSpaces) {
    CStringArray pieces;
    pieces.Add(L"kept");
    // The result is the array's new length: the kept entry plus "a" and "b " is 3.
    EXPECT_EQ(SplitByComma(L",a,,b ,", pieces), 3);
    EXPECT_EQ(pieces[1], L"a");
    EXPECT_EQ(pieces[2], L"b ");
    EXPECT_EQ(SplitByComma(L"", pieces), 3);
    EXPECT_EQ(SplitByComma(L",,,", pieces), 3);
    EXPECT_EQ(SplitByComma(L"solo", pieces), 4);
}

TEST(ModuleDirectory, CutAfterTheLastSeparator) {
    EXPECT_EQ(ModuleDirectoryOf(L"C:\\Tools\\x.arx"), L"C:\\Tools\\");
    EXPECT_EQ(ModuleDirectoryOf(L"/opt/plugins/x.arx"), L"/opt/plugins/");
    // A bare file name with no separator yields a lone backslash.
    EXPECT_EQ(ModuleDirectoryOf(L"x.arx"), L"\\");
    const CString here = GetModuleDirectory();
    ASSERT_FALSE(here.IsEmpty());
    EXPECT_EQ(here[here.GetLength() - 1], L'/');
}

TEST(FormatCString, FollowsThePlatformRules) {
    EXPECT_EQ(FormatCString(L"%.2f", 2.5), L"2.50");
    EXPECT_EQ(FormatCString(L"%s=%d", L"层", 3), L"层=3");
}

}  // namespace
