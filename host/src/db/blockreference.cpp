/*
 * Implements a block reference: a placed copy of a block, given by position, rotation, normal and
 * three scale factors, which owns its attributes. blockTransform builds the matrix from block to
 * world that extents and explode use. transformBy splits a new matrix back into those four values
 * and carries the attributes along. It first checks that every step can succeed, so a refused
 * transform changes nothing.
 */
#include "db/blockreference.h"

#include <cmath>
#include <memory>

#include "blockparts.h"
#include "db/blocktablerecord.h"
#include "db/owniterators.h"
#include "planargeometry.h"
#include "setter.h"
#include "slot.h"

ACDB_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)

AcDbBlockReference::~AcDbBlockReference() { attributes_.release(*this); }

CADHOST_SETTER(AcDbBlockReference, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDbBlockReference, setRotation, double, rotation_)
CADHOST_SETTER(AcDbBlockReference, setNormal, const AcGeVector3d&, normal_)

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
    // NaN and infinite factors fail isfinite, and zero fails the first test; negative factors are
    // accepted. Input is checked before the write check, so bad input gives eInvalidInput even
    // when the reference is not open for write.
    for (unsigned i = 0; i < 3; ++i)
        if (!(scale[i] != 0.0) || !std::isfinite(scale[i])) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    scale_ = scale;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* attribute) {
    AcDbObjectId id;
    return appendAttribute(id, attribute);
}

Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    return attributes_.append(*this, attribute, &id);
}

AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
    return new AcDbObjectIterator(attributes_.entities());
}

void AcDbBlockReference::addedToDatabase() {
    AcDbEntity::addedToDatabase();
    attributes_.addToDatabase(*this);
}

std::vector<AcDbEntity*> AcDbBlockReference::subentities() const { return attributes_.entities(); }

// ---- geometry ----

using cadhost::copyBlockEntities;
using cadhost::setPlanar;

AcGeMatrix3d AcDbBlockReference::blockTransform() const {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block_);
    const AcGePoint3d origin = record ? record->origin() : AcGePoint3d::kOrigin;
    AcGeMatrix3d scaling;
    scale_.getMatrix(scaling);
    // Read right to left: the block's origin moves to 0, then come scaling, rotation about Z, the
    // normal's plane and the shift to position. With origin (1,0,0), scale 2, no rotation, normal
    // Z and position (10,0,0), the block point (3,0,0) goes to (2,0,0), then (4,0,0), then
    // (14,0,0).
    return AcGeMatrix3d::translation(position_.asVector()) * AcGeMatrix3d::planeToWorld(normal_) *
           AcGeMatrix3d::rotation(rotation_, AcGeVector3d::kZAxis) * scaling *
           AcGeMatrix3d::translation(-origin.asVector());
}

Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& extents) const {
    AcDbExtents all;
    // The result is ignored, so live visible attributes can give extents even when the block gives
    // none.
    cadhost::placedBlockExtents(*this, block_, blockTransform(), all);
    for (const AcDbAttribute* attribute : attributes_.items()) {
        AcDbExtents one;
        if (!attribute->isErased() && !attribute->isInvisible() && attribute->getGeomExtents(one) == Acad::eOk)
            all.addExt(one);
    }
    if (all.isEmpty()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    setPlanar(plane, planarity, position_, normal_);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockReference::explode(AcDbVoidPtrArray& entitySet) const {
    // The parts carry this reference's level, so references among them stop at the recursion limit
    // when they are followed.
    return copyBlockEntities(this, block_, blockTransform(), entitySet);
}

Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& xform) {
    // The block's axes, scaled, as the reference shows them and then as XFORM
    // moves them: the new normal, rotation and factors are read from them. A
    // displacement changes the position only, the rest kept exactly.
    const bool displacement = cadhost::isDisplacement(xform);
    const AcGeMatrix3d shown =
        AcGeMatrix3d::planeToWorld(normal_) * AcGeMatrix3d::rotation(rotation_, AcGeVector3d::kZAxis);
    const AcGeVector3d units[3] = {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis};
    AcGeVector3d axes[3];
    double lengths[3];
    // A zero or infinite axis length, as a flattening projection gives, cannot be stored as scale
    // factors.
    for (unsigned i = 0; i < 3 && !displacement; ++i) {
        axes[i] = xform * (shown * (units[i] * scale_[i]));
        lengths[i] = axes[i].length();
        if (!(lengths[i] > 0.0) || !std::isfinite(lengths[i])) return Acad::eCannotScaleNonUniformly;
    }
    // The pairs (0,1), (1,2) and (2,0) must stay perpendicular within a relative 1e-10. A
    // reference rotated 45° and scaled by 2 along world X has axes (1.41, 0.71) and (-1.41, 0.71),
    // whose dot product is -1.5, so it is refused.
    for (unsigned i = 0; i < 3 && !displacement; ++i) {
        const unsigned j = (i + 1) % 3;
        if (std::fabs(axes[i].dotProduct(axes[j])) > 1e-10 * lengths[i] * lengths[j])
            return Acad::eCannotScaleNonUniformly;
    }
    const AcGePoint3d position = xform * position_;
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
        return Acad::eInvalidInput;
    // The attributes must be able to follow before anything changes.
    for (AcDbAttribute* attribute : attributes_.items()) {
        AcDbEntity* moved = nullptr;
        if (Acad::ErrorStatus es = attribute->getTransformedCopy(xform, moved)) return es;
        delete moved;
    }
    // Comes only after every check, so a refused transform leaves the reference and its attributes
    // as they were.
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    position_ = position;
    if (!displacement) {
        // The x and y factors are always positive, so a mirror shows in the normal and the z
        // factor. Mirroring x on an unrotated reference with unit scale sends X to (-1,0,0), so
        // the normal becomes (0,0,-1). Z, still (0,0,1), then points against it, which gives a z
        // factor of -1.
        const AcGeVector3d normal = axes[0].crossProduct(axes[1]).normal();
        normal_ = normal;
        rotation_ = cadhost::angleInPlane(normal, axes[0]);
        scale_ = AcGeScale3d(lengths[0], lengths[1], axes[2].dotProduct(normal) < 0.0 ? -lengths[2] : lengths[2]);
    }
    for (AcDbAttribute* attribute : attributes_.items()) {
        // A reference that is not in a database transforms its attributes directly. Otherwise each
        // attribute is opened for write and closed; one that cannot be opened is skipped, and the
        // result stays eOk.
        if (objectId().isNull()) {
            attribute->transformBy(xform);
            continue;
        }
        AcDbAttribute* open = nullptr;
        if (attributes_.open(*this, open, attribute->objectId(), AcDb::kForWrite, true) != Acad::eOk) continue;
        open->transformBy(xform);
        open->close();
    }
    return Acad::eOk;
}
