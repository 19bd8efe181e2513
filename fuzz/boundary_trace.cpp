// BOUNDARY on random drawings: lines, rays, arcs, circles and polylines with
// bulges, degenerate ones included (repeated, collinear, overlapping and
// tangent pieces, huge, tiny and non-finite coordinates), picked at random
// points with and without a boundary set: nothing crashes, hangs or leaks,
// every polyline made is closed, and no object is left open.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "cadhost/commands.h"
#include "cadhost/database.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/circle.h"
#include "db/database.h"
#include "db/line.h"
#include "db/polyline.h"
#include "ed/command.h"
#include "ed/selset.h"

namespace {

// Coordinates cluster around a large, survey-sheet-like origin, where the view is also centred.
constexpr double kOriginX = 500000.0;
constexpr double kOriginY = 3400000.0;

// Mostly on a coarse grid (so that pieces meet, overlap and line up),
// sometimes an extreme or non-finite value.
double Coordinate(FuzzedDataProvider& data, double origin) {
    // Six of the ten cases fall on the grid: origin plus k times a step, k from −4 to 4 and the
    // step from the list; for example k = −3 with step 0.5 gives origin − 1.5. Other cases give
    // any double, values within 1e-9 of the origin, special values or offsets of up to ±100.
    switch (data.ConsumeIntegralInRange(0, 9)) {
        case 0: return data.ConsumeFloatingPoint<double>();
        case 1: return origin + data.ConsumeFloatingPointInRange(-1e-9, 1e-9);
        case 2: return data.PickValueInArray({std::numeric_limits<double>::quiet_NaN(),
                                              std::numeric_limits<double>::infinity(),
                                              std::numeric_limits<double>::max(), 0.0, 1e300, -1e-300});
        case 3: return origin + data.ConsumeFloatingPointInRange(-100.0, 100.0);
        default: return origin + data.ConsumeIntegralInRange(-4, 4) * data.PickValueInArray({1.0, 1e-6, 0.5, 1e6});
    }
}

AcGePoint3d Point(FuzzedDataProvider& data) {
    // x is taken first in its own statement, because the order in which arguments are evaluated is
    // unspecified, and the same input must always give the same point.
    const double x = Coordinate(data, kOriginX);
    return {x, Coordinate(data, kOriginY), 0.0};
}

AcDbEntity* Entity(FuzzedDataProvider& data) {
    switch (data.ConsumeIntegralInRange(0, 4)) {
        case 0: {
            const AcGePoint3d a = Point(data);
            return new AcDbLine(a, Point(data));
        }
        case 1: {
            auto* ray = new AcDbRay;
            ray->setBasePoint(Point(data));
            ray->setUnitDir({data.ConsumeFloatingPointInRange(-1.0, 1.0), data.ConsumeFloatingPointInRange(-1.0, 1.0), 0});
            return ray;
        }
        case 2: {
            const AcGePoint3d c = Point(data);
            // The radius ranges from tiny (1e-9) to huge (1e9); angles run from 0 to 7, a little
            // past a full turn.
            const double r = data.PickValueInArray({0.5, 1.0, 2.0, 1e-9, 1e9});
            return new AcDbArc(c, r, data.ConsumeFloatingPointInRange(0.0, 7.0), data.ConsumeFloatingPointInRange(0.0, 7.0));
        }
        case 3: return new AcDbCircle(Point(data), AcGeVector3d::kZAxis, data.PickValueInArray({0.5, 1.0, 2.0, 4.0}));
        default: {
            auto* pline = new AcDbPolyline;
            // Zero to six vertices, so polylines with no or one vertex also occur; half of the
            // segments are straight, with bulge 0.
            const int vertices = data.ConsumeIntegralInRange(0, 6);
            for (int v = 0; v < vertices; ++v) {
                const AcGePoint3d p = Point(data);
                pline->addVertexAt(static_cast<unsigned>(v), {p.x, p.y},
                                   data.ConsumeBool() ? 0.0 : data.ConsumeFloatingPointInRange(-2.0, 2.0));
            }
            pline->setClosed(data.ConsumeBool());
            return pline;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    cadhost::startSession();
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    ads_name set = {0, 0};
    // Creates an empty selection set, freed before the session ends.
    acedSSAdd(nullptr, nullptr, set);
    AcDbBlockTableRecord* space = nullptr;
    // The current space stays open for write while entities are added and is closed before
    // BOUNDARY runs.
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    const int entities = data.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < entities; ++i) {
        AcDbEntity* e = Entity(data);
        AcDbObjectId id;
        // An entity that was not appended does not belong to the database, so it is deleted here.
        if (space->appendAcDbEntity(id, e) != Acad::eOk) {
            delete e;
            continue;
        }
        e->close();
        ads_name name;
        // About half of the entities join the set that the first form of the command uses.
        if (data.ConsumeBool() && acdbGetAdsName(name, id) == Acad::eOk) acedSSAdd(name, set, set);
    }
    space->close();
    cadhost::showView(kOriginX, kOriginY, data.PickValueInArray({10.0, 100.0, 1e-6, 1e9}), 0);
    ads_name last = {0, 0};
    // Entities after this one are the ones BOUNDARY made; with an empty drawing, last stays zero
    // and the walk starts from the first entity.
    acdbEntLast(last);
    const int picks = data.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < picks; ++i) {
        const AcGePoint3d p = Point(data);
        const ads_point pt = {p.x, p.y, 0.0};
        if (data.ConsumeBool())
            acedCommand(RTSTR, L"BOUNDARY", RTSTR, L"A", RTSTR, L"B", RTSTR, L"N", RTPICKS, set, RTSTR, L"", RTSTR,
                        L"", RTPOINT, pt, RTSTR, L"", RTNONE);
        else
            acedCommand(RTSTR, L"BOUNDARY", RTPOINT, pt, RTSTR, L"", RTNONE);
    }
    // Every polyline made is closed.
    ads_name e;
    // Opening as a polyline fails for other kinds, so only polylines are checked for being closed.
    for (int rc = acdbEntNext(last[0] || last[1] ? last : nullptr, e); rc == RTNORM; rc = acdbEntNext(e, e)) {
        AcDbObjectId id;
        AcDbPolyline* made = nullptr;
        if (acdbGetObjectId(id, e) == Acad::eOk && acdbOpenObject(made, id, AcDb::kForRead) == Acad::eOk) {
            if (!made->isClosed()) std::abort();
            made->close();
        }
    }
    acedSSFree(set);
    // Any object still open after the commands ends the run as a failure.
    if (!cadhost::openObjects().empty()) std::abort();
    cadhost::endSession();
    // What the host keeps for tests would otherwise grow from run to run.
    cadhost::clearTranscript();
    cadhost::clearViewLog();
    cadhost::clearSentCommands();
    return 0;
}
