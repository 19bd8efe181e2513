#pragma once
// What the curve functions share: opening the named entity for read, adding
// a new entity to the current space and answering its name.
#include "db/entity.h"
#include "entitypointer.h"

// Opens ID for read as a T into HOLDER; false when it is not one or cannot be opened.
template <class T>
bool OpenForRead(AcDbObjectId id, GxPointer<T>& holder) {
    T* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
    holder.Reset(object);
    return true;
}

// Appends ENTITY (in no database) to the working database's current space
// and closes it; deletes it when that fails. The new id, or a null one.
AcDbObjectId AddToDrawing(AcDbEntity* entity);
// AddToDrawing, answering the new entity's name, or nil.
int RetNewEntity(AcDbEntity* entity);
