// simDos_attrib and simDos_copy: attributes of matching files, and copies.
#include <vector>

#include "base/filefind.h"
#include "ed/print.h"
#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "systemservices.h"
#include "textroutines.h"

namespace {

// The library's attribute code: 1 read-only, 2 hidden, 4 system, 8 archive.
DWORD WindowsAttributes(short code) { return static_cast<DWORD>((code & 7) + 4 * (code & 8)); }
// Inverse of WindowsAttributes: the low three bits pass through and FILE_ATTRIBUTE_ARCHIVE (0x20)
// shifts down to 8, so 0x21 gives 9. Other bits, such as directory (0x10), are dropped.
short AttributeCode(DWORD attributes) { return static_cast<short>((attributes & 7) + ((attributes >> 2) & 8)); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

void CutTrailingSeparator(CString& path) {
    // Only one trailing separator is removed: "C:\dir\" becomes "C:\dir".
    if (!path.IsEmpty() && IsSeparator(path[path.GetLength() - 1])) path = path.Left(path.GetLength() - 1);
}

// PATH with every separator written as the platform's: the paths the
// functions answer and print use one kind.
CString WithBackslashes(CString path) {
    path.Replace(L'/', L'\\');
    return path;
}

// Reports a search that found nothing for a reason other than no match.
void ReportFailedSearch(const ACHAR* caller, const CString& pattern) {
    // FindMatchingFiles sets ERROR_SUCCESS before it searches, so a code left behind by earlier
    // calls is not reported here.
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES)
        ReportSystemFailure(caller, L"\"" + WithBackslashes(pattern) + L"\"", error);
}

}  // namespace

int FindMatchingFiles(const CString& pattern, CStringArray& paths) {
    paths.RemoveAll();
    SetLastError(ERROR_SUCCESS);
    if (pattern.IsEmpty()) return 0;
    CFileFind finder;
    // FindNextFile returns FALSE on the last match but still loads it, so the body runs once for
    // every match. Directories, "." and ".." included, are skipped.
    for (BOOL more = finder.FindFile(pattern); more;) {
        more = finder.FindNextFile();
        if (!finder.IsDirectory()) paths.Add(WithBackslashes(finder.GetFilePath()));
    }
    return paths.GetSize();
}

bool CopyFilesTo(const ACHAR* caller, CString source, CString destination) {
    source = WithBackslashes(source);
    destination = WithBackslashes(destination);
    CutTrailingSeparator(source);
    CutTrailingSeparator(destination);
    CFileFind finder;
    if (source.IsEmpty() || !finder.FindFile(source)) {
        ReportSystemFailure(caller, L"\"" + source + L"\"", source.IsEmpty() ? ERROR_FILE_NOT_FOUND : GetLastError());
        return false;
    }
    finder.FindNextFile();
    // A folder given as the source stands for the files directly inside it; the loop below skips
    // its subfolders.
    if (finder.IsDirectory() && !finder.IsDots()) source += L"\\*";
    bool toFolder = false;
    {
        CFileFind target;
        if (target.FindFile(destination)) {
            target.FindNextFile();
            // Only an existing folder makes each file keep its own name inside it; anything else
            // is taken as the path of one target file.
            toFolder = target.IsDirectory() != FALSE;
        }
    }
    struct Copy {
        CString from, to;
    };
    // All copies are listed before any file is written, so the count checks below can refuse
    // without copying anything.
    std::vector<Copy> copies;
    for (BOOL more = finder.FindFile(source); more;) {
        more = finder.FindNextFile();
        if (finder.IsDirectory()) continue;
        copies.push_back(
            {WithBackslashes(finder.GetFilePath()), toFolder ? destination + L"\\" + finder.GetFileName() : destination});
    }
    if (copies.empty()) {
        acutPrintf(L"\n%s: \"%s\" 中没有可复制的文件", caller, ShownText(source).GetString());
        return false;
    }
    if (!toFolder && copies.size() > 1) {
        acutPrintf(L"\n%s: %d个文件不能都复制到同一个文件 \"%s\"", caller,
                   static_cast<int>(copies.size()), ShownText(destination).GetString());
        return false;
    }
    bool all = true;
    for (const Copy& copy : copies) {
        // FALSE lets CopyFileW overwrite an existing target. A failed copy is reported and the
        // rest are still copied, and the answer is false if any copy failed.
        if (CopyFileW(copy.from, copy.to, FALSE)) continue;
        ReportSystemFailure(caller, L"\"" + copy.from + L"\" 未能复制到 \"" + copy.to + L"\"", GetLastError());
        all = false;
    }
    return all;
}

int simDos_attrib(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        CString pattern;
        short code = 0;
        // The two-argument form (pattern code) is tried first; a pattern on its own only lists
        // attributes.
        const bool setting = RbUnpackArgs(args, {{RTSTR, &pattern}, {RTSHORT, &code}});
        if (!setting && !RbUnpackArgs(args, {{RTSTR, &pattern}})) return acedRetNil();
        CStringArray paths;
        if (FindMatchingFiles(pattern, paths) == 0) {
            ReportFailedSearch(L"simDos_attrib", pattern);
            return acedRetNil();
        }
        // Attributes are set on every match before any is listed, stopping at the first failure;
        // the listing then reads them back after the change.
        for (int i = 0; setting && i < paths.GetSize(); ++i) {
            if (SetFileAttributesW(paths.GetAt(i), WindowsAttributes(code))) continue;
            ReportSystemFailure(L"simDos_attrib", L"\"" + paths.GetAt(i) + L"\"", GetLastError());
            return acedRetNil();
        }
        // The pairs within a list of their own, so that one file is a list of
        // one pair too.
        RbListGuardian list(acutNewRb(RTLB));
        resbuf* tail = list.head;
        auto add = [&](int type) { return tail = tail->rbnext = acutNewRb(type); };
        // For one read-only, archived file the answer is (("C:\\a.txt" . 9)).
        for (int i = 0; i < paths.GetSize(); ++i) {
            add(RTLB);
            add(RTSTR)->resval.rstring = acutNewString(paths.GetAt(i));
            add(RTDOTE);
            add(RTSHORT)->resval.rint = AttributeCode(GetFileAttributesW(paths.GetAt(i)));
            add(RTLE);
        }
        add(RTLE);
        return acedRetList(list.head);
    });
}

int simDos_copy(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        CString source, destination;
        // Both paths must be non-empty strings, and the answer is T only when every file was
        // copied.
        if (!RbUnpackArgs(args, {{RTSTR, &source}, {RTSTR, &destination}}) || source.IsEmpty() ||
            destination.IsEmpty())
            return acedRetNil();
        return CopyFilesTo(L"simDos_copy", source, destination) ? acedRetT() : acedRetNil();
    });
}
