#pragma once
// Construction lines and rays kept as read (XLINE, RAY): endless, with no
// extents, met and picked along their lines as the host's own rays are.
#include "db/ownedparts.h"

namespace cadhost {

// The rays ENTITY is drawn as when it is a construction line or ray kept as
// read: from its base point (group 10) along its direction (group 11), and
// for a construction line the other way too. None for any other entity, or
// for one whose groups give no base point or no direction.
OwnedParts keptLineRays(const AcDbEntity& entity);

}  // namespace cadhost
