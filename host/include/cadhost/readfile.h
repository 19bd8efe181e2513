#pragma once
// Reading a whole file (a drawing, a script) with the reason it failed, and
// opening a regular file without waiting.
#include <string>

namespace cadhost {
// A descriptor of PATH open for reading (close-on-exec, blocking reads), or
// -1 with WHY ("No such file or directory", "not a regular file") and errno
// set (EINVAL for what is no regular file). A pipe, a device or a folder is
// refused at once, never waited for.
int openRegularFile(const std::string& path, std::string& why);

// False with WHY ("Is a directory", "No such file or directory") when PATH
// cannot be read to its end; a device is refused, not read.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& why);
}  // namespace cadhost
