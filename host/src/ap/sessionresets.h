#pragma once
// The resets of the host's process-wide state that have no call of their own
// in the test API; endSession runs them, with the others, from one list.
namespace cadhost {
// Plug-ins' commands, the host's own commands, commands sent, text waiting
// to run and the last command's failure.
void resetCommandTables();
// The functions the host's AutoLISP provides (the session registers them).
void resetLispBuiltins();
// The dynamic linker's load requests.
void resetModuleRecords();
// The document manager's reactors and drawing numbers.
void resetDocumentManager();
// Pending input control, the last keyword and the prompt log.
void resetUserInput();
// Every selection set; numbers start at 1 again.
void resetSelectionSets();
// Database faults and misuse reports.
void resetDatabaseRecords();
// The dialog records and the resource-handle stack.
void resetDialogRecords();
// Palette sets known, the focus and the command line's characters.
void resetModelessWindows();
}  // namespace cadhost
