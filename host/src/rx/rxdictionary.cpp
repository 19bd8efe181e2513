/*
 * Answers the system registry's lookups, except that the dynamic linker can be withdrawn.
 * setDynamicLinkerRegistered(false) makes the linker's key return null until it is set back to
 * true.
 */
#include <cwchar>

#include "cadhost/modules.h"
#include "rx/cmdstack.h"
#include "rx/dynlinker.h"
#include "rx/services.h"

ACRX_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)
ACRX_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)
ACRX_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {
bool& linkerRegistered() {
    // Starts true, so the linker is found until a caller turns it off.
    static bool registered = true;
    return registered;
}

class SystemRegistry : public AcRxDictionary {
public:
    AcRxObject* at(const ACHAR* key) const override {
        if (!key) return nullptr;
        if (std::wcscmp(key, ACRX_DYNAMIC_LINKER) == 0)
            return linkerRegistered() ? cadhost::hostDynamicLinker() : nullptr;
        if (std::wcscmp(key, ACRX_COMMAND_DOCK) == 0) return cadhost::hostCommandStack();
        return nullptr;
    }
};
}  // namespace

void cadhost::setDynamicLinkerRegistered(bool registered) { linkerRegistered() = registered; }

AcRxDictionary* acrxSysRegistry() {
    static SystemRegistry registry;
    return &registry;
}
