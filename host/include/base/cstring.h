/*
 * Gives the class library's wide string over std::wstring, treating a null pointer as the empty
 * string wherever one is taken: in constructors, assignment, appending, concatenation and
 * comparison.
 */
#pragma once
// CString: the wide string class of the plug-ins' class library.
#include <cstdarg>
#include <string>
#include <utility>

#include "base/adesk.h"

class CString {
public:
    CString() = default;
    CString(const wchar_t* s) : s_(s ? s : L"") {}
    // Copies exactly LENGTH characters from S; a null S gives the empty string.
    CString(const wchar_t* s, int length) : s_(s ? std::wstring(s, static_cast<size_t>(length)) : std::wstring()) {}
    // A negative REPEAT gives the empty string; CString(L'-', 3) is "---".
    CString(wchar_t ch, int repeat = 1) : s_(static_cast<size_t>(repeat > 0 ? repeat : 0), ch) {}

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // Bounds-checked through std::wstring::at, which throws std::out_of_range; operator[] goes
    // through it too.
    wchar_t GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
    wchar_t operator[](int i) const { return GetAt(i); }

    // The pointer stays valid only until the string is changed or destroyed.
    operator const wchar_t*() const { return s_.c_str(); }
    const wchar_t* GetString() const { return s_.c_str(); }

    void Format(const wchar_t* fmt, ...);
    void FormatV(const wchar_t* fmt, va_list args);

    CString Left(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(const wchar_t* from, const wchar_t* to);
    int Replace(wchar_t from, wchar_t to);
    int Remove(wchar_t ch);
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const wchar_t* chars);
    CString& TrimLeft(const wchar_t* chars);
    CString& TrimRight(const wchar_t* chars);
    CString& MakeLower();
    int Compare(const wchar_t* s) const;
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    CString& operator=(const wchar_t* s) { s_ = s ? s : L""; return *this; }
    CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
    CString& operator+=(const wchar_t* s) { if (s) s_ += s; return *this; }
    CString& operator+=(wchar_t ch) { s_ += ch; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.s_ + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.s_); }
    friend CString operator+(const CString& a, wchar_t ch) { return CString(a.s_ + ch); }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    // A null B compares equal to an empty string.
    friend bool operator==(const CString& a, const wchar_t* b) { return a.s_ == (b ? b : L""); }
    friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    // Orders by wchar_t values, case-sensitively and without a locale, as std::wstring does.
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

private:
    // Used by the concatenation operators to wrap their result; explicit so a std::wstring never
    // turns into a CString unasked.
    explicit CString(std::wstring s) : s_(std::move(s)) {}

    std::wstring s_;
};
