/*
 * Tests the host's Windows file-attribute and copy calls against a real temporary folder.
 * Attributes are kept per file, and the read-only bit is mirrored in the POSIX write permissions.
 * Failures set the matching Windows error. CopyFileW honours the fail-if-exists flag and carries
 * the source's attributes to the copy. failSysCall injects single faults, and the fixture's
 * TearDown clears them.
 */
#include <gmock/gmock.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "cadhostrun.h"
#include "base/wformat.h"
#include "cadhost/system.h"
#include "tempfolder.h"
#include "win/fileapi.h"

using namespace cadhost;

namespace {

std::wstring Wide(const std::string& s) { return cadhost::fromUtf8(s); }

// Permission bits of PATH masked to the low nine; a failed stat leaves st zeroed, so a missing
// file reads as 0.
mode_t Mode(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

class FileAttributes : public ::testing::Test {
protected:
    void TearDown() override { clearSysFaults(); }
    TempFolder dir;
};

TEST_F(FileAttributes, AreReadBackAsSet) {
    const std::string file = dir.write("a.txt");
    // With 0664 the file starts out writable, so it reads as FILE_ATTRIBUTE_NORMAL.
    chmod(file.c_str(), 0664);
    const std::wstring path = Wide(file);
    EXPECT_EQ(GetFileAttributesW(path.c_str()), FILE_ATTRIBUTE_NORMAL);
    const DWORD all = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
    // Each value read back is masked to the four kept bits, and both 0 and FILE_ATTRIBUTE_NORMAL
    // leave none, so they read as NORMAL; READONLY|ARCHIVE, for example, reads back as those two
    // bits and the file loses every write bit.
    for (DWORD set : {all, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, DWORD{0},
                      FILE_ATTRIBUTE_NORMAL}) {
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), set)) << set;
        const DWORD expected = set & all;
        EXPECT_EQ(GetFileAttributesW(path.c_str()), expected ? expected : FILE_ATTRIBUTE_NORMAL) << set;
        // Read-only is checked against all three write bits (0222), so it holds only when none of
        // them is set.
        EXPECT_EQ((Mode(file) & 0222) == 0, (set & FILE_ATTRIBUTE_READONLY) != 0) << set;
    }
    // The file started at 0664, and clearing read-only gave back owner write only, so group write
    // stays off.
    EXPECT_EQ(Mode(file), 0644u);  // not read-only again: the owner may write
    EXPECT_EQ(GetFileAttributesW(Wide(dir.path()).c_str()), FILE_ATTRIBUTE_DIRECTORY);
    // A backslash after the folder path is taken as a separator.
    EXPECT_EQ(GetFileAttributesW((Wide(dir.path()) + L"\\a.txt").c_str()), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileAttributes, FailuresSayWhy) {
    const std::wstring missing = Wide(dir / "missing");
    // A missing path gives ERROR_FILE_NOT_FOUND for both get and set.
    EXPECT_EQ(GetFileAttributesW(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(SetFileAttributesW(missing.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    const std::wstring file = Wide(dir.write("a.txt"));
    failSysCall(SysCall::SetAttributes, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    failSysCall(SysCall::GetAttributes, ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileAttributes, CopiesReplaceOnlyWhenAsked) {
    const std::wstring source = Wide(dir.write("src.txt", "new"));
    const std::string existing = dir.write("old.txt", "old");
    ASSERT_TRUE(SetFileAttributesW(source.c_str(), FILE_ATTRIBUTE_HIDDEN));
    // The cases run in order against the same files, so later cases see what earlier ones wrote:
    // old.txt holds "new" only after the third case overwrites it.
    struct Case {
        std::string to;
        BOOL failIfExists;
        BOOL ok;
        DWORD error;
        std::string contents;  // of the target afterwards
    };
    // Copying src.txt onto itself is refused and leaves it intact; a wildcard in the target name
    // or a missing folder fails before anything is written, so fileText reads empty.
    const std::vector<Case> cases = {
        {"copy.txt", TRUE, TRUE, 0, "new"},
        {"old.txt", TRUE, FALSE, ERROR_FILE_EXISTS, "old"},
        {"old.txt", FALSE, TRUE, 0, "new"},
        {"src.txt", FALSE, FALSE, ERROR_SHARING_VIOLATION, "new"},
        {"x*.txt", FALSE, FALSE, ERROR_INVALID_NAME, ""},
        {"nofolder/copy.txt", FALSE, FALSE, ERROR_FILE_NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        // Cleared so that an error left by an earlier call cannot pass the check below.
        SetLastError(0);
        EXPECT_EQ(CopyFileW(source.c_str(), Wide(dir / c.to).c_str(), c.failIfExists), c.ok) << c.to;
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), c.error) << c.to;
        }
        EXPECT_EQ(fileText(dir / c.to), c.contents) << c.to;
    }
    // The copy carries the source's HIDDEN attribute.
    EXPECT_EQ(GetFileAttributesW(Wide(dir / "copy.txt").c_str()), FILE_ATTRIBUTE_HIDDEN);

    const std::wstring readOnly = Wide(dir.write("ro.txt", "ro"));
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // A read-only target, a folder as source and a missing source each fail with their own error
    // even though failIfExists is FALSE.
    EXPECT_FALSE(CopyFileW(source.c_str(), readOnly.c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CopyFileW(Wide(dir.path()).c_str(), Wide(dir / "d").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CopyFileW(Wide(dir / "missing").c_str(), Wide(dir / "m").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    failSysCall(SysCall::CopyFile, ERROR_DISK_FULL);
    EXPECT_FALSE(CopyFileW(source.c_str(), Wide(dir / "later.txt").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
    // The faulted copy changed nothing: old.txt still holds what the overwrite case put there.
    EXPECT_EQ(fileText(existing), "new");
}

}  // namespace
