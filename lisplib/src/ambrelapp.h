#pragma once
// The function library's application object and its AutoLISP name table.
#include "lispfunctionapp.h"

constexpr int kAmbrelFunctionCount = 32;
extern const LispFunctionEntry AmbrelFunctionTable[kAmbrelFunctionCount];

class CAmbrelApp : public LispFunctionApp {
public:
    CAmbrelApp() : LispFunctionApp(AmbrelFunctionTable, kAmbrelFunctionCount) {}
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
};
