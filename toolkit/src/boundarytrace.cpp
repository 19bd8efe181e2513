/*
 * Runs the BOUNDARY command at a plan point with command echo off, restores the echo setting, then
 * walks the entities created after the one that was last beforehand and appends the ids of those
 * that open as lightweight polylines. A non-empty boundary set is handed to the command through
 * its options.
 */
#include "boundarytrace.h"

#include "db/adsname.h"
#include "db/polyline.h"
#include "ed/command.h"
#include "ed/sysvars.h"

bool TraceBoundary(const AcGePoint2d& point, AcDbObjectIdArray& ids, const ads_name boundarySet) {
    ads_name last = {0, 0};
    // With no entity in the drawing, last stays zero so the walk below starts at the first entity.
    if (acdbEntLast(last) != RTNORM) last[0] = last[1] = 0;

    resbuf echo{};
    // When CMDECHO cannot be read as a short, 1 is restored afterwards.
    const short oldEcho = acedGetVar(L"CMDECHO", &echo) == RTNORM && echo.restype == RTSHORT ? echo.resval.rint : 1;
    resbuf quiet{};
    quiet.restype = RTSHORT;
    quiet.resval.rint = 0;
    acedSetVar(L"CMDECHO", &quiet);

    const ads_point p = {point.x, point.y, 0.0};
    const int rc = boundarySet && (boundarySet[0] || boundarySet[1])
                       ? acedCommand(RTSTR, L"BOUNDARY", RTSTR, L"A", RTSTR, L"B", RTSTR, L"N", RTPICKS,
                                     boundarySet, RTSTR, L"", RTSTR, L"", RTPOINT, p, RTSTR, L"", RTNONE)
                       : acedCommand(RTSTR, L"BOUNDARY", RTPOINT, p, RTSTR, L"", RTNONE);

    resbuf restored{};
    restored.restype = RTSHORT;
    restored.resval.rint = oldEcho;
    acedSetVar(L"CMDECHO", &restored);
    if (rc != RTNORM) return false;

    const int before = ids.length();
    ads_name entity;
    // A null start asks for the drawing's first entity; each entity found then becomes the start
    // of the next step.
    for (int found = acdbEntNext(last[0] || last[1] ? last : nullptr, entity); found == RTNORM;
         found = acdbEntNext(last, entity)) {
        AcDbObjectId id;
        AcDbPolyline* pline = nullptr;
        if (acdbGetObjectId(id, entity) == Acad::eOk && acdbOpenObject(pline, id, AcDb::kForRead) == Acad::eOk) {
            ids.append(id);
            pline->close();
        }
        last[0] = entity[0];
        last[1] = entity[1];
    }
    // True only when this call appended an id; ids already in the array are kept.
    return ids.length() > before;
}
