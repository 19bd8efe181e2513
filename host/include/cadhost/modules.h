#pragma once
// Loading plug-in modules, sending them messages and invoking their AutoLISP
// functions.
#include <string>
#include <vector>

#include "cadhost/lispvalue.h"
#include "rx/appmsg.h"

namespace cadhost {

struct Module;

// Loads a module: dlopen, version check, init message, then a load-drawing
// message for each open document. A PATH without a '/' names a file in the
// current folder. Null with ERROR set on failure.
Module* loadModule(const std::string& path, std::wstring& error);
// Unload message, the module's AutoLISP names removed from every document,
// then dlclose. False when no module of that path or name is loaded.
bool unloadModule(Module* module);
std::vector<Module*> loadedModules();
// Sends one message with the module as application id; the module's answer.
AcRx::AppRetCode sendMessage(Module* module, AcRx::AppMsgCode msg);

// The names of the modules requested through the dynamic linker's loadModule.
// The linker answers true for the object enablers the host provides
// ("acISMobj19.dbx") and for modules already loaded, false for any other name.
const std::vector<std::wstring>& linkerLoadRequests();
// Tests: with false the system registry has no "DynamicLinker" entry.
void setDynamicLinkerRegistered(bool registered);
// Tests: the acedDefun after the next DEFINITIONSBEFORE answers RTERROR, once;
// a negative count injects nothing.
void failDefun(int definitionsBefore);
bool isModuleUnlocked(const Module* module);
bool isModuleMDIAware(const Module* module);

// The outcome of one AutoLISP call into a module.
struct Invocation {
    enum class Answer { None, Value, Nil, T, Void };
    Answer answer = Answer::None;
    LispValue value;          // for Answer::Value
    bool malformed = false;   // the answered chain did not form a value
    int answers = 0;          // how many times the function answered (the last answer counts)
};
// Invokes a function defined in the current document. False when the name is
// not defined there.
bool invokeLispFunction(const std::wstring& name, std::vector<LispValue> args, Invocation& out);
// Sends an invoke message to MODULE with any function code, as the platform
// would for a code the module defined.
Invocation invokeWithCode(Module* module, int code, std::vector<LispValue> args);
// The code a name is defined with in the current document, or -1.
int definedFunctionCode(const std::wstring& name);
// The names defined in the current document.
std::vector<std::wstring> definedFunctions();

}  // namespace cadhost
