#include "blockparts.h"

#include <memory>

#include "db/blocktablerecord.h"
#include "slot.h"

namespace cadhost {

Acad::ErrorStatus copyBlockEntities(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbVoidPtrArray& out) {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block);
    if (!record) return Acad::eNotApplicable;
    AcDbBlockTableRecordIterator* it = nullptr;
    record->newIterator(it);
    const std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    AcDbVoidPtrArray made;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        const auto* entity = cadhost::objectOf<AcDbEntity>(id);
        if (!entity || entity->isErased()) continue;
        AcDbEntity* copy = nullptr;
        if (Acad::ErrorStatus es = entity->getTransformedCopy(xform, copy)) {
            for (void* p : made) delete static_cast<AcDbEntity*>(p);
            return es;
        }
        made.append(copy);
    }
    out.append(made);
    return Acad::eOk;
}

Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents) {
    AcDbVoidPtrArray parts;
    if (Acad::ErrorStatus es = entity.explode(parts)) return es;
    AcDbExtents all;
    for (void* p : parts) {
        const std::unique_ptr<AcDbEntity> part(static_cast<AcDbEntity*>(p));
        AcDbExtents one;
        if (part->getGeomExtents(one) == Acad::eOk) all.addExt(one);
    }
    if (all.isEmpty()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

}  // namespace cadhost
