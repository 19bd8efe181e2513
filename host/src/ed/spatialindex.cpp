#include "ed/spatialindex.h"

#include <algorithm>
#include <cmath>

#include "db/entity.h"
#include "db/extents.h"
#include "db/keptlines.h"
#include "db/line.h"
#include "db/slot.h"

namespace cadhost {

bool planBoxOf(AcDbObjectId id, PlanBox& box) {
    const AcDbEntity* entity = objectOf<AcDbEntity>(id);
    AcDbExtents ext;
    if (!entity || entity->getGeomExtents(ext) != Acad::eOk || ext.isEmpty()) return false;
    box = PlanBox({ext.minPoint().x, ext.minPoint().y}, {ext.maxPoint().x, ext.maxPoint().y});
    return true;
}

namespace {

// The plan box a ray reaches over: from its base on, along each axis its
// plan runs along, to far beyond any drawing (not to the largest double, so
// that the tree's areas stay finite); false for a ray seen end-on.
bool rayBoxOf(const AcDbRay& ray, PlanBox& box) {
    const AcGePoint3d base = ray.basePoint();
    const AcGeVector3d dir = ray.unitDir();
    if (dir.x == 0 && dir.y == 0) return false;
    const double far = std::max({1e150, std::fabs(base.x), std::fabs(base.y)});
    box = PlanBox({dir.x < 0 ? -far : base.x, dir.y < 0 ? -far : base.y},
                  {dir.x > 0 ? far : base.x, dir.y > 0 ? far : base.y});
    return true;
}

// The plan box of a ray, or of the rays of a construction line kept as read;
// false for one seen end-on (or none).
bool rayBoxOf(AcDbObjectId id, PlanBox& box) {
    const AcDbEntity* entity = objectOf<AcDbEntity>(id);
    if (!entity) return false;
    if (const AcDbRay* ray = AcDbRay::cast(entity)) return rayBoxOf(*ray, box);
    bool any = false;
    for (const auto& part : keptLineRays(*entity)) {
        PlanBox reach;
        if (!rayBoxOf(*AcDbRay::cast(part.get()), reach)) continue;
        if (any) bg::expand(box, reach);
        else box = reach;
        any = true;
    }
    return any;
}

}  // namespace

void SpatialIndex::insert(ObjectSlot* slot) {
    PlanBox& box = boxes_[slot->order];
    Where& where = where_[slot->order];
    where = Where::none;
    if (slot->erased) return;
    if (planBoxOf(AcDbObjectId(slot), box)) where = Where::bounded;
    else if (rayBoxOf(AcDbObjectId(slot), box)) where = Where::ray;
    if (where != Where::none) (where == Where::ray ? rays_ : tree_).insert(Entry(box, slot));
}

void SpatialIndex::sync(AcDbDatabase& db) {
    DatabaseImpl& impl = db.impl();
    boxes_.resize(impl.entityOrder.size());
    where_.resize(impl.entityOrder.size(), Where::none);
    if (!built_) {
        std::vector<Entry> entries;
        entries.reserve(impl.entityOrder.size());
        for (ObjectSlot* slot : impl.entityOrder) {
            PlanBox box;
            if (!slot->erased && planBoxOf(AcDbObjectId(slot), box)) {
                entries.emplace_back(box, slot);
                boxes_[slot->order] = box;
                where_[slot->order] = Where::bounded;
            } else {
                insert(slot);
            }
        }
        tree_ = Tree(entries.begin(), entries.end());  // packed bulk load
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
        const Where was = where_[slot->order];
        if (was != Where::none) (was == Where::ray ? rays_ : tree_).remove(Entry(boxes_[slot->order], slot));
        insert(slot);
    }
}

std::vector<AcDbObjectId> SpatialIndex::query(AcDbDatabase& db, const PlanBox& box, bool rays) {
    sync(db);
    std::vector<Entry> hits;
    tree_.query(bgi::intersects(box), std::back_inserter(hits));
    if (rays) rays_.query(bgi::intersects(box), std::back_inserter(hits));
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
