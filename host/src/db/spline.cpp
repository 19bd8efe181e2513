/*
 * Keeps a spline entity's NURBS definition and its optional fit data, and builds curve geometry
 * from them. Setting fit data or a fit point refits the control points and knots through fitNurbs,
 * while setting NURBS data or a control point changes them directly; each of these, and
 * transformBy, passes the write-open check and clears asRead_. geometry() builds the
 * AcGeNurbCurve3d once per set of NURBS data and keeps it, with extents found from it, until that
 * data changes; extents, path and plane all go through it. pieceBetween cuts a parameter range
 * into a new open spline, joining two trimmed spans when a closed one wraps.
 */
#include "db/spline.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "curvepath.h"
#include "ge/fitpoints.h"
#include "ge/nurbcurve3d.h"
#include "planargeometry.h"
#include "setter.h"

ACDB_DEFINE_MEMBERS(AcDbSpline, AcDbCurve)

AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& controlPoints,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double controlPtTol,
                       double knotTol) {
    setNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol, knotTol);
}

Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& controlPoints, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double controlPtTol, double knotTol) {
    // A spline of degree p with n control points needs n + p + 1 knots: degree 3 with 4 points
    // takes 8; a rational one also needs one weight per control point.
    if (degree < 1 || controlPoints.length() < degree + 1 || knots.length() != controlPoints.length() + degree + 1 ||
        (rational && weights.length() != controlPoints.length()))
        return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    asRead_.reset();
    degree_ = degree;
    rational_ = rational;
    closed_ = closed;
    periodic_ = periodic;
    controlPoints_ = controlPoints;
    knots_ = knots;
    // Weights are kept only for a rational spline, so a non-rational one compares with empty
    // weights in geometry()'s cache and reports none from getNurbsData.
    weights_ = rational ? weights : AcGeDoubleArray();
    controlPtTol_ = controlPtTol;
    knotTol_ = knotTol;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& controlPtTol, double& knotTol) const {
    if (controlPoints_.isEmpty()) return Acad::eNotApplicable;
    degree = degree_;
    rational = rational_;
    closed = closed_;
    periodic = periodic_;
    controlPoints = controlPoints_;
    knots = knots_;
    weights = weights_;
    controlPtTol = controlPtTol_;
    knotTol = knotTol_;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getControlPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= controlPoints_.length()) return Acad::eInvalidIndex;
    point = controlPoints_[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setControlPointAt(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= controlPoints_.length()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    asRead_.reset();
    controlPoints_[index] = point;
    return Acad::eOk;
}

double AcDbSpline::weightAt(int index) const {
    return rational_ && index >= 0 && index < weights_.length() ? weights_[index] : 1.0;
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent) {
    // Without an explicit flag, the fit counts as closed when the first and last fit points
    // coincide within isEqualTo's tolerance.
    return setFitData(fitPoints, degree, fitTolerance, startTangent, endTangent,
                      fitPoints.length() >= 2 && fitPoints.first().isEqualTo(fitPoints.last()));
}

Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fitPoints, int degree, double fitTolerance,
                                         const AcGeVector3d& startTangent, const AcGeVector3d& endTangent,
                                         bool closed, AcGe::KnotParameterization knotParam) {
    if (fitPoints.length() < 2 || degree < 1) return Acad::eInvalidInput;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    asRead_.reset();
    fitPoints_ = fitPoints;
    fitDegree_ = degree;
    knotParam_ = knotParam;
    fitTolerance_ = fitTolerance;
    startTangent_ = startTangent;
    endTangent_ = endTangent;
    closed_ = closed;
    // Control points and knots are rebuilt from the new fit points at once, so the NURBS data
    // match the fit data on return.
    fitNurbs();
    return Acad::eOk;
}

void AcDbSpline::fitNurbs() {
    AcGePoint3dArray through = fitPoints_;
    // A closed fit is interpolated through a copy with the first point repeated at the end, unless
    // it already ends there; fitPoints_ keep the points as given.
    if (closed_ && through.first() != through.last()) through.append(through.first());
    AcGeDoubleArray knots;
    AcGePoint3dArray controls;
    cadhost::interpolateFitPoints(through, startTangent_, endTangent_, knotParam_, knots, controls);
    // The fitted curve is cubic and non-rational whatever fitDegree_ holds; fitDegree_ is only
    // reported back by getFitData.
    degree_ = 3;
    controlPoints_ = controls;
    knots_ = knots;
    weights_.setLogicalLength(0);
    rational_ = false;
    periodic_ = false;
}

Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fitPoints, int& degree, double& fitTolerance,
                                         bool& tangentsExist, AcGeVector3d& startTangent,
                                         AcGeVector3d& endTangent) const {
    if (fitPoints_.isEmpty()) return Acad::eNotApplicable;
    fitPoints = fitPoints_;
    degree = fitDegree_;
    fitTolerance = fitTolerance_;
    tangentsExist = cadhost::isGiven(startTangent_) || cadhost::isGiven(endTangent_);
    startTangent = startTangent_;
    endTangent = endTangent_;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::getFitPointAt(int index, AcGePoint3d& point) const {
    if (index < 0 || index >= fitPoints_.length()) return Acad::eInvalidIndex;
    point = fitPoints_[index];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::setFitPointAt(int index, const AcGePoint3d& point) {
    if (index < 0 || index >= fitPoints_.length()) return Acad::eInvalidIndex;
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    asRead_.reset();
    fitPoints_[index] = point;
    fitNurbs();
    return Acad::eOk;
}

// ---- geometry ----

using cadhost::CurvePath;

namespace {

std::unique_ptr<AcGeNurbCurve3d> nurbsOf(int degree, bool rational, const AcGePoint3dArray& controlPoints,
                                         const AcGeDoubleArray& knots, const AcGeDoubleArray& weights) {
    if (controlPoints.isEmpty()) return nullptr;
    auto nurbs = rational ? std::make_unique<AcGeNurbCurve3d>(degree, AcGeKnotVector(knots), controlPoints, weights)
                          : std::make_unique<AcGeNurbCurve3d>(degree, AcGeKnotVector(knots), controlPoints);
    return nurbs->isValid() ? std::move(nurbs) : nullptr;
}

}  // namespace

std::shared_ptr<const AcGeNurbCurve3d> AcDbSpline::geometry() const {
    const Geometry* g = geometry_.get();
    // The cached curve is reused only while every piece of NURBS data matches what it was built
    // from; any difference rebuilds it.
    if (g && g->degree == degree_ && g->rational == rational_ && g->controlPoints == controlPoints_ &&
        g->knots == knots_ && g->weights == weights_)
        return g->curve;
    std::shared_ptr<const AcGeNurbCurve3d> curve = nurbsOf(degree_, rational_, controlPoints_, knots_, weights_);
    // A null curve is cached too, so invalid data are not rebuilt on each call; replacing the
    // record also drops the extents kept on the old one.
    geometry_ = std::make_shared<const Geometry>(
        Geometry{degree_, rational_, controlPoints_, knots_, weights_, curve});
    return curve;
}

Acad::ErrorStatus AcDbSpline::getGeomExtents(AcDbExtents& extents) const {
    // Called so that geometry_ is current, which ties the extents kept below to the present NURBS
    // data.
    geometry();
    std::optional<std::pair<Acad::ErrorStatus, AcDbExtents>>& kept = geometry_->extents;
    if (!kept) {
        AcDbExtents found;
        const Acad::ErrorStatus es = AcDbCurve::getGeomExtents(found);
        // The status is kept with the extents, so a failure is also answered from the cache until
        // the data change.
        kept.emplace(es, found);
    }
    if (kept->first == Acad::eOk) extents = kept->second;
    return kept->first;
}

void AcDbSpline::getGeomPath(CurvePath& path) const {
    const std::shared_ptr<const AcGeNurbCurve3d> cached = geometry();
    if (!cached) return;
    std::unique_ptr<AcGeNurbCurve3d> nurbs(cached->copy());
    const double start = nurbs->startParam(), end = nurbs->endParam();
    path.append(std::move(nurbs), start, end, start, 1.0);
    path.setClosed(closed_);
}

Acad::ErrorStatus AcDbSpline::getPlane(AcGePlane& plane, AcDb::Planarity& planarity) const {
    CurvePath path;
    getGeomPath(path);
    if (path.isEmpty()) return Acad::eNotApplicable;
    cadhost::planeThrough({controlPoints_.begin(), controlPoints_.end()}, path.pointAt(path.startParam()), plane,
                          planarity);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& xform) {
    if (Acad::ErrorStatus es = assertWriteEnabled()) return es;
    // Points and tangents are moved directly; the NURBS data are not refitted from the moved fit
    // points.
    asRead_.reset();
    for (AcGePoint3d& p : controlPoints_) p = xform * p;
    for (AcGePoint3d& p : fitPoints_) p = xform * p;
    startTangent_ = xform * startTangent_;
    endTangent_ = xform * endTangent_;
    return Acad::eOk;
}

namespace {

// The NURBS data of one clamped span of a spline.
struct SplineSpan {
    int degree = 0;
    bool rational = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots, weights;
};

// Trims a copy, leaving WHOLE untouched, and copies the knot vector into a plain array as the
// AcDbSpline constructor takes it.
SplineSpan spanOf(const AcGeNurbCurve3d& whole, double from, double to) {
    AcGeNurbCurve3d nurbs = whole;
    nurbs.hardTrimByParams(from, to);
    SplineSpan span;
    bool periodic = false;
    AcGeKnotVector knots;
    nurbs.getDefinitionData(span.degree, span.rational, periodic, knots, span.controlPoints, span.weights);
    for (int i = 0; i < knots.length(); ++i) span.knots.append(knots[i]);
    return span;
}

// TAIL appended to HEAD where HEAD ends and TAIL starts (the same point): the
// joint keeps the degree's multiplicity, so the curve passes through it
// unchanged; TAIL's knots and weights are carried on from HEAD's.
void appendSpan(SplineSpan& head, const SplineSpan& tail) {
    // Worked case, degree 3: head knots 0,0,0,0,1,1,1,1 and tail knots 0,0,0,0,1,1,1,1 give shift
    // 1; head drops one end knot, leaving 0,0,0,0,1,1,1, then gains the tail's knots after its
    // first four, shifted: 2,2,2,2. Seven control points (the tail's first is the joint, skipped)
    // with eleven knots keep n + p + 1.
    const int p = head.degree;
    const double shift = head.knots.last() - tail.knots.first();
    head.knots.setLogicalLength(head.knots.length() - 1);
    for (int i = p + 1; i < tail.knots.length(); ++i) head.knots.append(tail.knots[i] + shift);
    const bool rational = head.rational || tail.rational;
    auto weightAt = [](const SplineSpan& s, int i) { return s.rational ? s.weights[i] : 1.0; };
    if (rational && !head.rational)
        for (int i = 0; i < head.controlPoints.length(); ++i) head.weights.append(1.0);
    // Scaling all the tail's weights by one factor leaves its rational curve unchanged and makes
    // its first weight equal the head's last, so the shared joint keeps one weight.
    const double scale = weightAt(head, head.controlPoints.length() - 1) / weightAt(tail, 0);
    for (int i = 1; i < tail.controlPoints.length(); ++i) {
        head.controlPoints.append(tail.controlPoints[i]);
        if (rational) head.weights.append(weightAt(tail, i) * scale);
    }
    head.rational = rational;
}

}  // namespace

// Returns a new spline the caller takes, open and not periodic, or null when the NURBS data give
// no valid curve, when TO runs past the end of an open spline, or when it wraps more than once
// round a closed one.
AcDbCurve* AcDbSpline::pieceBetween(double from, double to) const {
    std::unique_ptr<AcGeNurbCurve3d> nurbs = nurbsOf(degree_, rational_, controlPoints_, knots_, weights_);
    if (!nurbs) return nullptr;
    const double start = nurbs->startParam(), end = nurbs->endParam();
    if (to > end && !closed_) return nullptr;
    SplineSpan span = spanOf(*nurbs, from, std::min(to, end));
    // The part of TO beyond the end, carried back to the start: with start 1 and end 5, TO 6 gives
    // rest 2, one unit into the curve.
    const double rest = to - (end - start);
    // A wrap within a small tolerance, scaled by the length and the start, is ignored, so no
    // near-zero-length tail is appended.
    if (to > end && rest > start + 1e-10 * ((end - start) + std::fabs(start))) {
        if (rest > end) return nullptr;
        appendSpan(span, spanOf(*nurbs, start, rest));
    }
    return new AcDbSpline(span.degree, span.rational, false, false, span.controlPoints, span.knots, span.weights);
}
