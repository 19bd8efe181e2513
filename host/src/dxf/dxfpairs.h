#pragma once
// The group-code/value pairs of an ASCII DXF file, decoded to UTF-8, and the
// text escapes of the format.
#include <string>
#include <string_view>
#include <vector>

namespace cadhost::dxf {

struct Pair {
    int code = 0;
    std::string_view value;  // trimmed, UTF-8, points into the decoded text
    int line = 0;            // line of the group code, counted from 1
};

struct DecodedFile {
    std::string text;          // the whole file as UTF-8
    std::vector<Pair> pairs;   // views into text
    std::string version;       // $ACADVER, e.g. "AC1015"
    std::string codePage;      // $DWGCODEPAGE, e.g. "ANSI_936"
};

// Splits BYTES into pairs: refuses binary DXF, DWG, text that is not valid in
// the file's code page, malformed group codes, missing values and values that
// do not fit their group code. On failure ERROR names the line.
bool decodeDxf(const std::string& bytes, DecodedFile& out, std::string& error);

// The value kind a group code carries in a file.
enum class ValueKind { String, Real, Integer, Handle, Binary };
ValueKind valueKindOf(int code);
bool isValidGroupCode(int code);

// Text in files: \U+XXXX escapes stand for characters outside ASCII.
std::wstring unescapeText(std::string_view utf8);
std::string escapeText(const std::wstring& text);

}  // namespace cadhost::dxf
