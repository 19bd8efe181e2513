/*
 * Defines dimension entities whose drawing lies entirely in a block: the aligned dimension's
 * constructor keeps its three points and applies its text and style through the generated setters.
 * Exploding copies the block's entities, and the extents are taken from those same parts.
 */
#include "db/dimension.h"

#include "blockparts.h"
#include "setter.h"

ACRX_DEFINE_MEMBERS(AcDbDimension, AcDbEntity)
ACDB_DEFINE_MEMBERS(AcDbAlignedDimension, AcDbDimension)

CADHOST_SETTER(AcDbDimension, setDimBlockId, AcDbObjectId, block_)
CADHOST_SETTER(AcDbDimension, setDimensionText, const ACHAR*, text_)
CADHOST_SETTER(AcDbDimension, setDimensionStyle, AcDbObjectId, style_)
CADHOST_SETTER(AcDbDimension, setNormal, const AcGeVector3d&, normal_)

AcDbAlignedDimension::AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                                           const AcGePoint3d& dimLinePoint, const ACHAR* dimText,
                                           AcDbObjectId dimStyle)
    : xLine1_(xLine1Point), xLine2_(xLine2Point), dimLine_(dimLinePoint) {
    setDimensionText(dimText);
    setDimensionStyle(dimStyle);
}

// ---- geometry ----

using cadhost::copyBlockEntities;
using cadhost::extentsOfParts;

Acad::ErrorStatus AcDbDimension::explode(AcDbVoidPtrArray& entitySet) const {
    // The identity matrix takes the block's entities at their stored positions, with no insertion
    // transform applied.
    return copyBlockEntities(this, block_, AcGeMatrix3d::kIdentity, entitySet);
}

Acad::ErrorStatus AcDbDimension::getGeomExtents(AcDbExtents& extents) const { return extentsOfParts(*this, extents); }
