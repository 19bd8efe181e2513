// Commands and functions whose work is still to come: each says so and ends.
#include "commands.h"
#include "ed/print.h"
#include "lisp/lispapi.h"

namespace {
void notYet(const ACHAR* name) { acutPrintf(L"\n%s is not available yet.", name); }
int notYetFunction(const ACHAR* name) {
    notYet(name);
    return acedRetNil();
}
}  // namespace

void Cmd_CHGCD_T2() { notYet(L"CHGCD_T2"); }
void Cmd_CHGC_T2() { notYet(L"CHGC_T2"); }
void Cmd_SMenu_T2() { notYet(L"SMenu_T2"); }

int Geo_Meshing2(resbuf*) { return notYetFunction(L"Geo_Meshing2"); }
