#include "ge/nurbcurve3d.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>
#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/binomial.hpp>
#include <boost/math/tools/roots.hpp>

#include "ge/lineseg3d.h"
#include "ge/matrix3d.h"
#include "ge/sampling.h"
#include "fitpoints.h"
#include "pointtol.h"

namespace {

// Numbers of a size that a low degree keeps off the heap.
template <class T>
using Small = boost::container::small_vector<T, 32>;

// The non-zero basis functions of degree p at u in knot span `span`, and their
// derivatives up to order n with respect to u / SCALE: (k, j) is the k-th
// derivative of function span - p + j. Derivatives beyond the degree are
// zero. The knots' differences are measured in SCALE, so that knots of any
// size give derivatives of the size of the curve.
class BasisDerivatives {
public:
    BasisDerivatives(const AcGeKnotVector& U, int span, double u, int p, int n, double scale = 1.0)
        : width_(p + 1), ders_(static_cast<size_t>((n + 1) * (p + 1)), 0.0) {
        // Every entry is written before it is read.
        Small<double> ndu(static_cast<size_t>((p + 1) * (p + 1)), boost::container::default_init),
            left(p + 1, boost::container::default_init), right(p + 1, boost::container::default_init);
        const auto at = [&](int r, int c) -> double& { return ndu[static_cast<size_t>(r * (p + 1) + c)]; };
        at(0, 0) = 1.0;
        for (int j = 1; j <= p; ++j) {
            left[j] = (u - U[span + 1 - j]) / scale;
            right[j] = (U[span + j] - u) / scale;
            double saved = 0.0;
            for (int r = 0; r < j; ++r) {
                at(j, r) = right[r + 1] + left[j - r];  // lower triangle: knot differences
                const double temp = at(r, j - 1) / at(j, r);
                at(r, j) = saved + right[r + 1] * temp;
                saved = left[j - r] * temp;
            }
            at(j, j) = saved;
        }
        for (int j = 0; j <= p; ++j) (*this)(0, j) = at(j, p);
        if (n == 0) return;
        if (n == 1) {
            // The general rows below for k = 1 alone, as the speed asks for
            // them on every point of an arc length: the same operations.
            for (int r = 0; r <= p; ++r) {
                double d = 0.0;
                if (r >= 1) d = 1.0 / at(p, r - 1) * at(r - 1, p - 1);
                if (r <= p - 1) d += -1.0 / at(p, r) * at(r, p - 1);
                (*this)(1, r) = d * p;
            }
            return;
        }
        Small<double> a(static_cast<size_t>(2 * (p + 1)));
        const auto row = [&](int s, int j) -> double& { return a[static_cast<size_t>(s * (p + 1) + j)]; };
        for (int r = 0; r <= p; ++r) {
            int s1 = 0, s2 = 1;
            row(0, 0) = 1.0;
            for (int k = 1; k <= std::min(n, p); ++k) {
                double d = 0.0;
                const int rk = r - k, pk = p - k;
                if (r >= k) {
                    row(s2, 0) = row(s1, 0) / at(pk + 1, rk);
                    d = row(s2, 0) * at(rk, pk);
                }
                const int j1 = rk >= -1 ? 1 : -rk;
                const int j2 = r - 1 <= pk ? k - 1 : p - r;
                for (int j = j1; j <= j2; ++j) {
                    row(s2, j) = (row(s1, j) - row(s1, j - 1)) / at(pk + 1, rk + j);
                    d += row(s2, j) * at(rk + j, pk);
                }
                if (r <= pk) {
                    row(s2, k) = -row(s1, k - 1) / at(pk + 1, r);
                    d += row(s2, k) * at(r, pk);
                }
                (*this)(k, r) = d;
                std::swap(s1, s2);
            }
        }
        double factor = p;
        for (int k = 1; k <= std::min(n, p); ++k) {
            for (int j = 0; j <= p; ++j) (*this)(k, j) *= factor;
            factor *= p - k;
        }
    }
    double& operator()(int k, int j) { return ders_[static_cast<size_t>(k * width_ + j)]; }
    double operator()(int k, int j) const { return ders_[static_cast<size_t>(k * width_ + j)]; }

private:
    int width_;
    Small<double> ders_;
};

// The span [knot k, knot k+1) of positive length that holds U, within the
// spans of the parameter range of a curve of COUNT control points and degree P.
int SpanOf(const AcGeKnotVector& knots, int count, int p, double u) {
    const int last = count - 1;
    const auto& k = knots.knots();
    int span = static_cast<int>(std::upper_bound(k.begin() + p, k.begin() + last + 1, u) - k.begin()) - 1;
    span = std::clamp(span, p, last);
    while (span > p && !(k[span] < k[span + 1])) --span;
    return span;
}

}  // namespace

namespace cadhost {

namespace {

// The unit vector along V (not zero), of any length that a double holds.
AcGeVector3d unitAlong(const AcGeVector3d& v) {
    const double length = v.length();
    if (std::isfinite(length) && length > 1e-100) return v / length;
    const AcGeVector3d scaled = v / std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
    return scaled / scaled.length();
}

// The tangent at the point between chords B and C, from the chords A before
// B and D after C: Akima's weights, even where the chords are in line.
AcGeVector3d akimaTangent(const AcGeVector3d& a, const AcGeVector3d& b, const AcGeVector3d& c, const AcGeVector3d& d) {
    const double before = a.crossProduct(b).length(), after = c.crossProduct(d).length();
    const double alpha = before + after > 0.0 ? before / (before + after) : 0.5;
    return b * (1.0 - alpha) + c * alpha;
}

// The directions the curve through the distinct points Q leaves the first
// and reaches the last along, where the fit data give none: the chords
// beyond the ends continued from the two nearest them.
std::pair<AcGeVector3d, AcGeVector3d> estimatedTangents(const std::vector<AcGeVector3d>& q) {
    const size_t n = q.size() - 1;
    const AcGeVector3d first = q[1] - q[0], last = q[n] - q[n - 1];
    if (n < 2) return {first, last};
    const AcGeVector3d second = q[2] - q[1], beforeLast = q[n - 1] - q[n - 2];
    const AcGeVector3d before = first * 2.0 - second, after = last * 2.0 - beforeLast;
    const AcGeVector3d start = akimaTangent(before * 2.0 - first, before, first, second);
    const AcGeVector3d end = akimaTangent(beforeLast, last, after, after * 2.0 - last);
    return {isGiven(start) ? start : first, isGiven(end) ? end : last};
}

}  // namespace

// The interpolation of Piegl and Tiller with end derivatives (The NURBS
// Book, 9.2.2): a banded system, solved by elimination without pivoting,
// relative to the first point for precision far out.
bool interpolateFitPoints(const AcGePoint3dArray& fitPoints, const AcGeVector3d& start, const AcGeVector3d& end,
                          AcGe::KnotParameterization knotParam, AcGeDoubleArray& knots,
                          AcGePoint3dArray& controlPoints) {
    constexpr int p = 3;
    std::vector<AcGeVector3d> q;  // the distinct points, from the first
    for (const AcGePoint3d& f : fitPoints) {
        const AcGeVector3d v = f - fitPoints.first();
        if (q.empty() || v != q.back()) q.push_back(v);
    }
    const int n = static_cast<int>(q.size()) - 1;
    if (n < 1) return false;
    std::vector<double> ub(n + 1, 0.0);  // the points' parameters
    double chord = 0.0;
    for (int k = 1; k <= n; ++k) {
        const double d = (q[k] - q[k - 1]).length();
        chord += d;
        ub[k] = ub[k - 1] + (knotParam == AcGe::kUniform ? 1.0 : knotParam == AcGe::kSqrtChord ? std::sqrt(d) : d);
    }
    if (!(chord > 0.0 && std::isfinite(chord) && ub[n] > 0.0 && std::isfinite(ub[n]))) return false;
    for (double& u : ub) u /= ub[n];
    ub[n] = 1.0;
    const auto [startEstimate, endEstimate] = estimatedTangents(q);
    const AcGeVector3d startDirection = isGiven(start) ? start : startEstimate;
    const AcGeVector3d endDirection = isGiven(end) ? end : endEstimate;
    const int count = n + 3;  // control points
    AcGeDoubleArray U(count + p + 1);
    for (int i = 0; i <= p; ++i) U.append(0.0);
    for (int k = 1; k < n; ++k) U.append(ub[k]);
    for (int i = 0; i <= p; ++i) U.append(1.0);
    const AcGeKnotVector knotVector(U);
    // Rows of the band: row r holds columns r - p to r + p.
    const int width = 2 * p + 1;
    std::vector<double> band(static_cast<size_t>(count) * width, 0.0);
    std::vector<AcGeVector3d> rhs(count);
    auto at = [&](int r, int c) -> double& { return band[static_cast<size_t>(r) * width + (c - r + p)]; };
    auto basisRow = [&](int r, double u) {
        const int span = SpanOf(knotVector, count, p, u);
        if (span < r || span > r + p) return false;
        const BasisDerivatives basis(knotVector, span, u, p, 0);
        for (int j = 0; j <= p; ++j) at(r, span - p + j) = basis(0, j);
        return true;
    };
    if (!basisRow(0, 0.0)) return false;
    at(1, 0) = -1.0;
    at(1, 1) = 1.0;
    rhs[1] = unitAlong(startDirection) * chord * U[p + 1] / p;
    for (int k = 1; k < n; ++k) {
        if (!basisRow(k + 1, ub[k])) return false;
        rhs[k + 1] = q[k];
    }
    at(count - 2, count - 2) = -1.0;
    at(count - 2, count - 1) = 1.0;
    rhs[count - 2] = unitAlong(endDirection) * chord * (1.0 - U[count - 1]) / p;
    if (!basisRow(count - 1, 1.0)) return false;
    rhs[count - 1] = q[n];
    for (int c = 0; c < count; ++c) {
        const double pivot = at(c, c);
        if (!(std::fabs(pivot) > 1e-14)) return false;
        for (int r = c + 1; r <= std::min(count - 1, c + p); ++r) {
            const double factor = at(r, c) / pivot;
            if (factor == 0.0) continue;
            for (int j = c; j <= std::min(count - 1, c + p); ++j) at(r, j) -= factor * at(c, j);
            rhs[r] -= rhs[c] * factor;
        }
    }
    for (int r = count - 1; r >= 0; --r) {
        for (int j = r + 1; j <= std::min(count - 1, r + p); ++j) rhs[r] -= rhs[j] * at(r, j);
        rhs[r] /= at(r, r);
    }
    controlPoints.setLogicalLength(0);
    for (const AcGeVector3d& v : rhs) {
        const AcGePoint3d point = fitPoints.first() + v;
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
        controlPoints.append(point);
    }
    knots = U;
    return true;
}

}  // namespace cadhost

AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                                 const AcGeVector3d& endTangent, bool startTangentDefined, bool endTangentDefined,
                                 const AcGeTol&) {
    AcGeDoubleArray knots;
    if (!cadhost::interpolateFitPoints(fitPoints, startTangentDefined ? startTangent : AcGeVector3d(),
                                       endTangentDefined ? endTangent : AcGeVector3d(), AcGe::kChord, knots,
                                       controlPoints_))
        return;
    degree_ = 3;
    knots_ = AcGeKnotVector(knots);
    weights_.setLogicalLength(controlPoints_.length());
    std::fill(weights_.begin(), weights_.end(), 1.0);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                 bool)
    : degree_(degree), knots_(knots), controlPoints_(controlPoints) {
    weights_.setLogicalLength(controlPoints.length());
    std::fill(weights_.begin(), weights_.end(), 1.0);
}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                                 const AcGeDoubleArray& weights, bool)
    : degree_(degree), rational_(true), knots_(knots), controlPoints_(controlPoints), weights_(weights) {}

AcGeNurbCurve3d& AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& xfm) {
    forgetLengths();
    for (AcGePoint3d& p : controlPoints_) p.transformBy(xfm);
    return *this;
}

bool AcGeNurbCurve3d::isValid() const {
    const int n = controlPoints_.length();
    if (degree_ < 1 || n < degree_ + 1 || weights_.length() != n || knots_.length() != n + degree_ + 1) return false;
    if (!std::is_sorted(knots_.knots().begin(), knots_.knots().end())) return false;
    if (!(endParam() > startParam())) return false;
    return std::all_of(weights_.begin(), weights_.end(), [](double w) { return w > 0.0; });
}

AcGeNurbCurve3d& AcGeNurbCurve3d::setControlPointAt(int index, const AcGePoint3d& point) {
    forgetLengths();
    controlPoints_[index] = point;
    return *this;
}

void AcGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                                        AcGePoint3dArray& controlPoints, AcGeDoubleArray& weights) const {
    degree = degree_;
    rational = rational_;
    periodic = false;
    knots = knots_;
    controlPoints = controlPoints_;
    weights = rational_ ? weights_ : AcGeDoubleArray();
}

int AcGeNurbCurve3d::findSpan(double param) const { return SpanOf(knots_, controlPoints_.length(), degree_, param); }

double AcGeNurbCurve3d::range() const {
    const double width = endParam() - startParam();
    return width > 0.0 && std::isfinite(width) ? width : 1.0;
}

double AcGeNurbCurve3d::knotTolerance() const { return knots_.tolerance() * std::min(1.0, range()); }

AcGeKnotVector AcGeNurbCurve3d::spanKnots() const { return AcGeKnotVector(knots_.knots(), knotTolerance()); }

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param) const {
    AcGeVector3dArray unused;
    return evalPoint(param, 0, unused);
}

AcGePoint3d AcGeNurbCurve3d::evalPoint(double param, int numDeriv, AcGeVector3dArray& derivArray) const {
    Small<AcGeVector3d> curve(numDeriv + 1);
    evaluate(param, numDeriv, curve.data());
    derivArray.setLogicalLength(numDeriv);
    const double scale = range();
    for (int k = 1; k <= numDeriv; ++k) {
        AcGeVector3d d = curve[k];
        for (int i = 0; i < k; ++i) d /= scale;
        derivArray[k - 1] = d;
    }
    return AcGePoint3d::kOrigin + curve[0];
}

void AcGeNurbCurve3d::evaluate(double param, int numDeriv, AcGeVector3d* curve) const {
    const double u = std::clamp(param, startParam(), endParam());
    const int span = findSpan(u);
    const BasisDerivatives ders(knots_, span, u, degree_, numDeriv, range());
    // Derivatives of the weighted points and of the weight, then of the curve.
    Small<AcGeVector3d> weighted(numDeriv + 1);
    Small<double> weight(numDeriv + 1, 0.0);
    for (int k = 0; k <= numDeriv; ++k)
        for (int j = 0; j <= degree_; ++j) {
            const int i = span - degree_ + j;
            const double f = ders(k, j) * weights_[i];
            weighted[k] += controlPoints_[i].asVector() * f;
            weight[k] += f;
        }
    for (int k = 0; k <= numDeriv; ++k) {
        AcGeVector3d v = weighted[k];
        for (int i = 1; i <= k; ++i)
            v -= curve[k - i] * (boost::math::binomial_coefficient<double>(k, i) * weight[i]);
        curve[k] = v / weight[0];
    }
}

double AcGeNurbCurve3d::speed(double param) const {
    AcGeVector3d curve[2];
    evaluate(param, 1, curve);
    return curve[1].length();
}

double AcGeNurbCurve3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
    // The nearest of a dense set of samples, refined by Newton's method on
    // C'(u) . (C(u) - pnt) = 0.
    AcGeDoubleArray distinct;
    spanKnots().getDistinctKnots(distinct);
    const int perSpan = 8 * (degree_ + 1);
    double best = startParam(), bestDist = std::numeric_limits<double>::infinity();
    for (int s = 0; s + 1 < distinct.length(); ++s) {
        const double a = std::max(distinct[s], startParam()), b = std::min(distinct[s + 1], endParam());
        for (int i = 0; a < b && i <= perSpan; ++i) {
            const double u = a + (b - a) * i / perSpan;
            const double d = evalPoint(u).distanceTo(pnt);
            if (d < bestDist) {
                bestDist = d;
                best = u;
            }
        }
    }
    // The derivatives with respect to the parameter over the range, whose
    // squares neither overflow nor vanish whatever the knots' size.
    double u = best;
    for (int iter = 0; iter < 30; ++iter) {
        AcGeVector3d d[3];
        evaluate(u, 2, d);
        const AcGeVector3d offset = d[0] - pnt.asVector();
        const double g = d[1].dotProduct(offset);
        const double dg = d[2].dotProduct(offset) + d[1].lengthSqrd();
        if (dg <= 0.0) break;
        const double next = std::clamp(u - g / dg * range(), startParam(), endParam());
        const bool settled = std::fabs(next - u) <= 1e-15 * (endParam() - startParam());
        u = next;
        if (settled) break;
    }
    return evalPoint(u).distanceTo(pnt) <= bestDist ? u : best;
}

bool AcGeNurbCurve3d::pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const {
    const double u = paramOf(pnt, tol);
    const AcGePoint3d onCurve = evalPoint(u);
    if (onCurve.distanceTo(pnt) > cadhost::ge::pointTolerance(tol, onCurve, pnt)) return false;
    param = u;
    return true;
}

namespace {
// Arc length by fixed Gauss-Legendre quadrature on a few pieces of each knot
// span: the speed is smooth inside a span (not across knots), and a fixed
// rule costs the same on every curve, where an adaptive one can subdivide
// for ever near a cusp.
constexpr int kPiecesPerSpan = 4;
}  // namespace

double AcGeNurbCurve3d::spanLength(double lo, double hi) const {
    // A polynomial span of degree 1 is straight: its length is its chord.
    if (degree_ == 1 && !rational_) return evalPoint(lo).distanceTo(evalPoint(hi));
    // Over the fraction of the span, the speed over the range: of the size
    // of the curve whatever the knots' size.
    const double width = hi - lo, share = width / range();
    double total = 0.0;
    for (int i = 0; i < kPiecesPerSpan && width > 0; ++i)
        total += boost::math::quadrature::gauss<double, 15>::integrate(
            [&](double x) { return speed(lo + width * x); }, static_cast<double>(i) / kPiecesPerSpan,
            static_cast<double>(i + 1) / kPiecesPerSpan);
    return total * share;
}

const std::vector<double>& AcGeNurbCurve3d::knotLengths() const {
    std::vector<double>& breaks = lengths_->breaks;
    std::vector<double>& table = lengths_->knotLengths;
    if (!table.empty()) return table;
    AcGeDoubleArray distinct;
    spanKnots().getDistinctKnots(distinct);
    breaks.assign(1, startParam());
    for (double k : distinct)
        if (k > startParam() && k < endParam()) breaks.push_back(k);
    breaks.push_back(endParam());
    table.assign(1, 0.0);
    for (size_t i = 1; i < breaks.size(); ++i) table.push_back(table.back() + spanLength(breaks[i - 1], breaks[i]));
    return table;
}

double AcGeNurbCurve3d::lengthTo(double param) const {
    const std::vector<double>& table = knotLengths();
    const std::vector<double>& breaks = lengths_->breaks;
    param = std::clamp(param, startParam(), endParam());
    const size_t i = std::upper_bound(breaks.begin(), breaks.end() - 1, param) - breaks.begin() - 1;
    return table[i] + spanLength(breaks[i], param);
}

double AcGeNurbCurve3d::paramAtLengthFromStart(double s) const {
    const std::vector<double>& table = knotLengths();
    const std::vector<double>& breaks = lengths_->breaks;
    if (s <= 0.0) return startParam();
    if (s >= table.back()) return endParam();
    // The span that holds the length, then Newton's method inside it, where
    // the arc length is smooth and increasing.
    const size_t i = std::upper_bound(table.begin(), table.end(), s) - table.begin() - 1;
    // (On the fraction X of the span, so that the knots' size and offset do
    // not reach the precision asked for.)
    const double from = breaks[i], to = breaks[i + 1], share = (to - from) / range();
    const double left = s - table[i], piece = table[i + 1] - table[i];
    const auto at = [&](double x) { return x >= 1.0 ? to : from + (to - from) * x; };
    auto f = [&](double x) { return std::make_pair(spanLength(from, at(x)) - left, speed(at(x)) * share); };
    const double guess = piece > 0 ? left / piece : 0.0;
    return at(boost::math::tools::newton_raphson_iterate(f, guess, 0.0, 1.0, std::numeric_limits<double>::digits - 10));
}

double AcGeNurbCurve3d::length(double fromParam, double toParam, double) const {
    return std::fabs(lengthTo(toParam) - lengthTo(fromParam));
}

double AcGeNurbCurve3d::paramAtLength(double datumParam, double length, bool posParamDir, double) const {
    const double datum = lengthTo(datumParam);
    return paramAtLengthFromStart(posParamDir ? datum + length : datum - length);
}

bool AcGeNurbCurve3d::isClosed(const AcGeTol& tol) const { return startPoint().isEqualTo(endPoint(), tol); }

void AcGeNurbCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                      AcGePoint3dArray& pointArray) const {
    AcGeDoubleArray params;
    getSamplePoints(fromParam, toParam, approxEps, pointArray, params);
}

void AcGeNurbCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                      AcGePoint3dArray& pointArray, AcGeDoubleArray& paramArray) const {
    samplePoints(fromParam, toParam, approxEps, pointArray, paramArray, [](int) { return false; });
}

void AcGeNurbCurve3d::getSampleBox(double fromParam, double toParam, double approxEps, AcGePoint3d& low,
                                   AcGePoint3d& high) const {
    AcGePoint3dArray points;
    AcGeDoubleArray params;
    low.set(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity());
    high = AcGePoint3d::kOrigin - low.asVector();
    auto addPoint = [&](const AcGePoint3d& p) {
        for (unsigned int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    };
    // The spans' ends, which are samples whatever the tolerance, first.
    const double a = std::clamp(std::min(fromParam, toParam), startParam(), endParam());
    const double b = std::clamp(std::max(fromParam, toParam), startParam(), endParam());
    AcGeDoubleArray breaks;
    spanKnots().getDistinctKnots(breaks);
    addPoint(evalPoint(a));
    addPoint(evalPoint(b));
    for (double k : breaks)
        if (k > a && k < b) addPoint(evalPoint(k));
    int seen = 0;
    auto grow = [&] {
        for (; seen < points.length(); ++seen) addPoint(points[seen]);
    };
    // A span lies within its control points' hull (the weights are positive).
    samplePoints(fromParam, toParam, approxEps, points, params, [&](int span) {
        grow();
        for (int i = span - degree_; i <= span; ++i)
            for (unsigned int axis = 0; axis < 3; ++axis)
                if (!(controlPoints_[i][axis] >= low[axis] && controlPoints_[i][axis] <= high[axis])) return false;
        return true;
    });
    grow();
}

void AcGeNurbCurve3d::samplePoints(double fromParam, double toParam, double approxEps, AcGePoint3dArray& pointArray,
                                   AcGeDoubleArray& paramArray, const std::function<bool(int)>& passOver) const {
    pointArray.removeAll();
    paramArray.removeAll();
    const double a = std::clamp(std::min(fromParam, toParam), startParam(), endParam());
    const double b = std::clamp(std::max(fromParam, toParam), startParam(), endParam());
    double size = 0.0;
    for (const AcGePoint3d& p : controlPoints_) size = std::max(size, p.distanceTo(controlPoints_.first()));
    const double eps = std::max(approxEps, 1e-9 * size);

    auto add = [&](double u, const AcGePoint3d& p) {
        paramArray.append(u);
        pointArray.append(p);
    };
    // Splits [u0, u1] until the curve stays within eps of each chord, judged at
    // the quarter points.
    auto refine = [&](auto&& self, double u0, const AcGePoint3d& p0, double u1, const AcGePoint3d& p1,
                      int depth) -> void {
        const double um = (u0 + u1) / 2.0;
        const AcGePoint3d pm = evalPoint(um);
        const AcGeLineSeg3d chord(p0, p1);
        const double deviation = std::max({chord.distanceTo(pm), chord.distanceTo(evalPoint((u0 + um) / 2.0)),
                                           chord.distanceTo(evalPoint((um + u1) / 2.0))});
        if (deviation > eps && depth < 50 && pointArray.length() < cadhost::kMaxSamplePoints) {
            self(self, u0, p0, um, pm, depth + 1);
            self(self, um, pm, u1, p1, depth + 1);
        } else {
            add(u1, p1);
        }
    };
    AcGeDoubleArray breaks;
    spanKnots().getDistinctKnots(breaks);
    double from = a;
    AcGePoint3d fromPoint = evalPoint(a);
    add(a, fromPoint);
    breaks.append(b);
    for (double k : breaks) {
        if (k <= from || k > b) continue;
        const AcGePoint3d kPoint = evalPoint(k);
        if (passOver(findSpan((from + k) / 2.0))) add(k, kPoint);
        else refine(refine, from, fromPoint, k, kPoint, 0);
        from = k;
        fromPoint = kPoint;
    }
}

AcGeNurbCurve3d& AcGeNurbCurve3d::insertKnot(double newKnot) {
    forgetLengths();
    const int p = degree_;
    const int s = spanKnots().multiplicityAt(newKnot);
    if (newKnot < startParam() || newKnot > endParam() || s >= p) return *this;
    // Boehm's algorithm on the weighted points: the new points k-p+1 .. k-s
    // blend old neighbours, the ones before keep theirs, the ones after shift.
    const auto& U = knots_.knots();
    const int k = static_cast<int>(std::upper_bound(U.begin(), U.end(), newKnot) - U.begin()) - 1;
    AcGePoint3dArray points;
    AcGeDoubleArray weights;
    for (int i = 0; i <= controlPoints_.length(); ++i) {
        if (i <= k - p || i > k) {
            const int from = i <= k - p ? i : i - 1;
            points.append(controlPoints_[from]);
            weights.append(weights_[from]);
        } else if (i > k - s) {
            points.append(controlPoints_[i - 1]);
            weights.append(weights_[i - 1]);
        } else {
            const double alpha = (newKnot - U[i]) / (U[i + p] - U[i]);
            const double w = alpha * weights_[i] + (1.0 - alpha) * weights_[i - 1];
            const AcGeVector3d wp = controlPoints_[i].asVector() * (alpha * weights_[i]) +
                                    controlPoints_[i - 1].asVector() * ((1.0 - alpha) * weights_[i - 1]);
            points.append(AcGePoint3d::kOrigin + wp / w);
            weights.append(w);
        }
    }
    controlPoints_ = points;
    weights_ = weights;
    knots_.insert(newKnot);
    return *this;
}

void AcGeNurbCurve3d::splitAt(double param, AcGeNurbCurve3d& before, AcGeNurbCurve3d& after) const {
    // before or after may be this curve: work on a copy.
    AcGeNurbCurve3d c(*this);
    const double tol = knotTolerance();
    // Snap to a knot within tolerance, then raise the knot's multiplicity to
    // the degree: the curve then passes through control point a - 1.
    for (double k : c.knots_.knots())
        if (std::fabs(k - param) <= tol) param = k;
    while (c.spanKnots().multiplicityAt(param) < degree_) c.insertKnot(param);
    const auto& U = c.knots_.knots();
    const int a = static_cast<int>(std::lower_bound(U.begin(), U.end(), param - tol) - U.begin());
    const int p = c.degree_;
    AcGeDoubleArray knots1(U.length()), knots2(U.length());
    AcGePoint3dArray points1, points2;
    AcGeDoubleArray weights1, weights2;
    for (int i = 0; i < a; ++i) knots1.append(U[i]);
    for (int i = 0; i <= p; ++i) {
        knots1.append(param);
        knots2.append(param);
    }
    for (int i = a + p; i < U.length(); ++i) knots2.append(U[i]);
    for (int i = 0; i < c.controlPoints_.length(); ++i) {
        if (i < a) {
            points1.append(c.controlPoints_[i]);
            weights1.append(c.weights_[i]);
        }
        if (i >= a - 1) {
            points2.append(c.controlPoints_[i]);
            weights2.append(c.weights_[i]);
        }
    }
    before = AcGeNurbCurve3d(p, AcGeKnotVector(knots1, knots_.tolerance()), points1, weights1);
    after = AcGeNurbCurve3d(p, AcGeKnotVector(knots2, knots_.tolerance()), points2, weights2);
    before.rational_ = after.rational_ = c.rational_;
}

void AcGeNurbCurve3d::getSplitCurves(double param, AcGeCurve3d*& piece1, AcGeCurve3d*& piece2) const {
    piece1 = piece2 = nullptr;
    const double tol = knotTolerance();
    if (param <= startParam() + tol) {
        piece2 = copy();
    } else if (param >= endParam() - tol) {
        piece1 = copy();
    } else {
        auto* before = new AcGeNurbCurve3d;
        auto* after = new AcGeNurbCurve3d;
        splitAt(param, *before, *after);
        piece1 = before;
        piece2 = after;
    }
}

AcGeNurbCurve3d& AcGeNurbCurve3d::hardTrimByParams(double newStartParam, double newEndParam) {
    forgetLengths();
    const double tol = knotTolerance();
    AcGeNurbCurve3d unused;
    if (newEndParam < endParam() - tol) splitAt(newEndParam, *this, unused);
    if (newStartParam > startParam() + tol) splitAt(newStartParam, unused, *this);
    return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeOpen() {
    forgetLengths();
    AcGeNurbCurve3d unused;
    // An end is clamped when its knot value repeats degree + 1 times.
    if (std::fabs(knots_[0] - startParam()) > knotTolerance()) splitAt(startParam(), unused, *this);
    if (std::fabs(knots_[knots_.length() - 1] - endParam()) > knotTolerance())
        splitAt(endParam(), *this, unused);
    return *this;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeClosed() {
    forgetLengths();
    makeOpen();
    const AcGePoint3d start = startPoint(), end = endPoint();
    if (start.isEqualTo(end)) return *this;
    // A straight piece of the same degree from the end back to the start,
    // joined with a knot of multiplicity degree.
    AcGeDoubleArray distinct;
    spanKnots().getDistinctKnots(distinct);
    const double step = (endParam() - startParam()) / (distinct.length() - 1);
    const double newEnd = endParam() + step;
    AcGeDoubleArray knots = knots_.knots();
    knots.removeLast();
    for (int i = 0; i <= degree_; ++i) knots.append(newEnd);
    for (int k = 1; k <= degree_; ++k) {
        controlPoints_.append(end + (start - end) * (static_cast<double>(k) / degree_));
        weights_.append(1.0);
    }
    knots_ = AcGeKnotVector(knots, knots_.tolerance());
    return *this;
}
