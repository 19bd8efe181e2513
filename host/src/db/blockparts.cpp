#include "blockparts.h"

#include <cstdlib>
#include <memory>

#include "base/wformat.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/ownedparts.h"
#include "db/owniterators.h"
#include "db/proxy.h"
#include "db/symboltables.h"
#include "slot.h"

namespace cadhost {

AcDbObjectId blockNamed(AcDbDatabase& db, const std::string& name, bool erasedToo) {
    AcDbBlockTable* table = nullptr;
    if (db.getBlockTable(table, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId id;
    if (table->getAt(fromUtf8(name).c_str(), id, erasedToo) != Acad::eOk) id.setNull();
    table->close();
    return id;
}

bool drawnInReference(const AcDbEntity& entity) {
    const auto* kept = AcDbProxyEntity::cast(&entity);
    if (!kept || kept->originalDxfName() != "ATTDEF") return true;
    for (size_t i = 0; i < kept->ownGroups(); ++i)
        if (kept->groups()[i].code == 70) return (std::atoi(kept->groups()[i].value.c_str()) & 2) != 0;
    return false;
}

Acad::ErrorStatus placedBlockExtents(AcDbObjectId block, const AcGeMatrix3d& xform, AcDbExtents& extents) {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block);
    if (!record) return Acad::eInvalidExtents;
    AcDbExtents all;
    for (auto it = cadhost::newEntityIterator(*record); !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        const auto* entity = cadhost::objectOf<AcDbEntity>(id);
        if (!entity || entity->isErased() || !drawnInReference(*entity)) continue;
        AcDbExtents one;
        AcDbEntity* copy = nullptr;
        if (entity->getTransformedCopy(xform, copy) == Acad::eOk) {
            const std::unique_ptr<AcDbEntity> placed(copy);
            if (placed->getGeomExtents(one) == Acad::eOk) {
                all.addExt(one);
                continue;
            }
        }
        if (entity->getGeomExtents(one) != Acad::eOk) continue;
        one.transformBy(xform);
        all.addExt(one);
    }
    if (all.isEmpty()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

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
