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
    // What the reader tells the user about the file without refusing it
    // (bytes that are no text in its code page, an unknown version).
    std::vector<std::string> notes;
};

// Splits BYTES into pairs, up to the EOF record and without comments (999):
// refuses binary DXF, DWG, malformed group codes, missing values and values
// that do not fit their group code. Text before R2007 is read in the file's
// code page (ANSI_1252 when it names none); bytes that are no text there
// become U+FFFD, with a note. On failure ERROR names the line.
bool decodeDxf(const std::string& bytes, DecodedFile& out, std::string& error);

// The value kind a group code carries in a file.
enum class ValueKind { String, Real, Integer, Handle, Binary };
ValueKind valueKindOf(int code);
// A decimal number as files write it (no hexadecimal, no infinity or NaN).
bool parseReal(std::string_view text, double& value);
bool isValidGroupCode(int code);

// Text in files: \U+XXXX escapes stand for characters outside ASCII.
std::wstring unescapeText(std::string_view utf8);
std::string escapeText(const std::wstring& text);

}  // namespace cadhost::dxf
