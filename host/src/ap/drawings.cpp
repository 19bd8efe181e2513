#include "cadhost/drawings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ap/hostdocument.h"
#include "base/wformat.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "dxf/drawing.h"

namespace cadhost {
namespace {

std::wstring titleOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return acFromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

bool writeFile(const std::string& path, const std::string& bytes, std::string& why) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == bytes.size() && ::fsync(fd) == 0 && ::fchmod(fd, 0644) == 0;
    why = ok ? std::string() : std::strerror(errno ? errno : EIO);
    ::close(fd);
    if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    if (ok) why = std::strerror(errno);
    std::remove(temporary.c_str());
    return false;
}

}  // namespace

bool openDrawing(const std::string& path, std::wstring& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = acFromUtf8(path + ": " + std::strerror(errno));
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dxf::Drawing drawing;
    std::string why;
    if (!dxf::readDrawing(bytes, drawing, why)) {
        error = acFromUtf8(path + ": " + why);
        return false;
    }
    auto doc = std::make_unique<HostDocument>(titleOf(path), std::move(drawing.database), acFromUtf8(path));
    doc->sysvars = std::move(drawing.sysvars);
    doc->sysvars.find(L"DWGNAME")->text = titleOf(path);
    addDocument(std::move(doc));
    // The drawing shows its saved view or, without one, everything it holds.
    if (!drawing.hasView) showExtents();
    if (!drawing.kept.empty()) {
        std::wstring list;
        for (const auto& kind : drawing.kept)
            list += (list.empty() ? L"" : L", ") + acFromUtf8(kind.first) + L" " + std::to_wstring(kind.second);
        transcriptWrite(L"\nKept without understanding: " + list + L".");
    }
    if (drawing.xdataBeyondLimits > 0)
        transcriptWrite(L"\nExtended data beyond the platform's limits kept as read on " +
                        std::to_wstring(drawing.xdataBeyondLimits) + L" objects.");
    return true;
}

bool saveDrawing(const std::string& path, std::wstring& error) {
    HostDocument* doc = currentDocument();
    if (!doc) {
        error = L"no drawing is open";
        return false;
    }
    std::string why;
    if (!writeFile(path, dxf::writeDrawing(*doc->database(), doc->sysvars), why)) {
        error = acFromUtf8(path + ": " + why);
        return false;
    }
    return true;
}

}  // namespace cadhost
