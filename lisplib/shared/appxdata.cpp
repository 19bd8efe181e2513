/*
 * Writes one application's extended data by putting a temporary 1001 item that names the
 * application in front of the caller's chain.
 */
#include "appxdata.h"

#include "dbroutines.h"
#include "guarded.h"
#include "lispargs.h"

int SetAppXData(AcDbObject* entity, const ACHAR* application, resbuf* chain) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        if (!entity || !entity->isWriteEnabled()) return static_cast<int>(Acad::eNotOpenForWrite);
        if (!application) return static_cast<int>(Acad::eInvalidInput);
        RbListGuardian head(acutNewRb(1001));
        head.head->resval.rstring = acutNewString(application);
        head.head->rbnext = chain;
        const int status = SetXDataWithRegApp(entity, head.head);
        // Unlinked before the guardian frees the head, so only the 1001 item is released and the
        // chain stays the caller's.
        head.head->rbnext = nullptr;
        return status;
    });
}
