#include "cadhost/drawings.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <algorithm>
#include <functional>
#include <new>
#include <string_view>
#include <utility>
#include <cstring>
#include <filesystem>

#include "ap/hostdocument.h"
#include "base/wformat.h"
#include "cadhost/readfile.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "dxf/drawing.h"
#include "sys/nativefiles.h"

namespace cadhost {
namespace {

std::wstring titleOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string errorText(int error) { return std::strerror(error); }

// The file a save to PATH writes: a symbolic link is followed, link by link,
// to the file it leads to (which need not exist yet).
bool followLinks(std::string path, std::string& target, std::string& why) {
    for (int links = 0; links < 40; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n < 0) {
            why = errorText(errno);
            return false;
        }
        to.resize(static_cast<size_t>(n));
        const size_t slash = path.find_last_of('/');
        path = to.front() == '/' || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    why = errorText(ELOOP);
    return false;
}

// Why a save may not replace the existing file ST: only a writable regular
// file with no other names is replaced (a new file in its place would part
// the other hard links from it). Empty when it may.
std::string replaceRefusal(const std::string& path, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return "not a regular file, not replaced";
    // The mode bits decide, also for a user whom access() lets write anyway.
    if ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) return "the file is read-only";
    if (st.st_nlink > 1)
        return "the file has other names (hard links) that a save would part from it; save under another name";
    return {};
}

// A new file beside TARGET, created for writing with mode 0666 less the umask.
// Its name is TARGET's, cut to whole characters where the name with the
// suffix would pass the longest name a folder holds.
int createTemporary(const std::string& target, std::string& temporary) {
    static unsigned counter = 0;
    const size_t slash = target.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    for (int tries = 0; tries < 100; ++tries) {
        const std::string suffix = ".cadhost-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        size_t end = std::min(target.size(), nameStart + (NAME_MAX - suffix.size()));
        while (end > nameStart && (static_cast<unsigned char>(target[end]) & 0xC0) == 0x80) --end;  // not inside a character
        temporary = target.substr(0, end) + suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes, std::string& why) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = errorText(n < 0 ? errno : ENOSPC);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

// The folder that holds PATH.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Flushes FOLDER, so that a rename in it lasts.
bool syncFolder(const std::string& folder, std::string& why) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = errorText(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system syncs no folders
    if (!ok) why = errorText(errno);
    ::close(fd);
    return ok;
}

// Writes PATH through a temporary file beside it, which WRITE fills and
// which replaces PATH only when complete and on disk. A symbolic link is
// written through; an existing file keeps its mode, owner, group and kept
// attributes (hidden, system, archive). A write
// past a file-size limit fails with EFBIG instead of ending the process, and
// one that runs out of memory fails too; PATH is then left as it was.
bool writeFile(const std::string& path, const std::function<bool(int fd, std::string& why)>& write,
               std::string& why) {
    std::string target;
    if (!followLinks(path, target, why)) return false;
    struct stat st;
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        why = errorText(errno);
        return false;
    }
    if (exists && !(why = replaceRefusal(target, st)).empty()) return false;

    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    std::string temporary;
    const std::string folder = folderOf(target);  // made now: nothing after the rename allocates
    const int fd = createTemporary(target, temporary);
    bool ok = fd >= 0;
    if (!ok) why = errorText(errno);
    if (ok && exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(fd, st.st_uid, st.st_gid) != 0) {
        why = "cannot keep the file's owner and group: " + errorText(errno);
        ok = false;
    }
    if (ok && exists && !copyKeptAttributes(target, temporary)) {
        why = "cannot keep the file's attributes: " + errorText(errno);
        ok = false;
    }
    if (ok && exists && ::fchmod(fd, st.st_mode & 07777) != 0) {
        why = errorText(errno);
        ok = false;
    }
    try {
        ok = ok && write(fd, why);
    } catch (const std::bad_alloc&) {
        why = "not enough memory to write the drawing";
        ok = false;
    }
    if (ok && ::fsync(fd) != 0) {
        why = errorText(errno);
        ok = false;
    }
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        why = errorText(errno);
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        why = errorText(errno);
        ok = false;
    }
    if (!ok && fd >= 0) ::unlink(temporary.c_str());
    ::sigaction(SIGXFSZ, &previous, nullptr);
    return ok && syncFolder(folder, why);
}

}  // namespace

bool openDrawing(const std::string& path, std::wstring& error) {
    std::string bytes, why;
    dxf::Drawing drawing;
    if (!readWholeFile(path, bytes, why) || !dxf::readDrawing(std::move(bytes), drawing, why)) {
        error = fromUtf8(path + ": " + why);
        return false;
    }
    // The drawing knows its file by its whole path, also when opened by a relative one.
    std::error_code ignored;
    const std::filesystem::path whole = std::filesystem::absolute(path, ignored).lexically_normal();
    auto doc = std::make_unique<HostDocument>(titleOf(path), std::move(drawing.database),
                                              fromUtf8(whole.empty() ? path : whole.string()));
    doc->sysvars = std::move(drawing.sysvars);
    doc->sysvars.find(L"DWGNAME")->text = titleOf(path);
    addDocument(std::move(doc));
    // The drawing shows its saved view or, without one, everything it holds.
    if (!drawing.hasView) showExtents();
    if (!drawing.kept.empty()) {
        std::wstring list;
        for (const auto& kind : drawing.kept)
            list += (list.empty() ? L"" : L", ") + shownText(fromUtf8(kind.first)) + L" " +
                    std::to_wstring(kind.second);
        transcriptWrite(L"\nKept without understanding: " + list + L".");
    }
    // Names read from the file: control characters are shown escaped.
    for (const std::string& note : drawing.notes) transcriptWrite(L"\n" + shownText(fromUtf8(note)) + L".");
    return true;
}

bool saveDrawing(const std::string& path, std::wstring& error) {
    HostDocument* doc = currentDocument();
    if (!doc) {
        error = L"no drawing is open";
        return false;
    }
    const auto write = [doc](int fd, std::string& why) {
        return dxf::writeDrawing(
            *doc->database(), doc->sysvars, [fd, &why](std::string_view piece) { return writeAll(fd, piece, why); },
            why);
    };
    try {
        std::string why;
        if (!writeFile(path, write, why)) {
            error = fromUtf8(path + ": " + why);
            return false;
        }
    } catch (const std::bad_alloc&) {  // before the temporary file was made or after it was renamed
        error = L"not enough memory to save the drawing";
        return false;
    }
    return true;
}

}  // namespace cadhost
