#pragma once
// The host's side of system variables: setting read-only ones and making one
// unreadable, for tests and for the host's own view and editor state.
#include "lisp/resbuf.h"

namespace cadhost {
// Sets a variable of the current document, read-only ones included.
int setSysVarInternal(const ACHAR* name, const resbuf* value);
// While set, acedGetVar fails for this variable.
void setSysVarUnreadable(const ACHAR* name, bool unreadable);
void clearSysVarFaults();
}  // namespace cadhost
