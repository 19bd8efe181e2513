#pragma once
// An application object whose AutoLISP functions come from one name table:
// defined with each drawing, dispatched on each call, undefined on unload.
#include "lispfunctiontable.h"
#include "rx/arxapp.h"

class LispFunctionApp : public AcRxArxApp {
public:
    LispFunctionApp(const LispFunctionEntry* functions, int functionCount,
                    const AcRxArxCommandEntry* commands = nullptr, int commandCount = 0)
        : AcRxArxApp(commands, commandCount), functions_(functions), functionCount_(functionCount) {}

    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override;
    AcRx::AppRetCode On_kLoadDwgMsg(void* appId) override;
    AcRx::AppRetCode On_kInvkSubrMsg(void* appId) override;

protected:
    // Defines the table's names in the current document.
    void DefineFunctions() const { DefineLispFunctions(functions_, functionCount_); }

private:
    const LispFunctionEntry* functions_;
    int functionCount_;
};
