#include "db/blockreference.h"

#include <cmath>

#include "db/blocktablerecord.h"
#include "setter.h"
#include "slot.h"

ACDB_DEFINE_MEMBERS(AcDbBlockReference, AcDbEntity)

AcDbBlockReference::~AcDbBlockReference() { attributes_.release(*this); }

CADHOST_SETTER(AcDbBlockReference, setPosition, const AcGePoint3d&, position_)
CADHOST_SETTER(AcDbBlockReference, setRotation, double, rotation_)
CADHOST_SETTER(AcDbBlockReference, setNormal, const AcGeVector3d&, normal_)

Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& scale) {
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
