#pragma once
// The trim driver: sorts the entities near a boundary polyline through the
// trimming handlers, then adds, copies and erases entities as the trim flags
// say. Statuses are Acad::ErrorStatus values as integers.
#include "db/polyline.h"
#include "ge/arrays.h"

// Trims the drawing's current space by BOUNDARY (closed, open for read) with
// the TrimFlags in FLAGS, appending the ids it gives back to OUT. 3 when the
// selection fails. A failure while sorting, or an entity to be erased that
// cannot be opened for write, leaves the drawing as it was.
int TrimByBoundary(const AcDbPolyline* boundary, int flags, AcDbObjectIdArray& out);
// Adds the pieces (in no database) to the current space in order, appending
// their new ids; the pieces added leave the array, and one that failed is
// deleted. The first failure's status stops the walk.
int AppendPiecesToCurrentSpace(AcDbVoidPtrArray& pieces, AcDbObjectIdArray& ids);
// Copies the entities to the current space, appending the copies' ids, and
// gives the copies a group of their own for every group whose members were
// all copied. The first failure's status.
int CopyEntitiesKeepingGroups(const AcDbObjectIdArray& sources, AcDbObjectIdArray& copies);
