#pragma once
// ForEachEntity: each entity of a drawing's current space, open for read, in
// drawing order.
#include <gtest/gtest.h>

#include <memory>

#include "db/blocktablerecord.h"
#include "db/database.h"

// Calls VISIT with each entity of DB's current space; an entity that cannot
// be opened fails the test.
template <class Visit>
void ForEachEntity(AcDbDatabase* db, Visit visit) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecordIterator* iterator = nullptr;
    space->newIterator(iterator);
    const std::unique_ptr<AcDbBlockTableRecordIterator> it(iterator);
    for (; !it->done(); it->step()) {
        AcDbEntity* e = nullptr;
        EXPECT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
        if (!e) continue;
        visit(*e);
        e->close();
    }
    space->close();
}
