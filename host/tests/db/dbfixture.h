#pragma once
// A session with one empty drawing; every test must leave no object open and
// no misuse behind.
#include <gtest/gtest.h>

#include "cadhost/database.h"
#include "cadhost/session.h"
#include "db/blocktablerecord.h"
#include "db/database.h"

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        cadhost::startSession();
        db = acdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        EXPECT_TRUE(cadhost::openObjects().empty()) << "objects left open";
        EXPECT_TRUE(cadhost::takeMisuseReports().empty()) << "objects misused";
        cadhost::endSession();
    }

    // Appends ENTITY to model space and closes it.
    AcDbObjectId add(AcDbEntity* entity) {
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite), Acad::eOk);
        AcDbObjectId id;
        EXPECT_EQ(space->appendAcDbEntity(id, entity), Acad::eOk);
        space->close();
        entity->close();
        return id;
    }

    // Adds a layer and returns its id.
    AcDbObjectId addLayer(const ACHAR* name, bool locked = false);

    AcDbDatabase* db = nullptr;
};

inline AcDbObjectId DbTest::addLayer(const ACHAR* name, bool locked) {
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    layer->setIsLocked(locked);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, layer), Acad::eOk);
    layer->close();
    table->close();
    return id;
}
