/*
 * Converts between ads_names and object ids and walks a database's drawing order. An ads_name here
 * is two longs: [0] is the 1-based number of an object's slot in its database, and [1] is that
 * database's serial. acdbEntNext and acdbEntLast step through entityOrder, the slots of layout
 * entities in append order, and skip erased ones.
 */
#include "db/adsname.h"

#include <deque>
#include <memory>
#include <vector>

#include "db/database.h"
#include "db/symboltables.h"
#include "slot.h"

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
    // Cleared first, so every failure leaves ID null.
    id.setNull();
    AcDbDatabase* db = name ? cadhost::databaseBySerial(name[1]) : nullptr;
    if (!db) return Acad::eInvalidAdsName;
    std::deque<cadhost::ObjectSlot>& slots = db->impl().slots;
    // Number 0 and numbers past the last slot are refused; {3, serial} names slots[2].
    if (name[0] < 1 || static_cast<size_t>(name[0]) > slots.size()) return Acad::eInvalidAdsName;
    id = AcDbObjectId(&slots[static_cast<size_t>(name[0] - 1)]);
    return Acad::eOk;
}

Acad::ErrorStatus acdbGetAdsName(ads_name name, AcDbObjectId id) {
    name[0] = name[1] = 0;
    if (id.isNull()) return Acad::eNullObjectId;
    name[0] = id.slot()->name;
    name[1] = id.database()->impl().serial;
    return Acad::eOk;
}

namespace {
// Steps from index FROM by DIRECTION (+1 or -1) until it reaches a live slot; the signed index
// ends the walk below 0 as well as past the end.
int nameAt(const std::vector<cadhost::ObjectSlot*>& order, size_t from, int direction, ads_name result) {
    for (long i = static_cast<long>(from); i >= 0 && i < static_cast<long>(order.size()); i += direction)
        if (!order[static_cast<size_t>(i)]->erased) {
            acdbGetAdsName(result, AcDbObjectId(order[static_cast<size_t>(i)]));
            return RTNORM;
        }
    return RTERROR;
}
}  // namespace

int acdbEntNext(const ads_name name, ads_name result) {
    if (!name || (name[0] == 0 && name[1] == 0)) {
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        return db ? nameAt(db->impl().entityOrder, 0, 1, result) : RTERROR;
    }
    AcDbObjectId id;
    // An entity outside entityOrder has order kNoOrder and so has no next. Otherwise the walk
    // continues in the name's own database, not the working one.
    if (acdbGetObjectId(id, name) != Acad::eOk || id.slot()->order == cadhost::ObjectSlot::kNoOrder) return RTERROR;
    return nameAt(id.database()->impl().entityOrder, id.slot()->order + 1, 1, result);
}

int acdbEntLast(ads_name result) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db || db->impl().entityOrder.empty()) return RTERROR;
    return nameAt(db->impl().entityOrder, db->impl().entityOrder.size() - 1, -1, result);
}

int acdbRegApp(const ACHAR* appName) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db || !appName || !*appName) return RTERROR;
    AcDbRegAppTable* table = nullptr;
    if (db->getRegAppTable(table, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    // A name already in the table is refused as a duplicate, which gives RTERROR.
    Acad::ErrorStatus es = Acad::eDuplicateRecordName;
    if (!table->has(appName)) {
        auto record = std::make_unique<AcDbRegAppTableRecord>();
        es = record->setName(appName);
        if (es == Acad::eOk) es = table->add(record.get());
        // After a successful add the record is released from the unique_ptr and closed; on any
        // failure the unique_ptr deletes it.
        if (es == Acad::eOk) record.release()->close();
    }
    table->close();
    return es == Acad::eOk ? RTNORM : RTERROR;
}
