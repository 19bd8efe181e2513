// Building terrain models from drawing entities.
#include "db/entity.h"
#include "dem.h"
#include "demparser.h"
#include "dtmsource.h"
#include "ed/print.h"
#include "guarded.h"
#include "pointconversion.h"
#include "selectsetpacker.h"
#include "terrainstatus.h"

int GxDemParser_KVT::BuildDem(const AcDbObjectIdArray& ids, GxDem& model) {
    return Guarded(kNoModel, [&] {
        GxDemSource source;
        for (const AcDbObjectId& id : ids) {
            AcDbEntity* entity = nullptr;
            if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
            // ParseEntity's status is not checked, so entities that are not terrain add nothing
            // and are passed over.
            ParseEntity(entity, &source);
            entity->close();
        }
        const bool prepared = source.Prepare();
        // Conflicts are reported only when Prepare succeeded.
        if (prepared && source.ConflictingRepeats() > 0)
            acutPrintf(L"\n%d terrain point(s) lie where another lies with a different elevation: the first given is used.",
                       source.ConflictingRepeats());
        // Fewer than three points make no triangle. The model is cleared so that it keeps no
        // triangles from an earlier build.
        if (!prepared || source.numberofpoints < 3) {
            model.Clear();
            return kNoModel;
        }
        return model.Triangulate(&source, "cpznQ") ? 0 : kNoModel;
    });
}

int GxDemParser_KVT::BuildDemInPolygon(const AcGePoint2dArray& polygon, GxDem& model, const resbuf* filter) {
    return Guarded(kNoModel, [&] {
        AcGePoint3dArray corners;
        // The polygon's corners get z 0 for the crossing-polygon selection.
        Point2dArrayTo3d(polygon, 0.0, corners);
        resbuf* ownFilter = filter ? nullptr : BuildFilter(kGxAllTerrain);
        if (!filter && !ownFilter) return kNoModel;
        SelectSetPacker selection;
        const int selected = selection.SelectCrossingPolygon(corners, filter ? filter : ownFilter);
        // Only a filter built here is released, and it is released whether or not the selection
        // succeeded; the caller's filter stays the caller's.
        acutRelRb(ownFilter);
        if (selected != SelectOk) return kNoModel;
        AcDbObjectIdArray ids;
        // The status of GetObjectIds is not checked; an empty ids gives BuildDem no points, so
        // kNoModel.
        selection.GetObjectIds(ids);
        return BuildDem(ids, model);
    });
}
