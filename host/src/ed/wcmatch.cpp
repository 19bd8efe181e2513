#include "ed/wcmatch.h"

#include <cwctype>
#include <string>

#include "cadhost/wildcard.h"

namespace {

wchar_t fold(wchar_t c, bool ignoreCase) {
    return ignoreCase ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))) : c;
}

// Matches the character SC against the one-character item at P (anything
// but '*'); NEXT is set past the item. An unclosed set matches nothing.
bool matchItem(wchar_t sc, const wchar_t* p, const wchar_t* end, bool ic, const wchar_t*& next) {
    const wchar_t c = *p;
    next = p + 1;
    if (c == L'`' && p + 1 < end) {
        next = p + 2;
        return fold(sc, ic) == fold(p[1], ic);
    }
    if (c == L'#') return std::iswdigit(static_cast<wint_t>(sc));
    if (c == L'@') return std::iswalpha(static_cast<wint_t>(sc));
    if (c == L'.') return !std::iswalnum(static_cast<wint_t>(sc));
    if (c == L'?') return true;
    if (c != L'[') return fold(sc, ic) == fold(c, ic);
    const wchar_t* q = p + 1;
    const bool negate = q < end && *q == L'~';
    if (negate) ++q;
    bool found = false;
    bool first = true;
    while (q < end && (*q != L']' || first)) {
        wchar_t lo = *q == L'`' && q + 1 < end ? *++q : *q;
        wchar_t hi = lo;
        if (q + 2 < end && q[1] == L'-' && q[2] != L']') {
            hi = q[2];
            q += 2;
        }
        if (fold(sc, ic) >= fold(lo, ic) && fold(sc, ic) <= fold(hi, ic)) found = true;
        ++q;
        first = false;
    }
    if (q >= end) return false;
    next = q + 1;
    return found != negate;
}

// Matches one alternative (no top-level commas) from P against S. Every item
// but '*' takes exactly one character, so on a mismatch only the last '*'
// needs to take one character more: time is bounded by the lengths'
// product, never exponential.
bool matchOne(const wchar_t* s, const wchar_t* p, const wchar_t* end, bool ic) {
    const wchar_t* star = nullptr;  // the items after the last '*'
    const wchar_t* mark = nullptr;  // where that '*' stopped taking characters
    const wchar_t* next = nullptr;
    while (*s) {
        if (p < end && *p == L'*') {
            while (p < end && *p == L'*') ++p;
            star = p;
            mark = s;
        } else if (p < end && matchItem(*s, p, end, ic, next)) {
            p = next;
            ++s;
        } else if (star) {
            p = star;
            s = ++mark;
        } else {
            return false;
        }
    }
    while (p < end && *p == L'*') ++p;
    return p == end;
}

}  // namespace

bool cadhost::wildcardMatch(const ACHAR* string, const ACHAR* pattern, bool ignoreCase) {
    if (!string || !pattern) return false;
    // Split at commas that are neither escaped nor inside a set.
    const wchar_t* start = pattern;
    bool inSet = false;
    for (const wchar_t* p = pattern;; ++p) {
        if (*p == L'`' && p[1]) {
            ++p;
            continue;
        }
        if (*p == L'[') inSet = true;
        else if (*p == L']') inSet = false;
        if (*p == L'\0' || (*p == L',' && !inSet)) {
            const bool negate = *start == L'~';
            const bool m = matchOne(string, start + (negate ? 1 : 0), p, ignoreCase);
            if (m != negate) return true;
            if (*p == L'\0') return false;
            start = p + 1;
        }
    }
}

int acutWcMatch(const ACHAR* string, const ACHAR* pattern) {
    return cadhost::wildcardMatch(string, pattern, false) ? RTNORM : RTERROR;
}
