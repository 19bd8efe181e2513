#include "xdatalimits.h"

#include <cwchar>

#include "cadhost/resbufs.h"

namespace cadhost {

namespace {

// A text's bytes as the platform's Chinese code page stores it: one per
// ASCII character, two per other character, four beyond the Basic
// Multilingual Plane.
int textBytes(const ACHAR* text) {
    int bytes = 0;
    for (const ACHAR* c = text; c && *c; ++c) bytes += *c < 0x80 ? 1 : *c <= 0xFFFF ? 2 : 4;
    return bytes;
}

// An item's bytes: its group code and its value.
int itemBytes(const resbuf& rb) {
    constexpr int code = 2;
    switch (valueKind(rb.restype)) {
        case RbValueKind::Real: return code + 8;
        case RbValueKind::Point: return code + 24;
        case RbValueKind::Short: return code + 2;
        case RbValueKind::Long: return code + 4;
        case RbValueKind::Int64: return code + 8;
        case RbValueKind::Binary: return code + rb.resval.rbinary.clen + 1;
        case RbValueKind::String:
        case RbValueKind::Handle: return code + textBytes(rb.resval.rstring) + 1;
        default: return code;
    }
}

bool isTextItem(int code) { return code == 1000 || code == 1002 || code == 1003 || code == 1005; }

}  // namespace

bool isValidSymbolName(const ACHAR* name) {
    if (!name || !*name || std::wcslen(name) > 255) return false;
    for (const ACHAR* c = name; *c; ++c)
        if (*c < 0x20 || *c == 0x7F || std::wcschr(L"<>/\\\":;?*|,=`", *c)) return false;
    return true;
}

Acad::ErrorStatus xdataTextStatus(const resbuf* chain) {
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        if (isTextItem(rb->restype) && textBytes(rb->resval.rstring) > kMaxXDataTextBytes) return Acad::eStringTooLong;
    return Acad::eOk;
}

Acad::ErrorStatus xdataSizeStatus(const std::vector<std::shared_ptr<const resbuf>>& sections) {
    long long bytes = 0;
    for (const auto& section : sections)
        for (const resbuf* rb = section.get(); rb; rb = rb->rbnext) bytes += itemBytes(*rb);
    return bytes > kMaxXDataBytes ? Acad::eXdataSizeExceeded : Acad::eOk;
}

}  // namespace cadhost
