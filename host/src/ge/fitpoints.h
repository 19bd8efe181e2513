#pragma once
// The curve through a spline's fit points, for AcDbSpline and the fit-point
// constructor of AcGeNurbCurve3d.
#include "ge/arrays.h"
#include "ge/vector3d.h"

namespace cadhost {

// The clamped B-spline of degree DEGREE (less when there are too few points)
// through FITPOINTS, in order: chord-length parameters and knots by averaging.
// When both tangents are given (not zero) the curve leaves the first point
// along START and reaches the last along END. A point equal to the one before
// is passed over. False, nothing set, for fewer than two distinct points or
// points that give no curve.
bool interpolateFitPoints(int degree, const AcGePoint3dArray& fitPoints, const AcGeVector3d& start,
                          const AcGeVector3d& end, int& degreeOut, AcGeDoubleArray& knots,
                          AcGePoint3dArray& controlPoints);

}  // namespace cadhost
