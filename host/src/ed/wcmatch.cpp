#include "ed/wcmatch.h"

#include <cwctype>
#include <string>

namespace {

wchar_t fold(wchar_t c, bool ignoreCase) {
    return ignoreCase ? static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c))) : c;
}

// Matches one alternative (no top-level commas) from P against S.
bool matchOne(const wchar_t* s, const wchar_t* p, const wchar_t* end, bool ic) {
    while (p < end) {
        wchar_t c = *p;
        if (c == L'*') {
            while (p < end && *p == L'*') ++p;
            if (p == end) return true;
            for (const wchar_t* t = s; ; ++t) {
                if (matchOne(t, p, end, ic)) return true;
                if (!*t) return false;
            }
        }
        if (!*s) return false;
        const wchar_t sc = *s;
        if (c == L'`' && p + 1 < end) {
            if (fold(sc, ic) != fold(p[1], ic)) return false;
            p += 2;
        } else if (c == L'#') {
            if (!std::iswdigit(static_cast<wint_t>(sc))) return false;
            ++p;
        } else if (c == L'@') {
            if (!std::iswalpha(static_cast<wint_t>(sc))) return false;
            ++p;
        } else if (c == L'.') {
            if (std::iswalnum(static_cast<wint_t>(sc))) return false;
            ++p;
        } else if (c == L'?') {
            ++p;
        } else if (c == L'[') {
            const wchar_t* q = p + 1;
            bool negate = q < end && *q == L'~';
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
            if (q >= end) return false;  // an unclosed set matches nothing
            if (found == negate) return false;
            p = q + 1;
        } else {
            if (fold(sc, ic) != fold(c, ic)) return false;
            ++p;
        }
        ++s;
    }
    return !*s;
}

}  // namespace

bool wildcardMatch(const ACHAR* string, const ACHAR* pattern, bool ignoreCase) {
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
    return wildcardMatch(string, pattern, false) ? RTNORM : RTERROR;
}
