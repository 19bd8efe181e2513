// simDos_username: the name of the user logged on.
#include <vector>

#include "functions.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "systemservices.h"
#include "win/winbase.h"

int simDos_username(resbuf* args) {
    return Guarded(acedRetNil(), [&] {
        // Takes no arguments; any argument answers nil.
        if (args) return acedRetNil();
        std::vector<wchar_t> name(256, L'\0');
        DWORD size = static_cast<DWORD>(name.size());
        BOOL ok = GetUserNameW(name.data(), &size);
        // When 256 characters are too few, GetUserNameW puts the needed length, terminator
        // included, in SIZE; the buffer grows to it for one retry.
        if (!ok && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
            name.assign(size, L'\0');
            ok = GetUserNameW(name.data(), &size);
        }
        // Any other failure, or a failed retry, is reported with the system's error code.
        if (!ok) {
            ReportSystemFailure(L"simDos_username", L"用户名", GetLastError());
            return acedRetNil();
        }
        return acedRetStr(name.data());
    });
}
