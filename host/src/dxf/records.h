#pragma once
// What the reader and the writer agree on: the groups of each kind of table
// record and object that the host models, and the names of the records.
#include <string_view>

namespace cadhost::dxf {

// Whether the host models group CODE of a table record or object of KIND
// ("LAYER", "DICTIONARY"...). The groups every record has (0, 5, 105, 330,
// 100 and the 102 blocks) count as modelled; the other groups are kept as
// read and written after the modelled ones.
bool isModelled(std::string_view kind, int code);

}  // namespace cadhost::dxf
