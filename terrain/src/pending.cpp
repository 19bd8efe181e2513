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

void Cmd_SMenu_T2() { notYet(L"SMenu_T2"); }

int ConvergeSubarea(resbuf*) { return notYetFunction(L"ConvergeSubarea"); }
int ContourInterpolate(resbuf*) { return notYetFunction(L"ContourInterpolate"); }
int Geo_Meshing2(resbuf*) { return notYetFunction(L"Geo_Meshing2"); }
