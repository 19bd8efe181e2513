#include "dem.h"

#include "triangle.h"

bool GxDem::GetElevationAt(const AcGePoint2d& point, double& z) const { return ComputeElevationAt(point, z); }

bool GxDem::ComputeElevationAt(const AcGePoint2d& point, double& z) const {
    const int triangle = LocateTriangle(*this, point, StartTriangleNear(point));
    if (triangle < 0) return false;
    AcGePoint3d corners[3];
    GetTriangleCorners(triangle, corners);
    return PlaneZAt(corners[0], corners[1], corners[2], point, z);
}

void GxDem::ComputeElevations(AcGePoint3dArray& points) const {
    int kept = 0;
    for (const AcGePoint3d& point : points) {
        double z = 0.0;
        if (ComputeElevationAt({point.x, point.y}, z)) points[kept++] = {point.x, point.y, z};
    }
    points.setLogicalLength(kept);
}

void GxDem::GetTriangleCorners(int triangle, AcGePoint3d corners[3]) const {
    for (int k = 0; k < 3; ++k) {
        const int point = trianglelist[3 * triangle + k];
        const double elevation = numberofpointattributes > 0 ? pointattributelist[point * numberofpointattributes] : 0.0;
        corners[k].set(pointlist[2 * point], pointlist[2 * point + 1], elevation);
    }
}
