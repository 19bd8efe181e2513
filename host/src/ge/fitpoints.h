#pragma once
// The curve through a spline's fit points, for AcDbSpline and the fit-point
// constructor of AcGeNurbCurve3d.
#include "ge/arrays.h"
#include "ge/vector3d.h"

namespace cadhost {

// The clamped B-spline of degree DEGREE (less when there are too few points)
// through FITPOINTS, in order: chord-length parameters and knots by averaging.
// When both tangents are given and the degree is above 1 the curve leaves the
// first point along START and reaches the last along END, whatever their
// lengths. A point equal to the one before is passed over. False, nothing
// set, for fewer than two distinct points or points that give no curve.
bool interpolateFitPoints(int degree, const AcGePoint3dArray& fitPoints, const AcGeVector3d& start,
                          const AcGeVector3d& end, int& degreeOut, AcGeDoubleArray& knots,
                          AcGePoint3dArray& controlPoints);

// Whether a tangent of fit data is given: any of its parts not zero.
inline bool isGiven(const AcGeVector3d& tangent) { return tangent.x != 0.0 || tangent.y != 0.0 || tangent.z != 0.0; }

// The same curve of degree TO when the clamped curve of degree FROM, KNOTS and
// CONTROLPOINTS is one Bezier segment of a lower degree (as
// interpolateFitPoints makes for too few points); unchanged otherwise.
void raiseBezierDegree(int from, int to, AcGeDoubleArray& knots, AcGePoint3dArray& controlPoints);

}  // namespace cadhost
