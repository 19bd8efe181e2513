/*
 * Tests the Terravale module loaded into a cadhost session. Its four Lisp functions get fixed
 * codes in each open drawing, and dispatch answers codes 0 to 3 only. Its commands are registered
 * as transparent entries of group "Terravale", and unloading removes both commands and function
 * names. Per-drawing settings records last until their drawing closes, in a later session too. The
 * fixture starts a session, loads the module and clears the transcript before each test, then ends
 * the session after it; the settings-store tests start and end their own sessions.
 */
#include <gmock/gmock.h>

#include "cadhost/commands.h"
#include "cadhost/documents.h"
#include "cadhost/modules.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "docdata.h"
#include "loadedmodule.h"
#include "rx/cmdstack.h"

using namespace cadhost;

namespace {

class TerrainApplication : public ::testing::Test {
protected:
    // The session must exist before the module loads, and the transcript is cleared after the load
    // so that load output never reaches a test's transcript check.
    void SetUp() override {
        startSession();
        module = LoadedModule(TERRAVALE_PATH);
        ASSERT_NE(module, nullptr);
        clearTranscript();
    }
    void TearDown() override { endSession(); }
    Module* module = nullptr;
};

// The second drawing is made after the module loaded, so its codes must come from the module's
// handling of new documents, not from the load itself.
TEST_F(TerrainApplication, EveryDrawingKnowsTheFourFunctionsByCode) {
    AcApDocument* first = acDocManager->curDocument();
    AcApDocument* second = newDocument();
    for (AcApDocument* doc : {first, second}) {
        activateDocument(doc);
        EXPECT_EQ(definedFunctionCode(L"ConvergeSubarea"), 0);
        EXPECT_EQ(definedFunctionCode(L"ContourInterpolate"), 1);
        EXPECT_EQ(definedFunctionCode(L"GetZ"), 2);
        EXPECT_EQ(definedFunctionCode(L"Geo_Meshing2"), 3);
    }
}

// Codes -1 and 4 probe just outside each end of the table 0 to 3.
TEST_F(TerrainApplication, DispatchCallsOnlyCodesOfTheTable) {
    // Each function answers a call without arguments with nil; codes outside
    // the table call nothing and leave the call unanswered.
    for (int code = -1; code <= 4; ++code) {
        const Invocation inv = invokeWithCode(module, code, {});
        const bool inTable = code >= 0 && code <= 3;
        EXPECT_EQ(inv.answer, inTable ? Invocation::Answer::Nil : Invocation::Answer::None) << code;
    }
}

TEST_F(TerrainApplication, CommandsAreTransparentEntriesOfTheGroup) {
    for (const wchar_t* name : {L"DBT", L"CHGCD_T2", L"CHGC_T2", L"GETZ_T2", L"SMenu_T2", L"_DBT", L"_GETZ_T2"})
        EXPECT_TRUE(isCommandRegistered(name)) << name;
    EXPECT_EQ(runCommand(L"DBT"), CommandRun::Done);
    EXPECT_EQ(transcript(), L"");
    // The underscored global names are only checked as registered above; group and flags are
    // checked for the local names.
    for (const wchar_t* name : {L"DBT", L"CHGCD_T2", L"CHGC_T2", L"GETZ_T2", L"SMenu_T2"}) {
        std::wstring group;
        int flags = -1;
        ASSERT_TRUE(commandRegistration(name, group, flags)) << name;
        EXPECT_EQ(group, L"Terravale") << name;
        EXPECT_EQ(flags, ACRX_CMD_TRANSPARENT) << name;
    }
}

// A second drawing is opened first, so unloading has to clear the function names of every
// document, not only the current one.
TEST_F(TerrainApplication, UnloadRemovesCommandsAndNames) {
    AcApDocument* second = newDocument();
    ASSERT_TRUE(unloadModule(module));
    EXPECT_FALSE(isCommandRegistered(L"DBT"));
    for (AcApDocument* doc : documents()) {
        activateDocument(doc);
        EXPECT_TRUE(definedFunctions().empty());
    }
    (void)second;
}

TEST(TerrainSettingsStore, RecordsLiveAsLongAsTheirDrawing) {
    startSession();
    AcApDocument* doc = newDocument();
    // docData() with no argument must reach the record of the current drawing, which is the new
    // one, since docData(doc) reads the same value back.
    DocVars().docData().m_terrainLayer = L"DGX";
    EXPECT_EQ(DocVars().docData(doc).m_terrainLayer, L"DGX");
    closeDocument(doc);
    // Closed, the drawing's record is gone: asking for it again makes a new one.
    EXPECT_TRUE(DocVars().docData(doc).m_terrainLayer.IsEmpty());
    endSession();
}

// A later session's drawings are watched too: the session before took the
// document manager's reactors with it.
TEST(TerrainSettingsStore, RecordsOfALaterSessionLiveAsLongAsTheirDrawing) {
    // The first session creates a record and ends; the second must still see its own drawing close
    // and drop that drawing's record.
    startSession();
    DocVars().docData().m_scale = 500;
    endSession();
    startSession();
    AcApDocument* doc = newDocument();
    DocVars().docData().m_terrainLayer = L"DGX";
    closeDocument(doc);
    EXPECT_TRUE(DocVars().docData(doc).m_terrainLayer.IsEmpty());
    endSession();
}

}  // namespace
