#pragma once
// Windows-like text clipboard, owned by the host.
#include "win/winbase.h"

constexpr UINT CF_TEXT = 1;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// The clipboard's block of that format (the clipboard keeps it), or null.
HANDLE GetClipboardData(UINT format);
// The clipboard takes BLOCK over; null (and BLOCK still the caller's) on failure.
HANDLE SetClipboardData(UINT format, HANDLE block);
