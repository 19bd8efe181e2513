// Environment values of the session: names without regard to case.
#include "ed/environment.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <string>

#include "sys/sysfaults.h"

namespace {

// Compares upper-cased characters, so "path" and "PATH" are one key.
struct NoCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
            return std::towupper(static_cast<wint_t>(x)) < std::towupper(static_cast<wint_t>(y));
        });
    }
};
using Values = std::map<std::wstring, std::wstring, NoCase>;

Values& values() {
    // ACAD exists from the start with an empty value, and resetEnvironment restores just that
    // entry.
    static Values v{{L"ACAD", L""}};
    return v;
}

}  // namespace

int acedGetEnv(const ACHAR* name, ACHAR* buffer, std::size_t length) {
    if (!name || !buffer || length == 0 || cadhost::sysCallFails(cadhost::SysCall::GetEnv)) return RTERROR;
    auto it = values().find(name);
    // An unknown name gives RTERROR, the same as bad arguments.
    if (it == values().end()) return RTERROR;
    // The value needs room for its terminator. "abc" fits a LENGTH of 4, but for 3 it gives RTREJ
    // and an empty BUFFER.
    if (it->second.size() >= length) {
        buffer[0] = L'\0';
        return RTREJ;
    }
    std::wmemcpy(buffer, it->second.c_str(), it->second.size() + 1);
    return RTNORM;
}

int acedSetEnv(const ACHAR* name, const ACHAR* value) {
    // An empty name is refused, but an empty value is stored.
    if (!name || !*name || !value || cadhost::sysCallFails(cadhost::SysCall::SetEnv)) return RTERROR;
    // An existing key keeps its first spelling; only the value is replaced.
    values()[name] = value;
    return RTNORM;
}

namespace cadhost {

std::optional<std::wstring> environmentValue(const std::wstring& name) {
    auto it = values().find(name);
    if (it == values().end()) return std::nullopt;
    return it->second;
}

void setEnvironmentValue(const std::wstring& name, const std::wstring& value) { values()[name] = value; }

void resetEnvironment() { values() = Values{{L"ACAD", L""}}; }

}  // namespace cadhost
