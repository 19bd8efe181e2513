#pragma once
// Windows-like base services: handles, the last error, movable global memory,
// file copy and the logged-on user name.
#include <cstddef>

#include "base/wintypes.h"

using HANDLE = void*;
using HGLOBAL = void*;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::ptrdiff_t>(-1)))

// Error codes the host's services set.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_NONE_MAPPED = 1332;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

DWORD GetLastError();
void SetLastError(DWORD error);

// Global memory blocks (the clipboard's currency). Every block is zeroed.
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
// Nonzero while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null on success, the block when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL block);

// Copies the file EXISTING to NEW_NAME; with FAIL_IF_EXISTS an existing
// NEW_NAME is refused (ERROR_FILE_EXISTS), else replaced unless read-only.
// A NEW_NAME with a wildcard is no name (ERROR_INVALID_NAME).
BOOL CopyFileW(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists);

// The logged-on user's name; SIZE is the buffer's length in characters and
// comes back as the name's length with its terminator (or the length needed,
// with ERROR_INSUFFICIENT_BUFFER).
BOOL GetUserNameW(LPWSTR buffer, DWORD* size);
