// ANSI text and the reasons of failed system calls.
#include "systemservices.h"

#include "ed/print.h"
#include "textroutines.h"
#include "win/stringapiset.h"

// Two passes: the first, given no buffer, returns the size in bytes including the terminator (the
// length -1 counts it). The second fills a buffer of that size. A size of 0 or less, or a second
// count that differs, fails and leaves OUT untouched.
bool WideToAnsi(const wchar_t* text, std::string& out) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return false;
    std::string buffer(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, text, -1, buffer.data(), size, nullptr, nullptr) != size) return false;
    // Drops the terminator the conversion wrote, e.g. size 6 for a five-character text leaves 5.
    buffer.resize(static_cast<size_t>(size) - 1);
    out = std::move(buffer);
    return true;
}

void ReportSystemFailure(const ACHAR* caller, const CString& what, DWORD error) {
    const ACHAR* reason = nullptr;
    switch (error) {
    case ERROR_FILE_NOT_FOUND: reason = L"文件不存在"; break;
    case ERROR_PATH_NOT_FOUND: reason = L"文件夹不存在"; break;
    case ERROR_ACCESS_DENIED: reason = L"拒绝访问"; break;
    case ERROR_NOT_ENOUGH_MEMORY: reason = L"内存不足"; break;
    case ERROR_SHARING_VIOLATION: reason = L"文件正被使用"; break;
    case ERROR_NOT_SUPPORTED: reason = L"文件系统不支持这些属性"; break;
    case ERROR_FILE_EXISTS: reason = L"文件已存在"; break;
    case ERROR_DISK_FULL: reason = L"磁盘已满"; break;
    case ERROR_INVALID_NAME: reason = L"名称无效"; break;
    case ERROR_FILENAME_EXCED_RANGE: reason = L"名称过长"; break;
    case ERROR_NO_UNICODE_TRANSLATION: reason = L"文本无法转换"; break;
    case ERROR_CLIPBOARD_NOT_OPEN: reason = L"剪贴板未打开"; break;
    default: break;
    }
    // Codes with no reason here are printed as their number instead.
    if (reason)
        acutPrintf(L"\n%s: %s: %s", caller, ShownText(what).GetString(), reason);
    else
        acutPrintf(L"\n%s: %s: 系统错误 %u", caller, ShownText(what).GetString(), static_cast<unsigned>(error));
}
