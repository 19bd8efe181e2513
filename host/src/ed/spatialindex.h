#pragma once
// The selection index of a drawing: the plan boxes of its entities in an
// R-tree, kept up to date from the entities written since the last query.
#include <unordered_map>
#include <vector>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include "db/objectid.h"

class AcDbDatabase;

namespace cadhost {

struct ObjectSlot;

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
using PlanPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using PlanBox = bg::model::box<PlanPoint>;

class SpatialIndex {
public:
    // The entities (of model and paper space, erased ones excluded) whose
    // boxes meet BOX, in drawing order.
    std::vector<AcDbObjectId> query(AcDbDatabase& db, const PlanBox& box);
    // The box around every indexed entity; false when there is none.
    bool bounds(AcDbDatabase& db, PlanBox& box);

private:
    void sync(AcDbDatabase& db);

    using Entry = std::pair<PlanBox, ObjectSlot*>;
    bool built_ = false;
    bgi::rtree<Entry, bgi::rstar<16>> tree_;
    std::unordered_map<ObjectSlot*, PlanBox> boxes_;
};

// The plan box of an entity; false for one without a bounded shape.
bool planBoxOf(AcDbObjectId id, PlanBox& box);

}  // namespace cadhost
