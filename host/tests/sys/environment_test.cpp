/*
 * Tests the host's environment values through acedGetEnv and acedSetEnv, the session helpers, the
 * Lisp getenv and setenv functions, and GetUserNameW. Names match without regard to case, each
 * session starts from fresh values, and failSysCall makes single calls fail.
 */
#include <gmock/gmock.h>

#include <string>

#include "cadhost/lisp.h"
#include "cadhost/system.h"
#include "ed/environment.h"
#include "hostsession.h"
#include "win/winbase.h"

using namespace cadhost;

namespace {

using Environment = HostSession;

TEST_F(Environment, ValuesAreReadWithTheirSize) {
    ACHAR buffer[8];
    // ACAD exists from the start with an empty value, unlike an unknown name, which gives RTERROR.
    EXPECT_EQ(acedGetEnv(L"ACAD", buffer, 8), RTNORM);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(acedSetEnv(L"ACAD", L"/a;/b;"), RTNORM);
    // The size counts the terminating zero: "/a;/b;" has six characters and needs 7, and with 6
    // the call gives RTREJ and leaves an empty string.
    EXPECT_EQ(acedGetEnv(L"acad", buffer, 7), RTNORM);
    EXPECT_STREQ(buffer, L"/a;/b;");
    EXPECT_EQ(acedGetEnv(L"ACAD", buffer, 6), RTREJ);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(acedGetEnv(L"NoSuchValue", buffer, 8), RTERROR);
    EXPECT_EQ(acedGetEnv(L"ACAD", buffer, 0), RTERROR);
    EXPECT_EQ(acedSetEnv(L"", L"x"), RTERROR);
    failSysCall(SysCall::SetEnv, 0);
    EXPECT_EQ(acedSetEnv(L"ACAD", L"/c;"), RTERROR);
    // With the trailing 1, the test expects the first read to succeed and the second to fail.
    failSysCall(SysCall::GetEnv, 0, 1);
    EXPECT_EQ(acedGetEnv(L"ACAD", buffer, 8), RTNORM);
    EXPECT_EQ(acedGetEnv(L"ACAD", buffer, 8), RTERROR);
    // Neither the refused set nor the faulted read changed the stored value.
    EXPECT_EQ(environmentValue(L"ACAD"), std::wstring(L"/a;/b;"));
}

TEST_F(Environment, EverySessionStartsAfresh) {
    setEnvironmentValue(L"ACAD", L"/x;");
    setEnvironmentValue(L"Other", L"1");
    endSession();
    startSession();
    // After the restart ACAD is back to empty while Other is gone, which tells an empty value from
    // no value.
    EXPECT_EQ(environmentValue(L"ACAD"), std::wstring());
    EXPECT_EQ(environmentValue(L"Other"), std::nullopt);
}

TEST_F(Environment, ScriptsReadAndSetValues) {
    EXPECT_EQ(printLisp(evalLispText(L"(setenv \"ACAD\" \"/s;\")").value), L"\"/s;\"");
    EXPECT_EQ(printLisp(evalLispText(L"(getenv \"acad\")").value), L"\"/s;\"");
    EXPECT_EQ(printLisp(evalLispText(L"(getenv \"none\")").value), L"nil");
    EXPECT_FALSE(evalLispText(L"(getenv)").ok);
    EXPECT_FALSE(evalLispText(L"(setenv \"ACAD\" 1)").ok);
}

TEST_F(Environment, TheUserNameComesFromTheSystemOrTheTest) {
    wchar_t name[256];
    DWORD size = 256;
    ASSERT_TRUE(GetUserNameW(name, &size));
    // On success the size comes back including the terminating zero.
    EXPECT_EQ(size, std::wcslen(name) + 1);
    overrideUserName(L"测绘员");
    size = 3;
    EXPECT_FALSE(GetUserNameW(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // A buffer that is too small fails and reports the size needed: three characters plus the zero
    // make 4, which the next call then uses.
    EXPECT_EQ(size, 4u);
    EXPECT_TRUE(GetUserNameW(name, &size));
    EXPECT_STREQ(name, L"测绘员");
    failSysCall(SysCall::UserName, ERROR_NONE_MAPPED);
    size = 256;
    EXPECT_FALSE(GetUserNameW(name, &size));
    EXPECT_EQ(GetLastError(), ERROR_NONE_MAPPED);
}

}  // namespace
