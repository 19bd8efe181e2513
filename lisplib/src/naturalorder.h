#pragma once
// The natural order of texts for the library's sort: numbers by value, and
// texts that share a prefix by the number that follows it.
#include "base/cstring.h"

// Whether TEXT counts as a number: only decimal digits, points, blanks and
// tabs, with a sign allowed as its first character. Then VALUE is its leading
// number as the C library reads it (0 when there is none: the empty text, a
// blank, a lone point); otherwise VALUE is left alone.
bool ParseNumber(const wchar_t* text, double* value);

// A before B. Two numbers (ParseNumber) by value; otherwise by the text
// before the first digit (empty when the text begins with a digit or holds
// none), then by the number that follows it rounded to single precision,
// then by the rest of the text, each compared code unit by code unit.
bool NaturalLess(const CString& a, const CString& b);
