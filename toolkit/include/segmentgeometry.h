#pragma once
// Routines on the two kinds of line-string segment, straight segments and
// circular arcs: bulges, segment areas, parameters of points (0 at the start,
// 1 at the end) and intersections.
#include "ge/arrays.h"
#include "ge/circarc2d.h"
#include "ge/lineseg2d.h"

// tan of a quarter of the included angle, negative for a clockwise arc.
double ArcBulge(const AcGeCircArc2d& arc);
// The area between the arc and its chord.
double ArcSegmentArea(const AcGeCircArc2d& arc);
// The centroid of the area between the arc and its chord.
AcGePoint2d ArcSegmentCentroid(const AcGeCircArc2d& arc);

// The fraction of the arc's sweep at which point lies; false when it is off the arc.
bool ArcParamAtPoint(const AcGeCircArc2d& arc, const AcGePoint2d& point, double& param,
                     const AcGeTol& tol = AcGeContext::gTol);
// ArcParamAtPoint for every point, in order; false with params empty as soon
// as one point is off the arc.
bool ArcParamsAtPoints(const AcGeCircArc2d& arc, const AcGePoint2dArray& points, AcGeDoubleArray& params,
                       const AcGeTol& tol = AcGeContext::gTol);
// Appends the points where the arc meets the linear entity; returns how many (0, 1 or 2).
int ArcLineIntersections(const AcGeCircArc2d& arc, const AcGeLinearEnt2d& line, AcGePoint2dArray& points);

// The segment parameter of point; false when it is off the segment.
bool LineParamAtPoint(const AcGeLineSeg2d& line, const AcGePoint2d& point, double& param,
                      const AcGeTol& tol = AcGeContext::gTol);
// LineParamAtPoint for every point, in order; false with params empty as soon
// as one point is off the segment.
bool LineParamsAtPoints(const AcGeLineSeg2d& line, const AcGePoint2dArray& points, AcGeDoubleArray& params,
                        const AcGeTol& tol = AcGeContext::gTol);
// Appends the point where the two meet, or the two ends of their common part
// when they are collinear and overlap; returns how many points (0, 1 or 2).
int LineLineIntersections(const AcGeLinearEnt2d& first, const AcGeLinearEnt2d& second, AcGePoint2dArray& points,
                          const AcGeTol& tol = AcGeContext::gTol);

// Appends the parameters on first (a line segment or an arc) of the points
// where it meets second (a linear entity or an arc), in the order the points
// were found; returns how many were appended. tol serves only between two
// straight entities; the rest uses the global tolerance.
int GetSegmentIntersectionParams(const AcGeCurve2d& first, const AcGeCurve2d& second, AcGeDoubleArray& params,
                                 const AcGeTol& tol = AcGeContext::gTol);
