// The host's own clipboard: one block per format, open to one user at a time.
#include <cstring>
#include <map>

#include "sys/codepage936.h"
#include "sys/sysfaults.h"
#include "win/winuser.h"

namespace {

// open tracks a single holder, not which window holds it. blocks owns each stored handle and frees
// it on replace, empty or reset.
struct Clipboard {
    bool open = false;
    std::map<UINT, HGLOBAL> blocks;
};
Clipboard& clipboard() {
    static Clipboard c;
    return c;
}

bool requireOpen() {
    if (clipboard().open) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

void freeBlocks() {
    for (auto& entry : clipboard().blocks) GlobalFree(entry.second);
    clipboard().blocks.clear();
}

}  // namespace

BOOL OpenClipboard(HWND) {
    // A second open fails with ERROR_ACCESS_DENIED even from the same caller, since the window
    // argument is ignored.
    if (clipboard().open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (cadhost::sysCallFails(cadhost::SysCall::OpenClipboard)) return FALSE;
    clipboard().open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!requireOpen()) return FALSE;
    clipboard().open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!requireOpen() || cadhost::sysCallFails(cadhost::SysCall::EmptyClipboard)) return FALSE;
    freeBlocks();
    return TRUE;
}

// Needs no open clipboard, unlike GetClipboardData.
BOOL IsClipboardFormatAvailable(UINT format) { return clipboard().blocks.count(format) != 0; }

HANDLE GetClipboardData(UINT format) {
    if (!requireOpen() || cadhost::sysCallFails(cadhost::SysCall::GetClipboardData)) return nullptr;
    auto it = clipboard().blocks.find(format);
    return it == clipboard().blocks.end() ? nullptr : it->second;
}

HANDLE SetClipboardData(UINT format, HANDLE block) {
    // Null or zero-size blocks are rejected before the open check, so they fail with
    // ERROR_INVALID_PARAMETER even while the clipboard is closed.
    if (!block || GlobalSize(block) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!requireOpen() || cadhost::sysCallFails(cadhost::SysCall::SetClipboardData)) return nullptr;
    HGLOBAL& kept = clipboard().blocks[format];
    // Storing the same handle again must not free it; any other earlier block of this format is
    // freed.
    if (kept && kept != block) GlobalFree(kept);
    kept = block;
    return block;
}

namespace cadhost {

std::optional<std::wstring> clipboardText() {
    auto it = clipboard().blocks.find(CF_TEXT);
    const std::vector<char>* bytes = it == clipboard().blocks.end() ? nullptr : globalBlockBytes(it->second);
    if (!bytes) return std::nullopt;
    // strnlen stops at the first NUL or at the block's end, so text without a terminator is read
    // only up to the block's size.
    return fromCodePage936(std::string(bytes->data(), strnlen(bytes->data(), bytes->size())));
}

void setClipboardText(const std::wstring& text) {
    // Every format is dropped, so afterwards CF_TEXT is the only one held.
    freeBlocks();
    clipboard().blocks[CF_TEXT] = globalBlockWith(toCodePage936(text));
}

bool clipboardIsOpen() { return clipboard().open; }

void resetClipboard() {
    freeBlocks();
    clipboard().open = false;
}

}  // namespace cadhost
