#include "commandtreefile.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <pugixml.hpp>

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The encoding named in the XML declaration, or "" when there is none.
std::string declaredEncoding(const std::string& bytes) {
    if (bytes.compare(0, 5, "<?xml") != 0) return {};
    const std::string decl = bytes.substr(0, bytes.find("?>"));
    const size_t at = decl.find("encoding");
    if (at == std::string::npos) return {};
    const size_t open = decl.find_first_of("\"'", at);
    if (open == std::string::npos) return {};
    const size_t close = decl.find(decl[open], open + 1);
    if (close == std::string::npos) return {};
    return decl.substr(open + 1, close - open - 1);
}

// BYTES in ENCODING converted to UTF-8; false when iconv does not know the
// encoding or the bytes are not text in it.
bool toUtf8(const std::string& bytes, const std::string& encoding, std::string& out, std::wstring& error) {
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        error = L"编码 " + pugi::as_wide(encoding) + L" 不受支持";
        return false;
    }
    out.assign(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* to = &out[0];
    size_t toLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != static_cast<size_t>(-1)) continue;
        if (errno != E2BIG) {
            ok = false;
            break;
        }
        const size_t done = static_cast<size_t>(to - out.data());
        out.resize(out.size() * 2);
        to = &out[done];
        toLeft = out.size() - done;
    }
    iconv_close(cd);
    if (!ok) {
        error = L"内容不是所声明的编码 " + pugi::as_wide(encoding);
        return false;
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return true;
}

// The file's text as UTF-8, after its byte order mark or declared encoding.
bool decode(std::string bytes, std::string& utf8, std::wstring& error) {
    std::string encoding;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
        encoding = "UTF-8";
    } else if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        encoding = "UTF-16";
    } else if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
        encoding = "UTF-16";
    } else {
        encoding = declaredEncoding(bytes);
        if (encoding.empty()) encoding = "UTF-8";
    }
    // GB2312 files often hold GBK characters: read both as GBK.
    if (lower(encoding) == "gb2312") encoding = "GBK";
    return toUtf8(bytes, encoding, utf8, error);
}

CString attribute(const pugi::xml_node& e, const char* name) {
    return CString(pugi::as_wide(e.attribute(name).value()).c_str());
}

// The items of the sibling list that starts at FIRST: it ends at the first
// node that is not an element (a comment, a processing instruction, text).
bool readItems(pugi::xml_node first, int depth, std::vector<CommandTreeNode>& out, std::wstring& error) {
    if (first.type() == pugi::node_element && depth > kCommandTreeMaxDepth) {
        error = L"菜单嵌套超过 " + std::to_wstring(kCommandTreeMaxDepth) + L" 层";
        return false;
    }
    for (pugi::xml_node e = first; e && e.type() == pugi::node_element; e = e.next_sibling()) {
        CommandTreeNode node;
        node.item.name = CString(pugi::as_wide(e.name()).c_str());
        node.item.command = attribute(e, "Cmd");
        node.item.description = attribute(e, "Description");
        if (!readItems(e.first_child(), depth + 1, node.children, error)) return false;
        out.push_back(std::move(node));
    }
    return true;
}

}  // namespace

CommandTreeFile ReadCommandTreeFile(const std::string& path) {
    CommandTreeFile file;
    // Opened without waiting, so that a pipe or a device is refused rather
    // than read for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        file.error = L"找不到或无法读取";
        return file;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        file.error = L"不是普通文件";
        return file;
    }
    std::string bytes;
    char buffer[65536];
    bool bad = false;
    while (bytes.size() <= kCommandFileMaxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        bad = n < 0;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (bad) {
        file.error = L"无法读取";
        return file;
    }
    return ReadCommandTreeText(std::move(bytes));
}

CommandTreeFile ReadCommandTreeText(std::string bytes) {
    CommandTreeFile file;
    if (bytes.size() > kCommandFileMaxBytes) {
        file.error = L"文件大于 " + std::to_wstring(kCommandFileMaxBytes >> 20) + L" MB";
        return file;
    }
    std::string text;
    if (!decode(std::move(bytes), text, file.error)) return file;

    // Comments and processing instructions are kept: they end a sibling list.
    // No DOCTYPE is parsed and no entity other than the predefined ones is expanded.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments | pugi::parse_pi,
                        pugi::encoding_utf8);
    if (!parsed) {
        const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + std::min<std::ptrdiff_t>(parsed.offset, static_cast<std::ptrdiff_t>(text.size())), '\n')) + 1;
        file.error = L"XML 格式错误（第 " + std::to_wstring(line) + L" 行）：" + pugi::as_wide(parsed.description());
        return file;
    }
    file.loaded = true;
    const pugi::xml_node commands = doc.document_element().child("Commands");
    if (!commands) {
        file.error = L"没有 Commands 元素";
        return file;
    }
    file.hasCommands = true;
    if (!readItems(commands.first_child(), 1, file.items, file.error)) file.items.clear();
    return file;
}
