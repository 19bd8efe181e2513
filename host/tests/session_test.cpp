// Sessions in one process: each kind of state the first session leaves
// behind is gone in the next.
#include "cadhost/session.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ap/docmanager.h"
#include "cadhost/commands.h"
#include "cadhost/database.h"
#include "cadhost/dialogs.h"
#include "cadhost/documents.h"
#include "cadhost/input.h"
#include "cadhost/lisp.h"
#include "cadhost/modules.h"
#include "cadhost/palettes.h"
#include "cadhost/prompts.h"
#include "cadhost/system.h"
#include "cadhost/sysvars.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/line.h"
#include "db/rasterimage.h"
#include "ed/command.h"
#include "ed/environment.h"
#include "ed/print.h"
#include "ed/selset.h"
#include "ed/statusbar.h"
#include "ed/sysvars.h"
#include "ed/userio.h"
#include "ge/context.h"
#include "lisp/lispapi.h"
#include "rx/cmdstack.h"
#include "rx/dynlinker.h"
#include "ui/palette.h"
#include "ui/windowmessages.h"
#include "win/fileapi.h"

using namespace cadhost;

namespace {

// A command handler that does nothing, used only to register commands.
void nothing() {}

Acad::ErrorStatus appendLine() {
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // A failed open returns its status unchanged. An injected append failure surfaces as this
    // function's result.
    if (Acad::ErrorStatus es = acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite)) return es;
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
    const Acad::ErrorStatus es = space->appendAcDbEntity(line);
    // On success the database holds the line, so it is only closed. On failure the database did
    // not take it, so it is deleted here.
    if (es == Acad::eOk) line->close();
    else delete line;
    space->close();
    return es;
}

short userI1() {
    resbuf rb{};
    // Returns -1 when the variable cannot be read, so an unreadable variable is told apart from
    // the value 0.
    return acedGetVar(L"USERI1", &rb) == RTNORM ? rb.resval.rint : -1;
}

// A global, so it outlives every session; a reactor left registered from one session would raise
// count in the next.
struct Created : AcApDocManagerReactor {
    int count = 0;
    void documentCreated(AcApDocument*) override { ++count; }
};
Created created;

// A palette set that outlives the session it was made in.
CAdUiPaletteSet* leftSet = nullptr;

// leave runs in the first session, and clean runs in the next and returns true when the state is
// gone.
struct StateKind {
    const char* name;
    std::function<void()> leave;  // in the first session
    std::function<bool()> clean;  // in the next
};

const StateKind kKinds[] = {
    {"a system variable set",
     [] {
         // Sets USERI1 to 7; the next session must read 0 again.
         resbuf rb{};
         rb.restype = RTSHORT;
         rb.resval.rint = 7;
         acedSetVar(L"USERI1", &rb);
     },
     [] { return userI1() == 0; }},
    {"a system variable made unreadable", [] { setSysVarUnreadable(L"USERI1", true); },
     [] { return userI1() == 0; }},
    {"a plug-in's command registered",
     [] { acedRegCmds->addCommand(L"LEFT", L"LEFTOVER", L"LEFTOVER", 0, nothing); },
     [] { return !isCommandRegistered(L"LEFTOVER"); }},
    {"a host command registered", [] { registerHostCommand(L"LEFTOVER", nothing); },
     [] { return runCommand(L"LEFTOVER") == CommandRun::Unknown; }},
    {"a command sent", [] { acedCommand(RTSTR, L"LEFTOVER", RTNONE); }, [] { return sentCommands().empty(); }},
    {"text left to run after the command",
     [] { acDocManager->sendStringToExecute(acDocManager->curDocument(), L"(left)\n"); },
     [] {
         // Runs any queued strings first; the check passes only if no input is left after that.
         runPendingStrings();
         return !inputPending();
     }},
    {"an AutoLISP function of the host's registered",
     [] {
         registerLispBuiltin(L"leftover", [](const std::vector<LispValue>&, LispValue&, std::wstring&) { return true; });
     },
     [] { return !evalLispText(L"(leftover)").ok; }},
    {"an AutoLISP function defined by a module",
     [] {
         std::wstring error;
         loadModule(PROBEAPP_PATH, error);
     },
     [] { return definedFunctionCode(L"probe-echo") == -1 && loadedModules().empty(); }},
    {"an AutoLISP variable set", [] { evalLispText(L"(setq left 1)"); },
     [] { return lispVariable(L"left").kind == LispValue::Kind::Nil; }},
    {"an acedDefun failure injected", [] { failDefun(0); },
     [] {
         // Loads the module again; with the injected defun failure gone, probe-echo is defined
         // with code 0.
         std::wstring error;
         loadModule(PROBEAPP_PATH, error);
         return definedFunctionCode(L"probe-echo") == 0;
     }},
    {"the dynamic linker taken out of the registry", [] { setDynamicLinkerRegistered(false); },
     [] { return acrxDynamicLinker != nullptr; }},
    {"a module requested from the dynamic linker", [] { acrxDynamicLinker->loadModule(L"left.arx", false); },
     [] { return linkerLoadRequests().empty(); }},
    {"a document manager reactor", [] { acDocManager->addReactor(&created); },
     [] {
         // Had the reactor survived, opening a drawing would raise count.
         const int before = created.count;
         newDocument();
         return created.count == before;
     }},
    {"drawings made", [] { newDocument(); },
     [] { return std::wstring(acDocManager->curDocument()->docTitle()) == L"Drawing1"; }},
    {"a selection set",
     [] {
         // Adding with no entity creates an empty set and writes its name into ss.
         ads_name ss = {0, 0};
         acedSSAdd(nullptr, nullptr, ss);
     },
     [] {
         // Passes only if no set is live and the first set made again gets the name 1, showing the
         // numbering restarted. The set is freed so nothing is left behind.
         ads_name ss = {0, 0};
         const bool none = liveSelectionSetCount() == 0;
         acedSSAdd(nullptr, nullptr, ss);
         acedSSFree(ss);
         return none && ss[0] == 1;
     }},
    {"input queued", [] { pushAnswer(L"left"); }, [] { return !inputPending(); }},
    {"an input control set", [] { acedInitGet(1, L"Left"); },
     [] {
         ACHAR text[8];
         // The next prompt must be the only entry in the log, with no control bits and no
         // keywords, so the initget from the first session did not carry over.
         acedGetString(0, L"?", text, 8);
         return promptLog().size() == 1 && promptLog()[0].bits == 0 && promptLog()[0].keywords.empty();
     }},
    {"prompts asked and text printed",
     [] {
         ACHAR text[8];
         acedGetString(0, L"?", text, 8);
         acutPrintf(L"left");
     },
     [] { return promptLog().empty() && transcript().empty(); }},
    {"a view shown", [] { showView(10, 10, 5, 5); },
     [] { return viewLog().empty() && !showPreviousView(); }},
    {"a progress meter shown", [] { acedSetStatusBarProgressMeter(L"left", 0, 10); },
     [] { return acedSetStatusBarProgressMeterPos(5) == -1; }},
    {"an append failure injected", [] { failAppend(Acad::eOutOfMemory); },
     [] { return appendLine() == Acad::eOk; }},
    {"an object misused",
     [] {
         AcDbBlockTableRecord* space = nullptr;
         acdbOpenObject(space, acdbHostApplicationServices()->workingDatabase()->currentSpaceId(), AcDb::kForRead);
         // Closing twice is a misuse the host reports; the next session must start with no
         // reports.
         space->close();
         space->close();
     },
     [] { return takeMisuseReports().empty(); }},
    {"a resource handle pushed", [] { acDocManager->pushResourceHandle(reinterpret_cast<HINSTANCE>(1)); },
     [] { return resourceHandleDepth() == 0; }},
    {"a resource handle popped that was never pushed", [] { acDocManager->popResourceHandle(); },
     [] { return unbalancedResourcePops() == 0; }},
    {"a palette set made and kept",
     [] {
         leftSet = new CAdUiPaletteSet;
         leftSet->Create(L"Left", WS_VISIBLE, CRect(0, 0, 100, 100), acedGetAcadFrame());
     },
     [] {
         // Read before the delete, because deleting the set may change the list.
         const bool none = paletteSets().empty();
         delete leftSet;
         return none;
     }},
    {"the focus and characters typed on the command line",
     [] {
         acedGetAcadDwgView()->SetFocus();
         acedGetAcadTextCmdLine()->SendMessage(WM_CHAR, L'L');
     },
     [] { return focusedWindow().empty() && commandLineCharacters().empty(); }},
    {"clipboard text", [] { setClipboardText(L"left"); }, [] { return !clipboardText(); }},
    {"an environment value", [] { setEnvironmentValue(L"LEFT", L"1"); },
     [] { return !environmentValue(L"LEFT"); }},
    {"a system call failure injected", [] { failSysCall(SysCall::GetEnv, ERROR_ACCESS_DENIED); },
     [] {
         // Injected GetEnv failure; in the next session acedGetEnv must return RTNORM.
         ACHAR value[8];
         return acedGetEnv(L"ACAD", value, 8) == RTNORM;
     }},
    {"the user name overridden", [] { overrideUserName(L"left"); },
     [] {
         ACHAR name[256];
         DWORD size = 256;
         // Passes if the call fails or returns another name, since only the override must be gone.
         return !GetUserNameW(name, &size) || std::wstring(name) != L"left";
     }},
    {"a global block not freed", [] { GlobalAlloc(0, 4); }, [] { return liveGlobalBlockCount() == 0; }},
    {"a search not closed",
     [] {
         WIN32_FIND_DATAW data;
         // The search handle is never closed, so the next session must count no open searches.
         FindFirstFileW(L"*", &data);
     },
     [] { return openFindCount() == 0; }},
    {"the last error", [] { SetLastError(ERROR_ACCESS_DENIED); },
     [] { return GetLastError() == ERROR_SUCCESS; }},
    {"raster image reactors disabled", [] { AcDbRasterImageDefReactor::setEnable(false); },
     [] { return AcDbRasterImageDefReactor::isEnabled(); }},
    {"the geometry tolerance changed", [] { AcGeContext::gTol.setEqualPoint(1e-3); },
     [] { return AcGeContext::gTol.equalPoint() == 1e-10; }},
};

TEST(Sessions, NothingOfOneSessionIsLeftInTheNext) {
    // Each kind gets its own pair of sessions, so one kind's leftover cannot affect the next kind.
    // A failure names the kind.
    for (const StateKind& kind : kKinds) {
        startSession();
        kind.leave();
        endSession();
        startSession();
        EXPECT_TRUE(kind.clean()) << kind.name;
        endSession();
    }
}

}  // namespace
