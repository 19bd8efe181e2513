#pragma once
// NewPolyline: a lightweight polyline through given points, made for a test
// to add to a drawing or to work on alone.
#include <vector>

#include "db/polyline.h"
#include "ge/vector3d.h"

// The polyline through POINTS, closed or not, with BULGES for its first
// segments (0 for the others).
inline AcDbPolyline* NewPolyline(const std::vector<AcGePoint2d>& points, bool closed = false,
                                 const std::vector<double>& bulges = {}) {
    auto* polyline = new AcDbPolyline;
    for (size_t i = 0; i < points.size(); ++i)
        polyline->addVertexAt(static_cast<unsigned>(i), points[i], i < bulges.size() ? bulges[i] : 0.0);
    polyline->setClosed(closed);
    return polyline;
}

// The same polyline as seen in plan, stored as other programs often store
// it: with the normal (0, 0, -1), so that its own x runs against the
// world's, its arcs turn the other way in its own plane, and ELEVATION lies
// at world height -ELEVATION.
inline AcDbPolyline* NewMirroredPolyline(const std::vector<AcGePoint2d>& points, bool closed = false,
                                         const std::vector<double>& bulges = {}, double elevation = 0.0) {
    std::vector<AcGePoint2d> own;
    std::vector<double> ownBulges;
    for (const AcGePoint2d& p : points) own.emplace_back(-p.x, p.y);
    for (double b : bulges) ownBulges.push_back(-b);
    AcDbPolyline* polyline = NewPolyline(own, closed, ownBulges);
    polyline->setNormal(AcGeVector3d(0, 0, -1));
    polyline->setElevation(elevation);
    return polyline;
}
