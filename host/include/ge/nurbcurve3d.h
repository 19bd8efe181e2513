#pragma once
// AcGeNurbCurve3d: a non-uniform rational B-spline curve in space.
//
// A curve of degree p has n control points, n weights (all 1 when it is not
// rational) and n + p + 1 knots; its parameter runs from knot p to knot n, the
// knot values themselves. The knot vector need not be clamped; makeOpen()
// clamps it without changing the curve.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "ge/arrays.h"
#include "ge/curve3d.h"
#include "ge/knotvector.h"

namespace AcGe {
// How a curve through fit points spaces their parameters: by the chords
// between them, by the chords' square roots, or evenly.
enum KnotParameterization {
    kChord = 0,
    kSqrtChord = 1,
    kUniform = 2,
    kCustomParameterization = 15,
    kNotDefinedKnotParam = 16,
};
}  // namespace AcGe

class AcGeNurbCurve3d : public AcGeCurve3d {
public:
    AcGeNurbCurve3d() = default;
    // ISPERIODIC is accepted and not kept: the curve is evaluated from its
    // knots and control points as given.
    AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                    bool isPeriodic = false);
    AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                    const AcGeDoubleArray& weights, bool isPeriodic = false);
    // The cubic through FITPOINTS as CAD programs make it from fit data
    // (chord-length parameters, the inner ones the inner knots, two control
    // points more than fit points), leaving the first and reaching the last
    // along the tangents defined, or else along estimated ones. Too few
    // distinct points give an invalid curve. The fit tolerance is not used:
    // the curve passes through every point.
    AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                    const AcGeVector3d& endTangent, bool startTangentDefined = true, bool endTangentDefined = true,
                    const AcGeTol& fitTolerance = AcGeContext::gTol);

    AcGe::EntityId type() const override { return AcGe::kNurbCurve3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kNurbCurve3d || entType == AcGe::kSplineEnt3d || AcGeCurve3d::isKindOf(entType);
    }
    AcGeNurbCurve3d* copy() const override { return new AcGeNurbCurve3d(*this); }
    AcGeNurbCurve3d& transformBy(const AcGeMatrix3d& xfm) override;

    // Whether degree, knots, control points and weights fit together.
    bool isValid() const;
    int degree() const { return degree_; }
    int order() const { return degree_ + 1; }
    bool isRational() const { return rational_; }
    int numKnots() const { return knots_.length(); }
    const AcGeKnotVector& knots() const { return knots_; }
    int numControlPoints() const { return controlPoints_.length(); }
    AcGePoint3d controlPointAt(int index) const { return controlPoints_[index]; }
    AcGeNurbCurve3d& setControlPointAt(int index, const AcGePoint3d& point);
    double weightAt(int index) const { return weights_[index]; }
    // A curve here is never periodic; weights is empty for a non-rational curve.
    void getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                           AcGePoint3dArray& controlPoints, AcGeDoubleArray& weights) const;

    double startParam() const { return knots_[degree_]; }
    double endParam() const { return knots_[controlPoints_.length()]; }
    AcGePoint3d startPoint() const { return evalPoint(startParam()); }
    AcGePoint3d endPoint() const { return evalPoint(endParam()); }

    AcGePoint3d evalPoint(double param) const override;
    // The point and its first numDeriv derivatives (derivArray[0] is the first).
    AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const;
    double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    // The parameter at the given arc length from datumParam, forwards or
    // backwards; the curve's end when it is shorter.
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
                         double tol = AcGeContext::gTol.equalPoint()) const;
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(startParam(), endParam()); }
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

    // Points from fromParam to toParam, each chord within approxEps of the
    // curve, with their parameters. The tolerance is floored at 1e-9 of the
    // curve's size and the count capped (the host's cadhost::kMaxSamplePoints).
    void getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                         AcGeDoubleArray& paramArray) const;
    void getSamplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray) const;
    // The host's own: the box of the points getSamplePoints gives (up to
    // rounding), where a span whose control points lie within the box of
    // the spans' ends and the samples before it gives only its end.
    void getSampleBox(double fromParam, double toParam, double approxEps, AcGePoint3d& low, AcGePoint3d& high) const;

    // Inserts a knot without changing the curve; nothing happens outside the
    // open parameter range or where the knot is already there degree times.
    AcGeNurbCurve3d& insertKnot(double newKnot);
    // Two new curves (the caller owns them) meeting at param; a side that
    // would be empty is null.
    void getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const;
    AcGeNurbCurve3d& hardTrimByParams(double newStartParam, double newEndParam);
    // Joins the end to the start by a straight piece when they differ.
    AcGeNurbCurve3d& makeClosed();
    // Clamps the knot vector at both ends, leaving the curve as it is.
    AcGeNurbCurve3d& makeOpen();

private:
    bool pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const override;
    int findSpan(double param) const;
    // The length of the parameter range (1 for none): knot spans, lengths
    // and derivatives are worked out over it, so that the curve answers the
    // same whatever its knots' size and offset.
    double range() const;
    // The knot vector's tolerance, taken as a share of a range shorter than
    // 1, and the knots with it: where knots are told apart.
    double knotTolerance() const;
    AcGeKnotVector spanKnots() const;
    // getSamplePoints, but a span (its knot span's index) for which PASSOVER
    // is true gives only its end.
    void samplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                      AcGeDoubleArray& paramArray, const std::function<bool(int)>& passOver) const;
    // Splits at an inner parameter into the parts before and after it.
    void splitAt(double param, AcGeNurbCurve3d& before, AcGeNurbCurve3d& after) const;
    // The point at PARAM and its derivatives up to NUMDERIV with respect to
    // the parameter over the range: CURVE[k] is the k-th derivative, CURVE[0]
    // the point as a vector.
    void evaluate(double param, int numDeriv, AcGeVector3d* curve) const;
    // The length of the first of those derivatives.
    double speed(double param) const;
    // Arc length over [lo, hi] inside one knot span.
    double spanLength(double lo, double hi) const;
    // The arc length from the start to PARAM, through the table of lengths
    // at the distinct knots (made once, then kept until the curve changes).
    double lengthTo(double param) const;
    // The parameter at arc length S from the start.
    double paramAtLengthFromStart(double s) const;
    const std::vector<double>& knotLengths() const;
    void forgetLengths() { lengths_ = std::make_shared<LengthTable>(); }

    // Made when a length is first asked for, and shared by the copies made
    // since the curve last changed: a query on a copy fills it for all.
    struct LengthTable {
        std::vector<double> breaks;       // the distinct knots within the parameter range
        std::vector<double> knotLengths;  // arc length from the start to each of them
    };
    std::shared_ptr<LengthTable> lengths_ = std::make_shared<LengthTable>();
    int degree_ = 0;
    bool rational_ = false;
    AcGeKnotVector knots_;
    AcGePoint3dArray controlPoints_;
    AcGeDoubleArray weights_;
};
