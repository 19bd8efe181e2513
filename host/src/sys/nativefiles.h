#pragma once
// Windows-like paths on the native file system.
#include <string>

#include "win/winbase.h"

namespace cadhost {
// The path in UTF-8 with each '\' turned into '/'.
std::string nativePath(const std::wstring& path);
// The Windows attributes of the file at the native PATH (following a
// symbolic link), or INVALID_FILE_ATTRIBUTES with the last error set.
DWORD nativeAttributes(const std::string& path);
// Gives the file TO the hidden, system and archive attributes of the file
// FROM (none when it has none); false with errno set when TO cannot keep them.
bool copyKeptAttributes(const std::string& from, const std::string& to);
}  // namespace cadhost
