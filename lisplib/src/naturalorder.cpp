#include "naturalorder.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "numberreader.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The value in single precision; beyond its range an infinity of the sign.
float ToSingle(double value) {
    if (std::fabs(value) > FLT_MAX) return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

}  // namespace

bool ParseNumber(const wchar_t* text, double* value) {
    if (!text) return false;
    for (const wchar_t* c = text; *c; ++c) {
        if (IsDigit(*c) || *c == L'.' || *c == L' ' || *c == L'\t') continue;
        if (c == text && (*c == L'+' || *c == L'-')) continue;
        return false;
    }
    if (value) *value = ReadLeadingNumber(text);
    return true;
}

bool NaturalLess(const CString& a, const CString& b) {
    const std::wstring& s = a.str();
    const std::wstring& t = b.str();
    double x = 0.0, y = 0.0;
    if (ParseNumber(s.c_str(), &x) && ParseNumber(t.c_str(), &y)) return x < y;
    const auto prefixLength = [](const std::wstring& text) {
        size_t digit = 0;
        while (digit < text.size() && !IsDigit(text[digit])) ++digit;
        return digit == text.size() ? 0 : digit;
    };
    const size_t p = prefixLength(s), q = prefixLength(t);
    if (const int order = s.compare(0, p, t, 0, q)) return order < 0;
    const float u = ToSingle(ReadLeadingNumber(s.c_str() + p));
    const float v = ToSingle(ReadLeadingNumber(t.c_str() + q));
    if (u != v) return u < v;
    return s.compare(p, std::wstring::npos, t, q, std::wstring::npos) < 0;
}
