/*
 * Ties the LISP function table to the app's messages: functions are defined on each drawing load,
 * dispatched on invoke and undefined on unload.
 */
#include "lispfunctionapp.h"

AcRx::AppRetCode LispFunctionApp::On_kLoadDwgMsg(void* appId) {
    const AcRx::AppRetCode result = AcRxArxApp::On_kLoadDwgMsg(appId);
    DefineFunctions();
    return result;
}

AcRx::AppRetCode LispFunctionApp::On_kInvkSubrMsg(void* appId) {
    // The base result is ignored, and the message always reports kRetOK.
    AcRxArxApp::On_kInvkSubrMsg(appId);
    DispatchLispFunction(functions_, functionCount_);
    return AcRx::kRetOK;
}

AcRx::AppRetCode LispFunctionApp::On_kUnloadAppMsg(void* appId) {
    const AcRx::AppRetCode result = AcRxArxApp::On_kUnloadAppMsg(appId);
    UndefineLispFunctions(functions_, functionCount_);
    return result;
}
