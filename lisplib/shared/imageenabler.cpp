/*
 * Loads the raster-image object enabler through the registry's dynamic linker, when one is
 * registered.
 */
#include "imageenabler.h"

#include "rx/dynlinker.h"

void LoadImageEnabler() {
    AcRxObject* entry = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
    if (!entry || !entry->isA()->isDerivedFrom(AcRxDynamicLinker::desc())) return;
    static_cast<AcRxDynamicLinker*>(entry)->loadModule(L"acISMobj19.dbx", true, false);
}
