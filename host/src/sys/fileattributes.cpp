// File attributes and file copy. Read-only is the absence of every write bit;
// hidden, system and archive live in the extended attribute kAttributeName.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include "base/wformat.h"
#include "sys/nativefiles.h"
#include "sys/sysfaults.h"
#include "win/fileapi.h"

namespace {

// The extended attribute holds the kept bits as decimal text.
constexpr const char* kAttributeName = "user.cadhost.attributes";
constexpr DWORD kKeptBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The kept bits of PATH; 0 when it has none or the file system keeps none.
DWORD keptBits(const std::string& path) {
    // The zero-filled array and the read one byte short of its size keep the text terminated for
    // strtoul.
    char text[16] = {};
    const ssize_t n = getxattr(path.c_str(), kAttributeName, text, sizeof text - 1);
    // A missing attribute, a file system without extended attributes and any read error all count
    // as no kept bits.
    if (n <= 0) return 0;
    // Masking drops any other bits stored in the text.
    return static_cast<DWORD>(std::strtoul(text, nullptr, 10)) & kKeptBits;
}

// Stores BITS; a file system without extended attributes can keep only none.
bool setKeptBits(const std::string& path, DWORD bits) {
    // No bits are stored as no attribute. Removing one that is already absent, or on a file system
    // without extended attributes, still succeeds.
    if (bits == 0) {
        if (removexattr(path.c_str(), kAttributeName) == 0 || errno == ENODATA || errno == ENOTSUP) return true;
    } else {
        const std::string text = std::to_string(bits);
        if (setxattr(path.c_str(), kAttributeName, text.data(), text.size(), 0) == 0) return true;
    }
    SetLastError(cadhost::windowsError(errno));
    return false;
}

bool setMode(const std::string& path, mode_t mode) {
    if (chmod(path.c_str(), mode) == 0) return true;
    SetLastError(cadhost::windowsError(errno));
    return false;
}

}  // namespace

namespace cadhost {

// Only converts the encoding and the separators: dir\a.dwg becomes dir/a.dwg. No drive letter is
// mapped.
std::string nativePath(const std::wstring& path) {
    std::string out = toUtf8(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool copyKeptAttributes(const std::string& from, const std::string& to) { return setKeptBits(to, keptBits(from)); }

DWORD nativeAttributes(const std::string& path) {
    struct stat st {};
    // lstat is tried when stat fails, so a link whose target is missing still gets attributes of
    // its own.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
        SetLastError(windowsError(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = keptBits(path);
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Read-only means no write bit for owner, group or others; one bit from any of them makes the
    // file writable.
    if ((st.st_mode & kWriteBits) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is returned only when no other bit applies.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace cadhost

DWORD GetFileAttributesW(LPCWSTR path) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    if (cadhost::sysCallFails(cadhost::SysCall::GetAttributes)) return INVALID_FILE_ATTRIBUTES;
    return cadhost::nativeAttributes(cadhost::nativePath(path));
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    if (!path || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (cadhost::sysCallFails(cadhost::SysCall::SetAttributes)) return FALSE;
    const std::string native = cadhost::nativePath(path);
    struct stat st {};
    if (stat(native.c_str(), &st) != 0) {
        SetLastError(cadhost::windowsError(errno));
        return FALSE;
    }
    // Only the permission, setuid, setgid and sticky bits are kept from st_mode, so the file type
    // does not reach chmod.
    const mode_t mode = st.st_mode & 07777;
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Clearing read-only keeps existing write bits or adds only the owner's: mode 0444 becomes
    // 0644, while 0640 stays as it is.
    const mode_t newMode = readOnly ? mode & ~kWriteBits : ((mode & kWriteBits) ? mode : mode | S_IWUSR);
    // A file's extended attributes change only while it may be written.
    if (readOnly) return setKeptBits(native, attributes & kKeptBits) && setMode(native, newMode);
    // Here the file is made writable first, so the kept bits are stored afterwards.
    return setMode(native, newMode) && setKeptBits(native, attributes & kKeptBits);
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR newName, BOOL failIfExists) {
    namespace fs = std::filesystem;
    if (!existing || !*existing || !newName || !*newName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (cadhost::sysCallFails(cadhost::SysCall::CopyFile)) return FALSE;
    // Wildcards are refused only in the new name.
    if (std::wcspbrk(newName, L"*?")) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    const fs::path from = cadhost::nativePath(existing), to = cadhost::nativePath(newName);
    std::error_code ec;
    const fs::file_status source = fs::status(from, ec);
    if (!fs::exists(source)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    if (!fs::is_regular_file(source)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // status with an error code reports a missing target as not existing rather than throwing.
    const fs::file_status target = fs::status(to, ec);
    if (fs::exists(target)) {
        if (failIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Copying a file onto itself is refused, including through another path to the same file.
        if (fs::equivalent(from, to, ec)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        // An existing directory or read-only target is not overwritten.
        if (!fs::is_regular_file(target) || (cadhost::nativeAttributes(to.string()) & FILE_ATTRIBUTE_READONLY)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec)) {
        // copy_file may report failure without an error code; ERROR_GEN_FAILURE covers that case.
        SetLastError(ec ? cadhost::windowsError(ec.value()) : ERROR_GEN_FAILURE);
        return FALSE;
    }
    // The copy takes the source's hidden, system and archive bits along.
    cadhost::copyKeptAttributes(from.string(), to.string());
    return TRUE;
}
