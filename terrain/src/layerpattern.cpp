/*
 * Turns a comma list of layer names into a selection pattern by putting a back quote before each
 * wildcard character; "*" passes through unchanged.
 */
#include "layerpattern.h"

#include <cwchar>
#include <string>

CString LayerPattern(const CString& layers) {
    if (layers == L"*") return layers;
    // The commas stay: they separate the names.
    static const wchar_t kWildcards[] = L"#@.*?~[]-`";
    std::wstring pattern;
    pattern.reserve(static_cast<size_t>(layers.GetLength()) * 2);
    for (const wchar_t* c = layers.GetString(); *c; ++c) {
        // For example, "A-1" becomes "A`-1", so the hyphen matches only itself.
        if (std::wcschr(kWildcards, *c)) pattern += L'`';
        pattern += *c;
    }
    return CString(pattern.c_str());
}
