/*
 * Checks the NURBS curve class on curves with known geometry: a rational quadratic unit circle,
 * the parabola y = x² as one Bezier span, and a clamped cubic. The tests cover evaluation and
 * derivatives, arc length and its inverse, knot insertion and splitting, clamping and closing, and
 * sampling within a chord tolerance together with its box. They also cover transforms and curves
 * through fit points against reference control points. Scaling or shifting the knots must leave
 * every answer unchanged apart from the parameter map.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <boost/math/constants/constants.hpp>

#include "ge/matrix3d.h"
#include "ge/nurbcurve3d.h"
#include "ge/sampling.h"

namespace {
using boost::math::double_constants::half_pi;
using boost::math::double_constants::pi;
using boost::math::double_constants::two_pi;

// The unit circle about the origin as a rational quadratic: nine control
// points on a square, corner weights sqrt(1/2), a quarter turn per knot span.
AcGeNurbCurve3d UnitCircle() {
    // A weight of cos 45° on each corner makes each quadratic span an exact quarter circle.
    const double w = std::sqrt(0.5);
    const AcGePoint3dArray points{{1, 0, 0},  {1, 1, 0},   {0, 1, 0},  {-1, 1, 0}, {-1, 0, 0},
                                  {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}};
    const AcGeDoubleArray weights{1, w, 1, w, 1, w, 1, w, 1};
    // Double interior knots give each span its own quarter, and the end knots repeated three times
    // (degree + 1) pin the curve to its first and last points; 9 points + 2 + 1 = 12 knots.
    const AcGeKnotVector knots(AcGeDoubleArray{0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1});
    return AcGeNurbCurve3d(2, knots, points, weights);
}

// The parabola y = x^2 for x in [0, 1] as a quadratic Bezier curve.
AcGeNurbCurve3d Parabola() {
    // With points (0,0), (0.5,0), (1,1) the span gives x = 2t(1−t)·0.5 + t² = t and y = t², so the
    // parameter equals x.
    return AcGeNurbCurve3d(2, AcGeKnotVector(AcGeDoubleArray{0, 0, 0, 1, 1, 1}),
                           AcGePoint3dArray{{0, 0, 0}, {0.5, 0, 0}, {1, 1, 0}});
}

// A clamped cubic with interior knots 1 and 2 over [0, 3].
AcGeNurbCurve3d Cubic() {
    // Six control points with degree 3 need 6 + 3 + 1 = 10 knots.
    return AcGeNurbCurve3d(3, AcGeKnotVector(AcGeDoubleArray{0, 0, 0, 0, 1, 2, 3, 3, 3, 3}),
                           AcGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {2, -1, 1}, {4, 3, 0}, {5, 0, 2}, {7, 1, 0}});
}

TEST(GeNurbCurve3d, RationalQuadraticCircle) {
    const AcGeNurbCurve3d circle = UnitCircle();
    ASSERT_TRUE(circle.isValid());
    EXPECT_TRUE(circle.isRational());
    EXPECT_TRUE(circle.isClosed());
    struct Case { double param; AcGePoint3d point; };
    const double r2 = std::sqrt(0.5);
    const Case cases[] = {
        {0, {1, 0, 0}}, {0.125, {r2, r2, 0}}, {0.25, {0, 1, 0}}, {0.5, {-1, 0, 0}}, {0.875, {r2, -r2, 0}},
        {1, {1, 0, 0}},
    };
    // At u = 0.125, the middle of the first span, symmetry puts the point exactly at 45°: (0.25 +
    // 0.5w)/(0.5 + 0.5w) = 0.7071.
    for (const auto& c : cases) EXPECT_LT(circle.evalPoint(c.param).distanceTo(c.point), 1e-12) << c.param;
    for (int i = 0; i <= 40; ++i) {
        const double u = i / 40.0;
        AcGeVector3dArray d;
        // The derivative count fills d with that many derivatives, first and then second.
        const AcGePoint3d p = circle.evalPoint(u, 2, d);
        ASSERT_EQ(d.length(), 2);
        EXPECT_NEAR(p.asVector().length(), 1.0, 1e-12) << u;
        // The tangent is perpendicular to the radius; the speed is steady
        // enough that its derivative points back towards the centre.
        EXPECT_NEAR(d[0].dotProduct(p.asVector()), 0.0, 1e-9) << u;
        // The cross product pointing to -z means counter-clockwise travel: at (1,0) the tangent
        // runs along +y, and (0,1,0) × (1,0,0) = (0,0,-1).
        EXPECT_TRUE(d[0].crossProduct(p.asVector()).dotProduct(AcGeVector3d::kZAxis) < 0) << u;
    }
    EXPECT_NEAR(circle.length(0, 1), two_pi, 1e-9);
    EXPECT_NEAR(circle.length(0.25, 0.5), half_pi, 1e-9);
    // paramAtLength measures forwards from the given parameter, and with false backwards, so going
    // back pi from 1 reaches 0.5.
    EXPECT_NEAR(circle.paramAtLength(0, half_pi), 0.25, 1e-9);
    EXPECT_NEAR(circle.paramAtLength(1, pi, false), 0.5, 1e-9);
    // (2,2,1) falls onto the plane at (2,2), and the nearest circle point lies on that ray at 45°.
    EXPECT_LT(circle.closestPointTo({2, 2, 1}).distanceTo({r2, r2, 0}), 1e-9);
    double param = 0;
    EXPECT_TRUE(circle.isOn({0, -1, 0}, param));
    EXPECT_NEAR(param, 0.75, 1e-9);
    EXPECT_FALSE(circle.isOn({0, -1.1, 0}));
}

TEST(GeNurbCurve3d, ArcLengthOfAParabola) {
    const AcGeNurbCurve3d parabola = Parabola();
    // ∫₀¹ sqrt(1 + 4x²) dx in closed form, about 1.4789.
    const double exact = std::sqrt(5.0) / 2 + std::asinh(2.0) / 4;
    EXPECT_NEAR(parabola.length(0, 1), exact, 1e-10);
    // Reversed bounds give the same positive length.
    EXPECT_NEAR(parabola.length(1, 0), exact, 1e-10);
    const double half = parabola.paramAtLength(0, exact / 2);
    EXPECT_NEAR(parabola.length(0, half), exact / 2, 1e-9);
    // Asking for more length than the curve has clamps to the end parameter, exactly 1.0.
    EXPECT_EQ(parabola.paramAtLength(0, 10 * exact), 1.0);
    AcGeVector3dArray d;
    parabola.evalPoint(0.5, 3, d);
    // At t = 0.5 the derivatives are (1, 2t) = (1,1), then (0,2), and a quadratic's third
    // derivative is zero.
    EXPECT_TRUE(d[0].isEqualTo({1, 1, 0}));
    EXPECT_TRUE(d[1].isEqualTo({0, 2, 0}));
    EXPECT_TRUE(d[2].isZeroLength());
}

TEST(GeNurbCurve3d, KnotInsertionAndSplittingKeepTheCurve) {
    // newPoints: control points that one knot insertion adds (none where the
    // knot is already there degree times).
    struct Case { const char* name; AcGeNurbCurve3d curve; double at; int newPoints; };
    const Case cases[] = {
        {"cubic at a knot", Cubic(), 1.0, 1},
        {"cubic between knots", Cubic(), 2.5, 1},
        {"circle at a full knot", UnitCircle(), 0.5, 0},
        {"circle between knots", UnitCircle(), 0.3, 1},
        {"parabola", Parabola(), 0.5, 1},
    };
    // Each curve is compared with itself at 21 parameters, once with the knot inserted and once
    // split there into two pieces that must meet at c.at.
    for (const auto& c : cases) {
        AcGeNurbCurve3d inserted = c.curve;
        inserted.insertKnot(c.at);
        EXPECT_EQ(inserted.numControlPoints(), c.curve.numControlPoints() + c.newPoints) << c.name;
        AcGeCurve3d* first = nullptr;
        AcGeCurve3d* second = nullptr;
        c.curve.getSplitCurves(c.at, first, second);
        ASSERT_TRUE(first && second) << c.name;
        const std::unique_ptr<AcGeCurve3d> owner1(first), owner2(second);
        const auto& before = static_cast<const AcGeNurbCurve3d&>(*first);
        const auto& after = static_cast<const AcGeNurbCurve3d&>(*second);
        ASSERT_TRUE(before.isValid() && after.isValid()) << c.name;
        EXPECT_NEAR(before.endParam(), c.at, 1e-12) << c.name;
        EXPECT_NEAR(after.startParam(), c.at, 1e-12) << c.name;
        const double s = c.curve.startParam(), e = c.curve.endParam();
        for (int i = 0; i <= 20; ++i) {
            const double u = s + (e - s) * i / 20;
            const AcGePoint3d expected = c.curve.evalPoint(u);
            EXPECT_LT(inserted.evalPoint(u).distanceTo(expected), 1e-12) << c.name << " " << u;
            // A parameter equal to c.at is checked on the first piece, which must reach it.
            const AcGeNurbCurve3d& piece = u <= c.at ? before : after;
            EXPECT_LT(piece.evalPoint(u).distanceTo(expected), 1e-12) << c.name << " " << u;
        }
    }
    AcGeCurve3d* first = nullptr;
    AcGeCurve3d* second = nullptr;
    // Splitting at the start parameter yields no first piece; second belongs to the caller, hence
    // the delete.
    Cubic().getSplitCurves(0.0, first, second);
    EXPECT_EQ(first, nullptr);
    delete second;
}

TEST(GeNurbCurve3d, ClampingAndClosing) {
    // A uniform cubic with unclamped knots over [3, 5].
    const AcGeNurbCurve3d uniform(3, AcGeKnotVector(AcGeDoubleArray{0, 1, 2, 3, 4, 5, 6, 7, 8}),
                                  AcGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}, {6, 1, 0}});
    AcGeNurbCurve3d clamped = uniform;
    // makeOpen clamps the knots: 3 and 5 each come to appear degree + 1 = 4 times, and the first
    // control point becomes the curve's start. The shape over [3,5] stays the same.
    clamped.makeOpen();
    ASSERT_TRUE(clamped.isValid());
    EXPECT_EQ(clamped.knots().multiplicityAt(3.0), 4);
    EXPECT_EQ(clamped.knots().multiplicityAt(5.0), 4);
    EXPECT_TRUE(clamped.controlPointAt(0).isEqualTo(uniform.startPoint()));
    for (double u = 3.0; u <= 5.0; u += 0.25)
        EXPECT_LT(clamped.evalPoint(u).distanceTo(uniform.evalPoint(u)), 1e-12) << u;

    AcGeNurbCurve3d closed = Parabola();
    EXPECT_FALSE(closed.isClosed());
    // The closing piece lies past the old end, so the range [0,1] still traces the parabola
    // unchanged.
    closed.makeClosed();
    ASSERT_TRUE(closed.isValid());
    EXPECT_TRUE(closed.isClosed());
    for (double u = 0.0; u <= 1.0; u += 0.125)
        EXPECT_LT(closed.evalPoint(u).distanceTo(Parabola().evalPoint(u)), 1e-12) << u;
    // The closing piece runs straight back from (1, 1) to the origin.
    EXPECT_LT(closed.evalPoint(1.5).distanceTo({0.5, 0.5, 0}), 1e-12);
}

TEST(GeNurbCurve3d, SamplesWithinTheChordTolerance) {
    const AcGeNurbCurve3d circle = UnitCircle();
    AcGePoint3dArray points;
    AcGeDoubleArray params;
    circle.getSamplePoints(0, 1, 1e-3, points, params);
    ASSERT_EQ(points.length(), params.length());
    EXPECT_EQ(params.first(), 0.0);
    EXPECT_EQ(params.last(), 1.0);
    // Sagitta of a chord: 1 - cos(half angle) <= 1e-3 needs more than 70 chords.
    EXPECT_GT(points.length(), 70);
    EXPECT_LT(points.length(), 200);
    // Parameters must rise strictly, and the curve's middle between two samples must lie within
    // 1e-3 of the chord's middle.
    for (int i = 0; i + 1 < points.length(); ++i) {
        EXPECT_LT(params[i], params[i + 1]);
        const AcGePoint3d middle = circle.evalPoint((params[i] + params[i + 1]) / 2);
        const AcGePoint3d chordMiddle = points[i] + (points[i + 1] - points[i]) / 2;
        EXPECT_LE(middle.distanceTo(chordMiddle), 1e-3);
    }
    // Chords cannot meet a zero tolerance, so the count is capped at kMaxSamplePoints, with a few
    // more allowed.
    circle.getSamplePoints(0, 1, 0.0, points, params);
    EXPECT_LE(points.length(), cadhost::kMaxSamplePoints + 8);
    circle.getSamplePoints(0.25, 0.5, 1e-2, points, params);
    EXPECT_EQ(params.first(), 0.25);
    EXPECT_EQ(params.last(), 0.5);
}

// The box of the samples, worked out passing over spans inside it, is the
// box of all the samples up to rounding: a rational circle and a wavy 3-D cubic, near the
// origin and far from it, part of the range and all of it.
TEST(GeNurbCurve3d, TheSampleBoxIsTheBoxOfTheSamples) {
    AcGePoint3dArray wave;
    // Sixty points half a unit apart in x, a sine in y with an extra 2 at i = 3, 10, 17 …, and z
    // rising 0.1 a point.
    for (int i = 0; i < 60; ++i) wave.append(AcGePoint3d(i * 0.5, std::sin(i * 0.7) + (i % 7 == 3 ? 2 : 0), 0.1 * i));
    AcGeDoubleArray knots{0, 0, 0};
    // 3 + 58 + 3 = 64 knots = 60 points + degree 3 + 1, clamped with 0 and 57 each four times.
    for (int k = 0; k <= 57; ++k) knots.append(k);
    knots.append({57, 57, 57});
    const AcGeNurbCurve3d cubic(3, AcGeKnotVector(knots), wave);
    for (const AcGeVector3d& shift : {AcGeVector3d(), AcGeVector3d(500000, 3400000, 120)}) {
        for (AcGeNurbCurve3d curve : {UnitCircle(), cubic}) {
            curve.transformBy(AcGeMatrix3d::translation(shift));
            const double end = curve.endParam();
            // The full range and the inner slice from end/7 to 5·end/7.
            for (const auto& [from, to] : {std::pair{0.0, end}, std::pair{end / 7, end * 5 / 7}}) {
                AcGePoint3dArray points;
                AcGeDoubleArray params;
                curve.getSamplePoints(from, to, 1e-6, points, params);
                AcGePoint3d low, high;
                // The box from getSampleBox must equal the extremes of the samples taken at the
                // same tolerance.
                curve.getSampleBox(from, to, 1e-6, low, high);
                for (unsigned int axis = 0; axis < 3; ++axis) {
                    double least = points.first()[axis], most = least;
                    for (const AcGePoint3d& p : points) {
                        least = std::min(least, p[axis]);
                        most = std::max(most, p[axis]);
                    }
                    // Up to the rounding of points on a span that lies
                    // flat within the box (the circle's heights).
                    const double rounding = 1e-12 * std::max(1.0, std::fabs(least));
                    EXPECT_NEAR(low[axis], least, rounding);
                    EXPECT_NEAR(high[axis], most, rounding);
                }
            }
        }
    }
}

TEST(GeNurbCurve3d, TransformsItsControlPoints) {
    AcGeNurbCurve3d circle = UnitCircle();
    // The product scales first and translates second: radius 2 at z = 5, so the quarter point is
    // (0,2,5) and the length is 4pi.
    circle.transformBy(AcGeMatrix3d::translation({0, 0, 5}) * AcGeMatrix3d::scaling(2.0));
    EXPECT_LT(circle.evalPoint(0.25).distanceTo({0, 2, 5}), 1e-12);
    EXPECT_NEAR(circle.length(0, 1), 2 * two_pi, 1e-9);
    EXPECT_TRUE(circle.isKindOf(AcGe::kCurve3d));
    EXPECT_EQ(circle.type(), AcGe::kNurbCurve3d);
}
}  // namespace

namespace {

// The distance from POINT to CURVE, found among dense samples and refined.
double DistanceTo(const AcGeNurbCurve3d& curve, const AcGePoint3d& point) {
    // paramOf gives the parameter of the nearest curve point; evaluating there gives that point
    // and its distance.
    return curve.evalPoint(curve.paramOf(point)).distanceTo(point);
}

}  // namespace

TEST(GeNurbCurve3d, ThroughFitPointsNearAndFarAlongTheTangentsGiven) {
    // A survey line with an acute turn, near the origin and at 500000, 3400000.
    for (const AcGeVector3d shift : {AcGeVector3d(0, 0, 0), AcGeVector3d(500000, 3400000, 12)}) {
        AcGePoint3dArray fit;
        // The last point is repeated and counts once, so five distinct points give seven control
        // points, two more than the fit points.
        for (const AcGePoint3d& p : {AcGePoint3d(0, 0, 0), AcGePoint3d(10, 1, 0), AcGePoint3d(20, 0, 1),
                                     AcGePoint3d(12, 4, 1), AcGePoint3d(25, 9, 2), AcGePoint3d(25, 9, 2)})
            fit.append(p + shift);
        for (const bool tangents : {false, true}) {
            const AcGeVector3d start(0, 1, 0), end(1, 1, 0);
            // The two flags say whether each end tangent is used; with false the vectors passed
            // are ignored.
            const AcGeNurbCurve3d curve(fit, start, end, tangents, tangents);
            ASSERT_TRUE(curve.isValid()) << tangents;
            EXPECT_EQ(curve.degree(), 3);
            EXPECT_EQ(curve.numControlPoints(), 7);  // the repeated point counts once
            EXPECT_LT(curve.startPoint().distanceTo(fit.first()), 1e-9);
            EXPECT_LT(curve.endPoint().distanceTo(fit.last()), 1e-9);
            for (const AcGePoint3d& p : fit) EXPECT_LT(DistanceTo(curve, p), 1e-6) << tangents;
            if (!tangents) continue;
            AcGeVector3dArray derivatives;
            // (Along them within the rounding of control points far out.)
            curve.evalPoint(curve.startParam(), 1, derivatives);
            // Only directions are compared, since a derivative's length depends on the
            // parameterisation.
            EXPECT_LT((derivatives[0].normal() - start.normal()).length(), 1e-9);
            curve.evalPoint(curve.endParam(), 1, derivatives);
            EXPECT_LT((derivatives[0].normal() - end.normal()).length(), 1e-9);
        }
    }
}

TEST(GeNurbCurve3d, FewFitPointsGiveACubicOrNoCurve) {
    // Two points give a straight cubic: length 5 for the 3-4-5 displacement, with parameter 0.5 at
    // the midpoint (2,1.5).
    const AcGeNurbCurve3d two(AcGePoint3dArray{{0, 0, 0}, {4, 3, 0}}, AcGeVector3d(), AcGeVector3d(), false, false);
    ASSERT_TRUE(two.isValid());
    EXPECT_EQ(two.degree(), 3);
    EXPECT_EQ(two.numControlPoints(), 4);
    EXPECT_NEAR(two.length(two.startParam(), two.endParam()), 5.0, 1e-12);
    EXPECT_LT(two.evalPoint(0.5).distanceTo({2, 1.5, 0}), 1e-12);
    const AcGeNurbCurve3d three(AcGePoint3dArray{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, AcGeVector3d(), AcGeVector3d(),
                                false, false);
    EXPECT_EQ(three.degree(), 3);
    EXPECT_LT(DistanceTo(three, {1, 1, 0}), 1e-9);
    // A single point, two equal points, and points whose span overflows a double give no valid
    // curve.
    for (const AcGePoint3dArray& none : {AcGePoint3dArray{{1, 1, 1}}, AcGePoint3dArray{{1, 1, 1}, {1, 1, 1}},
                                         AcGePoint3dArray{{0, 0, 0}, {1e308, 1e308, 0}, {-1e308, 0, 0}}})
        EXPECT_FALSE(AcGeNurbCurve3d(none, AcGeVector3d(), AcGeVector3d(), false, false).isValid());
}

// The control points and knots ezdxf's construction of CAD programs' curves
// from fit points (fit_points_to_cad_cv) gives: two control points more than
// fit points, the fit points' chord-length parameters the inner knots, the
// end tangents given or estimated, as long as the fit points' chord length.
TEST(GeNurbCurve3d, ThroughFitPointsAsCadProgramsMakeTheCurve) {
    const AcGePoint3dArray fit{{0, 0, 0}, {10, 5, 0}, {25, 3, 0}, {40, 12, 0}, {52, 4, 0}, {70, 9, 0}};
    // The inner knots are cumulative chord over total chord. The chords are 11.180, 15.133,
    // 17.493, 14.422 and 18.682, summing to 76.910, so the first knot is 11.180/76.910 = 0.14537.
    const std::vector<double> knots = {0, 0, 0, 0, 0.145369720411264, 0.34212966420574337, 0.5695763756334431,
                                       0.7570976803940362, 1, 1, 1, 1};
    const struct {
        bool tangents;
        std::vector<AcGePoint3d> controls;
    } cases[] = {
        {false,
         {{0, 0, 0}, {2.465718259851, 2.794480694498, 0}, {11.30133442137, 7.710995793916, 0},
          {26.249080808843, -2.293143937278, 0}, {39.328634903569, 18.828968902262, 0},
          {52.432795185225, -1.767710448027, 0}, {64.538163168062, 6.008994115843, 0}, {70, 9, 0}}},
        {true,
         {{0, 0, 0}, {1.666666666667, 3.333333333333, 0}, {11.812709571168, 7.407220908484, 0},
          {26.041564356306, -2.365638692418, 0}, {39.480374050391, 19.57431676014, 0},
          {52.046410939157, -4.357788409098, 0}, {65.596718395459, 13.403281604541, 0}, {70, 9, 0}}},
    };
    for (const AcGeVector3d shift : {AcGeVector3d(0, 0, 0), AcGeVector3d(500000, 3400000, 12)}) {
        AcGePoint3dArray moved;
        for (const AcGePoint3d& p : fit) moved.append(p + shift);
        for (const auto& c : cases) {
            // With tangents, the second control point is P0 + unit tangent × first chord / 3. That
            // is (1,2)/sqrt5 × 11.180/3 = (1.667, 3.333). The seventh is (70,9) − (2,-2)/sqrt8 ×
            // 18.682/3 = (65.597, 13.403).
            const AcGeNurbCurve3d curve(moved, AcGeVector3d(1, 2, 0), AcGeVector3d(2, -2, 0), c.tangents, c.tangents);
            ASSERT_EQ(curve.numControlPoints(), 8) << c.tangents;
            ASSERT_EQ(curve.numKnots(), 12) << c.tangents;
            // The knots depend only on chord lengths, so they stay the same after the shift.
            for (int i = 0; i < 12; ++i) EXPECT_NEAR(curve.knots()[i], knots[i], 1e-12) << i;
            for (int i = 0; i < 8; ++i)
                EXPECT_LT(curve.controlPointAt(i).distanceTo(c.controls[i] + shift), 1e-9) << c.tangents << " " << i;
        }
    }
}

// Knots scaled by any factor or offset by any amount define the same curve:
// every answer is its twin's, its parameters mapped (a fault mended: scaled
// by 1e200 its lengths vanished, by 1e-200 they were infinite).
TEST(GeNurbCurve3d, KnotsScaledOrOffsetGiveTheSameCurve) {
    // Each case maps u to offset + scale·u; the last uses an offset of 3000 times its own tiny
    // scale.
    const struct {
        double scale, offset;
    } cases[] = {{1, 0}, {1e-200, 0}, {1e200, 0}, {1, 1e6}, {1e-200, 3e-197}};
    for (const AcGeNurbCurve3d& twin : {Cubic(), UnitCircle()}) {
        int degree = 0;
        bool rational = false, periodic = false;
        AcGeKnotVector knots;
        AcGePoint3dArray points;
        AcGeDoubleArray weights;
        // The twin's degree, knots, points and weights are rebuilt on the mapped knots; only the
        // rational circle needs its weights passed.
        twin.getDefinitionData(degree, rational, periodic, knots, points, weights);
        const double twinLength = twin.length(twin.startParam(), twin.endParam());
        AcGePoint3dArray twinSamples;
        AcGeDoubleArray twinParams;
        twin.getSamplePoints(twin.startParam(), twin.endParam(), 1e-4, twinSamples, twinParams);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << rational << " " << c.scale << " " << c.offset);
            AcGeDoubleArray mapped;
            for (int i = 0; i < knots.length(); ++i) mapped.append(c.offset + c.scale * knots[i]);
            const AcGeNurbCurve3d curve = rational ? AcGeNurbCurve3d(degree, AcGeKnotVector(mapped), points, weights)
                                                   : AcGeNurbCurve3d(degree, AcGeKnotVector(mapped), points);
            const auto param = [&](double u) { return c.offset + c.scale * u; };
            const auto unmapped = [&](double v) { return (v - c.offset) / c.scale; };
            ASSERT_TRUE(curve.isValid());
            for (double u : {0.0, 0.3, 0.5, 1.7, 2.25}) {
                // The circle ends at 1, so 1.7 and 2.25 are checked on the cubic only.
                if (u > twin.endParam()) continue;
                AcGeVector3dArray d, twinD;
                EXPECT_LT(curve.evalPoint(param(u), 1, d).distanceTo(twin.evalPoint(u, 1, twinD)), 1e-9) << u;
                // By the chain rule the mapped curve's derivative is the twin's divided by scale,
                // so multiplying back must agree, relative to the twin's speed.
                EXPECT_LT((d[0] * c.scale - twinD[0]).length(), 1e-6 * twinD[0].length()) << u;
                EXPECT_NEAR(curve.length(curve.startParam(), param(u)), twin.length(twin.startParam(), u), 1e-9) << u;
                const AcGePoint3d off = twin.evalPoint(u) + AcGeVector3d(0.01, 0.02, 0);
                // A point a little off the curve must give the same parameter on both curves once
                // unmapped.
                EXPECT_NEAR(unmapped(curve.paramOf(off)), twin.paramOf(off), 1e-6) << u;
            }
            EXPECT_NEAR(curve.length(curve.startParam(), curve.endParam()), twinLength, 1e-9);
            EXPECT_NEAR(unmapped(curve.paramAtLength(curve.startParam(), twinLength / 3)),
                        twin.paramAtLength(twin.startParam(), twinLength / 3), 1e-6);
            AcGePoint3dArray samples;
            AcGeDoubleArray params;
            curve.getSamplePoints(curve.startParam(), curve.endParam(), 1e-4, samples, params);
            // The sampler must choose the same count and points whatever the knot scale.
            ASSERT_EQ(samples.length(), twinSamples.length());
            for (int i = 0; i < samples.length(); ++i) EXPECT_LT(samples[i].distanceTo(twinSamples[i]), 1e-9) << i;
            AcGeCurve3d *first = nullptr, *second = nullptr, *twinFirst = nullptr, *twinSecond = nullptr;
            curve.getSplitCurves(param(0.5), first, second);
            twin.getSplitCurves(0.5, twinFirst, twinSecond);
            // The unique_ptrs own all four pieces before any ASSERT below can leave the loop.
            const std::unique_ptr<AcGeCurve3d> pieces[] = {std::unique_ptr<AcGeCurve3d>(first),
                                                           std::unique_ptr<AcGeCurve3d>(second),
                                                           std::unique_ptr<AcGeCurve3d>(twinFirst),
                                                           std::unique_ptr<AcGeCurve3d>(twinSecond)};
            for (int i = 0; i < 2; ++i) {
                ASSERT_TRUE(pieces[i] && pieces[i + 2]) << i;
                const auto* piece = static_cast<const AcGeNurbCurve3d*>(pieces[i].get());
                const auto* twinPiece = static_cast<const AcGeNurbCurve3d*>(pieces[i + 2].get());
                EXPECT_EQ(piece->numControlPoints(), twinPiece->numControlPoints()) << i;
                EXPECT_NEAR(piece->length(piece->startParam(), piece->endParam()),
                            twinPiece->length(twinPiece->startParam(), twinPiece->endParam()), 1e-9) << i;
            }
        }
    }
}
