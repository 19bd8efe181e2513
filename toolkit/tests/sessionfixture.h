#pragma once
// A session with one empty drawing; every test must leave no object open.
#include <gtest/gtest.h>

#include "cadhost/database.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "db/blocktablerecord.h"
#include "db/database.h"

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        cadhost::startSession();
        cadhost::clearTranscript();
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

    AcDbDatabase* db = nullptr;
};
