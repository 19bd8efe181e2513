#pragma once
// AcDbBlockReference: an insertion of a block, with its attributes.
#include "db/entity.h"
#include "db/subentities.h"
#include "db/text.h"
#include "ge/point3d.h"
#include "ge/scale3d.h"

class AcDbBlockReference : public AcDbEntity {
public:
    ACDB_DECLARE_MEMBERS(AcDbBlockReference)
    AcDbBlockReference() = default;
    AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRecord)
        : position_(position), block_(blockTableRecord) {}
    ~AcDbBlockReference() override;

    AcDbObjectId blockTableRecord() const { return block_; }
    AcGePoint3d position() const { return position_; }
    Acad::ErrorStatus setPosition(const AcGePoint3d& position);
    double rotation() const { return rotation_; }
    Acad::ErrorStatus setRotation(double angle);
    AcGeVector3d normal() const { return normal_; }
    Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
    AcGeScale3d scaleFactors() const { return scale_; }
    // eInvalidInput when a factor is zero or not a number.
    Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);

    // Appends a new attribute (in no database); in a database it joins it and
    // stays open for write.
    Acad::ErrorStatus appendAttribute(AcDbAttribute* attribute);
    Acad::ErrorStatus appendAttribute(AcDbObjectId& id, AcDbAttribute* attribute);
    // Walks the attributes; the caller deletes the iterator.
    AcDbObjectIterator* attributeIterator() const;

    // From the block's coordinates to the world: the block's origin to the
    // position, scaled by the factors, turned by the rotation in the plane of
    // the normal.
    AcGeMatrix3d blockTransform() const;
    // What it draws: the block's entities under the block transformation
    // (an entity that cannot take it, as a circle under a non-uniform scale,
    // by the box of its own extents under it; an attribute definition that
    // is not constant left out), and its visible attributes.
    Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
    Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const override;
    Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
    // Moves the position, turns, scales and tilts the reference so that its
    // block appears under XFORM; its attributes follow. The block's axes
    // must stay at right angles to one another (eCannotScaleNonUniformly,
    // nothing changed), and an attribute must be able to follow.
    Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;

protected:
    void addedToDatabase() override;
    std::vector<AcDbEntity*> subentities() const override;

private:
    AcGePoint3d position_;
    AcDbObjectId block_;
    double rotation_ = 0.0;
    AcGeVector3d normal_ = AcGeVector3d::kZAxis;
    AcGeScale3d scale_;
    cadhost::SubEntityList<AcDbAttribute> attributes_;
};
