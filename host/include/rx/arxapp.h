#pragma once
// The application frame: a module's single static application object, whose
// virtual handlers receive the platform's messages through the entry point.
#include "rx/appmsg.h"
#include "rx/cmdstack.h"

// One entry of a module's command table.
struct AcRxArxCommandEntry {
    const ACHAR* group;
    const ACHAR* globalName;
    const ACHAR* localName;
    Adesk::Int32 flags;
    AcRxFunctionPtr function;
    AcEdUIContext* uiContext;
    int localNameId;  // string resource of the local name; -1 when the name is given as text
};

class AcRxDbxApp {
public:
    virtual ~AcRxDbxApp() = default;

    virtual AcRx::AppRetCode On_kInitAppMsg(void* appId);
    virtual AcRx::AppRetCode On_kUnloadAppMsg(void* appId);
    virtual AcRx::AppRetCode On_kLoadDwgMsg(void* appId);
    virtual AcRx::AppRetCode On_kUnloadDwgMsg(void* appId);
    virtual AcRx::AppRetCode On_kInvkSubrMsg(void* appId);
    virtual void RegisterServerComponents() {}

    // Hands the messages above to their handlers; any other code answers 0.
    AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);

protected:
    HINSTANCE instance_ = nullptr;
};

class AcRxArxApp : public AcRxDbxApp {
public:
    AcRxArxApp(const AcRxArxCommandEntry* commands = nullptr, int commandCount = 0)
        : commands_(commands), commandCount_(commandCount) {}

    // Stores the instance handle, unlocks the application, registers it as
    // MDI-aware, calls RegisterServerComponents and adds the command table.
    AcRx::AppRetCode On_kInitAppMsg(void* appId) override;
    // Removes the command table from the command stack.
    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override;

private:
    const AcRxArxCommandEntry* commands_;
    int commandCount_;
};

// Defines the module's static application object and its two exported entry
// points.
#define IMPLEMENT_ARX_ENTRYPOINT(CLASS)                                                        \
    static CLASS theArxApp;                                                                    \
    CADHOST_MODULE_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) { \
        return theArxApp.acrxEntryPoint(msg, appId);                                           \
    }                                                                                          \
    CADHOST_MODULE_EXPORT int acrxGetApiVersion() { return cadhost::kApiVersion; }
