#pragma once
// Per-document values of system variables.
#include <map>
#include <string>

#include "lisp/resbuf.h"

namespace cadhost {

struct SysVarValue {
    short type = RTNONE;   // RTREAL, RTSHORT, RTSTR, RTPOINT or RT3DPOINT
    double real = 0.0;
    short integer = 0;
    std::wstring text;
    double point[3] = {0, 0, 0};
};

// Case-insensitive name (upper case) to value; starts with the defaults.
class SysVarTable {
public:
    SysVarTable();
    const SysVarValue* find(const std::wstring& upperName) const;
    SysVarValue* find(const std::wstring& upperName);

private:
    std::map<std::wstring, SysVarValue> values_;
};

// The variables of the current document, which the host's own code reads
// and sets; null without a document.
SysVarTable* currentSysVars();

bool isReadOnlySysVar(const std::wstring& upperName);
std::wstring upperName(const ACHAR* name);

}  // namespace cadhost
