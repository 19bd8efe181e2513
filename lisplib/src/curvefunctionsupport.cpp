/*
 * Adds a newly made entity to the working database's current space and closes it. RetNewEntity
 * also answers the added entity's name to AutoLISP.
 */
#include "curvefunctionsupport.h"

#include "db/adsname.h"
#include "db/database.h"
#include "dbroutines.h"
#include "lisp/lispapi.h"

AcDbObjectId AddToDrawing(AcDbEntity* entity) {
    if (!entity) return AcDbObjectId();
    // On failure the entity is deleted here, so the caller must not touch it afterwards.
    if (AddToCurrentSpace(entity, acdbHostApplicationServices()->workingDatabase()) != Acad::eOk) {
        delete entity;
        return AcDbObjectId();
    }
    const AcDbObjectId id = entity->objectId();
    entity->close();
    return id;
}

int RetNewEntity(AcDbEntity* entity) {
    const AcDbObjectId id = AddToDrawing(entity);
    ads_name name = {0, 0};
    // When the name lookup fails, the answer is nil even though the entity is already in the
    // drawing.
    if (id.isNull() || acdbGetAdsName(name, id) != Acad::eOk) return acedRetNil();
    return acedRetName(name, RTENAME);
}
