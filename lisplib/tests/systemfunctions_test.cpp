// The search path, file, clipboard and user-name functions through cadhost,
// on a temporary folder of their own.
#include <algorithm>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "cadhostrun.h"
#include "base/wformat.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/system.h"
#include "cadhost/transcript.h"
#include "hostsession.h"
#include "loadedmodule.h"
#include "tempfolder.h"

using namespace cadhost;
using ::testing::HasSubstr;

namespace {

using V = LispValue;

V S(const std::wstring& s) { return V::fromString(s); }
V I(int i) { return V::fromInt(i); }
std::wstring Wide(const std::string& s) { return cadhost::fromUtf8(s); }

// Each test loads the module at AMBREL_PATH on top of the host session and gets a temporary folder
// of its own, whose path is kept in base with backslashes.
class SystemFunctions : public HostSession {
protected:
    void SetUp() override {
        HostSession::SetUp();
        ASSERT_NE(LoadedModule(AMBREL_PATH), nullptr);
        base = Wide(dir.path());
        std::replace(base.begin(), base.end(), L'/', L'\\');  // the separator the functions answer with
    }
    void TearDown() override {
        // The find handles and the clipboard are checked before the session ends. Live global
        // blocks are counted only after the base teardown has run.
        EXPECT_EQ(openFindCount(), 0);
        EXPECT_FALSE(clipboardIsOpen());
        HostSession::TearDown();
        EXPECT_EQ(liveGlobalBlockCount(), 0);
    }
    // The answer as AutoLISP prints it; "no result" when the function gave none.
    static std::wstring Call(const std::wstring& name, std::vector<V> args) {
        Invocation out;
        // EXPECT_TRUE does not stop the test, so a failed invocation is reported with the
        // function's name and the switch still runs on whatever out holds.
        EXPECT_TRUE(invokeLispFunction(name, std::move(args), out)) << cadhost::toUtf8(name);
        switch (out.answer) {
        case Invocation::Answer::None: return L"no result";
        case Invocation::Answer::Nil: return L"nil";
        case Invocation::Answer::T: return L"T";
        case Invocation::Answer::Void: return L"void";
        case Invocation::Answer::Value: return printLisp(out.value);
        }
        // Reached only if answer holds a value outside the listed enumerators.
        return L"";
    }
    // PATH as printed in a result: backslashes doubled.
    static std::wstring Printed(std::wstring path) {
        std::wstring out;
        // Example: C:\a becomes C:\\a, the way the printer writes a backslash inside a string.
        for (wchar_t c : path) out += c == L'\\' ? std::wstring(L"\\\\") : std::wstring(1, c);
        return out;
    }
    TempFolder dir;
    std::wstring base;
};

TEST_F(SystemFunctions, TheSearchPathIsReadWhole) {
    struct Case {
        std::wstring value, answer;
    };
    const std::wstring longEntry(3000, L'a');
    // A leading empty entry is kept as "", while later empty entries and a trailing separator are
    // dropped. An empty value still gives one empty entry. The 3000-character entry must come back
    // whole.
    const std::vector<Case> cases = {
        {L";C:\\a;;C:\\b;", L"(\"\" \"C:\\\\a\" \"C:\\\\b\")"},
        {L"", L"(\"\")"},
        {L"/one", L"(\"/one\")"},
        {L"/x;" + longEntry + L";/y;", L"(\"/x\" \"" + longEntry + L"\" \"/y\")"},
    };
    for (const Case& c : cases) {
        setEnvironmentValue(L"ACAD", c.value);
        EXPECT_EQ(Call(L"Sys_SearchPath", {I(1), V::nil()}), c.answer) << cadhost::toUtf8(c.value);
    }
    // Wrong argument counts, a non-nil second argument in mode 1, mode 3 and a real mode all give
    // no result rather than nil.
    for (const std::vector<V>& args : std::vector<std::vector<V>>{{I(1)}, {I(1), S(L"x")}, {I(3), V::nil()},
                                                                   {V::fromReal(1.0), V::nil()}, {}})
        EXPECT_EQ(Call(L"Sys_SearchPath", args), L"no result");
    // When reading the environment fails there is no result. Nothing reaches the transcript,
    // neither for that failure nor for the bad arguments above.
    failSysCall(SysCall::GetEnv, 0);
    EXPECT_EQ(Call(L"Sys_SearchPath", {I(1), V::nil()}), L"no result");
    clearSysFaults();
    EXPECT_EQ(transcript(), L"");
}

TEST_F(SystemFunctions, TheSearchPathKeepsOnlyFolders) {
    dir.folder("support");
    dir.folder("fonts");
    dir.write("file.txt");
    // fonts is spelled in capitals and with a forward slash, so the lookup is checked both without
    // regard to case and with either separator.
    const std::wstring support = base + L"\\support", fonts = base + L"/FONTS";
    struct Case {
        std::vector<V> args;
        std::wstring answer, acad;
    };
    const std::wstring before = L"/before;";
    // Mode 2 takes folders as one list or as separate arguments. Each existing folder comes back
    // with a trailing ';', and ACAD is replaced by them, so /before; is not kept. If none is
    // accepted the answer is nil and ACAD is untouched, and a nil argument or a list holding a
    // non-string gives no result.
    const std::vector<Case> cases = {
        {{I(2), V::list({S(support), S(base + L"\\missing")})},
         L"(\"" + Printed(support) + L";\")", support + L";"},
        {{I(2), S(support), S(base + L"/fonts")},
         L"(\"" + Printed(support) + L";\" \"" + Printed(base + L"/fonts") + L";\")", support + L";" + base + L"/fonts;"},
        {{I(2), S(fonts)}, L"(\"" + Printed(fonts) + L";\")", fonts + L";"},  // found without regard to case
        {{I(2), S(support + L"\\")}, L"nil", before},                 // a trailing separator is no folder
        {{I(2), S(base + L"\\file.txt")}, L"nil", before},
        {{I(2)}, L"nil", before},
        {{I(2), V::nil()}, L"no result", before},
        {{I(2), V::list({S(support), I(4)})}, L"no result", before},
    };
    for (const Case& c : cases) {
        // ACAD is reset before each case, so every expected value is judged against the same
        // starting value.
        setEnvironmentValue(L"ACAD", before);
        EXPECT_EQ(Call(L"Sys_SearchPath", c.args), c.answer) << cadhost::toUtf8(c.acad);
        EXPECT_EQ(environmentValue(L"ACAD"), c.acad);
    }
    // When writing ACAD fails there is no result and the old value stays.
    failSysCall(SysCall::SetEnv, 0);
    EXPECT_EQ(Call(L"Sys_SearchPath", {I(2), S(support)}), L"no result");
    clearSysFaults();
    EXPECT_EQ(environmentValue(L"ACAD"), before);
}

TEST_F(SystemFunctions, AttributesOfMatchingFilesAreSetAndReadBack) {
    dir.write("a.txt");
    dir.write("B.TXT");
    dir.write("c.dat");
    dir.folder("d.txt");
    const std::wstring a = base + L"\\a.txt", b = base + L"\\B.TXT";
    const std::wstring pa = Printed(a), pb = Printed(b);
    struct Case {
        std::vector<V> args;
        std::wstring answer;
    };
    // Matches come back as (path . attributes) pairs, with B.TXT before a.txt, and patterns match
    // without regard to case. The cases share the files, so each later case sees the earlier
    // changes. Example: 16 + 5 = 21 leaves only 5. A real second argument or a non-string pattern
    // gives nil, not no result.
    const std::vector<Case> cases = {
        {{S(base + L"\\*.txt")}, L"((\"" + pb + L"\" . 0) (\"" + pa + L"\" . 0))"},
        {{S(base + L"\\*.TXT"), I(3)}, L"((\"" + pb + L"\" . 3) (\"" + pa + L"\" . 3))"},
        {{S(base + L"\\a.*"), I(8)}, L"((\"" + pa + L"\" . 8))"},
        {{S(base + L"\\?.txt"), I(12)}, L"((\"" + pb + L"\" . 12) (\"" + pa + L"\" . 12))"},
        {{S(base + L"/b.txt"), I(16 + 5)}, L"((\"" + Printed(base + L"\\B.TXT") + L"\" . 5))"},           // higher bits dropped
        {{S(base + L"\\*.none")}, L"nil"},
        {{S(base + L"\\d.txt")}, L"nil"},  // folders never
        {{S(L"")}, L"nil"},
        {{S(base + L"\\*"), V::fromReal(1.0)}, L"nil"},
        {{I(1)}, L"nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(Call(L"simDos_attrib", c.args), c.answer) << cadhost::toUtf8(c.answer);
    EXPECT_EQ(transcript(), L"");

    // A failed change stops the function: the files before it keep their change.
    failSysCall(SysCall::SetAttributes, ERROR_NOT_SUPPORTED, 1);
    // The failure falls on a.txt's change. B.TXT, changed first, reads back 2, while a.txt keeps
    // the 12 from the earlier case.
    EXPECT_EQ(Call(L"simDos_attrib", {S(base + L"\\*.txt"), I(2)}), L"nil");
    clearSysFaults();
    EXPECT_EQ(Call(L"simDos_attrib", {S(base + L"\\*.txt")}), L"((\"" + pb + L"\" . 2) (\"" + pa + L"\" . 12))");
    EXPECT_THAT(transcript(), HasSubstr(L"simDos_attrib: \"" + a + L"\": 文件系统不支持这些属性"));
    // Attributes that cannot be read are reported as 15.
    failSysCall(SysCall::GetAttributes, ERROR_ACCESS_DENIED);
    EXPECT_EQ(Call(L"simDos_attrib", {S(base + L"\\a.txt")}), L"((\"" + pa + L"\" . 15))");
}

TEST_F(SystemFunctions, FilesAreCopiedAndEveryFailureIsTold) {
    dir.folder("in");
    dir.folder("in/sub");
    dir.folder("out");
    dir.write("in/one.txt", "1");
    dir.write("in/two.txt", "2");
    dir.write("in/sub/deep.txt", "deep");
    dir.write("out/one.txt", "old");
    struct Case {
        std::vector<V> args;
        std::wstring answer, printed;
        std::vector<std::pair<std::string, std::string>> files;  // afterwards
    };
    const std::vector<Case> cases = {
        {{S(base + L"\\in\\one.txt"), S(base + L"\\new.txt")}, L"T", L"", {{"new.txt", "1"}}},
        {{S(base + L"\\IN\\TWO.TXT"), S(base + L"\\new.txt")}, L"nil", L"文件夹不存在", {{"new.txt", "1"}}},
        {{S(base + L"\\in\\two.txt"), S(base + L"\\new.txt")}, L"T", L"", {{"new.txt", "2"}}},
        {{S(base + L"\\in\\"), S(base + L"/out/")}, L"T", L"",
         {{"out/one.txt", "1"}, {"out/two.txt", "2"}, {"out/deep.txt", ""}}},
        {{S(base + L"\\in\\*.txt"), S(base + L"\\one.txt")}, L"nil",
         L"2个文件不能都复制到同一个文件", {{"one.txt", ""}}},
        {{S(base + L"\\in\\missing.txt"), S(base + L"\\out")}, L"nil", L"missing.txt\": 文件不存在", {}},
        // A name cannot write to the terminal through the message that names it.
        {{S(base + L"\\in\\\x1b[2Jgone\n.txt"), S(base + L"\\out")}, L"nil", L"\\e[2Jgone\\n.txt\": 文件不存在", {}},
        {{S(base + L"\\in\\sub\\deep.txt"), S(base + L"\\nowhere\\x.txt")}, L"nil", L"未能复制到", {}},
        {{S(base + L"\\in\\one.txt"), S(base + L"\\in")}, L"nil", L"文件正被使用", {{"in/one.txt", "1"}}},
        {{S(L""), S(base)}, L"nil", L"", {}},
        {{S(base + L"\\in\\one.txt"), S(L"")}, L"nil", L"", {}},
        {{S(base + L"\\in\\one.txt")}, L"nil", L"", {}},
    };
    for (const Case& c : cases) {
        // The transcript is cleared per case, so HasSubstr matches only that case's message.
        clearTranscript();
        EXPECT_EQ(Call(L"simDos_copy", c.args), c.answer) << cadhost::toUtf8(c.args[0].text);
        if (c.printed.empty()) {
            EXPECT_EQ(transcript(), L"") << cadhost::toUtf8(c.args[0].text);
        } else {
            EXPECT_THAT(transcript(), HasSubstr(c.printed)) << cadhost::toUtf8(c.args[0].text);
        }
        // fileText reads each listed file through the folder's / operator after the call.
        for (const auto& [file, text] : c.files) EXPECT_EQ(fileText(dir / file), text) << file;
    }
    // One failed copy of several: the others are made, the answer is nil.
    clearTranscript();
    failSysCall(SysCall::CopyFile, ERROR_DISK_FULL, 1);
    // Only two.txt fails, so one.txt is still copied. The transcript holds exactly one message,
    // beginning with a newline and the function name, naming source, target and reason.
    EXPECT_EQ(Call(L"simDos_copy", {S(base + L"\\in"), S(base + L"\\out")}), L"nil");
    EXPECT_EQ(transcript(), L"\nsimDos_copy: \"" + base + L"\\in\\two.txt\" 未能复制到 \"" + base +
                                L"\\out\\two.txt\": 磁盘已满");
    clearSysFaults();
    // An unreadable folder.
    clearTranscript();
    failSysCall(SysCall::FindFile, ERROR_ACCESS_DENIED);
    // The message names the pattern itself, since no file could be listed.
    EXPECT_EQ(Call(L"simDos_copy", {S(base + L"\\in\\*"), S(base + L"\\out")}), L"nil");
    EXPECT_EQ(transcript(), L"\nsimDos_copy: \"" + base + L"\\in\\*\": 拒绝访问");
}

TEST_F(SystemFunctions, AnUnreadableFolderIsTold) {
    if (geteuid() == 0) GTEST_SKIP() << "every folder is readable to root";
    const std::string locked = dir.folder("locked");
    dir.write("locked/f.txt");
    // Mode 0 removes every permission, so listing the folder fails for any user but root.
    chmod(locked.c_str(), 0);
    EXPECT_EQ(Call(L"simDos_copy", {S(base + L"/locked/*"), S(base)}), L"nil");
    // The pattern was given with forward slashes but is reported with backslashes.
    EXPECT_EQ(transcript(), L"\nsimDos_copy: \"" + base + L"\\locked\\*\": 拒绝访问");
}

TEST_F(SystemFunctions, TheUserNameIsTheSystems) {
    // The name is set through overrideUserName. The 300-character name checks that nothing cuts it
    // to a fixed length, and any argument makes the answer nil.
    overrideUserName(L"测绘员");
    EXPECT_EQ(Call(L"simDos_username", {}), L"\"测绘员\"");
    EXPECT_EQ(Call(L"simDos_username", {I(1)}), L"nil");
    overrideUserName(std::wstring(300, L'u'));
    EXPECT_EQ(Call(L"simDos_username", {}), L"\"" + std::wstring(300, L'u') + L"\"");
    failSysCall(SysCall::UserName, ERROR_NONE_MAPPED);
    EXPECT_EQ(Call(L"simDos_username", {}), L"nil");
    // The failure is reported with the function name, the item and the numeric system error code.
    EXPECT_EQ(transcript(), L"\nsimDos_username: 用户名: 系统错误 1332");
}

TEST_F(SystemFunctions, TheClipboardAnswersItsOldTextAndKeepsItWhenTheNewOneFails) {
    // Each call puts its string on the clipboard and answers the text that was there before, nil
    // when there was none. A non-string or a missing argument answers nil and leaves B in place.
    EXPECT_EQ(Call(L"simDos_clipboard", {S(L"地形图 A")}), L"nil");
    EXPECT_EQ(clipboardText(), std::wstring(L"地形图 A"));
    EXPECT_EQ(Call(L"simDos_clipboard", {S(L"B")}), L"\"地形图 A\"");
    EXPECT_EQ(Call(L"simDos_clipboard", {I(1)}), L"nil");
    EXPECT_EQ(Call(L"simDos_clipboard", {}), L"nil");
    EXPECT_EQ(clipboardText(), std::wstring(L"B"));
    EXPECT_EQ(transcript(), L"");
    // Each failing step answers nil, keeps B on the clipboard and is reported as out of memory.
    // TearDown then checks that the clipboard was closed and that no global block was left.
    for (SysCall call : {SysCall::CodePage, SysCall::GlobalAlloc, SysCall::GlobalLock, SysCall::OpenClipboard,
                         SysCall::EmptyClipboard}) {
        clearTranscript();
        failSysCall(call, ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_EQ(Call(L"simDos_clipboard", {S(L"新")}), L"nil");
        clearSysFaults();
        EXPECT_EQ(clipboardText(), std::wstring(L"B"));
        EXPECT_THAT(transcript(), HasSubstr(L"内存不足"));
    }
    // Text the clipboard got from another program, read in the ANSI code page.
    setClipboardText(L"高程点");
    // An empty string is stored as well: the next call answers "" rather than nil.
    EXPECT_EQ(Call(L"simDos_clipboard", {S(L"")}), L"\"高程点\"");
    EXPECT_EQ(Call(L"simDos_clipboard", {S(L"x")}), L"\"\"");
}

}  // namespace
