#pragma once
// The system registry: named services of the platform.
#include "rx/rxobject.h"

#define ACRX_DYNAMIC_LINKER L"DynamicLinker"
#define ACRX_COMMAND_DOCK L"ACAD_REGISTERED_COMMANDS"

class AcRxDictionary : public AcRxObject {
public:
    ACRX_DECLARE_MEMBERS(AcRxDictionary)
    virtual AcRxObject* at(const ACHAR* key) const = 0;
};

AcRxDictionary* acrxSysRegistry();
