// ANSI text and the reasons of failed system calls.
#include "systemservices.h"

#include "ed/print.h"
#include "win/stringapiset.h"

bool WideToAnsi(const wchar_t* text, std::string& out) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    std::string buffer(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, buffer.data(), size, nullptr, nullptr) != size) return false;
    buffer.resize(static_cast<size_t>(size) - 1);
    out = std::move(buffer);
    return true;
}

void ReportSystemFailure(const ACHAR* caller, const CString& what, DWORD error) {
    const ACHAR* reason = nullptr;
    switch (error) {
    case ERROR_FILE_NOT_FOUND: reason = L"no such file"; break;
    case ERROR_PATH_NOT_FOUND: reason = L"no such folder"; break;
    case ERROR_ACCESS_DENIED: reason = L"access denied"; break;
    case ERROR_NOT_ENOUGH_MEMORY: reason = L"not enough memory"; break;
    case ERROR_SHARING_VIOLATION: reason = L"the file is in use"; break;
    case ERROR_NOT_SUPPORTED: reason = L"the file system does not keep these attributes"; break;
    case ERROR_FILE_EXISTS: reason = L"the file exists"; break;
    case ERROR_DISK_FULL: reason = L"the disk is full"; break;
    case ERROR_INVALID_NAME: reason = L"the name is not valid"; break;
    case ERROR_FILENAME_EXCED_RANGE: reason = L"the name is too long"; break;
    case ERROR_NO_UNICODE_TRANSLATION: reason = L"the text cannot be converted"; break;
    case ERROR_CLIPBOARD_NOT_OPEN: reason = L"the clipboard is not open"; break;
    default: break;
    }
    if (reason)
        acutPrintf(L"\n%s: %s: %s.", caller, what.GetString(), reason);
    else
        acutPrintf(L"\n%s: %s: system error %u.", caller, what.GetString(), static_cast<unsigned>(error));
}
