// Any bytes given as a drawing file: decoding refuses or succeeds, never
// crashes or hangs.
#include <cstdint>
#include <string>

#include "dxf/dxfpairs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cadhost::dxf::DecodedFile file;
    std::string error;
    if (cadhost::dxf::decodeDxf(std::string(reinterpret_cast<const char*>(data), size), file, error))
        for (const auto& p : file.pairs) cadhost::dxf::unescapeText(p.value);
    return 0;
}
