#pragma once
// Sending commands from a program, as if typed.
#include "lisp/resbuf.h"

// The value that hands one input of a sent command to the user.
#define PAUSE L"\\"

// Runs the command named by the chain's first string with the rest of the
// chain as its input; RTNORM, or RTERROR for an unknown command or a value a
// command cannot take.
int acedCmd(const resbuf* rbp);
// As acedCmd with (type, value) pairs ending with 0 or RTNONE, as
// acutBuildList takes them.
int acedCommand(int rtype, ...);
