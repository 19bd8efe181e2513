#pragma once
// The dynamic linker: the platform's module service.
#include "rx/rxdictionary.h"

class AcRxDynamicLinker : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDynamicLinker)
    // Marks an application as unloadable while the platform runs.
    virtual bool unlockApplication(void* appId) const = 0;
    virtual bool registerAppMDIAware(void* appId) const = 0;
    // Loads a module by name; the host records each request.
    virtual bool loadModule(const ACHAR* fileName, bool printit, bool asCmd = false) = 0;
    virtual bool unloadModule(const ACHAR* fileName, bool asCmd = false) = 0;
};

#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER))

inline bool acrxUnlockApplication(void* appId) {
    AcRxDynamicLinker* linker = acrxDynamicLinker;
    return linker && linker->unlockApplication(appId);
}
inline bool acrxRegisterAppMDIAware(void* appId) {
    AcRxDynamicLinker* linker = acrxDynamicLinker;
    return linker && linker->registerAppMDIAware(appId);
}
