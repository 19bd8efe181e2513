#pragma once
// Wildcard patterns as the platform writes them: '#' a digit, '@' a letter,
// '.' neither, '*' any run, '?' any character, '~' (first) not, '[...]' one
// of ('[~...]' none of, '-' a range), '`' takes the next character as is,
// ',' separates alternatives.
#include "lisp/resbuf.h"

// RTNORM when STRING matches PATTERN (case-sensitive), else RTERROR.
int acutWcMatch(const ACHAR* string, const ACHAR* pattern);
