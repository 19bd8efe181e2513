#pragma once
// The terrain model proper: a triangulation whose one point attribute is the
// elevation, answering elevations, contours and its boundary.
#include "dtm.h"
#include "ge/arrays.h"

class GxDem : public GxDtm {
public:
    GxDem() : GxDtm(1) {}

    // As ComputeElevationAt.
    virtual bool GetElevationAt(const AcGePoint2d& point, double& z) const;

    // The elevation at the point of the plane through the corners of the
    // triangle that holds it; false when the point lies off the model.
    bool ComputeElevationAt(const AcGePoint2d& point, double& z) const;
    // Sets the z of every point to the elevation under it and removes the
    // points that lie off the model, keeping the order of the others.
    void ComputeElevations(AcGePoint3dArray& points) const;
    // The triangle's corners in their counter-clockwise order, with their
    // elevations as z.
    void GetTriangleCorners(int triangle, AcGePoint3d corners[3]) const;
};
