/*
 * Follows block references into the entities of their blocks while bounding the recursion. Each
 * part copied out of a block carries a BlockLevel chain that names the blocks it was drawn from.
 * BlockLevel::inside refuses a block already on the chain, or a level deeper than
 * kMaxBlockNesting, and placedBlockExtents and copyBlockEntities ask it before copying. blockDraws
 * answers the same question ahead of time, when a reference is appended, by searching the
 * references that blocks hold.
 */
#include "blockparts.h"

#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/wformat.h"
#include "db/blockreference.h"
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

std::shared_ptr<const BlockLevel> BlockLevel::inside(const AcDbEntity& owner, AcDbObjectId block) {
    const std::shared_ptr<const BlockLevel>& outer = owner.drawnFrom_;
    // An owner that is not itself a part has no chain and gets level 1. A part at depth 1 drawn
    // from A gets {B, outer A, depth 2} when asking for B, and null when asking for A again.
    if (outer && outer->depth >= kMaxBlockNesting) return nullptr;
    for (const BlockLevel* level = outer.get(); level; level = level->outer.get())
        if (level->block == block) return nullptr;
    return std::make_shared<const BlockLevel>(BlockLevel{block, outer, outer ? outer->depth + 1 : 1});
}

bool blockDraws(AcDbObjectId from, AcDbObjectId to) {
    // A depth-first search with an explicit stack. SEEN keeps each block visited only once, so
    // cyclic references end. FROM equal to TO is true at once, and erased references and ids that
    // are not block records lead nowhere.
    std::unordered_set<AcDbObjectId> seen{from};
    std::vector<AcDbObjectId> open{from};
    while (!open.empty()) {
        const AcDbObjectId block = open.back();
        open.pop_back();
        if (block == to) return true;
        const auto* record = objectOf<AcDbBlockTableRecord>(block);
        if (!record) continue;
        for (auto it = newEntityIterator(*record); !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            const auto* reference = objectOf<AcDbBlockReference>(id);
            if (reference && !reference->isErased() && seen.insert(reference->blockTableRecord()).second)
                open.push_back(reference->blockTableRecord());
        }
    }
    return false;
}

bool drawnInReference(const AcDbEntity& entity) {
    const auto* kept = AcDbProxyEntity::cast(&entity);
    // Only an attribute definition kept as a proxy is tested. It is drawn when the first group 70
    // among its own groups has the 2 bit set, and it is not drawn when it has no group 70.
    if (!kept || kept->originalDxfName() != "ATTDEF") return true;
    for (size_t i = 0; i < kept->ownGroups(); ++i)
        if (kept->groups()[i].code == 70) return (std::atoi(kept->groups()[i].value.c_str()) & 2) != 0;
    return false;
}

Acad::ErrorStatus placedBlockExtents(const AcDbEntity& owner, AcDbObjectId block, const AcGeMatrix3d& xform,
                                     AcDbExtents& extents) {
    // Without a level no entity is visited and the result is eInvalidExtents.
    const std::shared_ptr<const BlockLevel> level = BlockLevel::inside(owner, block);
    const auto* record = level ? cadhost::objectOf<AcDbBlockTableRecord>(block) : nullptr;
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
            // Placing the copy at LEVEL makes references inside it stop at the same recursion
            // limit when they are measured.
            BlockLevel::place(*placed, level);
            if (placed->getGeomExtents(one) == Acad::eOk) {
                all.addExt(one);
                continue;
            }
        }
        // Its own extents as a part at this level, whose references go no deeper.
        const std::unique_ptr<AcDbEntity> same(static_cast<AcDbEntity*>(entity->clone()));
        BlockLevel::place(*same, level);
        if (same->getGeomExtents(one) != Acad::eOk) continue;
        one.transformBy(xform);
        all.addExt(one);
    }
    // Entities without extents are skipped; the call fails only when none has extents, and then
    // EXTENTS is left untouched.
    if (all.isEmpty()) return Acad::eInvalidExtents;
    extents = all;
    return Acad::eOk;
}

Acad::ErrorStatus copyBlockEntities(const AcDbEntity* owner, AcDbObjectId block, const AcGeMatrix3d& xform,
                                   AcDbVoidPtrArray& out) {
    const auto* record = cadhost::objectOf<AcDbBlockTableRecord>(block);
    if (!record) return Acad::eNotApplicable;
    // Without an OWNER the copies get no level, so they start a first level of their own. An OWNER
    // that draws nothing of BLOCK gets eOk with nothing appended.
    const std::shared_ptr<const BlockLevel> level = owner ? BlockLevel::inside(*owner, block) : nullptr;
    if (owner && !level) return Acad::eOk;
    cadhost::OwnedParts made;
    for (auto it = cadhost::newEntityIterator(*record); !it->done(); it->step()) {
        AcDbObjectId id;
        it->getEntityId(id);
        const auto* entity = cadhost::objectOf<AcDbEntity>(id);
        if (!entity || entity->isErased()) continue;
        AcDbEntity* copy = nullptr;
        // On a failed copy the error returns at once, OUT gets nothing, and the copies made so far
        // stay in MADE.
        if (Acad::ErrorStatus es = entity->getTransformedCopy(xform, copy)) return es;
        made.emplace_back(copy);
        BlockLevel::place(*copy, level);
    }
    cadhost::handOver(made, out);
    return Acad::eOk;
}

Acad::ErrorStatus extentsOfParts(const AcDbEntity& entity, AcDbExtents& extents) {
    cadhost::OwnedParts parts;
    // Explode errors are passed back unchanged, and parts without extents are skipped.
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
