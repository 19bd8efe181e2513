#include "cadhost/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cadhost {

int openRegularFile(const std::string& path, std::string& why) {
    // Without O_NONBLOCK opening a pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        why = "not a regular file";
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool readWholeFile(const std::string& path, std::string& bytes, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bytes.clear();
    why.clear();
    // A device (/dev/zero, a disk) would be read without end; a folder cannot be.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (S_ISDIR(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)))
        why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a file but a device";
    if (!why.empty()) {
        ::close(fd);
        return false;
    }
    // Room for a regular file's bytes at once: grown by doubling, the text
    // of a large drawing would take up to twice its size.
    if (S_ISREG(st.st_mode) && st.st_size > 0 && static_cast<unsigned long long>(st.st_size) < bytes.max_size())
        bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return why.empty();
}

}  // namespace cadhost
