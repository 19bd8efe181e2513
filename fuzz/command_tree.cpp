// Any bytes as the side menu's "Command.xml": the reader gives a tree or a
// reason, never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "commandtreefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CommandTreeFile file = ReadCommandTreeText(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.error.empty() && !file.items.empty()) __builtin_trap();
    return 0;
}
