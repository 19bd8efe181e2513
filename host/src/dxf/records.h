#pragma once
// What the reader and the writer agree on: the groups of each kind of table
// record and object that the host models, the group of a record's handle
// and how handles are written, and angles, which files write in degrees.
#include <string>
#include <string_view>

namespace cadhost::dxf {

// Whether the host models group CODE of a table record or object of KIND
// ("LAYER", "DICTIONARY"...). The groups every record has (0, its handle,
// 330, 100 and the 102 blocks) count as modelled; the other groups are kept
// as read and written after the modelled ones.
bool isModelled(std::string_view kind, int code);

// The group of a record's own handle: 105 for DIMSTYLE (whose group 5 is the
// arrow block's name in R12 to R14), 5 for every other kind.
int handleCodeOf(std::string_view kind);

// A handle as files write it: upper-case hexadecimal without leading zeros.
std::string handleText(unsigned long long handle);

// An angle a file writes in degrees, in radians.
double radiansOf(double degrees);
// The shortest decimal text of degrees that reads back as exactly RADIANS, so
// that what was read is written again as it was.
std::string degreesText(double radians);

// Whether group CODE with VALUE starts a multi-line attribute's embedded
// text, which follows the attribute's own groups to the end of its record:
// 101, or the AcDbXrecord part before it.
inline bool startsEmbeddedText(int code, std::string_view value) {
    return code == 101 || (code == 100 && value == "AcDbXrecord");
}

// A y or z group of an extended-data point (1020 to 1039) that does not
// follow its x group: kept as read, its value in the real of its buffer.
inline bool isLoneAxis(int code) { return code >= 1020 && code <= 1039; }

}  // namespace cadhost::dxf
