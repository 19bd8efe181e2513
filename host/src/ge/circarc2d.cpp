/*
 * Implements a 2-D circular arc stored as centre, radius, unit reference vector, turning direction
 * and start and end angles. Angles are measured from the reference vector in the arc's direction,
 * and a parameter is such an angle, so evalPoint just rotates the reference vector. Every
 * constructor delegates to a set overload, and the point-based overloads turn collinear or
 * coincident input into a zero-radius arc through collapseTo. Intersections first find the common
 * points of the full circles or line, then keep those that isOn accepts on both curves.
 */
#include "ge/circarc2d.h"

#include <algorithm>
#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ge/arcangles.h"
#include "ge/linearent2d.h"
#include "pointtol.h"

using boost::math::double_constants::two_pi;

namespace {

// Appends to (p1, p2) those candidate points that lie on both curves.
bool keepCommon(const AcGeCurve2d& a, const AcGeCurve2d& b, const AcGePoint2d* candidates, int count, int& intn,
                AcGePoint2d& p1, AcGePoint2d& p2, const AcGeTol& tol) {
    // Reset first so that a result without points reports zero.
    intn = 0;
    for (int i = 0; i < count; ++i) {
        const AcGePoint2d& pnt = candidates[i];
        if (!a.isOn(pnt, tol) || !b.isOn(pnt, tol)) continue;
        (intn == 0 ? p1 : p2) = pnt;
        ++intn;
    }
    return intn > 0;
}

}  // namespace

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& cent, double radius) { set(cent, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                             const AcGeVector2d& refVec, bool isClockWise) {
    set(cent, radius, startAngle, endAngle, refVec, isClockWise);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint) {
    set(startPoint, point, endPoint);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                             bool bulgeFlag) {
    set(startPoint, endPoint, bulge, bulgeFlag);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& cent, double radius) {
    // A full turn from angle 0, with the other arguments left at the overload's defaults.
    return set(cent, radius, 0.0, two_pi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                                  const AcGeVector2d& refVec, bool isClockWise) {
    center_ = cent;
    radius_ = radius;
    // Normalized so that the rotated reference times the radius lands on the circle.
    refVec_ = refVec.normal();
    clockWise_ = isClockWise;
    // setAngles stores an end angle above the start and at most a full turn beyond it.
    return setAngles(startAngle, endAngle);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& point,
                                  const AcGePoint2d& endPoint) {
    const AcGeVector2d a = point - startPoint, b = endPoint - startPoint;
    const double cross = a.crossProduct(b);
    // Collinear or repeated points span no circle, so the arc collapses to the start point.
    if (std::fabs(cross) <= AcGeContext::gTol.equalVector() * a.length() * b.length() || cross == 0.0) {
        collapseTo(startPoint);
        return *this;
    }
    // The circumcentre, relative to the start point.
    const double a2 = a.lengthSqrd(), b2 = b.lengthSqrd();
    // Circumcentre from start (0,0), through (1,1), to (2,0): a=(1,1), b=(2,0), cross=-2, giving
    // offset (1,0), so the centre is (1,0) and the radius 1.
    const AcGeVector2d toCenter((b.y * a2 - a.y * b2) / (2.0 * cross), (a.x * b2 - b.x * a2) / (2.0 * cross));
    center_ = startPoint + toCenter;
    radius_ = toCenter.length();
    // Pointing at the start point makes it angle 0.
    refVec_ = (-toCenter).normal();
    clockWise_ = cross < 0.0;
    startAng_ = 0.0;
    // angleOf reads startAng_ and clockWise_, so both must be set first; in the example the end
    // lies at angle π, a clockwise half turn through (1,1).
    const double sweep = angleOf(endPoint - center_);
    // An end point on the start point gives a full turn rather than a zero sweep.
    endAng_ = sweep > 0.0 ? sweep : two_pi;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                                  bool bulgeFlag) {
    const AcGeVector2d chord = endPoint - startPoint;
    const double c = chord.length();
    // With the flag, bulge is the arc's height over the chord's midpoint, since 2·height/chord
    // equals the tangent of a quarter of the sweep; without it, bulge is that tangent itself.
    const double tanQuarter = bulgeFlag ? 2.0 * bulge / c : bulge;
    if (tanQuarter == 0.0 || c == 0.0) {
        collapseTo(startPoint);
        return *this;
    }
    const double sweep = 4.0 * std::atan(std::fabs(tanQuarter));
    // Chord 2 with tangent 1 gives a sweep of π and radius 1.
    radius_ = c / (2.0 * std::sin(sweep / 2.0));
    // A counter-clockwise arc bulges to the right of the chord, so its centre
    // lies to the left (beyond the chord when the sweep exceeds a half turn).
    const AcGeVector2d left = AcGeVector2d(-chord.y, chord.x) / c;
    const double side = tanQuarter > 0.0 ? 1.0 : -1.0;
    // The cosine is zero for a half turn, putting the centre at the chord's midpoint, and negative
    // beyond one, moving it across the chord.
    center_ = startPoint + chord / 2.0 + left * (side * radius_ * std::cos(sweep / 2.0));
    refVec_ = (startPoint - center_).normal();
    // A negative bulge turns the arc clockwise and, through side, mirrors the centre across the
    // chord.
    clockWise_ = tanQuarter < 0.0;
    startAng_ = 0.0;
    endAng_ = sweep;
    return *this;
}

void AcGeCircArc2d::collapseTo(const AcGePoint2d& pnt) {
    center_ = pnt;
    radius_ = 0.0;
    refVec_ = AcGeVector2d::kXAxis;
    clockWise_ = false;
    startAng_ = endAng_ = 0.0;
}

AcGeCircArc2d& AcGeCircArc2d::setCenter(const AcGePoint2d& cent) {
    center_ = cent;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRadius(double radius) {
    radius_ = radius;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAng, double endAng) {
    startAng_ = startAng;
    endAng_ = cadhost::ge::arcEndAngle(startAng, endAng);
    return *this;
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
    intn = 0;
    const AcGeVector2d u = line.direction();
    if (u.isZeroLength(tol)) return false;
    // The projection of the centre onto the line; h is the centre's distance from the line.
    const AcGePoint2d foot = line.pointOnLine() + u * (center_ - line.pointOnLine()).dotProduct(u);
    const double h = foot.distanceTo(center_);
    AcGePoint2d candidates[2];
    int count = 0;
    // A line touching the circle within tolerance yields one point instead of two nearly equal
    // ones.
    if (std::fabs(h - radius_) <= cadhost::ge::pointTolerance(tol, center_, foot)) {
        candidates[count++] = foot;
    } else if (h < radius_) {
        const double half = std::sqrt(radius_ * radius_ - h * h);
        candidates[count++] = foot - u * half;
        candidates[count++] = foot + u * half;
    }
    // Points of the full circle outside the arc's angles or the line's extent are dropped here.
    return keepCommon(*this, line, candidates, count, intn, p1, p2, tol);
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
    intn = 0;
    const AcGeVector2d between = arc.center_ - center_;
    const double d = between.length();
    const double r1 = radius_, r2 = arc.radius_;
    // The point tolerance at the size of the circles' points.
    using cadhost::ge::magnitude;
    // The tolerance grows with the size of the coordinates involved, so large drawings are not
    // held to an unreachable absolute precision.
    const double tp =
        cadhost::ge::pointTolerance(tol, std::max(magnitude(center_), magnitude(arc.center_)) + std::max(r1, r2));
    // Concentric circles (coincident or not) and circles too far apart or
    // nested have no common point.
    if (d <= tp || d > r1 + r2 + tp || d < std::fabs(r1 - r2) - tp) return false;
    const AcGeVector2d u = between / d;
    // Distance from this centre, along u, to the chord through the common points.
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    AcGePoint2d candidates[2];
    int count = 0;
    // Touching circles, outside or inside each other, give one point on the line between the
    // centres.
    if (std::fabs(d - (r1 + r2)) <= tp || std::fabs(d - std::fabs(r1 - r2)) <= tp) {
        candidates[count++] = center_ + u * a;
    } else {
        // The max keeps rounding from taking the square root of a tiny negative.
        const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
        const AcGeVector2d left(-u.y, u.x);
        candidates[count++] = center_ + u * a + left * h;
        candidates[count++] = center_ + u * a - left * h;
    }
    return keepCommon(*this, arc, candidates, count, intn, p1, p2, tol);
}

AcGePoint2d AcGeCircArc2d::evalPoint(double param) const {
    // A clockwise arc turns the reference vector the negative way.
    return center_ + AcGeVector2d(refVec_).rotateBy(clockWise_ ? -param : param) * radius_;
}

double AcGeCircArc2d::angleOf(const AcGeVector2d& fromCenter) const {
    // The signed angle from the reference vector, flipped for a clockwise arc, then moved into
    // [start, start + 2π).
    double a = std::atan2(refVec_.crossProduct(fromCenter), refVec_.dotProduct(fromCenter));
    if (clockWise_) a = -a;
    return cadhost::ge::angleFrom(a, startAng_);
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& pnt, const AcGeTol&) const {
    // Points beyond the arc's angles map to the nearer end by angle.
    return cadhost::ge::arcParamOfAngle(angleOf(pnt - center_), startAng_, endAng_);
}

double AcGeCircArc2d::length(double fromParam, double toParam, double) const {
    // A parameter is an angle, so length is radius times the angle covered.
    return radius_ * std::fabs(toParam - fromParam);
}

bool AcGeCircArc2d::area(double startParam, double endParam, double& value, const AcGeTol&) const {
    const double sweep = std::fabs(endParam - startParam);
    // The area between chord and arc, r²(θ − sin θ)/2: a half circle of radius 1 gives π/2.
    value = radius_ * radius_ * (sweep - std::sin(sweep)) / 2.0;
    return true;
}

bool AcGeCircArc2d::isClosed(const AcGeTol& tol) const { return cadhost::ge::isFullCircle(*this, tol); }

bool AcGeCircArc2d::pointParam(const AcGePoint2d& pnt, double& param, const AcGeTol& tol) const {
    // Points off the circle by more than the tolerance fail before any angle is taken.
    if (std::fabs(pnt.distanceTo(center_) - radius_) > cadhost::ge::pointTolerance(tol, center_, pnt)) return false;
    return cadhost::ge::arcParamOfPoint(*this, pnt, angleOf(pnt - center_), param, tol);
}
