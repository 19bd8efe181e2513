#pragma once
// The host's text metric: how wide a text stands (see db/text.h).
#include "base/adesk.h"

namespace cadhost {

// The width of TEXT (its first LENGTH characters; -1 all) in the host's
// metric, for a height and width factor.
double textWidth(const ACHAR* text, int length, double height, double widthFactor);

}  // namespace cadhost
