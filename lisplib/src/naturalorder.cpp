/*
 * Implements the number test and the natural-order comparison for the library's sort. Two numeric
 * texts compare by value. Otherwise each text splits into a non-digit prefix, a leading number and
 * the rest, and these are compared in turn.
 */
#include "naturalorder.h"

#include <cfloat>
#include <cmath>
#include <string_view>

#include "numberreader.h"

namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The value in single precision; beyond its range an infinity of the sign.
float ToSingle(double value) {
    // Values beyond FLT_MAX become signed infinities instead of an out-of-range conversion; 1e300
    // and 2e300 both become +inf and compare equal.
    if (std::fabs(value) > FLT_MAX) return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

}  // namespace

bool ParseNumber(const wchar_t* text, double* value) {
    if (!text) return false;
    for (const wchar_t* c = text; *c; ++c) {
        if (IsDigit(*c) || *c == L'.' || *c == L' ' || *c == L'\t') continue;
        // "-3" passes; "3-" and "--3" fail, because a sign is accepted only at the first position.
        if (c == text && (*c == L'+' || *c == L'-')) continue;
        return false;
    }
    if (value) *value = ReadLeadingNumber(text);
    return true;
}

bool NaturalLess(const CString& a, const CString& b) {
    const std::wstring_view s(a.GetString(), static_cast<size_t>(a.GetLength()));
    const std::wstring_view t(b.GetString(), static_cast<size_t>(b.GetLength()));
    double x = 0.0, y = 0.0;
    // For example, "10" and "9.5" are both numbers, so "9.5" comes first.
    if (ParseNumber(s.data(), &x) && ParseNumber(t.data(), &y)) return x < y;
    const auto prefixLength = [](std::wstring_view text) {
        size_t digit = 0;
        while (digit < text.size() && !IsDigit(text[digit])) ++digit;
        return digit == text.size() ? 0 : digit;
    };
    const size_t p = prefixLength(s), q = prefixLength(t);
    if (const int order = s.compare(0, p, t, 0, q)) return order < 0;
    // "item9" and "item10" share the prefix "item", so 9 against 10 puts "item9" first. Numbers
    // that differ only beyond single precision fall through to the rest of the text.
    const float u = ToSingle(ReadLeadingNumber(s.data() + p));
    const float v = ToSingle(ReadLeadingNumber(t.data() + q));
    if (u != v) return u < v;
    return s.compare(p, std::wstring_view::npos, t, q, std::wstring_view::npos) < 0;
}
