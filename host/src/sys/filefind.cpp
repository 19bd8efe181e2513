// File finding with the platform's rules: the last part of the pattern may
// hold '*' and '?' and is matched without regard to case; "." and ".." are
// entries of every folder; entries come ".", "..", then by name.
#include <locale.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "base/filefind.h"
#include "base/wformat.h"
#include "sys/nativefiles.h"
#include "sys/sysfaults.h"

namespace {

// One reported entry: a name and its Windows attributes.
struct Found {
    std::wstring name;
    DWORD attributes = 0;
};
// Holds all the entries of one search, listed in full when the search opens. next is the index of
// the entry the next call hands out.
struct FindState {
    std::vector<Found> entries;
    size_t next = 0;
};

// The open searches, owned, by handle.
std::map<HANDLE, std::unique_ptr<FindState>>& openFinds() {
    // The handle of a search is the address of its FindState, and the map owns the state until
    // FindClose or closeOpenFinds.
    static std::map<HANDLE, std::unique_ptr<FindState>> finds;
    return finds;
}

// Folds with a C.UTF-8 locale made once. When newlocale fails, it falls back to towlower in the
// current locale.
wchar_t folded(wchar_t c) {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return static_cast<wchar_t>(utf8 ? towlower_l(static_cast<wint_t>(c), utf8) : std::towlower(static_cast<wint_t>(c)));
}

// '*' any run of characters, '?' one character, others without regard to case.
bool matches(const std::wstring& pattern, const std::wstring& name) {
    // "*.*" is taken as "everything", even names without a dot.
    if (pattern == L"*.*") return true;
    // starP is the last '*' seen in the pattern and starN the name position it began to absorb
    // from; npos means no star yet.
    size_t p = 0, n = 0, starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || folded(pattern[p]) == folded(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            // A star first tries to stand for nothing.
            starP = p++, starN = n;
        } else if (starP != std::wstring::npos) {
            // After a mismatch the star absorbs one more character and the pattern after it is
            // tried again. Pattern "a*c" on "abc": 'c' fails on 'b', the star takes 'b', then 'c'
            // matches.
            p = starP + 1, n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    // The pattern matches only when its rest held nothing but stars: "*" matches an empty name and
    // "?" does not.
    return p == pattern.size();
}

bool hasWildcard(const std::wstring& text) { return text.find_first_of(L"*?") != std::wstring::npos; }

// Only the attributes and the name are written. The name is cut to MAX_PATH - 1 characters so the
// terminator fits. The true result lets FindNextFileW return it directly.
bool fill(const Found& found, WIN32_FIND_DATAW* data) {
    data->dwFileAttributes = found.attributes;
    const size_t n = std::min<size_t>(found.name.size(), MAX_PATH - 1);
    std::wmemcpy(data->cFileName, found.name.c_str(), n);
    data->cFileName[n] = L'\0';
    return true;
}

// The entries of FOLDER (native, with its separator or empty) whose names
// match NAME; false with the last error set when the folder cannot be read.
bool listFolder(const std::string& folder, const std::wstring& name, std::vector<Found>& out) {
    namespace fs = std::filesystem;
    // An empty folder means the current one. "./" ends in a separator, so here + name is a path.
    const std::string here = folder.empty() ? std::string("./") : folder;
    std::error_code ec;
    fs::directory_iterator it(here, ec);
    if (ec) {
        // A missing folder is reported as a missing path. For ENOENT, windowsError would give
        // ERROR_FILE_NOT_FOUND.
        SetLastError(ec.value() == ENOENT ? ERROR_PATH_NOT_FOUND : cadhost::windowsError(ec.value()));
        return false;
    }
    // The iterator never yields "." or "..", so they are added first, when they match, ahead of
    // the sorted names.
    for (const char* dots : {".", ".."})
        if (matches(name, cadhost::fromUtf8(dots))) out.push_back({cadhost::fromUtf8(dots), cadhost::nativeAttributes(here + dots)});
    std::vector<Found> named;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        const std::wstring wide = cadhost::fromUtf8(entry);
        // A name that is not UTF-8 cannot be named back, so it is not reported.
        if (cadhost::toUtf8(wide) != entry || wide.size() >= MAX_PATH || !matches(name, wide)) continue;
        const DWORD attributes = cadhost::nativeAttributes(here + entry);
        // An entry whose attributes cannot be read, such as a link whose target is gone, is left
        // out.
        if (attributes != INVALID_FILE_ATTRIBUTES) named.push_back({wide, attributes});
    }
    // Sorted by code unit with case counting, so "B" comes before "a".
    std::sort(named.begin(), named.end(), [](const Found& a, const Found& b) { return a.name < b.name; });
    out.insert(out.end(), named.begin(), named.end());
    return true;
}

}  // namespace

// Builds the whole result list here, hands the first entry to DATA and opens a handle from which
// FindNextFileW serves the rest.
HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW* data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // An injected failure is checked before anything else; sysCallFails has already set the last
    // error.
    if (cadhost::sysCallFails(cadhost::SysCall::FindFile)) return INVALID_HANDLE_VALUE;
    const std::wstring text = pattern;
    const size_t cut = text.find_last_of(L"\\/");
    const std::wstring folder = cut == std::wstring::npos ? L"" : text.substr(0, cut + 1);
    const std::wstring name = cut == std::wstring::npos ? text : text.substr(cut + 1);
    // Wildcards are allowed only in the last part. A pattern ending in a separator has an empty
    // name and finds nothing.
    if (name.empty() || hasWildcard(folder)) {
        SetLastError(name.empty() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    auto state = std::make_unique<FindState>();
    const std::string native = cadhost::nativePath(folder);
    // A name without wildcards is looked up as written first: the folder
    // need not be readable for that.
    const DWORD exact = hasWildcard(name) ? INVALID_FILE_ATTRIBUTES
                                          : cadhost::nativeAttributes(native + cadhost::nativePath(name));
    // When found as written, the one entry carries the name as the pattern wrote it. Otherwise the
    // listing matches without regard to case, so "README.TXT" still finds "readme.txt".
    if (exact != INVALID_FILE_ATTRIBUTES)
        state->entries.push_back({name, exact});
    else if (!listFolder(native, name, state->entries))
        return INVALID_HANDLE_VALUE;
    // The folder could be read, but nothing in it matched.
    if (state->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    fill(state->entries[state->next++], data);
    // The FindState keeps its address when the unique_ptr is moved into the map, so the handle
    // stays valid.
    const HANDLE handle = state.get();
    openFinds().emplace(handle, std::move(state));
    return handle;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data) {
    auto it = openFinds().find(static_cast<FindState*>(find));
    // Closed handles, unknown handles and a null DATA all give ERROR_INVALID_HANDLE.
    if (it == openFinds().end() || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FindState* state = it->second.get();
    // A finished search stays open until FindClose.
    if (state->next >= state->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return fill(state->entries[state->next++], data);
}

BOOL FindClose(HANDLE find) {
    auto it = openFinds().find(static_cast<FindState*>(find));
    if (it == openFinds().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Erasing frees the state, so a second FindClose on the same handle fails.
    openFinds().erase(it);
    return TRUE;
}

namespace cadhost {
int openFindCount() { return static_cast<int>(openFinds().size()); }
// Frees every search; handles still held anywhere become unknown.
void closeOpenFinds() { openFinds().clear(); }
}  // namespace cadhost

// Reads one entry ahead into next_: FindNextFile must be called before the first entry can be
// read. The flags argument is ignored, and a null pattern lists the current folder.
BOOL CFileFind::FindFile(LPCWSTR pattern, DWORD) {
    Close();
    if (!pattern) pattern = L"*.*";
    find_ = FindFirstFileW(pattern, &next_);
    if (find_ == INVALID_HANDLE_VALUE) {
        // A null find_ stands for "no search"; Close and FindNextFile test for it.
        find_ = nullptr;
        return FALSE;
    }
    const std::wstring text = pattern;
    const size_t cut = text.find_last_of(L"\\/");
    std::error_code ec;
    const std::wstring folder = cut == std::wstring::npos ? L"" : text.substr(0, cut + 1);
    // Only a leading separator counts as absolute. Otherwise the current directory and '/' go in
    // front: in "/work" with "sub\*.dwg", root_ is "/work/sub\".
    const bool absolute = !folder.empty() && (folder[0] == L'/' || folder[0] == L'\\');
    root_ = (absolute ? folder : cadhost::fromUtf8(std::filesystem::current_path(ec).string()) + L"/" + folder).c_str();
    more_ = true;
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (!find_ || !more_) return FALSE;
    current_ = next_;
    // The return says whether another entry waits after current_. With entries A and B, the first
    // call gives A and TRUE, the second gives B and FALSE, and B is still readable.
    more_ = FindNextFileW(find_, &next_) != FALSE;
    return more_;
}

BOOL CFileFind::IsDots() const {
    // A "." or ".." name counts only when the entry is a directory.
    return IsDirectory() && (std::wcscmp(current_.cFileName, L".") == 0 || std::wcscmp(current_.cFileName, L"..") == 0);
}

// current_ and root_ are left as they were.
void CFileFind::Close() {
    if (find_) FindClose(find_);
    find_ = nullptr;
    more_ = false;
}
