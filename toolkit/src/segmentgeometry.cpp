/*
 * Provides geometry for the two kinds of 2D segment, lines and circular arcs: an arc's bulge,
 * segment area and centroid, the 0..1 parameter of a point on a segment, and the crossings of two
 * segments. GetSegmentIntersectionParams chooses a crossing routine by the kinds of its two curves
 * and gathers the crossing points. It then turns all of them into parameters on the first curve,
 * through the same per-point routines the public parameter functions use. When any point cannot be
 * placed on the first curve, it adds nothing at all.
 */
#include "segmentgeometry.h"

#include <cmath>
#include <memory>

namespace {

// The arc's angular extent, used as the divisor that maps angles to 0..1.
double Sweep(const AcGeCircArc2d& arc) { return arc.endAng() - arc.startAng(); }

// Fills params from the single-point routine; empties them at the first point it refuses.
template <class Curve, class ParamAtPoint>
bool ParamsAtPoints(const Curve& curve, const AcGePoint2dArray& points, AcGeDoubleArray& params,
                    const AcGeTol& tol, ParamAtPoint paramAtPoint) {
    // The array is sized first so that each parameter can be written in place. On a refusal the
    // array is emptied, so callers never see a partial result.
    params.setLogicalLength(points.length());
    for (int i = 0; i < points.length(); ++i) {
        if (!paramAtPoint(curve, points[i], params[i], tol)) {
            params.removeAll();
            return false;
        }
    }
    return true;
}

// A point at the segment's start or end (within tol) has the parameter 0 or 1.
template <class Segment>
bool EndParam(const Segment& segment, const AcGePoint2d& point, double& param, const AcGeTol& tol) {
    // Ends are matched first so that they get exactly 0 or 1, rather than a value computed from
    // the curve that rounding could push outside the range.
    if (point.isEqualTo(segment.startPoint(), tol)) {
        param = 0.0;
        return true;
    }
    if (point.isEqualTo(segment.endPoint(), tol)) {
        param = 1.0;
        return true;
    }
    return false;
}

// Appends the first count of p1, p2.
void AppendFound(int count, const AcGePoint2d& p1, const AcGePoint2d& p2, AcGePoint2dArray& points) {
    if (count >= 1) points.append(p1);
    if (count == 2) points.append(p2);
}

}  // namespace

// The bulge is the tangent of a quarter of the sweep, and it is negative for clockwise arcs. A
// semicircle with sweep pi gives tan(pi/4) = 1, and a quarter circle gives about 0.414.
double ArcBulge(const AcGeCircArc2d& arc) {
    // An arc keeps 0 < endAng - startAng <= 2pi: an end angle given below the
    // start angle is taken a full turn on.
    const double bulge = std::tan(Sweep(arc) / 4.0);
    return arc.isClockWise() ? -bulge : bulge;
}

double ArcSegmentArea(const AcGeCircArc2d& arc) {
    double area = 0.0;
    arc.area(0.0, Sweep(arc), area, AcGeContext::gTol);
    return area;
}

AcGePoint2d ArcSegmentCentroid(const AcGeCircArc2d& arc) {
    // The centroid of a circular segment lies on the radius through the arc's middle, at distance
    // 2(r sin(half sweep))^3 / (3 area). For a semicircle of radius 1 the area is pi/2, so the
    // distance is 4/(3pi), about 0.424.
    const double halfSweep = Sweep(arc) / 2.0;
    const AcGePoint2d middle = arc.evalPoint(arc.startAng() + halfSweep);
    const AcGeVector2d u = (middle - arc.center()).normal(AcGeContext::gTol);
    const double d = 2.0 * std::pow(arc.radius() * std::sin(halfSweep), 3) / (3.0 * ArcSegmentArea(arc));
    return arc.center() + u * d;
}

bool ArcParamAtPoint(const AcGeCircArc2d& arc, const AcGePoint2d& point, double& param, const AcGeTol& tol) {
    if (EndParam(arc, point, param, tol)) return true;
    double curveParam = 0.0;
    if (!arc.isOn(point, curveParam, tol)) return false;
    // The angle is measured from the start angle and divided by the sweep. With a start angle of 0
    // and a sweep of pi, a point at angle pi/2 gets 0.5.
    param = std::fabs(curveParam - arc.startAng()) / Sweep(arc);
    return true;
}

bool ArcParamsAtPoints(const AcGeCircArc2d& arc, const AcGePoint2dArray& points, AcGeDoubleArray& params,
                       const AcGeTol& tol) {
    return ParamsAtPoints(arc, points, params, tol, ArcParamAtPoint);
}

int ArcLineIntersections(const AcGeCircArc2d& arc, const AcGeLinearEnt2d& line, AcGePoint2dArray& points) {
    int count = 0;
    AcGePoint2d p1, p2;
    arc.intersectWith(line, count, p1, p2, AcGeContext::gTol);
    AppendFound(count, p1, p2, points);
    return count;
}

bool LineParamAtPoint(const AcGeLineSeg2d& line, const AcGePoint2d& point, double& param, const AcGeTol& tol) {
    // After the end check, the parameter is whatever the segment's own isOn reports.
    return EndParam(line, point, param, tol) || line.isOn(point, param, tol);
}

bool LineParamsAtPoints(const AcGeLineSeg2d& line, const AcGePoint2dArray& points, AcGeDoubleArray& params,
                        const AcGeTol& tol) {
    return ParamsAtPoints(line, points, params, tol, LineParamAtPoint);
}

int LineLineIntersections(const AcGeLinearEnt2d& first, const AcGeLinearEnt2d& second, AcGePoint2dArray& points,
                          const AcGeTol& tol) {
    AcGePoint2d crossing;
    // A single crossing gives one point. Parallel lines fall through to the overlap test, where
    // collinear overlapping lines give both ends of their shared part.
    if (first.intersectWith(second, crossing, tol)) {
        points.append(crossing);
        return 1;
    }
    AcGeLinearEnt2d* common = nullptr;
    if (!first.overlap(second, common, tol)) return 0;
    // The overlap entity is created by the library for the caller, and the owner deletes it on
    // every path below.
    const std::unique_ptr<AcGeLinearEnt2d> owner(common);
    AcGePoint2d start, end;
    if (!common->hasStartPoint(start) || !common->hasEndPoint(end)) return 0;
    points.append(start);
    points.append(end);
    return 2;
}

int GetSegmentIntersectionParams(const AcGeCurve2d& first, const AcGeCurve2d& second, AcGeDoubleArray& params,
                                 const AcGeTol& tol) {
    const bool firstIsLine = first.isKindOf(AcGe::kLineSeg2d);
    const bool firstIsArc = first.isKindOf(AcGe::kCircArc2d);
    // Only the first curve has to be a bounded line segment, because the second may be any linear
    // entity. Pairs of kinds not listed below yield no points and return 0.
    const bool secondIsLinear = second.isKindOf(AcGe::kLinearEnt2d);
    const bool secondIsArc = second.isKindOf(AcGe::kCircArc2d);
    AcGePoint2dArray points;
    if (firstIsLine && secondIsLinear) {
        LineLineIntersections(static_cast<const AcGeLinearEnt2d&>(first),
                              static_cast<const AcGeLinearEnt2d&>(second), points, tol);
    } else if (firstIsLine && secondIsArc) {
        ArcLineIntersections(static_cast<const AcGeCircArc2d&>(second), static_cast<const AcGeLinearEnt2d&>(first),
                             points);
    } else if (firstIsArc && secondIsLinear) {
        ArcLineIntersections(static_cast<const AcGeCircArc2d&>(first), static_cast<const AcGeLinearEnt2d&>(second),
                             points);
    } else if (firstIsArc && secondIsArc) {
        int count = 0;
        AcGePoint2d p1, p2;
        static_cast<const AcGeCircArc2d&>(first).intersectWith(static_cast<const AcGeCircArc2d&>(second), count,
                                                              p1, p2, AcGeContext::gTol);
        AppendFound(count, p1, p2, points);
    }
    if (points.isEmpty()) return 0;

    // Parameters are collected apart from params, so a failed conversion leaves the caller's array
    // untouched. A success appends to params rather than replacing it, and returns the number
    // added.
    AcGeDoubleArray found;
    const bool ok =
        firstIsLine
            ? LineParamsAtPoints(static_cast<const AcGeLineSeg2d&>(first), points, found, AcGeContext::gTol)
            : ArcParamsAtPoints(static_cast<const AcGeCircArc2d&>(first), points, found, AcGeContext::gTol);
    if (!ok) return 0;
    params.append(found);
    return found.length();
}
