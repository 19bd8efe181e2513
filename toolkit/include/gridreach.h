#pragma once
// Whether a square grid laid over a boundary can be computed exactly enough.
#include "ge/context.h"
#include "ge/point2d.h"

// Coordinates up to this (in absolute value) keep products of four of their
// differences below the largest double: the reach of the plane arithmetic
// (intersections, in-circle tests) that the plug-ins rely on.
constexpr double kMaxCoordinateReach = 1e75;

// True when the grid with the corners GRID and the spacing SPACING, laid over
// a boundary whose box has the corners BOX, can be computed exactly enough:
// every corner finite; no grid coordinate so large that products of four
// coordinates overflow; every node rounded by less than a millionth of a
// spacing, and by no more than the boundary's own coordinates (twice as far
// out) or the equal-point value of TOL.
bool IsGridExact(const AcGePoint2d grid[4], double spacing, const AcGePoint2d box[4],
                 const AcGeTol& tol = AcGeContext::gTol);
