#pragma once
// The curve routines behind the library's curve functions: queries that stay
// exact far from the origin (asked again of an origin-shifted copy), the
// orientation and sides of lightweight polylines, splitting curves at
// parameters and converting 2-D polylines and splines to lightweight
// polylines with their arcs, widths, elevation, properties and extended data.
//
// Statuses are Acad::ErrorStatus values as integers. Entities made here are
// in no database and belong to the caller.
#include <memory>
#include <optional>

#include "db/entity.h"
#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "ge/arrays.h"
#include "ge/nurbcurve3d.h"
#include "ge/plane.h"

class GxLineString;

// The smallest chord tolerance the spline conversion samples with.
constexpr double kMinSampleTolerance = 1e-6;

// Where CURVE meets OTHER projected on PLANE, appended to POINTS (empty on
// entry). Far from the origin both are asked as copies shifted by CURVE's
// shift and the points moved back; eNullEntityPointer when no copy is made.
int ShiftedIntersectWithProjected(const AcDbEntity* curve, const AcDbEntity* other, AcDb::Intersect kind,
                                  const AcGePlane& plane, AcGePoint3dArray& points);
// The point at PARAM, always asked of the shifted copy and moved back.
int ShiftedPointAtParam(const AcDbCurve* curve, double param, AcGePoint3d& point);
// The parameter of each point, from the curve or else its shifted copy;
// points found neither way are passed over. The count appended.
int ShiftedParamsAtPoints(const AcDbCurve* curve, const AcGePoint3dArray& points, AcGeDoubleArray& params);
// The distance at each parameter, the same way.
int ShiftedDistsAtParams(const AcDbCurve* curve, const AcGeDoubleArray& params, AcGeDoubleArray& dists);
// The distance at each point, the same way.
int ShiftedDistsAtPoints(const AcDbCurve* curve, const AcGePoint3dArray& points, AcGeDoubleArray& dists);
// The distance at the point or parameter from the curve or else its shifted
// copy; false when neither gives one.
bool ShiftedDistAtPoint(const AcDbCurve* curve, const AcGePoint3d& point, double& dist);
bool ShiftedDistAtParam(const AcDbCurve* curve, double param, double& dist);

// The point straight above or below POINT (world coordinates) in the plane
// of a polyline with NORMAL and ELEVATION; POINT itself when that plane
// stands upright.
AcGePoint3d AtPolylineHeight(const AcGeVector3d& normal, double elevation, const AcGePoint3d& point);
// POINT, seen in plan, in the polyline's own coordinates: where its vertices are.
AcGePoint2d InPolylineCoordinates(const AcDbPolyline* polyline, const AcGePoint3d& point);
// 1 when the polyline runs counter-clockwise seen in plan, -1 clockwise, 0
// when it encloses no area (its arcs included).
int PolylineOrientation(const AcDbPolyline* polyline);
// Seen in plan: 1 inside the area the polyline encloses (an open one closed
// by its chord), -1 outside, 0 on the polyline; arcs included. Nothing for a
// polyline of fewer than two vertices or a point that cannot be placed.
std::optional<int> PointSideOfPolyline(const AcDbPolyline* polyline, const AcGePoint3d& point);

// The normal, thickness, properties, linetype generation and extended data
// of SOURCE on TARGET (open for write), so that TARGET's vertices, written in
// SOURCE's own coordinates, lie where SOURCE's lie; the first failing status.
int TakeOverPolylineSettings(AcDbPolyline* target, const AcDbPolyline* source);
int TakeOverPolylineSettings(AcDb2dPolyline* target, const AcDb2dPolyline* source);

// Splits at the ascending parameters, appending the pieces to PIECES only
// when every piece was made: lightweight and 2-D polylines keep their arcs,
// widths, elevation, properties, linetype generation and extended data;
// splines keep the height of their first control point; other curves are
// split by the platform.
int SplitCurveAtParams(const AcDbCurve* curve, const AcGeDoubleArray& params, AcDbVoidPtrArray& pieces);

// A spline-fit 2-D polyline as a simple one through its generated vertices,
// the curve the user sees and its parameters run along, with its plane,
// properties and extended data; null when it cannot be read.
std::unique_ptr<AcDb2dPolyline> AlongGeneratedVertices(const AcDb2dPolyline* fitted);
// A new lightweight polyline from a 2-D polyline (a spline-fit one through
// its generated vertices), with its properties and extended data. OUT is
// null when the conversion fails; when only copying properties or extended
// data fails OUT holds the polyline and the caller deletes it.
int LwPolylineFrom2dPolyline(const AcDb2dPolyline* polyline2d, AcDbPolyline*& out);
// Writes the line string into TARGET, a 2-D polyline in no database.
int WriteLineStringTo2dPolyline(const GxLineString& line, AcDb2dPolyline* target);
// The spline as a NURBS curve (the caller's); 1 when its data cannot be read.
int SplineToNurbCurve(const AcDbSpline* spline, AcGeNurbCurve3d*& out);
// A lightweight polyline through the spline's sample points, each chord
// within TOLERANCE (at least kMinSampleTolerance) of the spline; a closed
// spline gives a closed polyline without a repeated closing vertex.
int SplineToLwPolyline(const AcDbSpline* spline, double tolerance, AcDbPolyline*& out);
// A new polyline through the points, or null.
AcDbPolyline* MakeLwPolyline(const AcGePoint2d* first, const AcGePoint2d* last, double elevation, bool closed);
AcGePoint2dArray ToPoint2dArray(const AcGePoint3dArray& points);
// Reverses a polyline open for write in place: vertices, widths and bulges.
int ReverseLwPolyline(AcDbPolyline* polyline);

// Writes all of FROM's extended data onto TO (open for write), registering
// applications as needed; 0 when FROM has none.
int CopyXData(const AcDbObject* from, AcDbObject* to);
