#pragma once
// Points of a drawing arc in world coordinates.
#include <cmath>
#include <numbers>

#include "db/circle.h"
#include "ge/matrix3d.h"

// The start point, the point halfway along and the end point of the arc. Its
// angles run counter-clockwise about its normal from its plane's x axis.
inline void GetArcPoints(const AcDbArc& arc, AcGePoint3d& start, AcGePoint3d& middle, AcGePoint3d& end) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(arc.normal());
    const auto pointAt = [&](double angle) {
        return arc.center() + AcGeVector3d(std::cos(angle), std::sin(angle), 0.0).transformBy(toWorld) * arc.radius();
    };
    const double from = arc.startAngle();
    double to = arc.endAngle();
    if (to <= from) to += kTwoPi;
    start = pointAt(from);
    middle = pointAt((from + to) / 2.0);
    end = pointAt(to);
}
