#pragma once
// Entities made of a block's contents (block references, dimensions): copies
// of a block's entities, and the extents of the parts an entity explodes into.
#include "db/entity.h"

namespace cadhost {

// The block of DB named NAME (UTF-8), or null; ERASEDTOO finds an erased one.
AcDbObjectId blockNamed(AcDbDatabase& db, const std::string& name, bool erasedToo = false);
// Whether a reference draws ENTITY of its block: all but an attribute
// definition that is not constant (the reference's attribute shows it).
bool drawnInReference(const AcDbEntity& entity);
// The box of what BLOCK's entities draw under XFORM: each entity's
// transformed copy's, or where one cannot follow XFORM, the box of its own
// extents under XFORM; eInvalidExtents when none has extents.
Acad::ErrorStatus placedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbExtents& extents);
// Copies of the live entities of BLOCK under XFORM, appended to OUT.
Acad::ErrorStatus copyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbVoidPtrArray& out);
// The extents of the entities ENTITY explodes into.
Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents);

}  // namespace cadhost
