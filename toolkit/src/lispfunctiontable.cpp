/*
 * Registers table entries as LISP functions, using each entry's index as its function code, and
 * calls an entry by the code the editor reports.
 */
#include "lispfunctiontable.h"

#include "ed/print.h"
#include "lisp/lispapi.h"

void DefineLispFunctions(const LispFunctionEntry* table, int count) {
    // Registration stops at the first entry that fails.
    for (int i = 0; i < count; ++i)
        if (acedDefun(table[i].name, i) != RTNORM) break;
}

void UndefineLispFunctions(const LispFunctionEntry* table, int count) {
    for (int i = 0; i < count; ++i) acedUndef(table[i].name, i);
}

void DispatchLispFunction(const LispFunctionEntry* table, int count) {
    const auto code = static_cast<unsigned>(acedGetFunCode());
    // Casting to unsigned turns a negative code into a huge one, so one comparison rejects codes
    // at both ends.
    if (code < static_cast<unsigned>(count)) table[code].fn(acedGetArgs());
}
