#pragma once
// AcCmColor: an entity's or layer's colour as an index colour (1-255),
// ByBlock (0) or ByLayer (256).
#include "base/adesk.h"

class AcCmColor {
public:
    AcCmColor() = default;
    Adesk::UInt16 colorIndex() const { return index_; }
    void setColorIndex(Adesk::UInt16 index) { index_ = index; }
    bool operator==(const AcCmColor& o) const { return index_ == o.index_; }
    bool operator!=(const AcCmColor& o) const { return index_ != o.index_; }

private:
    Adesk::UInt16 index_ = 256;
};
