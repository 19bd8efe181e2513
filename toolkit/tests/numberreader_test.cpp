#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>

#include "numberreader.h"

namespace {

TEST(ReadLeadingNumber, DecimalNotationOnlyAsTheOldCLibraryReadsIt) {
    struct Case {
        const wchar_t* text;
        double value;
        size_t used;  // characters taken as the number
    };
    const Case cases[] = {
        {L"12.5", 12.5, 4},
        {L"  \t-3.25m", -3.25, 8},
        {L"+.5", 0.5, 3},
        {L"7.", 7.0, 2},
        {L"1.2.3", 1.2, 3},
        {L"1 2", 1.0, 1},
        {L"2.5e3x", 2500.0, 5},
        {L"2.5E-1", 0.25, 6},
        // The old library's Fortran exponent letters.
        {L"1d2", 100.0, 3},
        {L"1D+2", 100.0, 4},
        // An exponent letter without digits is not part of the number.
        {L"3e", 3.0, 1},
        {L"3e+", 3.0, 1},
        {L"3ex", 3.0, 1},
        // No hexadecimal, infinity or not-a-number: only their leading digits, if any.
        {L"0x1A", 0.0, 1},
        {L"inf", 0.0, 0},
        {L"-INFINITY", 0.0, 0},
        {L"nan", 0.0, 0},
        {L"NAN(1)", 0.0, 0},
        // No number at all.
        {L"", 0.0, 0},
        {L".", 0.0, 0},
        {L"-", 0.0, 0},
        {L" -.e5", 0.0, 0},
        {L"abc", 0.0, 0},
        {L"\x4E00" L"5", 0.0, 0},
        // Full-width digits are not digits.
        {L"\xFF11", 0.0, 0},
    };
    for (const Case& c : cases) {
        const wchar_t* end = nullptr;
        EXPECT_EQ(ReadLeadingNumber(c.text, &end), c.value) << c.text;
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.used) << c.text;
        EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
    }
}

TEST(ReadLeadingNumber, BeyondTheRangeOfADouble) {
    EXPECT_EQ(ReadLeadingNumber(L"1e999"), HUGE_VAL);
    EXPECT_EQ(ReadLeadingNumber(L"-1e999"), -HUGE_VAL);
    EXPECT_EQ(ReadLeadingNumber(L"1e-999"), 0.0);
    EXPECT_EQ(ReadLeadingNumber(L"1e99999999999999999999999"), HUGE_VAL);
    const wchar_t* end = L"x";
    EXPECT_EQ(ReadLeadingNumber(nullptr, &end), 0.0);
    EXPECT_EQ(end, nullptr);
}

}  // namespace
