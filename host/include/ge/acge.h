#pragma once
// The AcGe namespace: kinds of geometric entities.

namespace AcGe {
// The kind of a geometric entity, as AcGeEntity2d/3d::type() reports it.
enum EntityId {
    kEntity2d = 0,
    kEntity3d = 1,
    kCircArc2d = 10,
    kCircArc3d = 11,
    kCurve2d = 14,
    kCurve3d = 15,
    kLine2d = 18,
    kLine3d = 19,
    kLinearEnt2d = 20,
    kLinearEnt3d = 21,
    kLineSeg2d = 22,
    kLineSeg3d = 23,
    kRay2d = 26,
    kRay3d = 27,
    kSplineEnt3d = 34,
    kNurbCurve3d = 36,
};
}  // namespace AcGe
