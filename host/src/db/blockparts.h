#pragma once
// Entities made of a block's contents (block references, dimensions): copies
// of a block's entities, and the extents of the parts an entity explodes into.
#include "db/entity.h"

namespace cadhost {

// Copies of the live entities of BLOCK under XFORM, appended to OUT.
Acad::ErrorStatus copyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbVoidPtrArray& out);
// The extents of the entities ENTITY explodes into.
Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents);

}  // namespace cadhost
