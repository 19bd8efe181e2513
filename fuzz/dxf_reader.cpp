// Any bytes given as a drawing file: the reader refuses them or reads a
// drawing; never crashes or hangs. A drawing it reads can be saved, and what
// was saved reads back and saves the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dxf/drawing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cadhost::dxf::Drawing drawing;
    std::string error;
    if (!cadhost::dxf::readDrawing(std::string(reinterpret_cast<const char*>(data), size), drawing, error)) return 0;
    const std::string saved = cadhost::dxf::writeDrawing(*drawing.database, drawing.sysvars);
    if (saved.empty()) std::abort();  // a drawing read holds finite numbers only
    cadhost::dxf::Drawing again;
    if (!cadhost::dxf::readDrawing(saved, again, error)) std::abort();
    if (cadhost::dxf::writeDrawing(*again.database, again.sysvars) != saved) std::abort();
    return 0;
}
