// (GetZ points flag corner1 corner2 layers factor): the points with their
// ground elevations, optionally labelled in the drawing.
#include <algorithm>
#include <cmath>

#include "cmdgetz.h"
#include "commands.h"
#include "db/database.h"
#include "ed/print.h"
#include "ed/sysvars.h"
#include "guarded.h"
#include "lisp/lispapi.h"
#include "lispargs.h"
#include "selectsetpacker.h"

namespace {

bool IsFinite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The label height: "TEXTSIZE", or 2.5 when it cannot be read or is no
// height a label could have.
double LabelHeight() {
    resbuf size{};
    if (acedGetVar(L"TEXTSIZE", &size) != RTNORM || size.restype != RTREAL) return 2.5;
    const double height = size.resval.rreal;
    if (Cmd_GetZ::IsLabelHeight(height)) return height;
    acutPrintf(L"\nTEXTSIZE %g 不宜作标注字高, 改用 2.5", height);
    return 2.5;
}

}  // namespace

int GetZ(resbuf* args) {
    // The answer is given once: the list, or nil on failure (an exception
    // included, which no answer was given for).
    constexpr int kFailed = RTERROR;
    const int answered = Guarded(kFailed, [&] {
        AcGePoint3dArray points;
        short flag = 0;
        AcGePoint3d corner1, corner2;
        CString layers;
        double factor = 0;
        if (!RbUnpackArgs(args, {{RbListPoints3d, &points}, {RTSHORT, &flag}, {RT3DPOINT, &corner1},
                                 {RT3DPOINT, &corner2}, {RTSTR, &layers}, {RTREAL, &factor}}))
            return acedRetNil();
        if (!std::isfinite(factor) || !IsFinite(corner1) || !IsFinite(corner2) ||
            std::any_of(points.begin(), points.end(), [](const AcGePoint3d& p) { return !IsFinite(p); })) {
            acutPrintf(L"\nGetZ: 点、窗口角点和比例须为有限的数值");
            return acedRetNil();
        }

        Cmd_GetZ command;
        command.m_scaleFactor = factor;
        command.m_parser.SetLayers(layers);
        RbListGuardian filter(command.m_parser.BuildFilter(kGxAllTerrain));
        SelectSetPacker packer;
        AcDbObjectIdArray ids;
        // Nothing selected, a cancelled selection or no model: no elevations
        // at all, which the caller must be able to tell from ground heights.
        if (packer.SelectCrossing(corner1, corner2, filter.head) != SelectOk) return acedRetNil();
        packer.GetObjectIds(ids);
        if (command.ComputeElevations(ids, points) != 0) return acedRetNil();
        // Nothing written and nothing answered that is not a number.
        if (!ScaledElevationsFinite(points, factor)) return acedRetNil();

        const double height = flag != 0 ? LabelHeight() : 2.5;
        AcDbObjectIdArray written;
        for (AcGePoint3d& p : points) {
            if (flag != 0)
                command.m_parser.CreateElevationPoint(p, factor, height, written,
                                                      acdbHostApplicationServices()->workingDatabase());
            p.z *= factor;
        }
        RbListGuardian result(Point3dArrayToRbList(points));
        return acedRetList(result.head);
    });
    return answered == kFailed ? acedRetNil() : answered;
}
