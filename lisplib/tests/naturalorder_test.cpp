/*
 * Checks two text-ordering helpers. ParseNumber accepts only digits, points, blanks and one
 * leading sign. NaturalLess compares runs of digits inside strings by value and falls back to the
 * text when the values tie.
 */
#include <gtest/gtest.h>

#include "naturalorder.h"

namespace {

// Empty, blank and lone-point texts all read as 0. After a second point or a blank the value
// stops, e.g. "1.2.3" reads 1.2 and "1 2" reads 1. Exponents, hex, inf, nan and a full-width digit
// are rejected.
TEST(ParseNumber, DigitsPointsBlanksAndALeadingSignOnly) {
    struct Case {
        const wchar_t* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {L"12", true, 12},     {L"-1.5", true, -1.5}, {L"+3", true, 3},     {L"", true, 0},
        {L" ", true, 0},       {L".", true, 0},       {L"1.2.3", true, 1.2}, {L"1 2", true, 1},
        {L"\t7", true, 7},     {L"1-", false, 0},     {L"1e5", false, 0},    {L"0x10", false, 0},
        {L"inf", false, 0},    {L"nan", false, 0},    {L"a1", false, 0},     {L"１", false, 0},
    };
    for (const Case& c : cases) {
        // The -99 sentinel shows that a rejected text leaves the output value untouched.
        double value = -99.0;
        EXPECT_EQ(ParseNumber(c.text, &value), c.number) << c.text;
        EXPECT_EQ(value, c.number ? c.value : -99.0) << c.text;
    }
}

// Examples: "a9" comes before "a10" by value, and a letter comes before a digit run at the same
// place ("abc" before "ab1"). Equal values fall back to the text, so "a2" comes before "a2.0" and
// "A1" before "a1". The empty string reads as 0, which puts it between "-1" and "1".
TEST(NaturalLess, NumbersPrefixesSingleValuesThenText) {
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        bool less;
    };
    const Case cases[] = {
        {L"9", L"10", true},        {L"10", L"9", false},       {L"a9", L"a10", true},
        {L"abc", L"ab1", true},     {L"ab1", L"abc", false},    {L"a2", L"a2.0", true},
        {L"a2.0", L"a2", false},    {L"-1", L"", true},         {L"", L"1", true},
        {L"b1", L"a2", false},      {L"A1", L"a1", true},       {L"x", L"x", false},
        // Single precision: 1.00000001 and 1.00000002 read alike after a prefix.
        {L"a1.00000002", L"a1.00000001", false}, {L"a1.00000001", L"a1.00000002", true},
        // As numbers they are compared in full.
        {L"1.00000002", L"1.00000001", false},
        // Values beyond single precision are alike (infinite): the text decides.
        {L"a1e39", L"a1e300", false}, {L"a1e300", L"a1e39", true},
        {L"第9页", L"第10页", true},
    };
    for (const Case& c : cases) EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

}  // namespace
