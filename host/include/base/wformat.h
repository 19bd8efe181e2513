#pragma once
// The host's own text helpers, not platform calls: wide formatting with the
// platform's rules (in a wide format "%s" and "%c" take wide arguments,
// "%hs"/"%hc" and "%S"/"%C" narrow ones; numbers always use the C locale) and
// UTF-8 conversions.
#include <cstdarg>
#include <string>

namespace cadhost {

std::wstring wformatV(const wchar_t* fmt, va_list args);
std::wstring wformat(const wchar_t* fmt, ...);

// UTF-8 <-> wide conversions used wherever text leaves or enters the host.
std::string toUtf8(const std::wstring& text);
std::wstring fromUtf8(const std::string& text);

// Text from a drawing or a file as the command line and the transcript show
// it: a control character (line feed, carriage return, tab, escape and the
// others of C0 and C1, delete) appears as an escape ("\n", "\r", "\t", "\e",
// else "\" and three octal digits), as AutoLISP prints strings; every other
// character as it is.
void appendShown(std::wstring& out, wchar_t c);
std::wstring shownText(const std::wstring& text);

}  // namespace cadhost
