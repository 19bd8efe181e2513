#pragma once
// The function library's application object and its AutoLISP name table.
#include "lispfunctiontable.h"
#include "rx/arxapp.h"

constexpr int kAmbrelFunctionCount = 32;
extern const LispFunctionEntry AmbrelFunctionTable[kAmbrelFunctionCount];

class CAmbrelApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override;
    AcRx::AppRetCode On_kLoadDwgMsg(void* appId) override;
    AcRx::AppRetCode On_kInvkSubrMsg(void* appId) override;
    void RegisterServerComponents() override {}
};
