/*
 * Loads the probe application from PROBEAPP_PATH into a fresh host session and checks what the
 * host does with it. The checks cover the order of messages in the transcript, the AutoLISP
 * functions and commands it defines in each drawing, the answer each function code gives, and the
 * refusal of bad loads and of LISP-bridge calls made outside any application. The fixture's load()
 * returns the Module that LoadedModule gives for that path.
 */
#include <gmock/gmock.h>

#include "cadhost/commands.h"
#include "cadhost/documents.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "lisp/lispapi.h"
#include "hostsession.h"
#include "loadedmodule.h"

using namespace cadhost;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class ModuleLoading : public HostSession {
protected:
    Module* load() { return LoadedModule(PROBEAPP_PATH); }
};

TEST_F(ModuleLoading, MessagesArriveInOrderForEveryDrawing) {
    // The session starts with one drawing, so there are two here. The load therefore sends init
    // followed by one load-drawing per open drawing.
    newDocument();  // two drawings open
    Module* m = load();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(transcript(), L"\n[init]\n[load-drawing]\n[load-drawing]");
    EXPECT_TRUE(isModuleUnlocked(m));
    EXPECT_TRUE(isModuleMDIAware(m));

    clearTranscript();
    // A drawing opened after the load gets its own load-drawing, and closing one sends
    // unload-drawing.
    newDocument();
    closeDocument(acDocManager->curDocument());
    EXPECT_EQ(transcript(), L"\n[load-drawing]\n[unload-drawing]");

    clearTranscript();
    EXPECT_TRUE(unloadModule(m));
    EXPECT_EQ(transcript(), L"\n[unload]");
    EXPECT_TRUE(loadedModules().empty());
}

TEST_F(ModuleLoading, FunctionsAreDefinedInEachDrawingAndGoneAfterUnload) {
    AcApDocument* first = acDocManager->curDocument();
    Module* m = load();
    AcApDocument* second = newDocument();
    for (AcApDocument* doc : {first, second}) {
        activateDocument(doc);
        // Function lookup ignores case. PROBE-ECHO has code 0 and probe-nil code 4 in both
        // drawings, including the one opened after the load.
        EXPECT_EQ(definedFunctionCode(L"PROBE-ECHO"), 0);
        EXPECT_EQ(definedFunctionCode(L"probe-nil"), 4);
    }
    EXPECT_TRUE(isCommandRegistered(L"PROBECMD"));
    unloadModule(m);
    // After unloading, no drawing keeps any defined function, the command is unregistered, and
    // calling a former function fails.
    for (AcApDocument* doc : {first, second}) {
        activateDocument(doc);
        EXPECT_TRUE(definedFunctions().empty());
    }
    EXPECT_FALSE(isCommandRegistered(L"PROBECMD"));
    EXPECT_FALSE(evalLispText(L"(probe-t)").ok);
}

TEST_F(ModuleLoading, CommandsRunByGlobalOrLocalNameWithOrWithoutUnderscore) {
    load();
    // Both the global and the local name reach the same command, in any case and with or without a
    // leading underscore. A prefix such as PROBE is Unknown.
    for (const wchar_t* typed : {L"PROBECMD", L"probecmd", L"_PROBECMD", L"PROBELOCAL", L"_probelocal"}) {
        clearTranscript();
        EXPECT_EQ(runCommand(typed), CommandRun::Done) << typed;
        EXPECT_EQ(transcript(), L"\n[probe command]") << typed;
    }
    EXPECT_EQ(runCommand(L"PROBE"), CommandRun::Unknown);
}

TEST_F(ModuleLoading, EveryKindOfAnswerIsCaptured) {
    Module* m = load();
    struct Case {
        int code;
        Invocation::Answer answer;
    };
    // Codes 0 to 4 select, in order, a value, T, void, no answer and nil.
    for (const Case& c : {Case{0, Invocation::Answer::Value}, Case{1, Invocation::Answer::T},
                          Case{2, Invocation::Answer::Void}, Case{3, Invocation::Answer::None},
                          Case{4, Invocation::Answer::Nil}}) {
        Invocation inv = invokeWithCode(m, c.code, {LispValue::fromInt(7)});
        EXPECT_EQ(inv.answer, c.answer) << c.code;
    }
    // The echoed argument list is a deep copy that outlives the call.
    auto r = evalLispText(L"(probe-echo 1 70000 2.5 \"s\" '(1.0 2.0) '(a . 3) nil)");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(printLisp(r.value), L"(1 70000 2.5 \"s\" (1.0 2.0) (\"A\" . 3) nil)");
    EXPECT_TRUE(evalLispText(L"(probe-void)").isVoid);
}

TEST_F(ModuleLoading, BadModulesAreRefusedWithAReason) {
    std::wstring error;
    // A missing file is refused with "cannot load", and loading an already loaded path again is
    // refused with "already loaded".
    EXPECT_EQ(loadModule("/nonexistent/app.arx", error), nullptr);
    EXPECT_THAT(error, HasSubstr(L"cannot load"));
    load();
    EXPECT_EQ(loadModule(PROBEAPP_PATH, error), nullptr);
    EXPECT_THAT(error, HasSubstr(L"already loaded"));
}

TEST_F(ModuleLoading, LispBridgeRefusesCallsOutsideAnApplication) {
    // With no application running a call, each bridge function reports failure: RTERROR, or
    // nullptr for the argument list.
    EXPECT_EQ(acedDefun(L"x", 0), RTERROR);
    EXPECT_EQ(acedGetFunCode(), RTERROR);
    EXPECT_EQ(acedGetArgs(), nullptr);
    EXPECT_EQ(acedRetT(), RTERROR);
}

}  // namespace
