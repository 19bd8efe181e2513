#include "ed/spatialindex.h"

#include <algorithm>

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
    boxes_.resize(impl.entityOrder.size());
    indexed_.resize(impl.entityOrder.size());
    if (!built_) {
        std::vector<Entry> entries;
        entries.reserve(impl.entityOrder.size());
        for (ObjectSlot* slot : impl.entityOrder) {
            PlanBox box;
            if (!slot->erased && planBoxOf(AcDbObjectId(slot), box)) {
                entries.emplace_back(box, slot);
                boxes_[slot->order] = box;
                indexed_[slot->order] = true;
            }
        }
        tree_ = decltype(tree_)(entries.begin(), entries.end());  // packed bulk load
        built_ = true;
        impl.trackChanges = true;
        impl.changed.clear();
        return;
    }
    std::vector<ObjectSlot*> changed = std::move(impl.changed);
    impl.changed.clear();
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    for (ObjectSlot* slot : changed) {
        PlanBox& box = boxes_[slot->order];
        if (indexed_[slot->order]) tree_.remove(Entry(box, slot));
        indexed_[slot->order] = !slot->erased && planBoxOf(AcDbObjectId(slot), box);
        if (indexed_[slot->order]) tree_.insert(Entry(box, slot));
    }
}

std::vector<AcDbObjectId> SpatialIndex::query(AcDbDatabase& db, const PlanBox& box) {
    sync(db);
    std::vector<Entry> hits;
    tree_.query(bgi::intersects(box), std::back_inserter(hits));
    // In drawing order, sorted by the order read once from each entity.
    std::vector<std::pair<size_t, ObjectSlot*>> ordered;
    ordered.reserve(hits.size());
    for (const Entry& e : hits)
        if (!e.second->erased) ordered.emplace_back(e.second->order, e.second);
    std::vector<Entry>().swap(hits);
    std::sort(ordered.begin(), ordered.end());
    std::vector<AcDbObjectId> out;
    out.reserve(ordered.size());
    for (const auto& e : ordered) out.emplace_back(e.second);
    return out;
}

bool SpatialIndex::bounds(AcDbDatabase& db, PlanBox& box) {
    sync(db);
    if (tree_.empty()) return false;
    box = tree_.bounds();
    return true;
}

}  // namespace cadhost
