// Commands and functions whose work is still to come: each says so and ends.
#include "commands.h"
#include "ed/print.h"

namespace {
void notYet(const ACHAR* name) { acutPrintf(L"\n%s is not available yet.", name); }
}  // namespace

void Cmd_SMenu_T2() { notYet(L"SMenu_T2"); }
