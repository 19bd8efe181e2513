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

}  // namespace cadhost
