/*
 * Implements the ads selection-set calls over a process-wide table keyed by set number; a set's
 * name is {number, 0}. Each set keeps its members in insertion order for acedSSName and an ordered
 * index for membership tests. acedSSAdd and acedSSDel update both. newSelectionSet fills only the
 * order, and the index is built from it when first needed. resetSelectionSets drops every set and
 * restarts numbering at 1.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "ap/sessionresets.h"
#include "cadhost/database.h"
#include "db/adsname.h"
#include "ed/selection.h"
#include "ed/selset.h"

namespace {

using Member = std::pair<Adesk::LongPtr, Adesk::LongPtr>;

// The members in the order they were added, and their index for membership,
// made when first asked for (a selection of many entities that is only read
// never needs one).
struct Set {
    std::vector<Member> order;
    // Built from order on first request; after that, every add or delete must update both.
    std::set<Member>& index() {
        if (!index_) index_ = std::make_unique<std::set<Member>>(order.begin(), order.end());
        return *index_;
    }
    bool has(const ads_name e) { return index().count({e[0], e[1]}) != 0; }

private:
    std::unique_ptr<std::set<Member>> index_;
};

struct Sets {
    std::map<Adesk::LongPtr, Set> live;
    Adesk::LongPtr next = 1;
};
Sets& sets() {
    static Sets s;
    return s;
}

Set* find(const ads_name sname) {
    // A name with a nonzero second word, or a number with no live set, names no set.
    if (!sname || sname[1] != 0) return nullptr;
    auto it = sets().live.find(sname[0]);
    return it == sets().live.end() ? nullptr : &it->second;
}

bool isEntityName(const ads_name ename) {
    AcDbObjectId id;
    return ename && acdbGetObjectId(id, ename) == Acad::eOk;
}

}  // namespace

// A null SNAME creates a new set, which stays empty when ENAME is also null. Adding a member
// already present succeeds without change.
int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
    if (ename && !isEntityName(ename)) return RTERROR;
    Set* set = nullptr;
    Adesk::LongPtr number = 0;
    if (sname) {
        set = find(sname);
        if (!set) return RTERROR;
        number = sname[0];
    } else {
        number = sets().next++;
        set = &sets().live[number];
    }
    if (ename && set->index().insert({ename[0], ename[1]}).second) set->order.emplace_back(ename[0], ename[1]);
    result[0] = number;
    result[1] = 0;
    return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name sname) {
    Set* set = find(sname);
    if (!set || !ename || !set->has(ename)) return RTERROR;
    set->index().erase({ename[0], ename[1]});
    // has() proved the member is present, so this find always reaches it.
    set->order.erase(std::find(set->order.begin(), set->order.end(), Member(ename[0], ename[1])));
    return RTNORM;
}

int acedSSFree(const ads_name sname) {
    if (!find(sname)) return RTERROR;
    sets().live.erase(sname[0]);
    return RTNORM;
}

int acedSSLength(const ads_name sname, Adesk::Int32* length) {
    const Set* set = find(sname);
    if (!set || !length) return RTERROR;
    *length = static_cast<Adesk::Int32>(set->order.size());
    return RTNORM;
}

int acedSSName(const ads_name sname, Adesk::Int32 index, ads_name entity) {
    const Set* set = find(sname);
    // The index is zero-based and checked against the member count.
    if (!set || index < 0 || static_cast<size_t>(index) >= set->order.size()) return RTERROR;
    entity[0] = set->order[static_cast<size_t>(index)].first;
    entity[1] = set->order[static_cast<size_t>(index)].second;
    return RTNORM;
}

namespace cadhost {
void newSelectionSet(const std::vector<AcDbObjectId>& ids, ads_name ss) {
    const Adesk::LongPtr number = sets().next++;
    Set& set = sets().live[number];
    set.order.reserve(ids.size());
    for (AcDbObjectId id : ids) {
        ads_name e;
        // Ids that have no ads name are left out.
        if (acdbGetAdsName(e, id) == Acad::eOk) set.order.emplace_back(e[0], e[1]);
    }
    ss[0] = number;
    ss[1] = 0;
}

int liveSelectionSetCount() { return static_cast<int>(sets().live.size()); }
void resetSelectionSets() { sets() = Sets{}; }
}  // namespace cadhost
