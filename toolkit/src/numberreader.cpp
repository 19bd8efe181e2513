#include "numberreader.h"

#include <cstdlib>
#include <string>

namespace {

bool IsDigit(ACHAR c) { return c >= L'0' && c <= L'9'; }
bool IsBlank(ACHAR c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// Appends the digits at P to OUT and moves P past them; their count.
int TakeDigits(const ACHAR*& p, std::string& out) {
    int n = 0;
    for (; IsDigit(*p); ++p, ++n) out += static_cast<char>(*p);
    return n;
}

}  // namespace

double ReadLeadingNumber(const ACHAR* text, const ACHAR** end) {
    if (end) *end = text;
    if (!text) return 0.0;
    const ACHAR* p = text;
    while (IsBlank(*p)) ++p;
    std::string number;
    if (*p == L'+' || *p == L'-') number += static_cast<char>(*p++);
    int digits = TakeDigits(p, number);
    if (*p == L'.') {
        number += '.';
        ++p;
        digits += TakeDigits(p, number);
    }
    if (digits == 0) return 0.0;
    if (*p == L'e' || *p == L'E' || *p == L'd' || *p == L'D') {
        const ACHAR* q = p + 1;
        std::string exponent = "e";
        if (*q == L'+' || *q == L'-') exponent += static_cast<char>(*q++);
        if (TakeDigits(q, exponent) > 0) {
            number += exponent;
            p = q;
        }
    }
    if (end) *end = p;
    // Only the characters checked above reach strtod, in the C locale.
    return std::strtod(number.c_str(), nullptr);
}
