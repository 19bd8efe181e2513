#pragma once
// A host session with one empty drawing to add entities to; every test must
// leave no object open and no misuse behind.
#include <vector>

#include "cadhost/database.h"
#include "cadhost/lisp.h"
#include "db/adsname.h"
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

    // The entities of the current space, in drawing order.
    std::vector<AcDbObjectId> entities() const {
        std::vector<AcDbObjectId> out;
        AcDbBlockTableRecord* space = nullptr;
        EXPECT_EQ(acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead), Acad::eOk);
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbObjectId id;
            it->getEntityId(id);
            out.push_back(id);
        }
        delete it;
        space->close();
        return out;
    }

    int entityCount() const { return static_cast<int>(entities().size()); }

    // Sets the AutoLISP variable VARIABLE to the entity ID.
    static void setEntityVariable(const wchar_t* variable, AcDbObjectId id) {
        ads_name n = {0, 0};
        EXPECT_EQ(acdbGetAdsName(n, id), Acad::eOk);
        cadhost::LispValue v;
        v.kind = cadhost::LispValue::Kind::Ename;
        v.name[0] = n[0];
        v.name[1] = n[1];
        cadhost::setLispVariable(variable, v);
    }

    AcDbDatabase* db = nullptr;
};
