#include "ed/spatialindex.h"

#include <algorithm>
#include <unordered_set>

#include "db/entity.h"
#include "db/extents.h"
#include "db/slot.h"

namespace cadhost {

bool planBoxOf(AcDbObjectId id, PlanBox& box) {
    const AcDbEntity* entity = objectOf<AcDbEntity>(id);
    AcDbExtents ext;
    if (!entity || entity->getGeomExtents(ext) != Acad::eOk || ext.isEmpty()) return false;
    box = PlanBox({ext.minPoint().x, ext.minPoint().y}, {ext.maxPoint().x, ext.maxPoint().y});
    return true;
}

void SpatialIndex::sync(AcDbDatabase& db) {
    DatabaseImpl& impl = db.impl();
    if (!built_) {
        std::vector<Entry> entries;
        entries.reserve(impl.entityOrder.size());
        for (ObjectSlot* slot : impl.entityOrder) {
            PlanBox box;
            if (!slot->erased && planBoxOf(AcDbObjectId(slot), box)) {
                entries.emplace_back(box, slot);
                boxes_.emplace(slot, box);
            }
        }
        tree_ = decltype(tree_)(entries.begin(), entries.end());  // packed bulk load
        built_ = true;
        impl.trackChanges = true;
        impl.changed.clear();
        return;
    }
    std::unordered_set<ObjectSlot*> seen;
    for (ObjectSlot* slot : impl.changed) {
        if (!seen.insert(slot).second) continue;
        auto old = boxes_.find(slot);
        if (old != boxes_.end()) {
            tree_.remove(Entry(old->second, slot));
            boxes_.erase(old);
        }
        PlanBox box;
        if (!slot->erased && planBoxOf(AcDbObjectId(slot), box)) {
            tree_.insert(Entry(box, slot));
            boxes_.emplace(slot, box);
        }
    }
    impl.changed.clear();
}

std::vector<AcDbObjectId> SpatialIndex::query(AcDbDatabase& db, const PlanBox& box) {
    sync(db);
    std::vector<Entry> hits;
    tree_.query(bgi::intersects(box), std::back_inserter(hits));
    std::sort(hits.begin(), hits.end(), [](const Entry& a, const Entry& b) { return a.second->order < b.second->order; });
    std::vector<AcDbObjectId> out;
    out.reserve(hits.size());
    for (const Entry& e : hits)
        if (!e.second->erased) out.emplace_back(e.second);
    return out;
}

bool SpatialIndex::bounds(AcDbDatabase& db, PlanBox& box) {
    sync(db);
    if (tree_.empty()) return false;
    box = tree_.bounds();
    return true;
}

}  // namespace cadhost
