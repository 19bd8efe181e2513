// The terrain plug-in's AutoLISP functions Geo_Meshing2, ContourInterpolate
// and ConvergeSubarea on random boundaries, contours and seeds with extreme
// numbers (spacings, intervals, angles and coordinates from the tiny to the
// largest doubles, non-finite ones included), sometimes with appends failing
// part of the way: nothing crashes, hangs or leaks, and no object is left
// open by a call.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "cadhost/commands.h"
#include "cadhost/database.h"
#include "cadhost/session.h"
#include "cadhost/transcript.h"
#include "cadhost/view.h"
#include "commands.h"
#include "coordinates.h"
#include "db/adsname.h"
#include "db/blocktablerecord.h"
#include "db/database.h"
#include "db/polyline.h"
#include "ed/command.h"
#include "ed/selset.h"
#include "lisp/resbuf.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A number for a spacing, an interval or an angle: ordinary, extreme or not a number.
double Number(FuzzedDataProvider& data, double low, double high) {
    switch (data.ConsumeIntegralInRange(0, 3)) {
        case 0: return data.ConsumeFloatingPoint<double>();
        case 1: return data.PickValueInArray({kNaN, kInf, -kInf, 0.0, -0.0, std::numeric_limits<double>::max(),
                                              std::numeric_limits<double>::denorm_min(), 1e-300, 1e15, 1e78, 1e100,
                                              1e153, 1e154, 1e300, 1.5707963267948966});
        default: return data.ConsumeFloatingPointInRange(low, high);
    }
}

// A polyline of a few vertices about the origin, each coordinate scaled
// (from 1 to the largest doubles), at an elevation.
AcDbObjectId Polyline(FuzzedDataProvider& data, AcDbBlockTableRecord* space, double originX, double originY,
                      bool closed, double elevation) {
    auto* pline = new AcDbPolyline;
    const double scale = data.PickValueInArray({1.0, 1.0, 10.0, 1e6, 1e80, 1e150, 1e300});
    const int vertices = data.ConsumeIntegralInRange(0, 8);
    for (int v = 0; v < vertices; ++v) {
        const double x = originX + scale * (fuzz::Coordinate(data, 0.0));
        const double y = originY + scale * (fuzz::Coordinate(data, 0.0));
        pline->addVertexAt(static_cast<unsigned>(v), {x, y});
    }
    pline->setClosed(closed);
    pline->setElevation(elevation);
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, pline) != Acad::eOk) {
        delete pline;
        return id;
    }
    pline->close();
    return id;
}

resbuf* Name(AcDbObjectId id) {
    resbuf* rb = acutNewRb(RTENAME);
    acdbGetAdsName(rb->resval.rlname, id);
    return rb;
}

resbuf* Real(double value) {
    resbuf* rb = acutNewRb(RTREAL);
    rb->resval.rreal = value;
    return rb;
}

resbuf* Point(double x, double y) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = 0.0;
    return rb;
}

// Chains the buffers in order and calls FUNCTION with them.
void Call(int (*function)(resbuf*), const std::vector<resbuf*>& args) {
    for (size_t i = 0; i + 1 < args.size(); ++i) args[i]->rbnext = args[i + 1];
    function(args.front());
    acutRelRb(args.front());
}

// The plan span of a polyline, to keep the grids the fuzzer asks for small
// enough to run quickly (the refusals of huge ones are still reached).
double Span(AcDbObjectId id) {
    AcDbPolyline* pline = nullptr;
    if (acdbOpenObject(pline, id, AcDb::kForRead) != Acad::eOk) return 0.0;
    double low[2] = {kInf, kInf}, high[2] = {-kInf, -kInf};
    for (unsigned i = 0; i < pline->numVerts(); ++i) {
        AcGePoint2d p;
        pline->getPointAt(i, p);
        low[0] = std::min(low[0], p.x);
        low[1] = std::min(low[1], p.y);
        high[0] = std::max(high[0], p.x);
        high[1] = std::max(high[1], p.y);
    }
    pline->close();
    return (high[0] - low[0]) + (high[1] - low[1]);
}

void Meshing(FuzzedDataProvider& data, AcDbObjectId boundary, double originX, double originY) {
    const double angle = Number(data, 0.0, 1.6), spacing = Number(data, 1e-3, 1e3);
    const double cells = std::pow(Span(boundary) / spacing + 2, 2);
    if (cells > 2000 && cells < 1e7) return;  // slow, not extreme: left to the tests
    resbuf* layers = acutNewRb(RTSTR);
    layers->resval.rstring = acutNewString(data.ConsumeBool() ? L"" : L"*");
    std::vector<resbuf*> args = {Name(boundary), layers, Real(0.0), Real(angle), Real(spacing)};
    if (data.ConsumeBool())
        args.push_back(Point(fuzz::Coordinate(data, originX), fuzz::Coordinate(data, originY)));
    Call(Geo_Meshing2, args);
}

void Contours(FuzzedDataProvider& data, AcDbObjectId first, AcDbObjectId second, double z1, double z2) {
    const double interval = Number(data, 1e-3, 100.0);
    const double count = std::fabs(z2 - z1) / interval;
    if (count > 200 && count < 1e6) return;  // slow, not extreme: left to the tests
    Call(ContourInterpolate, {Name(first), Name(second), Real(interval)});
}

void Subareas(FuzzedDataProvider& data, AcDbObjectId boundary, double originX, double originY) {
    std::vector<resbuf*> args = {Name(boundary), acutNewRb(RTLB)};
    const int groups = data.ConsumeIntegralInRange(0, 3);
    for (int g = 0; g < groups; ++g) {
        args.push_back(acutNewRb(RTLB));
        const int seeds = data.ConsumeIntegralInRange(0, 6);
        for (int s = 0; s < seeds; ++s) {
            // Often a seed again, to repeat seeds.
            const double x = data.ConsumeBool() ? originX + data.ConsumeIntegralInRange(-3, 3)
                                                : fuzz::Coordinate(data, originX);
            const double y = data.ConsumeBool() ? originY + data.ConsumeIntegralInRange(-3, 3)
                                                : fuzz::Coordinate(data, originY);
            args.push_back(Point(x, y));
        }
        args.push_back(acutNewRb(RTLE));
    }
    args.push_back(acutNewRb(RTLE));
    Call(ConvergeSubarea, args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    cadhost::startSession();
    const bool survey = data.ConsumeBool();
    const double originX = survey ? fuzz::kOriginX : 0.0, originY = survey ? fuzz::kOriginY : 0.0;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    const AcDbObjectId boundary = Polyline(data, space, originX, originY, data.ConsumeBool(), 0.0);
    const double z1 = Number(data, -10.0, 10.0), z2 = Number(data, -10.0, 10.0);
    const AcDbObjectId first = Polyline(data, space, originX, originY, data.ConsumeBool(), z1);
    const AcDbObjectId second = Polyline(data, space, originX, originY, data.ConsumeBool(), z2);
    space->close();
    cadhost::showView(originX, originY, data.PickValueInArray({10.0, 100.0, 1e6}), 0);
    if (data.ConsumeBool()) cadhost::failAppend(Acad::eOutOfMemory, data.ConsumeIntegralInRange(0, 20));
    const int calls = data.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < calls; ++i) {
        switch (data.ConsumeIntegralInRange(0, 2)) {
            case 0: Meshing(data, boundary, originX, originY); break;
            case 1: Contours(data, first, second, z1, z2); break;
            default: Subareas(data, boundary, originX, originY); break;
        }
        if (!cadhost::openObjects().empty()) std::abort();
    }
    cadhost::clearDatabaseFaults();
    cadhost::endSession();
    cadhost::clearTranscript();
    cadhost::clearViewLog();
    cadhost::clearSentCommands();
    return 0;
}
