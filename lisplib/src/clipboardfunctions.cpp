// simDos_clipboard: the text clipboard.
#include <cstring>
#include <string>
#include <vector>

#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "systemservices.h"
#include "win/stringapiset.h"
#include "win/winuser.h"

namespace {

// The clipboard's ANSI text; empty when the block cannot be read.
CString ClipboardText() {
    HANDLE block = GetClipboardData(CF_TEXT);
    const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!bytes) return CString();
    const int length = static_cast<int>(strnlen(bytes, GlobalSize(block)));
    CString text;
    const int size = length ? MultiByteToWideChar(CP_ACP, 0, bytes, length, nullptr, 0) : 0;
    if (size > 0) {
        std::vector<wchar_t> wide(static_cast<size_t>(size));
        if (MultiByteToWideChar(CP_ACP, 0, bytes, length, wide.data(), size) == size) text = CString(wide.data(), size);
    }
    GlobalUnlock(block);
    return text;
}

// A movable block holding TEXT in the ANSI code page with its terminator;
// null (the reason printed) when it cannot be made.
HGLOBAL NewAnsiBlock(const CString& text) {
    std::string ansi;
    if (!WideToAnsi(text, ansi)) {
        ReportSystemFailure(L"simDos_clipboard", L"新文本", GetLastError());
        return nullptr;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    char* data = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!data) {
        ReportSystemFailure(L"simDos_clipboard", L"新文本", GetLastError());
        if (block) GlobalFree(block);
        return nullptr;
    }
    std::memcpy(data, ansi.c_str(), ansi.size() + 1);
    GlobalUnlock(block);
    return block;
}

}  // namespace

// The new text is made ready before the clipboard is touched, so a failure
// leaves the old text; the clipboard is always closed again.
int simDos_clipboard(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        CString text;
        if (!RbUnpackArgs(args, {{RTSTR, &text}})) return acedRetNil();
        HGLOBAL block = NewAnsiBlock(text);
        if (!block) return acedRetNil();
        if (!OpenClipboard(nullptr)) {
            ReportSystemFailure(L"simDos_clipboard", L"剪贴板", GetLastError());
            GlobalFree(block);
            return acedRetNil();
        }
        const bool hadText = IsClipboardFormatAvailable(CF_TEXT) != FALSE;
        const CString previous = hadText ? ClipboardText() : CString();
        const bool set = EmptyClipboard() && SetClipboardData(CF_TEXT, block);
        if (!set) {
            ReportSystemFailure(L"simDos_clipboard", L"剪贴板", GetLastError());
            GlobalFree(block);
        }
        CloseClipboard();
        return set && hadText ? acedRetStr(previous) : acedRetNil();
    });
}
