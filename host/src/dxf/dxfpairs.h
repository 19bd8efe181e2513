#pragma once
// The group-code/value pairs of an ASCII DXF file, decoded to UTF-8, and text
// as files hold it: in a code page or UTF-8, with the escapes of the format.
#include <iconv.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cadhost::dxf {

// A drawing holds millions: the two numbers side by side keep it small.
struct Pair {
    std::string_view value;  // trimmed, UTF-8, points into the decoded text
    int code = 0;
    int line = 0;            // line of the group code, counted from 1
};

// The values of a file that held bytes that are no text in its encoding: the
// bytes of the line, by its text as read (UTF-8, with U+FFFD for each such
// byte, its escapes as the file wrote them). Values of other bytes that read
// the same are left out.
using RawValues = std::unordered_map<std::string, std::string>;

struct DecodedFile {
    std::string text;          // the file up to its EOF record, as UTF-8
    std::string version;       // $ACADVER, e.g. "AC1015"
    std::string codePage;      // $DWGCODEPAGE, e.g. "ANSI_936"
    RawValues raw;
    // What the reader tells the user about the file without refusing it
    // (bytes that are no text in its code page, an unknown version).
    std::vector<std::string> notes;
};

// The text of BYTES up to the EOF record, as UTF-8: refuses binary DXF, DWG
// and files holding NUL bytes. Text before R2007 is read in the file's code
// page (ANSI_1252 when it names none or the system does not know it, with a
// note), from R2007 and after a UTF-8 byte order mark in UTF-8; bytes that
// are no text there become U+FFFD, with a note, their lines kept in RAW. Lines
// end with LF, CRLF or a lone CR. On failure ERROR names the line. Plain ASCII
// is not copied: the text is BYTES.
bool decodeDxf(std::string bytes, DecodedFile& out, std::string& error);

// Reads TEXT line by line (without their end-of-line characters), holding
// no more than the line at hand.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool next(std::string_view& line);
    int count() const { return count_; }  // the lines read so far

private:
    std::string_view text_;
    size_t start_ = 0;
    int count_ = 0;
};

// The pairs of a decoded file's text one at a time, without comments (999):
// refuses malformed group codes, missing values, values that do not fit
// their group code and a text that ends without the EOF record.
// A value that is no finite number (infinity, NaN, beyond a double) in a
// group of an entity that has a default (a thickness, a width) is read as
// absent, its default in force.
class PairReader {
public:
    explicit PairReader(std::string_view text) : lines_(text) {}
    // The next pair; false at the end of the text, and false with ERROR
    // naming the line for a malformed pair.
    bool next(Pair& pair, std::string& error);
    // What the user is told about the pairs read so far without refusing
    // them: how many values were read as absent, and where the first stood;
    // empty when none was.
    std::string note() const;

private:
    LineReader lines_;
    bool atEof_ = false;  // whether the last pair read is the EOF record
    std::string_view type_;  // the type of the record being read
    bool inData_ = false;    // whether its extended data or embedded text has started
    int absent_ = 0;         // values read as absent
    int firstAbsentLine_ = 0;
    std::string firstAbsent_;  // the first: its group, record type and value
};

// The value kind a group code carries in a file.
enum class ValueKind { String, Real, Integer, Handle, Binary };
ValueKind valueKindOf(int code);
// A decimal number as files write it (no hexadecimal, no infinity or NaN).
bool parseReal(std::string_view text, double& value);
// Whether TEXT is a number that is not finite: infinity, NaN or one beyond a
// double.
bool isNonFinite(std::string_view text);
// A group code a file may hold: any 16-bit number. Codes the format does not
// name carry text.
bool isValidGroupCode(int code);

// The version and code page of a file the host writes.
struct FileFormat {
    std::string version = "AC1015";     // $ACADVER
    std::string codePage = "ANSI_1252";  // $DWGCODEPAGE
};
// The format a drawing read from FILE is saved in: its own version from R2000
// to 2018 (R2000 for an older or unknown one), and the code page it names
// (ANSI_1252 when it names none). Its text is written in the encoding it was
// read in.
FileFormat savedFormatOf(const DecodedFile& file);

// Text in files: \U+XXXX escapes stand for characters the file cannot hold.
std::wstring unescapeText(std::string_view utf8);

// Text as a file of FORMAT holds it: UTF-8 from R2007 on, the code page's
// bytes before, with a \U+XXXX escape for a character the code page lacks or
// would read back as another (a yen sign that code page 932 writes as a
// backslash), for a control character (no value holds a line break) and for
// a backslash that would read as the start of an escape. A
// text whose characters read back as others side by side (a letter and an
// accent the code page joins into one) has every character outside ASCII
// escaped. A code page the system does not know is ANSI_1252, as the reader
// takes it. A value of RAW is written as the bytes it was read from while its
// text is the same.
class TextEncoder {
public:
    explicit TextEncoder(const FileFormat& format, const RawValues& raw = {});
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;
    // Appends TEXT to OUT; KEEPESCAPES: TEXT holds escapes as a file does (a
    // value kept as read), which are written as they are.
    void append(std::wstring_view text, std::string& out, bool keepEscapes = false);

private:
    // Appends C in the file's encoding; false, appending nothing, when the
    // encoding lacks C or reads it back as another character.
    bool convert(const wchar_t& c, std::string& out);

    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);  // no conversion
    iconv_t to_;    // the file's encoding from wide characters
    iconv_t back_;  // and back, where a character may read back as another
    // The bytes of the values of RAW by their text as read (escapes as
    // written) and as the host holds it (escapes undone).
    std::unordered_map<std::wstring, std::string> rawAsRead_, rawText_;
};

}  // namespace cadhost::dxf
