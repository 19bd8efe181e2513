/*
 * Answers the system registry's lookups. The dynamic linker and command stack keys return the
 * host's single instances; any other key, or null, returns null.
 */
#include <cwchar>

#include "rx/cmdstack.h"
#include "rx/dynlinker.h"
#include "rx/services.h"

ACRX_DEFINE_MEMBERS(AcRxDictionary, AcRxObject)
ACRX_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)
ACRX_DEFINE_MEMBERS(AcEdCommandStack, AcRxObject)

namespace {
class SystemRegistry : public AcRxDictionary {
public:
    AcRxObject* at(const ACHAR* key) const override {
        if (!key) return nullptr;
        if (std::wcscmp(key, ACRX_DYNAMIC_LINKER) == 0) return cadhost::hostDynamicLinker();
        if (std::wcscmp(key, ACRX_COMMAND_DOCK) == 0) return cadhost::hostCommandStack();
        return nullptr;
    }
};
}  // namespace

AcRxDictionary* acrxSysRegistry() {
    static SystemRegistry registry;
    return &registry;
}
