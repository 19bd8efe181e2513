#pragma once
// Spot heights as (x, y, z) triples, added to a terrain source and
// triangulated into a model as the terrain parser does it.
#include <vector>

#include "dem.h"
#include "dtmsource.h"

struct Point3 {
    double x, y, z;
};
using Points3 = std::vector<Point3>;

// Adds each point (x, y) to SOURCE with z as its elevation.
inline GxDemSource& AddSpotHeights(GxDemSource& source, const Points3& points) {
    for (const Point3& p : points) {
        const int index = source.AddPoint({p.x, p.y});
        source.pointattributelist[index] = p.z;
    }
    return source;
}

// A model of the points, prepared and triangulated.
inline bool Build(GxDem& model, const Points3& points) {
    GxDemSource source;
    return AddSpotHeights(source, points).Prepare() && model.Triangulate(&source, "cpznQ");
}
