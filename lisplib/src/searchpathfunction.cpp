// Sys_SearchPath: reads or replaces the support search path "ACAD".
#include <string>
#include <vector>

#include "base/filefind.h"
#include "ed/environment.h"
#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "resultlists.h"

namespace {

// The longest search path read: the buffer grows up to this many characters.
constexpr size_t kMaxSearchPathLength = size_t{1} << 20;

// Reads "ACAD" whole, with a buffer grown until the value fits.
bool ReadSearchPath(std::wstring& value) {
    // The buffer doubles while acedGetEnv answers RTREJ: 2048, 4096, up to 1048576 characters, ten
    // tries in all.
    for (size_t length = 2048; length <= kMaxSearchPathLength; length *= 2) {
        std::vector<ACHAR> buffer(length, L'\0');
        const int status = acedGetEnv(L"ACAD", buffer.data(), buffer.size());
        if (status == RTNORM) {
            value = buffer.data();
            return true;
        }
        // Any status other than RTNORM or RTREJ ends the reading as a failure.
        if (status != RTREJ) return false;
    }
    return false;
}

int RetStrings(const AcArray<CString>& items) {
    RbListGuardian list(StringArrayToRbList(items));
    return acedRetList(list.head);
}

bool IsFolder(const ACHAR* text) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(text, &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    FindClose(find);
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int ListSupportPath(const resbuf* rest) {
    // Mode 1 must be followed by nil.
    if (!rest || rest->restype != RTNIL) return RTERROR;
    std::wstring value;
    if (!ReadSearchPath(value)) return RTERROR;
    AcArray<CString> entries;
    size_t start = 0;
    for (bool first = true;; first = false) {
        const size_t end = value.find(L';', start);
        const std::wstring entry = value.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // Empty entries are dropped except the first. ";a;;b;" gives "", "a", "b", and an empty
        // path gives one empty entry.
        if (first || !entry.empty()) entries.append(CString(entry.c_str()));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    // The answer goes through acedRetList; RTNORM is returned whatever that call gives.
    RetStrings(entries);
    return RTNORM;
}

// Keeps the texts that name folders; nothing kept leaves the path as it was
// and answers nil.
int SetSupportPath(const resbuf* rest) {
    std::wstring value;
    AcArray<CString> kept;
    // List brackets are skipped, so loose strings and strings wrapped in a list are both read.
    // Reading stops at the first RTLE.
    for (const resbuf* rb = rest; rb && rb->restype != RTLE; rb = rb->rbnext) {
        if (rb->restype == RTLB) continue;
        if (rb->restype != RTSTR) return RTERROR;
        // Strings that are not existing folders are dropped without error.
        if (!rb->resval.rstring || !IsFolder(rb->resval.rstring)) continue;
        value += rb->resval.rstring;
        value += L';';
        // Each answered entry keeps its trailing semicolon, as in "C:\fonts;".
        kept.append(CString(rb->resval.rstring) + L";");
    }
    if (kept.isEmpty()) {
        acedRetNil();
        return RTNORM;
    }
    if (acedSetEnv(L"ACAD", value.c_str()) != RTNORM) return RTERROR;
    RetStrings(kept);
    return RTNORM;
}

}  // namespace

int Sys_SearchPath(resbuf* args) {
    return Guarded(static_cast<int>(RTERROR), [&]() -> int {
        // The first argument is a short: 1 lists the path, 2 replaces it, anything else is an
        // error.
        if (!args || args->restype != RTSHORT) return RTERROR;
        if (args->resval.rint == 1) return ListSupportPath(args->rbnext);
        if (args->resval.rint == 2) return SetSupportPath(args->rbnext);
        return RTERROR;
    });
}
