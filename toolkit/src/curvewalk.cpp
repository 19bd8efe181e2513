#include "curvewalk.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include "db/polyline.h"
#include "db/polyline2d.h"
#include "db/spline.h"
#include "dbroutines.h"
#include "ge/knotvector.h"
#include "ge/nurbcurve3d.h"

namespace {

// A lightweight polyline's segments in world coordinates, each a straight
// segment or a circular arc in the polyline's plane.
class PolylineWalk : public CurveWalk {
public:
    explicit PolylineWalk(const AcDbPolyline& polyline) : normal_(polyline.normal().normal()) {
        const unsigned int n = polyline.numVerts();
        const unsigned int count = polyline.isClosed() ? n : n - 1;
        AcGePoint3d first;
        polyline.getPointAt(0, first);
        start_ = first;
        double from = 0.0;
        for (unsigned int i = 0; i < count; ++i) {
            Segment s;
            double bulge = 0.0;
            polyline.getPointAt(i, s.start);
            polyline.getPointAt((i + 1) % n, s.end);
            polyline.getBulgeAt(i, bulge);
            const AcGeVector3d chord = s.end - s.start;
            const double c = chord.length();
            s.from = from;
            s.length = c;
            if (bulge != 0.0 && c > 0.0 && std::isfinite(bulge)) {
                // Sweep 4 atan(bulge) about the normal (clockwise when negative);
                // the centre lies off the chord's middle by c (1 - b^2) / (4 b)
                // to the left, looking along the normal.
                const double sweep = 4.0 * std::atan(bulge);
                s.radius = c / (2.0 * std::fabs(std::sin(sweep / 2.0)));
                s.turn = sweep > 0 ? 1.0 : -1.0;
                const AcGeVector3d left = normal_.crossProduct(chord) / c;
                s.centre = s.start + chord / 2.0 + left * (c * (1.0 - bulge * bulge) / (4.0 * bulge));
                s.length = s.radius * std::fabs(sweep);
            }
            from += s.length;
            segments_.push_back(s);
        }
        length_ = from;
    }

    double Length() const override { return length_; }

    AcGePoint3d PointAt(double dist) override {
        if (segments_.empty()) return start_;
        dist = std::clamp(dist, 0.0, length_);
        while (current_ + 1 < segments_.size() && dist > segments_[current_].from + segments_[current_].length)
            ++current_;
        const Segment& s = segments_[current_];
        const double along = std::clamp(dist - s.from, 0.0, s.length);
        if (s.radius == 0.0) return s.length > 0 ? s.start + (s.end - s.start) * (along / s.length) : s.start;
        AcGeVector3d spoke = s.start - s.centre;
        return s.centre + spoke.rotateBy(s.turn * along / s.radius, normal_);
    }

private:
    struct Segment {
        AcGePoint3d start, end, centre;
        double from = 0.0, length = 0.0;
        double radius = 0.0;  // 0 for a straight segment
        double turn = 0.0;    // 1 counter-clockwise about the normal, -1 clockwise
    };
    AcGeVector3d normal_;
    AcGePoint3d start_;
    std::vector<Segment> segments_;
    std::size_t current_ = 0;
    double length_ = 0.0;
};

// A spline's NURBS curve, moved so that its first control point lies at the
// origin (far from it, lengths and points lose their precision), and the
// points moved back, its parameter running from 0 to 1. The walk goes on from where the last point was found:
// span by span (between distinct knots, where the curve is smooth), and
// inside a span by Newton's method on the arc length from that point, so a
// point costs a few short integrals whatever the spline's size.
class SplineWalk : public CurveWalk {
public:
    SplineWalk(const AcGeNurbCurve3d& curve, const AcGeVector3d& shift) : curve_(curve), shift_(shift) {
        AcGeDoubleArray knots;
        curve_.knots().getDistinctKnots(knots);
        breaks_.push_back(curve_.startParam());
        for (double k : knots)
            if (k > curve_.startParam() && k < curve_.endParam()) breaks_.push_back(k);
        breaks_.push_back(curve_.endParam());
        lengths_.push_back(0.0);
        for (std::size_t i = 1; i < breaks_.size(); ++i) lengths_.push_back(lengths_.back() + SpanArc(breaks_[i - 1], breaks_[i]));
        param_ = breaks_.front();
    }

    double Length() const override { return lengths_.back(); }

    AcGePoint3d PointAt(double dist) override {
        dist = std::clamp(dist, dist_, Length());
        while (span_ + 2 < breaks_.size() && dist >= lengths_[span_ + 1]) {
            ++span_;
            param_ = breaks_[span_];
            dist_ = lengths_[span_];
        }
        // From param_ (at dist_) to the parameter at dist within the span,
        // the arc length rising with the parameter: Newton's method kept
        // inside the bracket, halving it when a step would leave it.
        double low = param_, high = breaks_[span_ + 1], u = dist < Length() ? param_ : high;
        const double wanted = dist - dist_;
        for (int i = 0; i < 60 && wanted > 0 && u < high; ++i) {
            const double error = Arc(param_, u) - wanted;
            if (std::fabs(error) <= 1e-12 * std::max(1.0, Length())) break;
            (error < 0 ? low : high) = u;
            const double speed = Speed(u);
            const double next = speed > 0 ? u - error / speed : low;
            u = next > low && next < high ? next : (low + high) / 2;
        }
        param_ = u;
        dist_ = dist;
        return curve_.evalPoint(u) + shift_;
    }

private:
    double Speed(double u) const {
        curve_.evalPoint(u, 1, derivatives_);
        return derivatives_[0].length();
    }
    // The arc length between two parameters of one span: a whole span by
    // adaptive quadrature, once; the short way from one point to the next by
    // a single Gauss rule.
    double Arc(double from, double to) const {
        if (!(to > from)) return 0.0;
        const auto speed = [this](double u) { return Speed(u); };
        return boost::math::quadrature::gauss<double, 15>::integrate(speed, from, to);
    }
    // One Gauss-Kronrod rule over [from, to], halved (DEPTH times at most)
    // until its error is within 1e-10 of its length. The library's own
    // subdivision compares the error of its rule on [-1, 1], not scaled to
    // the interval, with the length: on a short span it never meets the
    // tolerance and halves to full depth. (Scaled by half the interval, but
    // by no more than 1, the test passes wherever the library's passes.)
    double SpanArc(double from, double to, int depth = 8) const {
        const auto speed = [this](double u) { return Speed(u); };
        double error = 0.0;
        const double arc = boost::math::quadrature::gauss_kronrod<double, 15>::integrate(speed, from, to, 0, 0.0, &error);
        if (depth == 0 || error * std::min(1.0, (to - from) / 2) <= 1e-10 * std::fabs(arc)) return arc;
        const double middle = (from + to) / 2;
        return SpanArc(from, middle, depth - 1) + SpanArc(middle, to, depth - 1);
    }

    AcGeNurbCurve3d curve_;
    mutable AcGeVector3dArray derivatives_;  // the speed's, kept to spare an allocation a point
    AcGeVector3d shift_;
    std::vector<double> breaks_;   // the parameters where spans meet, start and end included
    std::vector<double> lengths_;  // the arc length at each of them
    std::size_t span_ = 0;         // the span of the last point found
    double param_ = 0.0, dist_ = 0.0;
};

std::unique_ptr<CurveWalk> WalkAlongSpline(const AcDbSpline& spline) {
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    AcGePoint3dArray controlPoints;
    AcGeDoubleArray knots, weights;
    double controlPtTol = 0.0, knotTol = 0.0;
    if (spline.getNurbsData(degree, rational, closed, periodic, controlPoints, knots, weights, controlPtTol,
                            knotTol) != Acad::eOk ||
        periodic || controlPoints.isEmpty())
        return nullptr;
    const AcGeVector3d shift = controlPoints.first().asVector();
    for (AcGePoint3d& p : controlPoints) p -= shift;
    // The knots mapped onto [0, 1] (the walk's parameters are its own): the
    // speed is then of the size of the curve, whatever the knots' size.
    if (knots.length() != controlPoints.length() + degree + 1) return nullptr;
    const double first = knots[degree], width = knots[controlPoints.length()] - first;
    for (double& k : knots) k = (k - first) / width;
    const AcGeNurbCurve3d curve = rational ? AcGeNurbCurve3d(degree, AcGeKnotVector(knots), controlPoints, weights)
                                           : AcGeNurbCurve3d(degree, AcGeKnotVector(knots), controlPoints);
    if (!curve.isValid()) return nullptr;
    auto walk = std::make_unique<SplineWalk>(curve, shift);
    return std::isfinite(walk->Length()) ? std::move(walk) : nullptr;
}

}  // namespace

std::unique_ptr<CurveWalk> WalkAlong(const AcDbCurve* curve) {
    if (const AcDbSpline* spline = AcDbSpline::cast(curve)) return WalkAlongSpline(*spline);
    if (const AcDbPolyline* polyline = AcDbPolyline::cast(curve))
        return polyline->numVerts() > 0 ? std::make_unique<PolylineWalk>(*polyline) : nullptr;
    if (const AcDb2dPolyline* polyline2d = AcDb2dPolyline::cast(curve)) {
        AcDbPolyline* converted = nullptr;
        if (Convert2dPolylineToLw(polyline2d, converted) != Acad::eOk) return nullptr;
        const std::unique_ptr<AcDbPolyline> lightweight(converted);
        lightweight->setNormal(polyline2d->normal());
        return lightweight->numVerts() > 0 ? std::make_unique<PolylineWalk>(*lightweight) : nullptr;
    }
    return nullptr;
}
