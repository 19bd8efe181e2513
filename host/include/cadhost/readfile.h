#pragma once
// Reading a whole file (a drawing, a script) with the reason it failed.
#include <string>

namespace cadhost {
// False with WHY ("Is a directory", "No such file or directory") when PATH
// cannot be read to its end; a device is refused, not read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why);
}  // namespace cadhost
