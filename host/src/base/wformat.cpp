/*
 * Prints wide printf-style formats and converts wide text. A format in the platform's wide rules
 * is rewritten for glibc, then printed with vswprintf into a buffer that grows until the text
 * fits. toUtf8 and fromUtf8 convert between wide strings and UTF-8, putting U+FFFD for anything
 * that cannot be converted. appendShown and shownText spell out control characters so that text
 * shows on one line.
 */
#include "base/wformat.h"

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// Rewrites a format in the platform's wide rules into glibc's: a bare %s or %c
// becomes %ls or %lc, and the explicit narrow forms (%hs, %S) become %s.
std::wstring toGlibcFormat(const wchar_t* fmt) {
    std::wstring out;
    for (const wchar_t* p = fmt; *p; ++p) {
        out += *p;
        if (*p != L'%') continue;
        ++p;
        if (*p == L'%') { out += *p; continue; }
        // flags, width, precision
        while (*p && std::wcschr(L"-+ #0123456789.*", *p)) out += *p++;
        bool narrow = false, wide = false;
        std::wstring length;
        while (*p && std::wcschr(L"hlLqjzt", *p)) {
            if (*p == L'h') narrow = true;
            if (*p == L'l') wide = true;
            length += *p++;
        }
        if (!*p) break;
        wchar_t conv = *p;
        // Any length modifier given with s or c is dropped and replaced: "%-5s" becomes "%-5ls",
        // "%hs" and "%S" become "%s", and "%lS" stays wide as "%ls" because an explicit l wins.
        if (conv == L's' || conv == L'c' || conv == L'S' || conv == L'C') {
            bool isNarrow = narrow || conv == L'S' || conv == L'C';
            wchar_t base = (conv == L'S' || conv == L's') ? L's' : L'c';
            out += isNarrow && !wide ? std::wstring(1, base) : std::wstring(L"l") + base;
        } else {
            out += length;
            out += conv;
        }
    }
    return out;
}

}  // namespace

namespace cadhost {

std::wstring wformatV(const wchar_t* fmt, va_list args) {
    if (!fmt) return {};
    const std::wstring f = toGlibcFormat(fmt);
    std::vector<wchar_t> buf(256);
    // vswprintf reports a buffer that is too small only by a negative result, without the size it
    // needs, so the buffer grows fourfold on each try (256, 1024, ...). The first size past 64 Mi
    // characters, 256 Mi, is the last one tried.
    for (;;) {
        va_list copy;
        // Each try consumes a va_list, so every call gets a fresh copy of ARGS.
        va_copy(copy, args);
        int n = std::vswprintf(buf.data(), buf.size(), f.c_str(), copy);
        va_end(copy);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), static_cast<size_t>(n));
        if (buf.size() > (64u << 20)) return std::wstring(buf.data());  // a runaway format: keep what fits
        buf.resize(buf.size() * 4);
    }
}

std::wstring wformat(const wchar_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::wstring s = wformatV(fmt, args);
    va_end(args);
    return s;
}

std::string toUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<unsigned long>(wc);
        // Values past U+10FFFF and surrogate codes become U+FFFD before encoding. For example,
        // U+00E9 is below 0x800 and comes out as the two bytes C3 A9.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring fromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    // A bad lead byte, or a short or broken continuation, yields one U+FFFD and advances a single
    // byte, so the following bytes are read again as leads: the bytes C3 41 give U+FFFD and then
    // 'A'.
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        unsigned long c = 0;
        int extra = 0;
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
        else { out += L'\xFFFD'; ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n) { ok = false; break; }
            auto cb = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cb & 0xC0) != 0x80) { ok = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) { out += L'\xFFFD'; ++i; continue; }
        out += static_cast<wchar_t>(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Newline, return, tab and escape get named escapes. Other C0 controls, DEL and the C1 codes 0x80
// to 0x9F become a backslash and three octal digits, so 0x07 is \007 and 0x85 is \205. Everything
// else is copied as it is.
void appendShown(std::wstring& out, wchar_t c) {
    switch (c) {
        case L'\n': out += L"\\n"; return;
        case L'\r': out += L"\\r"; return;
        case L'\t': out += L"\\t"; return;
        case L'\x1b': out += L"\\e"; return;
        default: break;
    }
    const auto code = static_cast<unsigned long>(c);
    if (code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F)) {
        out += c;
        return;
    }
    const wchar_t octal[] = {L'\\', static_cast<wchar_t>(L'0' + ((code >> 6) & 7)),
                             static_cast<wchar_t>(L'0' + ((code >> 3) & 7)), static_cast<wchar_t>(L'0' + (code & 7))};
    out.append(octal, 4);
}

std::wstring shownText(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) appendShown(out, c);
    return out;
}

}  // namespace cadhost
