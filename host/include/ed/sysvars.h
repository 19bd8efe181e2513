#pragma once
// System variables of the current document.
#include "lisp/resbuf.h"

// Fills RESULT with the variable's value (a string is the caller's to free).
// RTNORM, or RTERROR for an unknown or unreadable variable.
int acedGetVar(const ACHAR* name, resbuf* result);
// Sets a variable; RTERROR for an unknown or read-only variable or a value of
// the wrong type.
int acedSetVar(const ACHAR* name, const resbuf* value);
