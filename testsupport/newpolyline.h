#pragma once
// NewPolyline: a lightweight polyline through given points, made for a test
// to add to a drawing or to work on alone.
#include <vector>

#include "db/polyline.h"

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
