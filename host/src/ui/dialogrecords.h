#pragma once
// What the host keeps about dialogs between runs: templates of the current
// resource handle, the last dialog, and errors of the actions that drove one.
#include <string>

#include "cadhost/dialogs.h"
#include "ui/dlgtemplate.h"

namespace cadhost {
// A dialog action that named no control (or was otherwise unusable); the
// AutoLISP evaluation that ran the dialog fails with it.
void raiseDialogError(const std::wstring& why);
bool takeDialogError(std::wstring& why);
const DialogTemplate* currentDialogTemplate(UINT id);
void recordDialog(DialogState state);
// Pops the resource handles pushed above DEPTH; answers how many there were.
int popResourceHandlesAbove(int depth);
}  // namespace cadhost
