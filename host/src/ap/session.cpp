#include "cadhost/session.h"

#include "ap/hostdocument.h"
#include "cadhost/commands.h"
#include "cadhost/database.h"
#include "cadhost/documents.h"
#include "cadhost/drawings.h"
#include "cadhost/input.h"
#include "cadhost/modules.h"
#include "cadhost/sysvars.h"
#include "cadhost/transcript.h"
#include "base/wformat.h"
#include "db/lispbuiltins.h"
#include "ed/hostcommand.h"
#include "ed/userio.h"

namespace cadhost {
namespace {

// OPEN and SAVE: the file name is answered at the prompt; an empty answer or
// Esc does nothing.
void fileCommand(const ACHAR* prompt, bool (*act)(const std::string&, std::wstring&)) {
    ACHAR name[4096] = L"";
    if (acedGetString(1, prompt, name, 4096) != RTNORM || !*name) return;
    std::wstring error;
    if (!act(acToUtf8(name), error)) transcriptWrite(L"\n" + error);
}

}  // namespace

void startSession() {
    registerHostCommand(L"NEW", [] { newDocument(); });
    registerHostCommand(L"CLOSE", [] {
        if (AcApDocument* doc = acDocManager->curDocument()) closeDocument(doc);
    });
    registerHostCommand(L"OPEN", [] { fileCommand(L"\nEnter name of drawing to open: ", openDrawing); });
    registerHostCommand(L"SAVE", [] { fileCommand(L"\nSave drawing as: ", saveDrawing); });
    registerDatabaseLispFunctions();
    registerEditingCommands();
    if (documents().empty()) newDocument();
}

void endSession() {
    while (!loadedModules().empty()) unloadModule(loadedModules().back());
    while (!documents().empty()) closeDocument(documents().back());
    clearInput();
    clearSysVarFaults();
    clearDatabaseFaults();
}

}  // namespace cadhost
