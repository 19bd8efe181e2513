/*
 * Supplies the default message handling of the application framework classes. acrxEntryPoint
 * routes each known message to its On_ handler, and the base handlers accept every message. The
 * application class's init and unload handlers register its command table on the command stack and
 * remove it again.
 */
#include "rx/arxapp.h"

#include "rx/dynlinker.h"

#define FRAME_HANDLER(MSG) \
    AcRx::AppRetCode AcRxDbxApp::On_##MSG(void*) { return AcRx::kRetOK; }
FRAME_HANDLER(kInitAppMsg)
FRAME_HANDLER(kUnloadAppMsg)
FRAME_HANDLER(kLoadDwgMsg)
FRAME_HANDLER(kUnloadDwgMsg)
FRAME_HANDLER(kInvkSubrMsg)
#undef FRAME_HANDLER

AcRx::AppRetCode AcRxDbxApp::acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
    switch (msg) {
        case AcRx::kInitAppMsg: return On_kInitAppMsg(appId);
        case AcRx::kUnloadAppMsg: return On_kUnloadAppMsg(appId);
        case AcRx::kLoadDwgMsg: return On_kLoadDwgMsg(appId);
        case AcRx::kUnloadDwgMsg: return On_kUnloadDwgMsg(appId);
        case AcRx::kInvkSubrMsg: return On_kInvkSubrMsg(appId);
        default: return AcRx::kRetOK;
    }
}

AcRx::AppRetCode AcRxArxApp::On_kInitAppMsg(void* appId) {
    instance_ = appId;
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
    RegisterServerComponents();
    // Each command is registered with instance_ as its owner, so appId must be stored before this
    // loop runs.
    for (int i = 0; i < commandCount_; ++i) {
        const AcRxArxCommandEntry& c = commands_[i];
        acedRegCmds->addCommand(c.group, c.globalName, c.localName, c.flags, c.function, c.uiContext, -1,
                                instance_);
    }
    return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kUnloadAppMsg(void*) {
    for (int i = 0; i < commandCount_; ++i) acedRegCmds->removeCmd(commands_[i].group, commands_[i].globalName);
    return AcRx::kRetOK;
}
