#pragma once
// Layer filters as selection patterns.
#include "base/cstring.h"

// The group-8 pattern that selects exactly the layers of LAYERS: "*" stays
// every layer; in a comma list of layer names each wildcard character is
// escaped with the back quote, so that a name matches only itself.
CString LayerPattern(const CString& layers);
