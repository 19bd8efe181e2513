// The logged-on user's name: the system's account name of the effective
// user, unless a test names another.
#include <pwd.h>
#include <unistd.h>

#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "base/wformat.h"
#include "sys/sysfaults.h"

namespace {

// Set by overrideUserName and cleared by resetUserName. While set, it is used in place of the
// system's name.
std::optional<std::wstring>& overridden() {
    static std::optional<std::wstring> name;
    return name;
}

std::optional<std::wstring> systemUserName() {
    // When the account entry needs more than this buffer, getpwuid_r fails and the name counts as
    // unknown.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result || !result->pw_name)
        return std::nullopt;
    return cadhost::fromUtf8(result->pw_name);
}

}  // namespace

BOOL GetUserNameW(LPWSTR buffer, DWORD* size) {
    // A null buffer is allowed only with *size 0, which asks how much room is needed.
    if (!size || (!buffer && *size)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (cadhost::sysCallFails(cadhost::SysCall::UserName)) return FALSE;
    const std::optional<std::wstring> name = overridden() ? overridden() : systemUserName();
    if (!name) {
        SetLastError(ERROR_NONE_MAPPED);
        return FALSE;
    }
    // Counts the terminator: "ann" needs 4, and with *size 3 the call fails and sets *size to 4.
    const DWORD needed = static_cast<DWORD>(name->size() + 1);
    if (*size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    // The terminator is copied too.
    std::wmemcpy(buffer, name->c_str(), needed);
    *size = needed;
    return TRUE;
}

namespace cadhost {
void overrideUserName(std::optional<std::wstring> name) { overridden() = std::move(name); }
void resetUserName() { overridden().reset(); }
}  // namespace cadhost
