/*
 * Implements a CString-style string over one std::wstring member, s_. Formatting goes through
 * cadhost::wformatV. Slicing clamps positions into range, and searches return -1 for "not found"
 * or a refused start. The trims and MakeLower change s_ in place and return *this, so calls can be
 * chained.
 */
#include "base/cstring.h"

#include <algorithm>
#include <cwctype>

#include "base/wformat.h"

void CString::Format(const wchar_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    s_ = cadhost::wformatV(fmt, args);
    va_end(args);
}

void CString::FormatV(const wchar_t* fmt, va_list args) { s_ = cadhost::wformatV(fmt, args); }

// n is clamped to [0, length]: on "abc", Left(-2) is empty and Left(9) is "abc".
CString CString::Left(int n) const { return CString(s_.substr(0, static_cast<size_t>(std::clamp(n, 0, GetLength())))); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// first is clamped to [0, length] and n to what remains after it: on "abcdef", Mid(4, 10) gives
// "ef" and Mid(9, 1) gives "".
CString CString::Mid(int first, int n) const {
    first = std::clamp(first, 0, GetLength());
    n = std::clamp(n, 0, GetLength() - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

// A start equal to the length is refused here, while the substring overload below accepts it.
int CString::Find(wchar_t ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    auto pos = s_.find(ch, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const {
    if (!sub || start < 0 || start > GetLength()) return -1;
    auto pos = s_.find(sub, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
    auto pos = s_.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

// The search resumes after the inserted text, so text from TO is never matched again: replacing
// "a" by "aa" in "aa" gives "aaaa" and returns 2. An empty FROM replaces nothing, and a null TO
// deletes each match.
int CString::Replace(const wchar_t* from, const wchar_t* to) {
    if (!from || !*from) return 0;
    const std::wstring f(from), t(to ? to : L"");
    int count = 0;
    for (size_t pos = s_.find(f); pos != std::wstring::npos; pos = s_.find(f, pos + t.size())) {
        s_.replace(pos, f.size(), t);
        ++count;
    }
    return count;
}

int CString::Replace(wchar_t from, wchar_t to) {
    int count = 0;
    for (auto& c : s_)
        if (c == from) { c = to; ++count; }
    return count;
}

int CString::Remove(wchar_t ch) {
    auto before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

// Whitespace is whatever std::iswspace reports under the current C locale.
CString& CString::TrimLeft() {
    s_.erase(s_.begin(), std::find_if(s_.begin(), s_.end(), [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); }));
    return *this;
}

CString& CString::TrimRight() {
    s_.erase(std::find_if(s_.rbegin(), s_.rend(), [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); }).base(), s_.end());
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

// A null CHARS trims nothing; when every character is in CHARS the string becomes empty.
CString& CString::TrimLeft(const wchar_t* chars) {
    auto pos = s_.find_first_not_of(chars ? chars : L"");
    s_.erase(0, pos == std::wstring::npos ? s_.size() : pos);
    return *this;
}

CString& CString::TrimRight(const wchar_t* chars) {
    auto pos = s_.find_last_not_of(chars ? chars : L"");
    s_.erase(pos == std::wstring::npos ? 0 : pos + 1);
    return *this;
}

CString& CString::Trim(const wchar_t* chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::MakeLower() {
    for (auto& c : s_) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return *this;
}

// The sign follows std::wstring::compare; a null argument compares as the empty string.
int CString::Compare(const wchar_t* s) const { return s_.compare(s ? s : L""); }

// Skips leading delimiters, returns the run up to the next delimiter and sets START just past that
// delimiter; the end shows as start == -1 with an empty result. On "a,,b" with ",": first "a" with
// start 2, then "b" with start 5, then empty with start -1.
CString CString::Tokenize(const wchar_t* delimiters, int& start) const {
    if (start < 0 || start >= GetLength()) { start = -1; return CString(); }
    const std::wstring d(delimiters ? delimiters : L"");
    auto from = s_.find_first_not_of(d, static_cast<size_t>(start));
    if (from == std::wstring::npos) { start = -1; return CString(); }
    auto to = s_.find_first_of(d, from);
    if (to == std::wstring::npos) to = s_.size();
    start = static_cast<int>(to) + 1;
    return CString(s_.substr(from, to - from));
}
