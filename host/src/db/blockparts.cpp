#include "blockparts.h"

#include "db/blocktablerecord.h"
#include "db/ownedparts.h"
#include "db/owniterators.h"
#include "slot.h"

namespace cadhost {

Acad::ErrorStatus copyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbVoidPtrArray& out) {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block);
    if (!record) return Acad::eNotApplicable;
    cadhost::OwnedParts made;
    for (auto it = cadhost::newEntityIterator(*record); !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        const auto* entity = cadhost::objectOf<AcDbEntity>(id);
        if (!entity || entity->isErased()) continue;
        AcDbEntity* copy = nullptr;
        if (Acad::ErrorStatus es = entity->getTransformedCopy(xform, copy)) return es;
        made.emplace_back(copy);
    }
    cadhost::handOver(made, out);
    return Acad::eOk;
}

Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents) {
    cadhost::OwnedParts parts;
    if (Acad::ErrorStatus es = cadhost::explodeOwned(entity, parts)) return es;
    AcDbExtents all;
    for (const auto& part : parts) {
        AcDbExtents one;
        if (part->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    if (all.isEmpty()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

}  // namespace cadhost
