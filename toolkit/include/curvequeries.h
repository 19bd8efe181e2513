#pragma once
// Curve queries guarded against drawings far from the origin, where a query
// can fail: the query is made again, or at once, on a copy of the entity
// moved so that its plane's origin lies at the world origin, and the results
// are moved back. Beside them: sampling a curve at a fixed spacing and the
// vertices of a lightweight polyline.
#include <limits>
#include <memory>

#include "db/entity.h"
#include "db/polyline.h"
#include "ge/arrays.h"
#include "ge/matrix3d.h"

class CurveWalk;

// Beyond this, in any coordinate of its plane's origin, an entity is far
// from the origin.
constexpr double kFarOriginLimit = 1e7;
// The length GetCurveLength gives when no query gave one.
constexpr double kMissingLength = std::numeric_limits<double>::max();
// SampleCurve refuses to make more points than this.
constexpr int kMaxCurveSamples = 1000000;

bool IsFarFromOrigin(const AcDbEntity* entity);

// A copy of ENTITY (in no database; the caller deletes it) moved by the
// translation that takes its plane's origin to the world origin, which
// MATRIX receives; null when the entity has no plane or no copy is made.
AcDbEntity* GetOriginShiftedCopy(const AcDbEntity* entity, AcGeMatrix3d& matrix);

// The point at DIST along CURVE, always asked of the shifted copy and moved
// back: the query's status, eNullEntityPointer when no copy is made.
Acad::ErrorStatus ShiftedPointAtDist(const AcDbCurve* curve, double dist, AcGePoint3d& point);

// The curve's length, from the curve itself or else from its shifted copy;
// kMissingLength when neither gives one.
double GetCurveLength(const AcDbCurve* curve);

// Appends the points at distances 0, STEP, 2 STEP, ... along CURVE and the
// end point once (a closed curve's start point thus twice). A distance at
// which neither the curve nor its shifted copy gives a point is passed over.
// 0; a curve of negative length gives nothing. eInvalidInput, with nothing
// appended, for a step that is not positive, a curve whose length no query
// gives, or more than kMaxCurveSamples points.
int SampleCurve(const AcDbCurve* curve, double step, AcGePoint3dArray& points);
// SampleCurve in two steps, for a caller that weighs the length first: a
// polyline or spline is walked once for both.
class CurveSampler {
public:
    explicit CurveSampler(const AcDbCurve* curve);
    ~CurveSampler();
    // The length the samples are taken along; kMissingLength when no query
    // gives one.
    double Length() const { return length_; }
    // As SampleCurve; once.
    int Sample(double step, AcGePoint3dArray& points);

private:
    const AcDbCurve* curve_;
    std::unique_ptr<CurveWalk> walk_;
    double length_ = kMissingLength;
};
// The same as 2-D points, replacing POINTS' contents (left alone on failure).
int SampleCurve2d(const AcDbCurve* curve, double step, AcGePoint2dArray& points);

// Replaces POINTS' contents with the polyline's vertices in world
// coordinates; their number.
int GetLwPolylinePoints(const AcDbPolyline* pline, AcGePoint3dArray& points);

// Appends where ENTITY meets OTHER extended (AcDb::kExtendArg). When ENTITY
// is far from the origin both are asked as shifted copies (OTHER moved by
// ENTITY's shift) and the points moved back. The query's status;
// eNullEntityPointer when a copy is not made.
Acad::ErrorStatus ShiftedIntersectWith(const AcDbEntity* entity, const AcDbEntity* other, AcGePoint3dArray& points);
