/*
 * Lifts 2D points into 3D, with one z for all or a z per point, and turns a 2D transform into a 3D
 * one acting in the XY plane.
 */
#include "pointconversion.h"

void Point2dArrayTo3d(const AcGePoint2dArray& points, double z, AcGePoint3dArray& out) {
    out.setLogicalLength(points.length());
    for (int i = 0; i < points.length(); ++i) out[i].set(points[i].x, points[i].y, z);
}

bool Point2dArrayTo3dWithZ(const AcGePoint2dArray& points, const AcGeDoubleArray& zValues, AcGePoint3dArray& out) {
    // Extra z values are ignored; too few of them empty out and fail.
    if (zValues.length() < points.length()) {
        out.removeAll();
        return false;
    }
    out.setLogicalLength(points.length());
    for (int i = 0; i < points.length(); ++i) out[i].set(points[i].x, points[i].y, zValues[i]);
    return true;
}

AcGeMatrix3d& Matrix2dTo3d(const AcGeMatrix2d& matrix, AcGeMatrix3d& out) {
    AcGePoint2d origin;
    AcGeVector2d e0, e1;
    matrix.getCoordSystem(origin, e0, e1);
    // Maps the world axes onto the 2D matrix's coordinate system placed at z = 0, leaving Z as it
    // is, and returns out for chaining.
    return out.setToAlignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                  AcGeVector3d::kZAxis, AcGePoint3d(origin.x, origin.y, 0.0),
                                  AcGeVector3d(e0.x, e0.y, 0.0), AcGeVector3d(e1.x, e1.y, 0.0),
                                  AcGeVector3d::kZAxis);
}
