#pragma once
// Walking a curve once from its start, for sampling at a rising series of
// distances in time proportional to its pieces and the points asked.
#include <memory>

#include "db/entity.h"
#include "ge/point3d.h"

class CurveWalk {
public:
    virtual ~CurveWalk() = default;
    virtual double Length() const = 0;
    // The point at DIST along the curve, clamped to [0, Length()]; each
    // distance asked must not be below the one asked before.
    virtual AcGePoint3d PointAt(double dist) = 0;
};

// A walk along a lightweight or 2-D polyline or a spline given by its NURBS
// data; null for any other curve, or one whose data cannot be read, which is
// then asked distance by distance.
std::unique_ptr<CurveWalk> WalkAlong(const AcDbCurve* curve);
