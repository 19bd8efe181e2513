#pragma once
// Text in code page 936, the host's ANSI code page.
#include <string>

namespace cadhost {
// Characters the code page lacks become '?'.
std::string toCodePage936(const std::wstring& text);
// Bytes that are no character of the code page become U+FFFD.
std::wstring fromCodePage936(const std::string& bytes);
}  // namespace cadhost
