// Functions whose work is still to come: each says so and answers nil.
#include "functions.h"
#include "lispfunctiontable.h"

int Sys_SearchPath(resbuf*) { return LispFunctionNotAvailableYet(L"Sys_SearchPath"); }
int simDos_attrib(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_attrib"); }
int simDos_username(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_username"); }
int simDos_clipboard(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_clipboard"); }
int simDos_copy(resbuf*) { return LispFunctionNotAvailableYet(L"simDos_copy"); }
