#pragma once
// A plug-in's AutoLISP name table: the index of an entry is its function code.
#include "lisp/resbuf.h"

struct LispFunctionEntry {
    const ACHAR* name;
    int (*fn)(resbuf* args);
};

// Defines every name of the table in the current document, code = index. The
// loop stops early only if acedDefun answers 0.
void DefineLispFunctions(const LispFunctionEntry* table, int count);
// Undefines every name of the table, whatever each call answers.
void UndefineLispFunctions(const LispFunctionEntry* table, int count);
// Calls the entry whose index is the current function code with the call's
// arguments; a code outside the table (compared unsigned) calls nothing.
void DispatchLispFunction(const LispFunctionEntry* table, int count);
