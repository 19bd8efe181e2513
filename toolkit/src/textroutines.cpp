/*
 * Small string helpers: printf-style formatting into a CString, splitting on commas, UTF-8
 * conversion both ways, the folder of the loaded module, a test for numeric text, and text
 * prepared for showing.
 */
#include "textroutines.h"

#include <dlfcn.h>

#include <algorithm>
#include <boost/locale/encoding_utf.hpp>
#include <cwctype>

#include "base/wformat.h"

CString FormatCString(const ACHAR* format, ...) {
    va_list args;
    va_start(args, format);
    CString s;
    s.FormatV(format, args);
    va_end(args);
    return s;
}

int SplitByComma(const CString& text, CStringArray& pieces) {
    int start = 0;
    // Tokenize treats runs of commas as one separator, so "a,,b" gives two pieces. Pieces are
    // added after any already in the array, and the returned size counts all of them.
    for (CString piece = text.Tokenize(L",", start); start != -1; piece = text.Tokenize(L",", start))
        pieces.Add(piece);
    return pieces.GetSize();
}

CString Utf8ToCString(const std::string& text) {
    return CString(boost::locale::conv::utf_to_utf<wchar_t>(text).c_str());
}

std::string CStringToUtf8(const CString& text) {
    return boost::locale::conv::utf_to_utf<char>(text.GetString());
}

CString ModuleDirectoryOf(const CString& path) {
    const int cut = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    // The result keeps its trailing separator, so "/opt/x/lib.so" gives "/opt/x/". A path with no
    // separator gives a single backslash.
    return cut < 0 ? CString(L"\\") : path.Left(cut + 1);
}

CString GetModuleDirectory() {
    Dl_info info{};
    // Looking up the address of this function finds the file of the shared library that contains
    // it.
    if (!dladdr(reinterpret_cast<void*>(&GetModuleDirectory), &info) || !info.dli_fname) return CString(L"\\");
    return ModuleDirectoryOf(Utf8ToCString(info.dli_fname));
}

// Returns 0 for text that is not a number, 1 for a number without a point and 2 for one with a
// point. A sign is allowed only first and at least one digit is needed, so "-12" gives 1, "3.5"
// gives 2, and "." or "+" give 0.
int GetNumericKind(const CString& text) {
    const std::wstring s = text.GetString();
    bool digit = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i];
        if (i == 0 && (c == L'+' || c == L'-')) continue;
        if (c >= L'0' && c <= L'9') digit = true;
        else if (c != L'.') return 0;
    }
    if (!digit) return 0;
    return s.find(L'.') == std::wstring::npos ? 1 : 2;
}

CString ShownText(const ACHAR* text) { return CString(cadhost::shownText(text ? text : L"").c_str()); }
