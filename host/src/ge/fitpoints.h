#pragma once
// The curve through a spline's fit points, for AcDbSpline and the fit-point
// constructor of AcGeNurbCurve3d.
#include "ge/arrays.h"
#include "ge/nurbcurve3d.h"
#include "ge/vector3d.h"

namespace cadhost {

// The clamped cubic through FITPOINTS, in order, as CAD programs make it from
// a spline's fit data: the fit points' parameters spaced by KNOTPARAM
// (chord length unless it names the square root of the chord or even
// spacing; a custom spacing is the chord's), their inner parameters the inner
// knots, and two control points more than fit points, set by the end
// tangents. A tangent given (not zero) gives its direction, one not given is
// estimated from the first or last five points (Akima's weights; along the
// chord between two points); either is as long as the fit points' chord
// length. A point equal to the one before is passed over. False, nothing
// set, for fewer than two distinct points or points that give no curve.
bool interpolateFitPoints(const AcGePoint3dArray& fitPoints, const AcGeVector3d& start, const AcGeVector3d& end,
                          AcGe::KnotParameterization knotParam, AcGeDoubleArray& knots,
                          AcGePoint3dArray& controlPoints);

// Whether a tangent of fit data is given: any of its parts not zero.
inline bool isGiven(const AcGeVector3d& tangent) { return tangent.x != 0.0 || tangent.y != 0.0 || tangent.z != 0.0; }

}  // namespace cadhost
