#pragma once
// The drawing database as the plug-ins use it: symbol tables, the current
// space, layers, erasing, text extents, extended data, 2-D polyline vertices,
// polylines' planes and groups. Every routine opens what it needs and closes
// it again, except where it says it hands an open object over.
#include <optional>

#include "base/cstring.h"
#include "db/entity.h"
#include "db/group.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/symboltables.h"
#include "ge/arrays.h"
#include "ge/vector2d.h"

// The table holding records of RECORDCLASS (one of the nine symbol-table
// record classes), open for read; null for any other class or a failed open.
// The caller closes it.
AcDbSymbolTable* GetSymbolTable(AcRxClass* recordClass, AcDbDatabase* db);

// Appends the ids of the records NAMES of the working database's table for
// RECORDCLASS, in order. 0, or the first failure's status (3 without a table)
// with IDS emptied.
int GetSymbolIds(AcRxClass* recordClass, const AcArray<CString>& names, AcDbObjectIdArray& ids);

// Appends a new entity to DB's current space; "\nERROR" on the command line
// when the append fails. 3 when the current space cannot be opened for write,
// otherwise the append's status. The entity stays open for the caller.
int AddToCurrentSpace(AcDbEntity* entity, AcDbDatabase* db);

// Every layer of the working database unlocked, thawed and on.
void ShowAllLayers();
// The layers in LAYERIDS on, every other layer off.
void SwitchLayers(const AcDbObjectIdArray& layerIds);

// Erases the entity of ID and makes ID null. 0 also for an entity that was
// erased already (ID kept); otherwise the status of the open or the erase.
int EraseEntity(AcDbObjectId& id);

// (width, height) of TEXT at SIZE in the text style STYLEID (the working
// database's current style when null); (0, 0) when the style cannot be read.
AcGeVector2d GetTextExtents(const ACHAR* text, double size, AcDbObjectId styleId);

// Writes the chain (starting with the application's 1001 item) as OBJ's
// extended data, registering the application in the working database first
// when needed (and erasing that registration again when the write is
// refused). 51 without the 1001 start, 45 when OBJ is not open for write,
// otherwise setXData's status. The chain stays the caller's.
int SetXDataWithRegApp(AcDbObject* obj, const resbuf* chain);

// The vertices of PLINE except spline control vertices, in order, appended
// to VERTICES; the array's length. In a database they are opened for read
// (the caller closes them) and the walk stops at the first that fails to
// open; in none they are the polyline's own.
int Get2dPolylineVertices(const AcDb2dPolyline* pline, AcArray<AcDb2dVertex*>& vertices);
// Appends the positions of the same vertices, in the polyline's own
// coordinates (z its elevation); their number. Nothing is left open.
int Get2dPolylinePoints(const AcDb2dPolyline* pline, AcGePoint3dArray& points);
// The same in world coordinates: where the vertices lie for every other
// entity, a mirrored polyline's (normal (0, 0, -1)) at the opposite x and z.
int Get2dPolylineWorldPoints(const AcDb2dPolyline* pline, AcGePoint3dArray& points);

// The plane of a lightweight or 2-D polyline: its unit normal and its
// elevation, counted along the normal.
struct PolylinePlane {
    AcGeVector3d normal;
    double elevation = 0.0;
    // The height it lies at in the world: a polyline stored mirrored (normal
    // (0, 0, -1), as other programs often store it) lies at minus its
    // elevation (one tilted out of plan: the height of its plane's point
    // nearest the origin).
    double Height() const { return elevation * normal.z; }
};
// The plane of ENTITY, a lightweight or 2-D polyline; none for any other entity.
std::optional<PolylinePlane> GetPolylinePlane(const AcDbEntity* entity);

// A new lightweight polyline (in no database, the caller's) with the 2-D
// polyline's vertices, bulges, widths, closed flag, elevation, properties and
// extended data. 3 without vertices; the status of the first vertex that
// cannot be read or written; OUT is null on failure.
int Convert2dPolylineToLw(const AcDb2dPolyline* source, AcDbPolyline*& out);

// Appends the groups OBJ belongs to (found through its persistent reactors),
// open for read: the caller closes them. The array's length.
int GetEntityGroups(const AcDbObject* obj, AcArray<AcDbGroup*>& groups);
