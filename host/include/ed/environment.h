#pragma once
// The platform's environment values ("ACAD", the support search path, among them).
#include <cstddef>

#include "lisp/resbuf.h"

// Copies the value of NAME into BUFFER of LENGTH characters. RTNORM; RTERROR
// for an unknown name; RTREJ (and an empty BUFFER) when the value with its
// terminator does not fit.
int acedGetEnv(const ACHAR* name, ACHAR* buffer, std::size_t length);
// Sets NAME to VALUE (created when new). RTNORM, or RTERROR.
int acedSetEnv(const ACHAR* name, const ACHAR* value);
