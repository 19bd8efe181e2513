// Wildcard patterns: the platform's syntax, and patterns that would make a
// backtracking matcher run for ever answer at once.
#include <gtest/gtest.h>

#include <string>

#include "cadhost/wildcard.h"
#include "ed/wcmatch.h"

namespace {

// The rows cover * and ? for a run and for one character, @ for a letter and # for a digit. They
// also cover . for a character that is neither, bracket sets with ranges and ~ negation, and
// backquote to take the next character literally. Commas separate alternatives, and a leading ~
// negates the whole pattern; an unclosed "[AB" matches nothing.
TEST(WcMatch, KeepsThePlatformsSyntax) {
    struct Case {
        const wchar_t* string;
        const wchar_t* pattern;
        bool matches;
    };
    const Case cases[] = {
        {L"TERRAIN", L"TERR*", true},       {L"TERRAIN", L"*RAIN", true},     {L"TERRAIN", L"T*R*N", true},
        {L"TERRAIN", L"T?RRAIN", true},     {L"TERRAIN", L"TERRAI", false},   {L"A1", L"@#", true},
        {L"1A", L"@#", false},              {L"A-", L"A.", true},             {L"AB", L"A.", false},
        {L"B", L"[ABC]", true},             {L"D", L"[A-C]", false},          {L"D", L"[~A-C]", true},
        {L"T[1]", L"T`[1`]", true},         {L"T1", L"T`[1`]", false},        {L"A*", L"A`*", true},
        {L"AB", L"A`*", false},             {L"X", L"A,B,X", true},           {L"X", L"~X", false},
        {L"Y", L"~X", true},                {L"", L"*", true},                {L"", L"?", false},
        {L"AB", L"[AB", false},             {L"AAB", L"*A*B", true},          {L"ABA", L"*A*B", false},
        {L"MISSISSIPPI", L"M*SS*PI", true}, {L"MISSISSIPPI", L"M*SS*PX", false},
    };
    // acutWcMatch answers RTNORM for a match, so its result is compared as a bool.
    for (const Case& c : cases)
        EXPECT_EQ(acutWcMatch(c.string, c.pattern) == RTNORM, c.matches) << c.pattern << " on " << c.string;
    // The third argument of wildcardMatch turns on case-insensitive matching: with true, "terrain"
    // matches "TERR*"; with false, it does not.
    EXPECT_TRUE(cadhost::wildcardMatch(L"terrain", L"TERR*", true));
    EXPECT_FALSE(cadhost::wildcardMatch(L"terrain", L"TERR*", false));
}

// Twelve stars over 4000 characters give about 4000^12 ways to place them, so these cases finish
// only if the matcher's work does not grow with those placements.
TEST(WcMatch, ManyStarsAgainstALongNameAnswerAtOnce) {
    const std::wstring name(4000, L'a');
    EXPECT_FALSE(cadhost::wildcardMatch(name.c_str(), L"*a*a*a*a*a*a*a*a*a*a*a*a*b", true));
    EXPECT_TRUE(cadhost::wildcardMatch((name + L"b").c_str(), L"*a*a*a*a*a*a*a*a*a*a*a*a*b", true));
    // Only the final [b] set can fail, and only after the ?s and stars have taken every a.
    EXPECT_FALSE(cadhost::wildcardMatch(name.c_str(), L"*?*?*?*?*?*?*?*?*?*[b]", true));
}

}  // namespace
