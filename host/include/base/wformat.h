#pragma once
// Wide formatting with the platform's rules: in a wide format "%s" and "%c"
// take wide arguments ("%hs"/"%hc" and "%S"/"%C" take narrow ones). Numbers
// always use the C locale.
#include <cstdarg>
#include <string>

std::wstring acFormatV(const wchar_t* fmt, va_list args);
std::wstring acFormat(const wchar_t* fmt, ...);

// UTF-8 <-> wide conversions used wherever text leaves or enters the host.
std::string acToUtf8(const std::wstring& text);
std::wstring acFromUtf8(const std::string& text);
