#pragma once
// A host session with one empty drawing to add entities to; every test must
// leave no object open and no misuse behind.
#include "cadhost/database.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/symboltables.h"
#include "hostsession.h"

class DrawingSession : public HostSession {
protected:
    void SetUp() override {
        HostSession::SetUp();
        db = acdbHostApplicationServices()->workingDatabase();
        ASSERT_NE(db, nullptr);
    }
    void TearDown() override {
        EXPECT_TRUE(cadhost::openObjects().empty()) << "objects left open";
        EXPECT_TRUE(cadhost::takeMisuseReports().empty()) << "objects misused";
        HostSession::TearDown();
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
    AcDbObjectId addLayer(const ACHAR* name, bool locked = false, bool off = false, bool frozen = false) {
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setIsLocked(locked);
        layer->setIsOff(off);
        layer->setIsFrozen(frozen);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, layer), Acad::eOk);
        layer->close();
        table->close();
        return id;
    }

    AcDbDatabase* db = nullptr;
};
