#pragma once
// Orientation of three points, position of a point against a triangle, and the
// height of a triangle's plane.
#include "ge/point3d.h"

// 1 when a, b, c run clockwise, -1 when counter-clockwise, 0 when they are
// collinear within tol.
int ThreePointOrientation(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c,
                          const AcGeTol& tol = AcGeContext::gTol);

// Position of point against the triangle p0 p1 p2 (either orientation):
// 1 inside, 0 on an edge, -1 outside. code tells where, as for
// ClassifyPointInCcwTriangle.
int ClassifyPointInTriangle(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2,
                            const AcGePoint2d& point, int& code, const AcGeTol& tol = AcGeContext::gTol);

// Position of point against the counter-clockwise triangle p0 p1 p2: 1 inside
// (code 1), 0 on an edge, -1 outside. On an edge code adds 4 for edge p1-p2, 8
// for p2-p0 and 2 for p0-p1 (a corner has the codes of both its edges);
// outside it is -12, -10 or -6 for the edge the point lies farthest beyond.
int ClassifyPointInCcwTriangle(const AcGePoint2d& p0, const AcGePoint2d& p1, const AcGePoint2d& p2,
                               const AcGePoint2d& point, int& code, const AcGeTol& tol = AcGeContext::gTol);

// The z at (point.x, point.y) of the plane through the three corners; false,
// with z unchanged, when the triangle stands vertical in plan.
bool PlaneZAt(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint2d& point,
              double& z);
