#pragma once
// The terrain plug-in's application object, its commands and AutoLISP names.
#include "lispfunctionapp.h"

extern const AcRxArxCommandEntry TerravaleCommandTable[5];
extern const LispFunctionEntry TerravaleFunctionTable[4];

class CTerravaleApp : public LispFunctionApp {
public:
    CTerravaleApp();
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override;
};
