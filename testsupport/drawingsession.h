#pragma once
// A host session with one empty drawing to add entities to; every test must
// leave no object open and no misuse behind.
#include <initializer_list>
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

    // Adds the block NAME holding PARTS (each closed once appended) and returns its id.
    AcDbObjectId addBlock(const ACHAR* name, std::initializer_list<AcDbEntity*> parts) {
        AcDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
        auto* block = new AcDbBlockTableRecord;
        block->setName(name);
        AcDbObjectId id;
        EXPECT_EQ(table->add(id, block), Acad::eOk);
        table->close();
        for (AcDbEntity* part : parts) {
            block->appendAcDbEntity(part);
            part->close();
        }
        block->close();
        return id;
    }

    // The states a layer is added in, combined with |.
    enum class LayerState : unsigned { none = 0, locked = 1, off = 2, frozen = 4 };
    friend constexpr LayerState operator|(LayerState a, LayerState b) {
        return LayerState(static_cast<unsigned>(a) | static_cast<unsigned>(b));
    }

    // Adds a layer in STATES and returns its id.
    AcDbObjectId addLayer(const ACHAR* name, LayerState states = LayerState::none) {
        const auto in = [states](LayerState state) {
            return (static_cast<unsigned>(states) & static_cast<unsigned>(state)) != 0;
        };
        AcDbLayerTable* table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, AcDb::kForWrite), Acad::eOk);
        auto* layer = new AcDbLayerTableRecord;
        layer->setName(name);
        layer->setIsLocked(in(LayerState::locked));
        layer->setIsOff(in(LayerState::off));
        layer->setIsFrozen(in(LayerState::frozen));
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
