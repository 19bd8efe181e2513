/*
 * Tests FindFirstFileW, FindNextFileW and FindClose, and the CFileFind class over them, against a
 * temporary folder holding mixed-case names, a non-ASCII name and one subfolder. Found walks a
 * whole search and collects names in the order they are reported. The fixture's TearDown clears
 * injected faults and expects no search handle left open.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "base/filefind.h"
#include "base/wformat.h"
#include "cadhost/system.h"
#include "tempfolder.h"

using namespace cadhost;

namespace {

std::wstring Wide(const std::string& s) { return cadhost::fromUtf8(s); }

// Every name the finder reports for PATTERN, in its order, folders marked "/".
std::vector<std::wstring> Found(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    // A failed first call leaves nothing to close, so the empty list is returned at once.
    if (find == INVALID_HANDLE_VALUE) return names;
    do names.push_back(std::wstring(data.cFileName) + (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? L"/" : L""));
    while (FindNextFileW(find, &data));
    // The walk must end because the names ran out, not because of some other error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(FindClose(find));
    return names;
}

class FileFinding : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Alpha.TXT");
        dir.write("beta.txt");
        dir.write("gamma.dat");
        dir.write("数据.txt");
        dir.folder("Sub");
        dir.write("Sub/inner.txt");
    }
    void TearDown() override {
        clearSysFaults();
        EXPECT_EQ(openFindCount(), 0);
    }
    TempFolder dir;
};

TEST_F(FileFinding, PatternsFollowThePlatformsRules) {
    const std::wstring base = Wide(dir.path());
    struct Case {
        std::wstring pattern;
        std::vector<std::wstring> names;
    };
    // The names come in code-unit order, capitals first and the non-ASCII name last, with . and ..
    // first when a whole folder is listed. Name matching ignores case and both separators work,
    // while a lone trailing separator or a wildcard in a folder part finds nothing.
    const std::vector<Case> cases = {
        {base + L"\\*.txt", {L"Alpha.TXT", L"beta.txt", L"数据.txt"}},
        {base + L"/*.TXT", {L"Alpha.TXT", L"beta.txt", L"数据.txt"}},
        {base + L"\\?eta.*", {L"beta.txt"}},
        {base + L"/*", {L"./", L"../", L"Alpha.TXT", L"Sub/", L"beta.txt", L"gamma.dat", L"数据.txt"}},
        {base + L"\\*.*", {L"./", L"../", L"Alpha.TXT", L"Sub/", L"beta.txt", L"gamma.dat", L"数据.txt"}},
        {base + L"\\alpha.txt", {L"Alpha.TXT"}},
        {base + L"\\SUB", {L"Sub/"}},
        {base + L"\\sub\\*.txt", {}},  // the folder part is taken as written
        {base + L"/Sub\\*", {L"./", L"../", L"inner.txt"}},
        {base + L"\\Sub\\..\\g*", {L"gamma.dat"}},
        {base + L"\\.", {L"./"}},
        {base + L"\\*.none", {}},
        {base + L"\\", {}},
        {base + L"\\missing\\*", {}},
        {base + L"\\S*\\*", {}},
        {L"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Found(c.pattern), c.names) << cadhost::toUtf8(c.pattern);
}

TEST_F(FileFinding, FailuresSayWhy) {
    WIN32_FIND_DATAW data;
    const std::wstring base = Wide(dir.path());
    struct Case {
        std::wstring pattern;
        DWORD error;
    };
    // The error tells the three cases apart: no match in an existing folder, a missing folder, and
    // a wildcard in a folder part.
    for (const Case& c : std::vector<Case>{{base + L"\\*.none", ERROR_FILE_NOT_FOUND},
                                           {base + L"\\missing\\*", ERROR_PATH_NOT_FOUND},
                                           {base + L"\\S*\\x", ERROR_INVALID_NAME}}) {
        EXPECT_EQ(FindFirstFileW(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error) << cadhost::toUtf8(c.pattern);
    }
    // With the trailing 1, the test expects one full search to succeed and the FindFirstFileW
    // after it to fail with the injected error.
    failSysCall(SysCall::FindFile, ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(Found(base + L"\\beta.txt").size(), 1u);
    EXPECT_EQ(FindFirstFileW((base + L"\\beta.txt").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST_F(FileFinding, TheMfcFinderGivesFullPathsAndKnowsTheDots) {
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile((Wide(dir.path()) + L"/Sub\\*").c_str()));
    std::vector<std::wstring> seen;
    // FindNextFile comes before each GetFilePath, including the first; it returns FALSE on the
    // last entry, which is still read, so the loop pushes once more after more turns false.
    for (BOOL more = TRUE; more;) {
        more = finder.FindNextFile();
        seen.push_back(std::wstring(finder.GetFilePath()) + (finder.IsDots() ? L" dots" : L""));
    }
    // GetFilePath joins the folder part exactly as written in the pattern, mixed separators
    // included, then a backslash and the name.
    EXPECT_THAT(seen, ::testing::ElementsAre(Wide(dir.path()) + L"/Sub\\. dots", Wide(dir.path()) + L"/Sub\\.. dots",
                                             Wide(dir.path()) + L"/Sub\\inner.txt"));
    // After the last entry, further calls keep returning FALSE.
    EXPECT_FALSE(finder.FindNextFile());
}

}  // namespace
