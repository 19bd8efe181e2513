/*
 * Binds the AutoLISP names Ent_setXData and Ent_getXData to their functions. At init it loads the
 * image enabler after the base init and returns the base's result.
 */
#include "quenbyapp.h"

#include "imageenabler.h"
#include "xdatafunctions.h"

const LispFunctionEntry QuenbyFunctionTable[kQuenbyFunctionCount] = {
    {L"Ent_setXData", Ent_setXData},
    {L"Ent_getXData", Ent_getXData},
};

AcRx::AppRetCode CQuenbyApp::On_kInitAppMsg(void* appId) {
    const AcRx::AppRetCode result = LispFunctionApp::On_kInitAppMsg(appId);
    LoadImageEnabler();
    return result;
}
