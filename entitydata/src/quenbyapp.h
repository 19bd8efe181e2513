#pragma once
// The entity-data plug-in's application object and its AutoLISP name table.
#include "lispfunctiontable.h"
#include "rx/arxapp.h"

constexpr int kQuenbyFunctionCount = 2;
extern const LispFunctionEntry QuenbyFunctionTable[kQuenbyFunctionCount];

class CQuenbyApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override;
    AcRx::AppRetCode On_kLoadDwgMsg(void* appId) override;
    AcRx::AppRetCode On_kInvkSubrMsg(void* appId) override;
    void RegisterServerComponents() override {}
};
