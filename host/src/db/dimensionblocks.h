#pragma once
// The anonymous blocks that DIMENSIONs kept as read are drawn with (named by
// their group 2): moved with their dimension, one for each dimension, and a
// block made for a copy erased and unerased with it.
#include "db/proxy.h"

namespace cadhost {

// Whether the entity is a DIMENSION kept as read.
bool isKeptDimension(const AcDbEntity& entity);
// Moves the entities of the block DIMENSION (in a database) is drawn with by
// XFORM; a dimension without a block has nothing to move.
Acad::ErrorStatus transformDimensionBlock(const AcDbProxyEntity& dimension, const AcGeMatrix3d& xform);
// Before DIMENSION is appended to DB: when a dimension appended before is
// drawn with the same block (DIMENSION is a copy), DIMENSION gets a copy of
// the block of its own under a new anonymous name, so that moving one
// leaves the other's drawing in place.
Acad::ErrorStatus claimDimensionBlock(AcDbDatabase& db, AcDbProxyEntity& dimension);
// DIMENSION was erased (ERASED) or unerased: so is the block made for it
// when it was appended as a copy, which no other dimension is drawn with.
void dimensionErasedChanged(const AcDbProxyEntity& dimension, bool erased);

}  // namespace cadhost
