#include "cadhost/session.h"

#include <filesystem>

#include "ap/hostdocument.h"
#include "ap/sessionresets.h"
#include "cadhost/commands.h"
#include "cadhost/database.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/input.h"
#include "cadhost/modules.h"
#include "cadhost/sysvars.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "base/wformat.h"
#include "db/lispbuiltins.h"
#include "db/rasterimage.h"
#include "ed/statusbar.h"
#include "ed/hostcommand.h"
#include "ed/userio.h"
#include "ge/context.h"
#include "sys/syssession.h"

namespace cadhost {
namespace {

// OPEN and SAVE: the file name is answered at the prompt; an empty answer or
// Esc does nothing. A file that cannot be read or written fails the command.
void fileCommand(const ACHAR* prompt, bool (*act)(const std::string&, std::wstring&)) {
    ACHAR name[4096] = L"";
    if (acedGetString(1, prompt, name, 4096) != RTNORM || !*name) return;
    std::wstring error;
    if (act(toUtf8(name), error)) return;
    transcriptWrite(L"\n" + error);
    failCommand(error);
}

// SAVE writes over a file other than the one the drawing was read from only
// when the user answers Yes.
bool saveAfterAsking(const std::string& path, std::wstring& error) {
    std::error_code ec;
    const HostDocument* doc = currentDocument();
    const bool exists = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    if (exists && !(doc && *doc->fileName() && std::filesystem::equivalent(path, toUtf8(doc->fileName()), ec))) {
        ACHAR answer[16] = L"";
        acedInitGet(0, L"Yes No");
        if (acedGetKword(L"\nA drawing with this name already exists. Do you want to replace it? [Yes/No] <No>: ",
                         answer, 16) != RTNORM ||
            std::wstring(answer) != L"Yes")
            return true;
    }
    return saveDrawing(path, error);
}

// Every piece of the host's process-wide state, area by area, back to what a
// new process has. Run once the modules are unloaded and the drawings closed.
// Counters that keep identities unique (drawing serials, temporary file
// names) and what static objects register for their lifetime (dialog
// resource tables) are not session state.
constexpr void (*kSessionResets[])() = {
    resetCommandTables,
    resetLispBuiltins,
    resetModuleRecords,
    [] { setDynamicLinkerRegistered(true); },
    [] { failDefun(-1); },
    resetDocumentManager,
    clearInput,
    resetUserInput,
    clearTranscript,
    clearViewLog,
    resetSelectionSets,
    acedRestoreStatusBar,
    clearSysVarFaults,
    resetDatabaseRecords,
    [] { AcDbRasterImageDefReactor::setEnable(true); },
    resetDialogRecords,
    resetModelessWindows,
    resetSystemServices,
    [] { AcGeContext::gTol = AcGeTol(); },
};

}  // namespace

void startSession() {
    registerHostCommand(L"NEW", [] { newDocument(); });
    registerHostCommand(L"CLOSE", [] {
        if (AcApDocument* doc = acDocManager->curDocument()) closeDocument(doc);
    });
    registerHostCommand(L"OPEN", [] { fileCommand(L"\nEnter name of drawing to open: ", openDrawing); });
    registerHostCommand(L"SAVE", [] { fileCommand(L"\nSave drawing as: ", saveAfterAsking); });
    registerDatabaseLispFunctions();
    registerEditingCommands();
    registerSystemLispFunctions();
    if (documents().empty()) newDocument();
}

void endSession() {
    while (!loadedModules().empty()) unloadModule(loadedModules().back());
    while (!documents().empty()) closeDocument(documents().back());
    for (void (*reset)() : kSessionResets) reset();
}

void endSessionAtExit() {
#ifdef CADHOST_LEAK_CHECKS
    endSession();
#else
    while (!loadedModules().empty()) unloadModule(loadedModules().back());
    while (!documents().empty()) closeDocument(documents().back(), false);
#endif
}

}  // namespace cadhost
