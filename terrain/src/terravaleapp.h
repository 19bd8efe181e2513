#pragma once
// The terrain plug-in's application object, its commands and AutoLISP names.
#include "lispfunctiontable.h"
#include "rx/arxapp.h"

extern const AcRxArxCommandEntry TerravaleCommandTable[5];
extern const LispFunctionEntry TerravaleFunctionTable[4];

class CTerravaleApp : public AcRxArxApp {
public:
    CTerravaleApp();
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override;
    AcRx::AppRetCode On_kLoadDwgMsg(void* appId) override;
    AcRx::AppRetCode On_kInvkSubrMsg(void* appId) override;
    void RegisterServerComponents() override {}
};
