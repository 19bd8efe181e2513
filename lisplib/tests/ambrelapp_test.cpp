/*
 * Loads the function library into a host session and checks what loading leaves behind: the names
 * defined in each open document with their table codes, the module flags, the linker request, how
 * a refused definition cuts loading short, which codes dispatch answers, and that unloading
 * removes every name. SetUp opens a fresh session for each test, and TearDown restores the defun
 * fault and linker registration before ending it, so no test's settings reach the next.
 */
#include <gmock/gmock.h>

#include "ambrelapp.h"
#include "cadhost/documents.h"
#include "cadhost/modules.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "loadedmodule.h"

using namespace cadhost;

namespace {

class LibraryApplication : public ::testing::Test {
protected:
    void SetUp() override { startSession(); }
    void TearDown() override {
        // -1 is passed to failDefun here so that a fault set by one test is gone before the next
        // test loads.
        failDefun(-1);
        setDynamicLinkerRegistered(true);
        endSession();
    }
    Module* load() { return LoadedModule(AMBREL_PATH); }
};

TEST_F(LibraryApplication, EveryDrawingKnowsTheTableByCode) {
    AcApDocument* first = acDocManager->curDocument();
    ASSERT_NE(load(), nullptr);
    // A document opened after loading must get the same 32 definitions as the one open at load
    // time.
    AcApDocument* second = newDocument();
    for (AcApDocument* doc : {first, second}) {
        activateDocument(doc);
        EXPECT_EQ(definedFunctions().size(), 32u);
        // Each name's code is its index in the table.
        for (int code = 0; code < kAmbrelFunctionCount; ++code)
            EXPECT_EQ(definedFunctionCode(AmbrelFunctionTable[code].name), code) << code;
    }
    EXPECT_EQ(definedFunctionCode(L"Cur_SortPtOnCurve"), 18);
    EXPECT_EQ(definedFunctionCode(L"simDos_listbox"), 31);
}

TEST_F(LibraryApplication, StartsUnlockedAndMdiAwareAndAsksForTheImageEnabler) {
    Module* module = load();
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(isModuleUnlocked(module));
    EXPECT_TRUE(isModuleMDIAware(module));
    ASSERT_FALSE(linkerLoadRequests().empty());
    EXPECT_EQ(linkerLoadRequests().back(), L"acISMobj19.dbx");
    EXPECT_EQ(transcript(), L"");  // the host provides the enabler
}

TEST_F(LibraryApplication, StartsWithoutADynamicLinker) {
    // Without a registered linker, loading must still succeed and define names, but it sends no
    // load request.
    setDynamicLinkerRegistered(false);
    const size_t requests = linkerLoadRequests().size();
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(linkerLoadRequests().size(), requests);
    EXPECT_EQ(definedFunctionCode(L"Str_Split"), 20);
}

TEST_F(LibraryApplication, DefinitionStopsAtTheFirstRefusedName) {
    // Refusing the definition at index 3 leaves exactly the three defined before it.
    failDefun(3);
    ASSERT_NE(load(), nullptr);
    EXPECT_EQ(definedFunctions().size(), 3u);
    EXPECT_EQ(definedFunctionCode(L"UI_OptionMigrate"), -1);
}

TEST_F(LibraryApplication, DispatchCallsOnlyCodesOfTheTable) {
    Module* module = load();
    ASSERT_NE(module, nullptr);
    // -1 is below the table, 32 is one past its end, and 1000 is far beyond it.
    for (int code : {-1, 32, 1000}) {
        const Invocation inv = invokeWithCode(module, code, {});
        EXPECT_EQ(inv.answer, Invocation::Answer::None) << code;
    }
    EXPECT_EQ(sendMessage(module, AcRx::kInvkSubrMsg), AcRx::kRetOK);
    clearTranscript();
    EXPECT_EQ(invokeWithCode(module, 12, {}).answer, Invocation::Answer::Nil);  // Cur_TRDWG without arguments
    EXPECT_EQ(transcript(), L"");
}

TEST_F(LibraryApplication, UnloadUndefinesEveryName) {
    Module* module = load();
    ASSERT_NE(module, nullptr);
    newDocument();
    // Unloading must clear the names in both documents, not only in the active one.
    ASSERT_TRUE(unloadModule(module));
    for (AcApDocument* doc : documents()) {
        activateDocument(doc);
        EXPECT_TRUE(definedFunctions().empty());
    }
}

}  // namespace
