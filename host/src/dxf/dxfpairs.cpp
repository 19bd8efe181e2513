#include "dxf/dxfpairs.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "base/wformat.h"
#include "dxf/records.h"

namespace cadhost::dxf {
namespace {

std::string lineError(int line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The iconv name of a drawing code page; empty for UTF-8 or plain ASCII.
std::string iconvName(const std::string& codePage) {
    std::string cp;
    for (char c : codePage) cp += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (cp.empty() || cp == "UTF8" || cp == "UTF-8" || cp == "ASCII") return {};
    // Windows' own tables (CP932 keeps the backslash and the tilde that
    // Shift_JIS makes a yen sign and an overline).
    if (cp.rfind("ANSI_", 0) == 0) return "CP" + cp.substr(5);
    if (cp.rfind("DOS", 0) == 0) return "CP" + cp.substr(3);
    if (cp == "MAC-ROMAN") return "MACINTOSH";
    if (cp == "KSC5601") return "EUC-KR";
    return cp;
}

// A conversion of iconv, closed when it goes; null where the system has none.
struct ConversionCloser {
    void operator()(std::remove_pointer_t<iconv_t>* cd) const { iconv_close(cd); }
};
using Conversion = std::unique_ptr<std::remove_pointer_t<iconv_t>, ConversionCloser>;

Conversion openConversion(const char* to, const char* from) {
    const iconv_t cd = iconv_open(to, from);
    return Conversion(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// The encoding (an iconv name) text is read and written in in a file before
// R2007 of CODEPAGE: UTF-8 for UTF8, the code page where this system knows it
// both ways and it holds ASCII as ASCII, as the reader takes a file of ASCII
// bytes (not UTF-16 or EBCDIC); empty for any other.
std::string codePageEncoding(const std::string& codePage) {
    const std::string name = iconvName(codePage);
    if (name.empty()) return "UTF-8";
    if (!openConversion(name.c_str(), "WCHAR_T")) return {};
    const Conversion from = openConversion("UTF-8", name.c_str());
    if (!from) return {};
    std::string ascii = "\t\r\n";
    for (char c = ' '; c < 0x7F; ++c) ascii += c;
    std::string read(2 * ascii.size(), '\0');
    char* in = ascii.data();
    size_t inLeft = ascii.size();
    char* out = read.data();
    size_t outLeft = read.size();
    const bool converted = iconv(from.get(), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1) &&
                           iconv(from.get(), nullptr, nullptr, &out, &outLeft) != static_cast<size_t>(-1);
    read.resize(read.size() - outLeft);
    return converted && read == ascii ? name : std::string();
}

int lineAt(std::string_view text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

bool isAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// Appends BYTES converted by CD, from a code page to UTF-8, and returns CD to
// its initial state; a byte that is no text there becomes U+FFFD. The number
// of such bytes.
size_t appendUtf8(iconv_t cd, std::string_view bytes, std::string& out) {
    char buf[1024];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size(), bad = 0;
    // A conversion may hold a letter back for an accent that can follow
    // (CP1258): it gives it before a replacement character and at the end.
    for (;;) {
        char* dst = buf;
        size_t room = sizeof buf;
        const bool atEnd = inLeft == 0;
        const size_t r = atEnd ? iconv(cd, nullptr, nullptr, &dst, &room) : iconv(cd, &in, &inLeft, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r != static_cast<size_t>(-1) || atEnd) {
            if (atEnd) return bad;
            continue;
        }
        if (errno == E2BIG) continue;
        // No text in this code page (or cut short at the end): one byte
        // becomes the replacement character.
        ++bad;
        dst = buf;
        room = sizeof buf;
        iconv(cd, nullptr, nullptr, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
    }
}

// The line without its end (LF and the carriage returns before it), as the
// line reader gives it.
std::string_view withoutEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// BYTES in encoding FROM as UTF-8, line by line; a byte that is no text there
// becomes U+FFFD, its line's bytes are kept in RAW, and a note says where the
// first one stood and how many there were. False when the system lacks FROM.
bool convertToUtf8(std::string_view bytes, const std::string& from, const std::string& shownName, DecodedFile& out) {
    const Conversion cd = openConversion("UTF-8", from.c_str());
    if (!cd) return false;
    out.text.reserve(bytes.size() + bytes.size() / 2);
    size_t bad = 0;
    int line = 1, firstBadLine = 0;
    for (size_t start = 0; start < bytes.size(); ++line) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
        const std::string_view raw = bytes.substr(start, end - start);
        start = end;
        if (isAscii(raw)) {
            out.text += raw;
            continue;
        }
        const size_t at = out.text.size();
        const size_t lineBad = appendUtf8(cd.get(), raw, out.text);
        if (lineBad == 0) continue;
        if (bad == 0) firstBadLine = line;
        bad += lineBad;
        // Two values of other bytes read the same: neither is known by its text.
        const auto [kept, added] = out.raw.try_emplace(std::string(withoutEnd(std::string_view(out.text).substr(at))),
                                                      withoutEnd(raw));
        if (!added && kept->second != withoutEnd(raw)) kept->second.clear();
    }
    std::erase_if(out.raw, [](const auto& value) { return value.second.empty(); });
    if (bad > 0)
        out.notes.push_back(lineError(firstBadLine, std::to_string(bad) +
                                                        (bad == 1 ? " byte that is no text in code page " + shownName + " was"
                                                                  : " bytes that are no text in code page " + shownName + " were") +
                                                        " read as U+FFFD"));
    return true;
}

// The versions of the format the reader knows ($ACADVER), R2.5 to 2018.
bool isKnownVersion(const std::string& v) {
    for (const char* known : {"AC1002", "AC1003", "AC1004", "AC1006", "AC1009", "AC1012", "AC1014", "AC1015", "AC1018",
                              "AC1021", "AC1024", "AC1027", "AC1032"})
        if (v == known) return true;
    return false;
}

// $ACADVER and $DWGCODEPAGE, read from the raw bytes before any decoding (both
// are plain ASCII), with the line of $ACADVER's value.
void findHeaderValues(std::string_view bytes, std::string& version, int& versionLine, std::string& codePage) {
    LineReader lines(bytes);
    std::string_view code, value, nextCode, nextValue;
    if (!lines.next(code) || !lines.next(value)) return;
    while (lines.next(nextCode) && lines.next(nextValue)) {
        if (trim(code) == "0" && trim(value) == "ENDSEC") break;  // the header is the first section
        if (trim(code) == "9" && trim(value) == "$ACADVER") {
            version = std::string(trim(nextValue));
            versionLine = lines.count();
        }
        if (trim(code) == "9" && trim(value) == "$DWGCODEPAGE") codePage = std::string(trim(nextValue));
        code = nextCode;
        value = nextValue;
    }
}

// The bytes up to the end of the EOF record; what follows it is no part of
// the drawing.
std::string_view upToEof(std::string_view bytes) {
    LineReader lines(bytes);
    std::string_view code, value;
    while (lines.next(code) && lines.next(value))
        if (trim(code) == "0" && trim(value) == "EOF")
            return bytes.substr(0, static_cast<size_t>(value.data() - bytes.data()) + value.size());
    return bytes;
}

bool checkValue(const Pair& p, std::string& error) {
    switch (valueKindOf(p.code)) {
        case ValueKind::Real: {
            double v = 0.0;
            if (parseReal(p.value, v)) return true;
            error = lineError(p.line + 1, "group " + std::to_string(p.code) +
                                              (isNonFinite(p.value) ? " needs a finite number, not \""
                                                                    : " needs a number, not \"") +
                                              std::string(p.value) + "\"");
            return false;
        }
        case ValueKind::Integer: {
            long long v = 0;
            std::string_view s = p.value;
            if (!s.empty() && s.front() == '+') s.remove_prefix(1);
            auto r = std::from_chars(s.data(), s.data() + s.size(), v);
            if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) {
                error = lineError(p.line + 1, "group " + std::to_string(p.code) + " needs an integer, not \"" +
                                                  std::string(p.value) + "\"");
                return false;
            }
            return true;
        }
        default: return true;
    }
}

// The groups of an entity of KIND that have a default, which a value that is
// no finite number leaves in force: elevation, thickness and linetype scale
// (38, 39, 48), the widths and bulges of polylines and their vertices (40 to
// 43), and the scale factors, spacing, rotations and oblique angles of texts,
// block references and points.
bool hasDefault(std::string_view kind, int code) {
    const auto in = [code](std::initializer_list<int> codes) { return std::ranges::find(codes, code) != codes.end(); };
    if (kind == "LWPOLYLINE") return in({38, 39, 40, 41, 42, 43, 48});
    if (kind == "POLYLINE") return in({38, 39, 40, 41, 48});
    if (kind == "VERTEX") return in({40, 41, 42, 48});
    if (kind == "TEXT" || kind == "ATTRIB" || kind == "ATTDEF") return in({38, 39, 41, 48, 50, 51});
    if (kind == "INSERT") return in({38, 41, 42, 43, 44, 45, 48, 50});
    if (kind == "POINT") return in({38, 39, 48, 50});
    if (kind == "LINE" || kind == "CIRCLE" || kind == "ARC" || kind == "SOLID" || kind == "TRACE")
        return in({38, 39, 48});
    return false;
}

}  // namespace

bool isNonFinite(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && !std::isfinite(v);
}

bool LineReader::next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    size_t end = text_.find('\n', start_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(start_, end - start_);
    // A carriage return cannot stand at the end of a value: every one
    // there belongs to the line's end.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start_ = end + 1;
    ++count_;
    return true;
}

// Group codes are 16-bit numbers; the format names only some of them, and
// applications store the others too (an XRECORD's 5010).
bool isValidGroupCode(int c) { return c >= -32768 && c <= 32767; }

bool parseReal(std::string_view s, double& value) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    if (r.ptr != s.data() + s.size()) return false;
    // Too small for a double: strtod gives the nearest (zero or subnormal);
    // too large: infinity, refused below.
    if (r.ec == std::errc::result_out_of_range) value = std::strtod(std::string(s).c_str(), nullptr);
    else if (r.ec != std::errc()) return false;
    return std::isfinite(value);
}

ValueKind valueKindOf(int c) {
    if (c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481 || c == 1005)
        return ValueKind::Handle;
    if ((c >= 310 && c <= 319) || c == 1004) return ValueKind::Binary;
    if ((c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) || (c >= 460 && c <= 469) ||
        (c >= 1010 && c <= 1059))
        return ValueKind::Real;
    if ((c >= 60 && c <= 99) || (c >= 160 && c <= 179) || (c >= 270 && c <= 299) || (c >= 370 && c <= 389) ||
        (c >= 400 && c <= 409) || (c >= 420 && c <= 429) || (c >= 440 && c <= 459) || (c >= 1060 && c <= 1071))
        return ValueKind::Integer;
    return ValueKind::String;
}

bool decodeDxf(std::string bytes, DecodedFile& out, std::string& error) {
    // A byte order mark says that the text is UTF-8; it is no part of the first line.
    const bool byteOrderMark = bytes.rfind("\xEF\xBB\xBF", 0) == 0;
    if (byteOrderMark) bytes.erase(0, 3);
    if (bytes.rfind("AutoCAD Binary DXF", 0) == 0) {
        error = lineError(1, "binary DXF is not read; save the drawing as ASCII DXF");
        return false;
    }
    if (bytes.compare(0, 4, "AC10") == 0) {
        error = lineError(1, "this is a DWG file; only ASCII DXF is read");
        return false;
    }
    // Lines end with LF, CRLF or a lone CR (the carriage returns before an LF
    // all belong to the line's end): a lone one becomes an LF.
    for (size_t cr = bytes.find('\r'); cr != std::string::npos;) {
        const size_t after = std::min(bytes.find_first_not_of('\r', cr), bytes.size());
        if (after == bytes.size() || bytes[after] != '\n')
            std::fill(bytes.begin() + static_cast<long>(cr), bytes.begin() + static_cast<long>(after), '\n');
        cr = bytes.find('\r', after);
    }
    int versionLine = 0;
    findHeaderValues(bytes, out.version, versionLine, out.codePage);
    const std::string_view body = upToEof(bytes);
    if (const size_t nul = body.find('\0'); nul != std::string::npos) {
        error = lineError(lineAt(body, nul), "not a text file: it holds NUL bytes");
        return false;
    }
    // Drawings before 2007 store text in their code page, ANSI_1252 unless
    // they name one; later ones in UTF-8.
    const bool known = out.version.empty() || isKnownVersion(out.version);
    const bool unicodeVersion = known && out.version >= "AC1021";
    const bool unicodeFile = byteOrderMark || unicodeVersion;
    const std::string codePage = out.codePage.empty() ? std::string("ANSI_1252") : out.codePage;
    if (!known)
        out.notes.push_back(lineError(versionLine, "$ACADVER \"" + out.version +
                                                       "\" is no version this reader knows: its text is read in code page " +
                                                       codePage));
    if (isAscii(body)) {
        bytes.resize(body.size());
        out.text = std::move(bytes);
        return true;
    }
    std::string from = unicodeFile ? std::string("UTF-8") : codePageEncoding(codePage);
    if (from.empty()) {
        // A code page this system does not know: the format's default.
        out.notes.push_back("code page " + codePage + " is unknown here: the text is read in code page ANSI_1252");
        from = "CP1252";
    }
    if (!convertToUtf8(body, from, unicodeFile ? "UTF-8" : codePage, out)) {
        error = "unknown code page " + codePage;
        return false;
    }
    // A file before R2007 read in UTF-8 for its byte order mark is saved in
    // its code page, where bytes that are no UTF-8 would read as other text.
    if (byteOrderMark && !unicodeVersion) out.raw.clear();
    return true;
}

bool PairReader::next(Pair& pair, std::string& error) {
    std::string_view codeLine, valueLine;
    while (lines_.next(codeLine)) {
        const int line = lines_.count();
        std::string_view codeText = trim(codeLine);
        const bool hasValue = lines_.next(valueLine);
        if (codeText.empty() && !hasValue) break;  // a final empty line
        int code = 0;
        auto r = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
        if (codeText.empty() || r.ec != std::errc() || r.ptr != codeText.data() + codeText.size() ||
            !isValidGroupCode(code)) {
            error = lineError(line, "\"" + std::string(codeText) + "\" is not a group code");
            return false;
        }
        if (!hasValue) {
            error = lineError(line, "the file ends before the value of group " + std::to_string(code));
            return false;
        }
        Pair p{valueKindOf(code) == ValueKind::String ? valueLine : trim(valueLine), code, line};
        if (!p.value.empty() && p.value.back() == '\r') p.value.remove_suffix(1);
        if (code == 999) continue;  // a comment
        if (code == 0) {
            type_ = trim(p.value);
            inData_ = false;
        } else if (startsEmbeddedText(code, p.value) || (code >= 1000 && code <= 1071)) {
            inData_ = true;
        }
        if (!inData_ && valueKindOf(code) == ValueKind::Real && hasDefault(type_, code) && isNonFinite(p.value)) {
            if (absent_++ == 0) {
                firstAbsentLine_ = line + 1;
                firstAbsent_ = "group " + std::to_string(code) + " of " + std::string(type_) + ": \"" +
                               std::string(p.value) + "\"";
            }
            continue;
        }
        if (!checkValue(p, error)) return false;
        if (code == 0 && trim(p.value).empty()) {
            error = lineError(line + 1, "a record without a type name");
            return false;
        }
        atEof_ = code == 0 && p.value == "EOF";
        pair = p;
        return true;
    }
    if (!atEof_) error = lineError(lines_.count(), "the file ends without EOF: it is truncated");
    return false;
}

std::string PairReader::note() const {
    if (absent_ == 0) return {};
    if (absent_ == 1)
        return lineError(firstAbsentLine_, "1 value that is no finite number was read as absent, its group's default "
                                           "in force (" + firstAbsent_ + ")");
    return lineError(firstAbsentLine_, std::to_string(absent_) +
                                           " values that are no finite number were read as absent, their groups' "
                                           "defaults in force (the first, " + firstAbsent_ + ")");
}

namespace {
// The value of a "\U+XXXX" escape at W[I], or -1.
long escapeAt(std::wstring_view w, size_t i) {
    if (i + 7 > w.size() || w[i] != L'\\' || (w[i + 1] != L'U' && w[i + 1] != L'u') || w[i + 2] != L'+') return -1;
    long value = 0;
    for (size_t k = i + 3; k < i + 7; ++k) {
        const wchar_t c = w[k];
        const int digit = c >= L'0' && c <= L'9' ? c - L'0'
                          : c >= L'A' && c <= L'F' ? c - L'A' + 10
                          : c >= L'a' && c <= L'f' ? c - L'a' + 10 : -1;
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}
}  // namespace

std::wstring unescapeText(std::string_view utf8) {
    const std::wstring w = cadhost::fromUtf8(std::string(utf8));
    std::wstring out;
    out.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        long value = escapeAt(w, i);
        if (value < 0) {
            out += w[i];
            continue;
        }
        i += 6;
        const long low = value >= 0xD800 && value <= 0xDBFF ? escapeAt(w, i + 1) : -1;
        if (low >= 0xDC00 && low <= 0xDFFF) {  // a surrogate pair
            value = 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00);
            i += 7;
        }
        out += static_cast<wchar_t>(value);
    }
    return out;
}

namespace {

// Appends BYTES converted by CD and its return to the initial state; false,
// with CD reset, when they do not convert.
bool convertAll(iconv_t cd, std::string_view bytes, std::string& out) {
    char buf[256];
    char* src = const_cast<char*>(bytes.data());
    size_t left = bytes.size();
    for (;;) {
        char* dst = buf;
        size_t room = sizeof buf;
        const bool flushing = left == 0;
        const size_t r = flushing ? iconv(cd, nullptr, nullptr, &dst, &room) : iconv(cd, &src, &left, &dst, &room);
        out.append(buf, static_cast<size_t>(dst - buf));
        if (r != static_cast<size_t>(-1)) {
            if (flushing) return true;
        } else if (errno != E2BIG) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
    }
}

std::string_view bytesOf(const wchar_t& c) { return {reinterpret_cast<const char*>(&c), sizeof c}; }
std::string_view bytesOf(const std::wstring& w) { return {reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t)}; }

void appendEscape(unsigned long v, std::string& out) {
    char buf[32];
    if (v > 0xFFFF) {  // outside the basic plane: a surrogate pair
        const unsigned long u = v - 0x10000;
        std::snprintf(buf, sizeof buf, "\\U+%04lX\\U+%04lX", 0xD800 + (u >> 10), 0xDC00 + (u & 0x3FF));
    } else {
        std::snprintf(buf, sizeof buf, "\\U+%04lX", v);
    }
    out += buf;
}

constexpr bool isPrintableAscii(unsigned long v) { return v >= 0x20 && v < 0x7F; }

}  // namespace

FileFormat savedFormatOf(const DecodedFile& file) {
    FileFormat format;
    if (isKnownVersion(file.version) && file.version >= "AC1015") format.version = file.version;
    if (!file.codePage.empty()) format.codePage = file.codePage;
    return format;
}

TextEncoder::TextEncoder(const FileFormat& format, const RawValues& raw) {
    for (const auto& [asRead, bytes] : raw) {
        rawAsRead_.emplace(cadhost::fromUtf8(asRead), bytes);
        // Two values of other bytes whose texts are the same once their
        // escapes are undone: neither is known by it.
        const auto [kept, added] = rawText_.try_emplace(unescapeText(asRead), bytes);
        if (!added && kept->second != bytes) kept->second.clear();
    }
    std::erase_if(rawText_, [](const auto& value) { return value.second.empty(); });
    std::string name = format.version >= "AC1021" ? std::string("UTF-8") : codePageEncoding(format.codePage);
    if (name.empty()) name = "CP1252";
    // Opened last, once nothing can throw: the destructor closes them.
    // Without a conversion every character outside ASCII is escaped. UTF-8
    // reads back as written.
    to_ = iconv_open(name.c_str(), "WCHAR_T");
    back_ = name == "UTF-8" ? kNone : iconv_open("WCHAR_T", name.c_str());
}

TextEncoder::~TextEncoder() {
    for (iconv_t cd : {to_, back_})
        if (cd != kNone) iconv_close(cd);
}

bool TextEncoder::convert(const wchar_t& c, std::string& out) {
    const size_t at = out.size();
    std::string back;
    if (to_ != kNone && convertAll(to_, bytesOf(c), out) &&
        (back_ == kNone || (convertAll(back_, std::string_view(out).substr(at), back) && back == bytesOf(c))))
        return true;
    out.resize(at);
    return false;
}

void TextEncoder::append(std::wstring_view text, std::string& out, bool keepEscapes) {
    if (text.find(L'\uFFFD') != std::wstring_view::npos) {
        const auto& raw = keepEscapes ? rawAsRead_ : rawText_;
        if (const auto it = raw.find(std::wstring(text)); it != raw.end()) {
            out += it->second;
            return;
        }
    }
    // A backslash that would read as the start of an escape, unless TEXT's
    // escapes are escapes.
    const auto plain = [&](size_t i) {
        return isPrintableAscii(static_cast<std::uint32_t>(text[i])) && (keepEscapes || escapeAt(text, i) < 0);
    };
    const size_t start = out.size();
    std::wstring written;    // what the reader reads back, escapes as written
    bool converted = false;  // whether a character went through the code page
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t& c = text[i];
        const unsigned long v = static_cast<std::uint32_t>(c);
        const size_t at = out.size();
        if (plain(i)) {
            out += static_cast<char>(c);
        } else if (v > 0x7F && convert(c, out)) {
            converted = true;
            written += c;
            continue;
        } else {
            appendEscape(v, out);
        }
        const std::string_view ascii = std::string_view(out).substr(at);
        written.append(ascii.begin(), ascii.end());
    }
    std::string back;
    if (!converted || back_ == kNone ||
        (convertAll(back_, std::string_view(out).substr(start), back) && back == bytesOf(written)))
        return;
    out.resize(start);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned long v = static_cast<std::uint32_t>(text[i]);
        if (plain(i)) out += static_cast<char>(v);
        else appendEscape(v, out);
    }
}

}  // namespace cadhost::dxf
