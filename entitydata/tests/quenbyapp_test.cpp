// The entity-data plug-in's application object: its two functions defined in
// every drawing by code, dispatched only by code, undefined on unload, and the
// raster-image enabler asked for at start.
#include <gmock/gmock.h>

#include "cadhost/documents.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "loadedmodule.h"
#include "quenbyapp.h"

using namespace cadhost;

namespace {

class EntityDataApplication : public ::testing::Test {
protected:
    void SetUp() override { startSession(); }
    void TearDown() override {
        setDynamicLinkerRegistered(true);
        endSession();
    }
    static Module* load(const char* path = QUENBY_PATH) { return LoadedModule(path); }
};

TEST_F(EntityDataApplication, EveryDrawingKnowsBothFunctionsByCode) {
    AcApDocument* first = acDocManager->curDocument();
    Module* module = load();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(isModuleUnlocked(module));
    EXPECT_TRUE(isModuleMDIAware(module));
    AcApDocument* second = newDocument();
    for (AcApDocument* doc : {first, second}) {
        activateDocument(doc);
        EXPECT_THAT(definedFunctions(), ::testing::UnorderedElementsAre(L"ENT_SETXDATA", L"ENT_GETXDATA"));
        EXPECT_EQ(definedFunctionCode(L"Ent_setXData"), 0);
        EXPECT_EQ(definedFunctionCode(L"Ent_getXData"), 1);
    }
    ASSERT_TRUE(unloadModule(module));
    for (AcApDocument* doc : documents()) {
        activateDocument(doc);
        EXPECT_TRUE(definedFunctions().empty());
    }
}

TEST_F(EntityDataApplication, AsksForTheImageEnablerWhenThereIsALinker) {
    ASSERT_NE(load(), nullptr);
    ASSERT_FALSE(linkerLoadRequests().empty());
    EXPECT_EQ(linkerLoadRequests().back(), L"acISMobj19.dbx");
    EXPECT_EQ(transcript(), L"");
    endSession();
    startSession();
    setDynamicLinkerRegistered(false);
    const size_t requests = linkerLoadRequests().size();
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(linkerLoadRequests().size(), requests);
    EXPECT_EQ(definedFunctionCode(L"Ent_getXData"), 1);
}

TEST_F(EntityDataApplication, DispatchCallsOnlyCodesOfTheTable) {
    Module* module = load();
    ASSERT_NE(module, nullptr);
    for (int code : {-1, 2, 1000}) EXPECT_EQ(invokeWithCode(module, code, {}).answer, Invocation::Answer::None) << code;
    EXPECT_EQ(sendMessage(module, AcRx::kInvkSubrMsg), AcRx::kRetOK);
    EXPECT_EQ(invokeWithCode(module, 1, {}).answer, Invocation::Answer::Nil);
}

// Each plug-in carries its own toolkit and its own build of the shared
// routines: both live in one host and answer side by side.
TEST_F(EntityDataApplication, LivesBesideTheFunctionLibrary) {
    ASSERT_NE(load(AMBREL_PATH), nullptr);
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(definedFunctions().size(), 34u);
    const LispEvalResult line = evalLispText(L"(Str_Split \"a,b\" \",\")");
    ASSERT_TRUE(line.ok);
    EXPECT_EQ(printLisp(line.value), L"(\"a\" \"b\")");
    EXPECT_TRUE(evalLispText(L"(Ent_getXData)").value.isNil());
}

}  // namespace
