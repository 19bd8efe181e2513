#pragma once
// The platform's wildcard patterns (see ed/wcmatch.h), optionally without
// regard to case, as the host's selection filters match layer names.
#include "base/adesk.h"

namespace cadhost {

bool wildcardMatch(const ACHAR* string, const ACHAR* pattern, bool ignoreCase);

}  // namespace cadhost
