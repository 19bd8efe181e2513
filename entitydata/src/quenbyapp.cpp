#include "quenbyapp.h"

#include "imageenabler.h"
#include "xdatafunctions.h"

const LispFunctionEntry QuenbyFunctionTable[kQuenbyFunctionCount] = {
    {L"Ent_setXData", Ent_setXData},
    {L"Ent_getXData", Ent_getXData},
};

AcRx::AppRetCode CQuenbyApp::On_kInitAppMsg(void* appId) {
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(appId);
    LoadImageEnabler();
    return result;
}

AcRx::AppRetCode CQuenbyApp::On_kLoadDwgMsg(void* appId) {
    const AcRx::AppRetCode result = AcRxArxApp::On_kLoadDwgMsg(appId);
    DefineLispFunctions(QuenbyFunctionTable, kQuenbyFunctionCount);
    return result;
}

AcRx::AppRetCode CQuenbyApp::On_kInvkSubrMsg(void* appId) {
    AcRxArxApp::On_kInvkSubrMsg(appId);
    DispatchLispFunction(QuenbyFunctionTable, kQuenbyFunctionCount);
    return AcRx::kRetOK;
}

AcRx::AppRetCode CQuenbyApp::On_kUnloadAppMsg(void* appId) {
    const AcRx::AppRetCode result = AcRxArxApp::On_kUnloadAppMsg(appId);
    UndefineLispFunctions(QuenbyFunctionTable, kQuenbyFunctionCount);
    return result;
}
