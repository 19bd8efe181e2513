#pragma once
// Injected failures of the system services, and errno mapped to Windows codes.
#include <string>
#include <vector>

#include "cadhost/system.h"

namespace cadhost {
// True when this call of CALL is to fail; the last error is then set.
bool sysCallFails(SysCall call);
void resetEnvironment();
void resetClipboard();
void resetUserName();
// Closes every search left open.
void closeOpenFinds();
// A global block's bytes (null for no block), and a new block holding BYTES
// and a terminating zero, both beyond injected failures.
std::vector<char>* globalBlockBytes(HGLOBAL block);
HGLOBAL globalBlockWith(const std::string& bytes);
// The Windows error code for an errno value.
DWORD windowsError(int errnoValue);
}  // namespace cadhost
