#pragma once
// Lifting plane points and transformations into space.
#include "ge/arrays.h"
#include "ge/matrix2d.h"
#include "ge/matrix3d.h"

// out holds (x, y, z) for every point.
void Point2dArrayTo3d(const AcGePoint2dArray& points, double z, AcGePoint3dArray& out);
// out holds (x, y, zValues[i]) for every point; false, with out empty, when
// there are fewer z values than points.
bool Point2dArrayTo3dWithZ(const AcGePoint2dArray& points, const AcGeDoubleArray& zValues, AcGePoint3dArray& out);
// The transformation of space that acts on the plane z = 0 as the 2-D matrix
// acts on the plane and keeps the z axis.
AcGeMatrix3d& Matrix2dTo3d(const AcGeMatrix2d& matrix, AcGeMatrix3d& out);
