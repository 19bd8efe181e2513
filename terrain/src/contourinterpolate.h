#pragma once
// Intermediate contours between two contour polylines: the routines behind
// the AutoLISP function ContourInterpolate.
#include "db/entity.h"
#include "db/polyline.h"
#include "ge/point2d.h"
#include "ge/point3d.h"

// More intermediate contours than this in one call are refused.
constexpr int kMaxInterpolatedContours = 10000;
// More vertices than this in all the intermediate contours of one call are
// refused (each contour has at most as many as the two given ones together).
constexpr double kMaxInterpolatedVertices = 1e7;

// A new polyline (the caller's, in no database) between the two contours at
// elevation Z, with FIRST's properties, closed when either contour is; null
// when the start points lie at one height, a contour is neither kind of
// polyline, a vertex list is empty or the vertices cannot be written.
AcDbPolyline* InterpolateContour(const AcDbCurve* first, const AcDbCurve* second, double z);

// The position in [FIRST, LAST) (not empty) of the point nearest POINT in
// plan; of equally near points the first.
const AcGePoint3d* NearestVertex(const AcGePoint3d* first, const AcGePoint3d* last, const AcGePoint2d& point);

// Makes the polyline's vertices the x and y of [FIRST, LAST) with no bulges,
// opens it and sets its elevation. The last vertex's status; on failure the
// polyline's changes are cancelled.
int WritePoints3dToLwPolyline(AcDbPolyline* polyline, const AcGePoint3d* first, const AcGePoint3d* last,
                              double elevation);
