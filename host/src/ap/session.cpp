#include "cadhost/session.h"

#include "ap/hostdocument.h"
#include "cadhost/commands.h"
#include "cadhost/database.h"
#include "cadhost/documents.h"
#include "cadhost/input.h"
#include "cadhost/modules.h"
#include "cadhost/sysvars.h"
#include "cadhost/transcript.h"
#include "db/lispbuiltins.h"
#include "ed/hostcommand.h"

namespace cadhost {

void startSession() {
    registerHostCommand(L"NEW", [] { newDocument(); });
    registerHostCommand(L"CLOSE", [] {
        if (AcApDocument* doc = acDocManager->curDocument()) closeDocument(doc);
    });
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
