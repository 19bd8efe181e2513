#pragma once
// The entity-data plug-in's application object and its AutoLISP name table.
#include "lispfunctionapp.h"

constexpr int kQuenbyFunctionCount = 2;
extern const LispFunctionEntry QuenbyFunctionTable[kQuenbyFunctionCount];

class CQuenbyApp : public LispFunctionApp {
public:
    CQuenbyApp() : LispFunctionApp(QuenbyFunctionTable, kQuenbyFunctionCount) {}
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
};
