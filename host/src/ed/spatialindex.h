#pragma once
// The selection index of a drawing: the plan boxes of its entities in an
// R-tree, and of its rays (which reach on without end) in another, kept up to
// date from the entities written since the last query.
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
    // boxes meet BOX, in drawing order; with RAYS, rays that reach into BOX too.
    std::vector<AcDbObjectId> query(AcDbDatabase& db, const PlanBox& box, bool rays = false);
    // The box around every indexed entity but the rays; false when there is none.
    bool bounds(AcDbDatabase& db, PlanBox& box);

private:
    void sync(AcDbDatabase& db);

    using Entry = std::pair<PlanBox, ObjectSlot*>;
    using Tree = bgi::rtree<Entry, bgi::rstar<16>>;
    enum class Where : char { none, bounded, ray };
    // Indexes the entity of SLOT in the tree its shape belongs to.
    void insert(ObjectSlot* slot);

    bool built_ = false;
    Tree tree_, rays_;
    // By the entities' order: the box each has in its tree, and which tree.
    std::vector<PlanBox> boxes_;
    std::vector<Where> where_;
};

// The plan box of an entity; false for one without a bounded shape.
bool planBoxOf(AcDbObjectId id, PlanBox& box);

}  // namespace cadhost
