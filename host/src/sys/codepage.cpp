// Code page conversions through iconv: the ANSI code page is 936.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "sys/codepage936.h"
#include "sys/sysfaults.h"
#include "win/stringapiset.h"

namespace {

constexpr UINT kAnsiCodePage = 936;

// Converts IN (BYTES long) from one encoding to another; a character that
// cannot be converted becomes REPLACEMENT (in the target encoding).
std::string convert(const char* to, const char* from, const char* in, size_t bytes, const std::string& replacement,
                    size_t unit) {
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    char buffer[1024];
    char* src = const_cast<char*>(in);
    size_t left = bytes;
    while (left > 0) {
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character without a place in the target: replaced, skipped.
            out += replacement;
            const size_t skip = std::min(left, unit);
            src += skip;
            left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

bool knownCodePage(UINT codePage) {
    if (codePage == CP_ACP || codePage == kAnsiCodePage) return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

}  // namespace

namespace cadhost {

std::string toCodePage936(const std::wstring& text) {
    return convert("CP936", "WCHAR_T", reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t), "?",
                   sizeof(wchar_t));
}

std::wstring fromCodePage936(const std::string& bytes) {
    const wchar_t bad = L'\xFFFD';
    const std::string wide = convert("WCHAR_T", "CP936", bytes.data(), bytes.size(),
                                     std::string(reinterpret_cast<const char*>(&bad), sizeof bad), 1);
    std::wstring out(wide.size() / sizeof(wchar_t), L'\0');
    std::memcpy(out.data(), wide.data(), out.size() * sizeof(wchar_t));
    return out;
}

}  // namespace cadhost

namespace {

// What both conversions answer around CONVERT (the whole text to the other
// encoding): argument checks, the length of a terminated TEXT, the size asked
// for by OUTSIZE 0, a buffer too small, a text that does not convert.
template <class In, class Out, class Convert>
int convertText(UINT codePage, const In* text, int length, Out* out, int outSize, Convert convert) {
    if (!text || length < -1 || length == 0 || outSize < 0 || (outSize > 0 && !out)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!knownCodePage(codePage) || cadhost::sysCallFails(cadhost::SysCall::CodePage)) return 0;
    const size_t n = length == -1 ? std::char_traits<In>::length(text) + 1 : static_cast<size_t>(length);
    const auto converted = convert(std::basic_string<In>(text, n));
    if (converted.empty()) {  // every character or byte gives at least one: iconv failed
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    if (outSize == 0) return static_cast<int>(converted.size());
    if (converted.size() > static_cast<size_t>(outSize)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted.begin(), converted.end(), out);
    return static_cast<int>(converted.size());
}

}  // namespace

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int length, char* out, int outSize, const char*, BOOL*) {
    return convertText(codePage, text, length, out, outSize, cadhost::toCodePage936);
}

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, LPWSTR out, int outSize) {
    return convertText(codePage, text, length, out, outSize, cadhost::fromCodePage936);
}
