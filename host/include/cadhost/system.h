#pragma once
// The host's side of its system services, for tests and scripts: environment
// values, the clipboard, the user name, open finds and global blocks, and
// injected failures of each service.
#include <optional>
#include <string>

#include "win/winbase.h"

namespace cadhost {

enum class SysCall {
    GetEnv, SetEnv,                                 // answer RTERROR
    FindFile, GetAttributes, SetAttributes, CopyFile, UserName,
    OpenClipboard, EmptyClipboard, GetClipboardData, SetClipboardData,
    GlobalAlloc, GlobalLock, CodePage,              // CodePage: both conversions
};
// Every call of that service after the next CALLS_BEFORE fails with ERROR
// (its GetLastError) until the faults are cleared.
void failSysCall(SysCall call, DWORD error, int callsBefore = 0);
void clearSysFaults();

// Environment values of the session ("ACAD" starts empty).
std::optional<std::wstring> environmentValue(const std::wstring& name);
void setEnvironmentValue(const std::wstring& name, const std::wstring& value);

// The text the clipboard holds (CF_TEXT decoded from code page 936), or none.
std::optional<std::wstring> clipboardText();
// Replaces the clipboard's contents by TEXT, as another program would.
void setClipboardText(const std::wstring& text);
bool clipboardIsOpen();

// The user name GetUserNameW answers instead of the system's; none: the system's.
void overrideUserName(std::optional<std::wstring> name);

// Searches not closed with FindClose, and global blocks not freed.
int openFindCount();
int liveGlobalBlockCount();

}  // namespace cadhost
