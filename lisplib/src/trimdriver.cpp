#include "trimdriver.h"

#include <map>
#include <set>
#include <string>

#include "curvefunctionsupport.h"
#include "db/adsname.h"
#include "db/database.h"
#include "db/dictionary.h"
#include "db/group.h"
#include "dbroutines.h"
#include "ed/print.h"
#include "ed/selset.h"
#include "ed/statusbar.h"
#include "selectsetpacker.h"
#include "trimhandlers.h"
#include "viewroutines.h"

namespace {

// Adds ENTITY (in no database) to the current space and closes it; deleted
// when that fails. The status.
int AddNewEntity(AcDbEntity* entity, AcDbObjectId& id, TrimChanges& changes) {
    const int es = AddToCurrentSpace(entity, acdbHostApplicationServices()->workingDatabase());
    if (es != Acad::eOk) {
        delete entity;
        return es;
    }
    id = entity->objectId();
    changes.added.append(id);
    entity->close();
    return 0;
}

// Erases or unerases the object; what cannot be opened is left.
void SetErased(AcDbObjectId id, bool erasing) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite, true) != Acad::eOk) return;
    object->erase(erasing);
    object->close();
}

// The ids the flags erase, in order.
AcDbObjectIdArray EraseList(const TrimmedResult& result, AcDbObjectId boundaryId, int flags) {
    AcDbObjectIdArray ids;
    if (flags & kEraseInside) ids.append(result.insideIds);
    if (flags & kEraseCrossing) ids.append(result.crossingIds);
    if (flags & kEraseOutside) ids.append(result.outsideIds);
    if (flags & kEraseBoundary) ids.append(boundaryId);
    return ids;
}

// Whether every entity can be opened for write (each closed again at once);
// the first failure's status.
int CheckErasable(const AcDbObjectIdArray& ids) {
    for (AcDbObjectId id : ids) {
        AcDbEntity* entity = nullptr;
        if (Acad::ErrorStatus es = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite)) return es;
        entity->close();
    }
    return 0;
}

// Erases the entities in order; the first failure's status stops it.
int EraseAll(const AcDbObjectIdArray& ids, TrimChanges& changes) {
    for (AcDbObjectId id : ids) {
        AcDbEntity* entity = nullptr;
        Acad::ErrorStatus es = acdbOpenAcDbEntity(entity, id, AcDb::kForWrite);
        if (es != Acad::eOk) return es;
        es = entity->erase();
        entity->close();
        if (es != Acad::eOk) return es;
        changes.erased.append(id);
    }
    return 0;
}

// Sorts the entities of IDS into RESULT, the meter showing how far it got.
int SortEntities(const AcDbObjectIdArray& ids, const TrimBoundary& boundary, int flags, TrimmedResult& result) {
    EntityTrimHandler root(boundary, flags);
    acedSetStatusBarProgressMeter(L"裁剪中...", 0, ids.length());
    int es = 0;
    for (int i = 0; i < ids.length() && es == 0; ++i) {
        AcDbEntity* entity = nullptr;
        es = acdbOpenAcDbEntity(entity, ids[i], AcDb::kForRead);
        if (es == Acad::eOk) {
            es = root.Handle(entity, result);
            entity->close();
        }
        acedSetStatusBarProgressMeterPos(i + 1);
    }
    acedRestoreStatusBar();
    return es;
}

// A new anonymous group of the copies of GROUP's members, when every member
// was copied.
int CopyGroup(const AcDbObjectIdArray& members, const std::map<AcDbObjectId, AcDbObjectId>& copyOf,
              TrimChanges& changes) {
    auto* group = new AcDbGroup;
    for (AcDbObjectId member : members) {
        const auto found = copyOf.find(member);
        if (found == copyOf.end()) {
            delete group;
            return 0;
        }
        if (Acad::ErrorStatus es = group->append(found->second)) {
            delete group;
            return es;
        }
    }
    AcDbDictionary* groups = nullptr;
    Acad::ErrorStatus es = acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(groups, AcDb::kForWrite);
    if (es == Acad::eOk) {
        AcDbObjectId id;
        es = groups->setAt(L"*", group, id);
        groups->close();
        if (es == Acad::eOk) changes.added.append(id);
    }
    if (es == Acad::eOk) group->close();
    else delete group;
    return es;
}

// Adds the pieces (in no database) to the current space in order, appending
// their new ids; the pieces added leave the array, and one that failed is
// deleted. The first failure's status stops the walk.
int AppendPiecesToCurrentSpace(AcDbVoidPtrArray& pieces, AcDbObjectIdArray& ids, TrimChanges& changes) {
    int es = 0;
    int added = 0;
    for (; added < pieces.length() && es == 0; ++added) {
        AcDbObjectId id;
        es = AddNewEntity(static_cast<AcDbEntity*>(pieces[added]), id, changes);
        pieces[added] = nullptr;
        if (es == 0) ids.append(id);
    }
    if (added > 0) pieces.removeSubArray(0, added - 1);
    return es;
}

// Copies the entities to the current space, appending the copies' ids, and
// gives the copies a group of their own for every group whose members were
// all copied. The first failure's status.
int CopyEntitiesKeepingGroups(const AcDbObjectIdArray& sources, AcDbObjectIdArray& copies, TrimChanges& changes) {
    AcDbVoidPtrArray entities;
    CollectEntitiesOfClass(sources, AcDbEntity::desc(), entities);
    std::map<AcDbObjectId, AcDbObjectId> copyOf;
    int es = 0;
    for (void* p : entities) {
        const auto* source = static_cast<AcDbEntity*>(p);
        AcDbObjectId id;
        es = AddNewEntity(static_cast<AcDbEntity*>(source->clone()), id, changes);
        if (es != 0) break;
        copyOf[source->objectId()] = id;
        copies.append(id);
    }
    std::set<AcDbObjectId> groupsDone;
    for (void* p : entities) {
        if (es != 0) break;
        AcArray<AcDbGroup*> groups;
        GetEntityGroups(static_cast<AcDbEntity*>(p), groups);
        for (AcDbGroup* group : groups) {
            if (es == 0 && groupsDone.insert(group->objectId()).second) {
                AcDbObjectIdArray members;
                group->allEntityIds(members);
                es = CopyGroup(members, copyOf, changes);
            }
            group->close();
        }
    }
    for (void* p : entities) static_cast<AcDbEntity*>(p)->close();
    return es;
}

}  // namespace

TrimChanges::~TrimChanges() {
    if (kept_) return;
    for (int i = added.length(); i-- > 0;) SetErased(added[i], true);
    for (AcDbObjectId id : erased) SetErased(id, false);
}

int TrimByBoundary(const AcDbPolyline* boundary, int flags, AcDbObjectIdArray& out, TrimChanges& changes) {
    const TrimBoundary ring(boundary);
    AcDbExtents box;
    if (!ring.IsValid() || boundary->getGeomExtents(box) != Acad::eOk) return Acad::eInvalidInput;
    if (!IsExtentsInView(box)) ZoomExtents(box, 0.95);
    SelectSetPacker selection;
    if (selection.SelectCrossing(box.minPoint(), box.maxPoint(), nullptr) != SelectOk) return Acad::eInvalidInput;
    ads_name boundaryName = {0, 0};
    if (acdbGetAdsName(boundaryName, boundary->objectId()) == Acad::eOk) acedSSDel(boundaryName, selection.set);
    AcDbObjectIdArray ids;
    selection.GetObjectIds(ids);
    selection.Clear();

    TrimmedResult result;
    if (!ids.isEmpty()) {
        if (int es = SortEntities(ids, ring, flags, result)) return es;
    }
    const AcDbObjectIdArray erase = EraseList(result, boundary->objectId(), flags);
    if (int es = CheckErasable(erase)) return es;

    if (flags & kCopyInside) {
        if (int es = CopyEntitiesKeepingGroups(result.insideIds, out, changes)) return es;
    } else {
        out.append(result.insideIds);
    }
    if (flags & kAppendInsidePieces) {
        if (int es = AppendPiecesToCurrentSpace(result.insidePieces, out, changes)) return es;
    }
    if (flags & kAppendOutsidePieces) {
        AcDbObjectIdArray ignored;
        if (int es = AppendPiecesToCurrentSpace(result.outsidePieces, ignored, changes)) return es;
    }
    if (flags & kCopyBoundary) {
        AcDbObjectId id;
        if (int es = AddNewEntity(static_cast<AcDbEntity*>(boundary->clone()), id, changes)) return es;
        out.append(id);
    }
    if (!result.keptWhole.empty()) {
        std::wstring names;
        for (const std::wstring& name : result.keptWhole) names += (names.empty() ? L"" : L", ") + name;
        acutPrintf(L"\n有%d个块参照不能分解,整体保留: %s", static_cast<int>(result.keptWhole.size()), names.c_str());
    }
    return EraseAll(erase, changes);
}
