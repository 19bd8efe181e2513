/*
 * Database helpers built on the open-and-close object model. Most functions open what they need,
 * work on it and close it before returning. GetSymbolTable, Get2dPolylineVertices and
 * GetEntityGroups instead hand open objects to the caller, who must close them. 2-D polyline
 * vertices are gathered by collectVertices, opened by id when the polyline is database-resident
 * and taken from the iterator otherwise, and the callers release them with closeVertices. Layer
 * changes go through forEachLayer on the working database. Most entry points return an
 * Acad::ErrorStatus as an int, with eOutOfMemory as Guarded's fallback.
 */
#include "dbroutines.h"

#include <algorithm>
#include <memory>

#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/polyline2d.h"
#include "ed/print.h"
#include "ge/matrix3d.h"
#include "gi/textstyle.h"
#include "guarded.h"
#include "lispargs.h"

namespace {

// Opens DB's table of records of RECORDCLASS for read.
template <class Table>
AcDbSymbolTable* openTable(AcDbDatabase* db) {
    Table* table = nullptr;
    // The table comes back open for read; the caller closes it.
    return db->getSymbolTable(table, AcDb::kForRead) == Acad::eOk ? table : nullptr;
}

// Walks the working database's layers, each open for write.
template <class F>
void forEachLayer(F change) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbLayerTable* table = nullptr;
    // Nothing happens when there is no working database or its layer table can't be opened for
    // write.
    if (!db || db->getLayerTable(table, AcDb::kForWrite) != Acad::eOk) return;
    std::unique_ptr<AcDbLayerTableIterator> it;
    {
        AcDbLayerTableIterator* raw = nullptr;
        table->newIterator(raw, true, true);
        it.reset(raw);
    }
    for (; !it->done(); it->step(true, true)) {
        AcDbLayerTableRecord* layer = nullptr;
        // A record that can't be opened for write is skipped, and the remaining layers are still
        // changed.
        if (it->getRecord(layer, AcDb::kForWrite) != Acad::eOk) continue;
        change(*layer);
        layer->close();
    }
    // The iterator is released while the table is still open, then the table is closed.
    it.reset();
    table->close();
}

// The vertices Get2dPolylineVertices reads; the status tells whether the walk
// read them all (the status of the open that failed otherwise).
Acad::ErrorStatus collectVertices(const AcDb2dPolyline* pline, AcArray<AcDb2dVertex*>& vertices) {
    // A polyline without an object id is not in a database. Its vertices can't be opened by id, so
    // the iterator's entities are used as they are, and nothing is closed later.
    const bool inDatabase = !pline->objectId().isNull();
    std::unique_ptr<AcDbObjectIterator> it(pline->vertexIterator());
    for (it->start(); !it->done(); it->step()) {
        AcDb2dVertex* vertex = nullptr;
        if (inDatabase) {
            // The first failed open ends the walk with its status. Vertices opened before it stay
            // in VERTICES, still open.
            if (Acad::ErrorStatus es = pline->openVertex(vertex, it->objectId(), AcDb::kForRead)) return es;
        } else {
            vertex = AcDb2dVertex::cast(it->entity());
            if (!vertex) continue;
        }
        // Spline control vertices are left out, and are closed at once if they were opened.
        if (vertex->vertexType() == AcDb::k2dSplineCtlVertex) {
            if (inDatabase) vertex->close();
            continue;
        }
        vertices.append(vertex);
    }
    return Acad::eOk;
}

// Closes the vertices collectVertices opened.
void closeVertices(const AcDb2dPolyline* pline, const AcArray<AcDb2dVertex*>& vertices) {
    // Vertices of a polyline outside a database were never opened, so they are not closed.
    if (pline->objectId().isNull()) return;
    for (AcDb2dVertex* v : vertices) v->close();
}

Acad::ErrorStatus copyVertices(const AcArray<AcDb2dVertex*>& vertices, AcDbPolyline& out) {
    for (int i = 0; i < vertices.length(); ++i) {
        const AcDb2dVertex& v = *vertices[i];
        const AcGePoint3d p = v.position();
        // Vertex i is added at index i, in order, and the position's z is dropped. The first
        // failing add returns its status.
        if (Acad::ErrorStatus es = out.addVertexAt(static_cast<unsigned>(i), AcGePoint2d(p.x, p.y), v.bulge(),
                                                   v.startWidth(), v.endWidth()))
            return es;
    }
    return Acad::eOk;
}

// Erases the registration of APP in DB, made a moment ago.
void unregisterApp(AcDbDatabase* db, const ACHAR* app) {
    AcDbRegAppTable* table = nullptr;
    if (!db || db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk) return;
    AcDbSymbolTableRecord* record = nullptr;
    // The record is looked up by name and opened for write so it can be erased.
    if (table->getAt(app, record, AcDb::kForWrite) == Acad::eOk) {
        record->erase();
        record->close();
    }
    table->close();
}

}  // namespace

AcDbSymbolTable* GetSymbolTable(AcRxClass* recordClass, AcDbDatabase* db) {
    // The table type is chosen by comparing RECORDCLASS with each record class's descriptor. A
    // null database or an unlisted class gives null.
    return Guarded<AcDbSymbolTable*>(nullptr, [&]() -> AcDbSymbolTable* {
        if (!db) return nullptr;
        if (recordClass == AcDbBlockTableRecord::desc()) return openTable<AcDbBlockTable>(db);
        if (recordClass == AcDbDimStyleTableRecord::desc()) return openTable<AcDbDimStyleTable>(db);
        if (recordClass == AcDbLayerTableRecord::desc()) return openTable<AcDbLayerTable>(db);
        if (recordClass == AcDbLinetypeTableRecord::desc()) return openTable<AcDbLinetypeTable>(db);
        if (recordClass == AcDbTextStyleTableRecord::desc()) return openTable<AcDbTextStyleTable>(db);
        if (recordClass == AcDbRegAppTableRecord::desc()) return openTable<AcDbRegAppTable>(db);
        if (recordClass == AcDbUCSTableRecord::desc()) return openTable<AcDbUCSTable>(db);
        if (recordClass == AcDbViewTableRecord::desc()) return openTable<AcDbViewTable>(db);
        if (recordClass == AcDbViewportTableRecord::desc()) return openTable<AcDbViewportTable>(db);
        return nullptr;
    });
}

int GetSymbolIds(AcRxClass* recordClass, const AcArray<CString>& names, AcDbObjectIdArray& ids) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        for (const CString& name : names) {
            // The table is opened afresh for each name and closed after the lookup.
            AcDbSymbolTable* table = GetSymbolTable(recordClass, acdbHostApplicationServices()->workingDatabase());
            Acad::ErrorStatus es = Acad::eInvalidInput;
            AcDbObjectId id;
            if (table) {
                es = table->getAt(name, id);
                table->close();
            }
            // Any name that can't be found empties IDS, including ids the caller had put there,
            // and returns that status. A table that won't open gives eInvalidInput. An empty NAMES
            // list returns eOk and leaves IDS unchanged.
            if (es != Acad::eOk) {
                ids.removeAll();
                return static_cast<int>(es);
            }
            ids.append(id);
        }
        return static_cast<int>(Acad::eOk);
    });
}

int AddToCurrentSpace(AcDbEntity* entity, AcDbDatabase* db) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        AcDbBlockTableRecord* space = nullptr;
        if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk || !space)
            return static_cast<int>(Acad::eInvalidInput);
        // An entity that can't be appended gets a printed error, and its status is returned.
        const Acad::ErrorStatus es = space->appendAcDbEntity(entity);
        if (es != Acad::eOk) acutPrintf(L"\nERROR");
        space->close();
        return static_cast<int>(es);
    });
}

void ShowAllLayers() {
    Guarded(false, [] {
        forEachLayer([](AcDbLayerTableRecord& layer) {
            // Every layer is unlocked, thawed and turned on.
            layer.setIsLocked(false);
            layer.setIsFrozen(false);
            layer.setIsOff(false);
        });
        return true;
    });
}

void SwitchLayers(const AcDbObjectIdArray& layerIds) {
    Guarded(false, [&] {
        forEachLayer([&layerIds](AcDbLayerTableRecord& layer) {
            const bool listed = std::find(layerIds.begin(), layerIds.end(), layer.objectId()) != layerIds.end();
            // Listed layers are turned on and all others off; freeze and lock states are left
            // alone.
            layer.setIsOff(!listed);
        });
        return true;
    });
}

int EraseEntity(AcDbObjectId& id) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        AcDbEntity* entity = nullptr;
        const Acad::ErrorStatus opened = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite);
        // An entity that was already erased counts as success, and ID is kept. After a fresh
        // erase, ID is set to null.
        if (opened == Acad::eWasErased) return static_cast<int>(Acad::eOk);
        if (opened != Acad::eOk) return static_cast<int>(opened);
        const Acad::ErrorStatus erased = entity->erase();
        if (erased != Acad::eOk) {
            // A failed erase cancels the open so the entity is not saved in a half-changed state.
            entity->cancel();
            return static_cast<int>(erased);
        }
        entity->close();
        id.setNull();
        return static_cast<int>(Acad::eOk);
    });
}

AcGeVector2d GetTextExtents(const ACHAR* text, double size, AcDbObjectId styleId) {
    return Guarded(AcGeVector2d(0, 0), [&] {
        // A null style falls back to the working database's current text style.
        if (styleId.isNull()) {
            AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
            if (db) styleId = db->textstyle();
        }
        AcGiTextStyle style;
        if (fromAcDbTextStyle(style, styleId) != Acad::eOk) return AcGeVector2d(0, 0);
        style.setTextSize(size);
        style.loadStyleRec();
        const AcGePoint2d extents = style.extents(text, true, -1, false, nullptr);
        return AcGeVector2d(extents.x, extents.y);
    });
}

int SetXDataWithRegApp(AcDbObject* obj, const resbuf* chain) {
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        // The chain must begin with a 1001 group, whose string names the application.
        if (!chain || chain->restype != 1001) return static_cast<int>(Acad::eInvalidResBuf);
        if (!obj) return static_cast<int>(Acad::eInvalidInput);
        if (!obj->isWriteEnabled()) return static_cast<int>(Acad::eNotOpenForWrite);
        const ACHAR* app = chain->resval.rstring;
        AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
        AcDbRegAppTable* table = nullptr;
        bool known = false;
        if (db && db->getRegAppTable(table, AcDb::kForRead) == Acad::eOk) {
            known = table->has(app);
            table->close();
        }
        // The application is registered only when the working database, not necessarily OBJ's,
        // lacks it.
        const bool registered = !known && acdbRegApp(app) == RTNORM;
        const Acad::ErrorStatus es = obj->setXData(chain);
        // A refused write leaves no registration of its own behind.
        if (es != Acad::eOk && registered) unregisterApp(db, app);
        return static_cast<int>(es);
    });
}

int Get2dPolylineVertices(const AcDb2dPolyline* pline, AcArray<AcDb2dVertex*>& vertices) {
    return Guarded(vertices.length(), [&] {
        // collectVertices' status is ignored. After a failed open, the vertices opened before it
        // are still returned, and the caller must close them.
        if (pline) collectVertices(pline, vertices);
        return vertices.length();
    });
}

int Get2dPolylinePoints(const AcDb2dPolyline* pline, AcGePoint3dArray& points) {
    return Guarded(0, [&] {
        AcArray<AcDb2dVertex*> vertices;
        Get2dPolylineVertices(pline, vertices);
        for (AcDb2dVertex* v : vertices) points.append(v->position());
        // Each vertex is closed once its position has been copied.
        if (pline) closeVertices(pline, vertices);
        return vertices.length();
    });
}

int Get2dPolylineWorldPoints(const AcDb2dPolyline* pline, AcGePoint3dArray& points) {
    return Guarded(0, [&] {
        const int first = points.length();
        const int n = Get2dPolylinePoints(pline, points);
        // Positions are in the polyline's own plane. A normal other than Z rotates the points this
        // call appended into world coordinates; with a Z normal they already match.
        if (pline && !pline->normal().isEqualTo(AcGeVector3d::kZAxis)) {
            const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(pline->normal());
            for (int i = first; i < points.length(); ++i) points[i].transformBy(toWorld);
        }
        return n;
    });
}

std::optional<PolylinePlane> GetPolylinePlane(const AcDbEntity* entity) {
    // Both polyline kinds give a unit normal and their elevation; any other entity gives nullopt.
    if (const auto* polyline = AcDbPolyline::cast(entity))
        return PolylinePlane{polyline->normal().normal(), polyline->elevation()};
    if (const auto* polyline = AcDb2dPolyline::cast(entity))
        return PolylinePlane{polyline->normal().normal(), polyline->elevation()};
    return std::nullopt;
}

int Convert2dPolylineToLw(const AcDb2dPolyline* source, AcDbPolyline*& out) {
    // OUT is cleared before any work, so every failure leaves it null.
    out = nullptr;
    return Guarded<int>(Acad::eOutOfMemory, [&] {
        if (!source) return static_cast<int>(Acad::eInvalidInput);
        AcArray<AcDb2dVertex*> vertices;
        Acad::ErrorStatus es = collectVertices(source, vertices);
        auto lw = std::make_unique<AcDbPolyline>(static_cast<unsigned>(vertices.length()));
        // A polyline with no usable vertices gives eInvalidInput.
        if (es == Acad::eOk && vertices.isEmpty()) es = Acad::eInvalidInput;
        if (es == Acad::eOk) es = copyVertices(vertices, *lw);
        // The vertices are closed on every path before a failure is returned.
        closeVertices(source, vertices);
        if (es != Acad::eOk) return static_cast<int>(es);

        lw->setClosed(source->isClosed());
        lw->setElevation(source->elevation());
        lw->setPropertiesFrom(source, true);
        RbListGuardian xdata(source->xData());
        // Xdata is copied through SetXDataWithRegApp so its application gets registered. A failure
        // there does not fail the conversion.
        if (xdata.head && lw->isWriteEnabled()) SetXDataWithRegApp(lw.get(), xdata.head);
        // The caller owns the new polyline, which is not in any database.
        out = lw.release();
        return static_cast<int>(Acad::eOk);
    });
}

int GetEntityGroups(const AcDbObject* obj, AcArray<AcDbGroup*>& groups) {
    return Guarded(groups.length(), [&] {
        if (!obj) return groups.length();
        // Each persistent reactor's id is opened as a group. Transient reactors give a null id and
        // non-group objects fail to open, so both are skipped. The groups that open stay open for
        // read, and the caller closes them.
        for (void* reactor : *obj->reactors()) {
            const AcDbObjectId id = acdbIsPersistentReactor(reactor) ? acdbPersistentReactorObjectId(reactor)
                                                                      : AcDbObjectId();
            AcDbGroup* group = nullptr;
            if (acdbOpenObject(group, id, AcDb::kForRead) == Acad::eOk) groups.append(group);
        }
        return groups.length();
    });
}
