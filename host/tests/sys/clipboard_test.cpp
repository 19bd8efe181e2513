/*
 * Tests the host's clipboard emulation within a HostSession. Raw open, empty, set, get and close
 * calls are checked against the session helpers clipboardText and setClipboardText. failSysCall
 * makes one chosen call fail with a given error. The code page conversions are checked for their
 * sizes and errors, and two Lisp functions read and write the same text. TearDown checks after
 * each test that the clipboard is closed and no global block is still alive.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "cadhost/lisp.h"
#include "cadhost/system.h"
#include "hostsession.h"
#include "win/stringapiset.h"
#include "win/winuser.h"

using namespace cadhost;

namespace {

class Clipboard : public HostSession {
protected:
    // The session teardown runs first, then the leak checks: a test that leaves the clipboard open
    // or a GlobalAlloc block unreleased fails here.
    void TearDown() override {
        HostSession::TearDown();
        EXPECT_FALSE(clipboardIsOpen());
        EXPECT_EQ(liveGlobalBlockCount(), 0);
    }
};

TEST_F(Clipboard, HoldsTextInCodePage936) {
    const char* gbk = "\xD6\xD0\xCE\xC4";  // 中文
    // Five bytes are the four text bytes plus the terminating zero that memcpy copies from the
    // literal.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), gbk, 5);
    // GlobalUnlock answers FALSE once the lock count reaches zero, so FALSE here means unlocked,
    // not failed.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(SetClipboardData(CF_TEXT, block));  // not open
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    // After a successful set the clipboard owns the block, so the test never frees it; the later
    // EmptyClipboard has to release it for TearDown's live-block count to reach zero.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(clipboardText(), std::wstring(L"中文"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    // Wide text set here is read back through CF_TEXT as bytes in the session code page, while the
    // ASCII " A?" passes through unchanged.
    setClipboardText(L"测量 A?");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE held = GetClipboardData(CF_TEXT);
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(held)), "\xB2\xE2\xC1\xBF A?");
    GlobalUnlock(held);
    EXPECT_TRUE(EmptyClipboard());
    // Emptying takes effect at once, before CloseClipboard.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    // An empty clipboard reads as nullopt, not as an empty string.
    EXPECT_EQ(clipboardText(), std::nullopt);
}

TEST_F(Clipboard, InjectedFailuresAnswerTheirError) {
    // Each pass fails one step of open, empty, set; the && chain stops at the first false, so
    // GetLastError still holds the injected error.
    for (SysCall call : {SysCall::OpenClipboard, SysCall::EmptyClipboard, SysCall::SetClipboardData}) {
        setClipboardText(L"old");
        failSysCall(call, ERROR_ACCESS_DENIED);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
        const bool opened = OpenClipboard(nullptr);
        EXPECT_FALSE(opened && EmptyClipboard() && SetClipboardData(CF_TEXT, block));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
        // Only a successful open needs a close, and the block was never taken over, so the test
        // frees it.
        if (opened) CloseClipboard();
        GlobalFree(block);
        clearSysFaults();
        // A failed open or empty leaves the text; a failed set comes after the empty.
        EXPECT_EQ(clipboardText(), call == SysCall::SetClipboardData ? std::nullopt : std::optional<std::wstring>(L"old"));
    }
    failSysCall(SysCall::GlobalAlloc, ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 4), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST_F(Clipboard, CodePageConversionsTakeTheirSizes) {
    const wchar_t* text = L"高程 z";
    // A null buffer of size 0 asks only for the size: with length -1 the terminating zero counts,
    // and these four characters need 7 bytes.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    ASSERT_EQ(size, 7);
    char bytes[7];
    // One byte short makes the whole conversion fail with 0, not a truncated result.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, 6, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The bytes are written under page 936 and read back under CP_ACP, so the round trip below
    // matches only if the session's ACP is that page.
    ASSERT_EQ(WideCharToMultiByte(936, 0, text, -1, bytes, 7, nullptr, nullptr), 7);
    wchar_t back[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, nullptr, 0), 5);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, bytes, -1, back, 8), 5);
    EXPECT_STREQ(back, text);
    // A character the page lacks becomes the default '?' instead of failing the call, so the third
    // byte is '?'.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"\u00E9\u0915", 2, bytes, 7, nullptr, nullptr), 3);  // é is in 936
    EXPECT_EQ(bytes[2], '?');
    // Page 1252 is refused outright rather than converted.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, text, -1, bytes, 7, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    failSysCall(SysCall::CodePage, ERROR_NO_UNICODE_TRANSLATION);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, 7, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST_F(Clipboard, ScriptsShowAndSetIt) {
    // An empty clipboard prints as nil, and a non-string argument to the setter makes evaluation
    // fail.
    EXPECT_EQ(printLisp(evalLispText(L"(cadhost-clipboard)").value), L"nil");
    EXPECT_TRUE(evalLispText(L"(cadhost-set-clipboard \"图层\")").ok);
    EXPECT_EQ(printLisp(evalLispText(L"(cadhost-clipboard)").value), L"\"图层\"");
    EXPECT_FALSE(evalLispText(L"(cadhost-set-clipboard 1)").ok);
}

}  // namespace
