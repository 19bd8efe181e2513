/*
 * Implements a 3-D circular arc stored as centre, unit normal, unit reference vector in the arc's
 * plane, radius and start and end angles. The arc turns counter-clockwise about the normal, and a
 * parameter is the angle from the reference vector towards normal × reference, which evalPoint and
 * angleOf both use. Set overloads keep both vectors unit length and the reference in the plane,
 * and collinear or coincident three-point input collapses to a zero-radius arc at the start point.
 * Shared angle rules come from the arcangles helpers, as in the 2-D arc.
 */
#include "ge/circarc3d.h"

#include <cmath>

#include <boost/math/constants/constants.hpp>

#include "ge/arcangles.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"
#include "pointtol.h"

using boost::math::double_constants::two_pi;

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
    set(cent, nrm, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                             double radius, double startAngle, double endAngle) {
    set(cent, nrm, refVec, radius, startAngle, endAngle);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& secondPoint,
                             const AcGePoint3d& endPoint) {
    set(startPoint, secondPoint, endPoint);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius) {
    // perpVector supplies some reference in the plane; the full turn makes which one irrelevant to
    // the arc's points.
    return set(cent, nrm, nrm.perpVector(), radius, 0.0, two_pi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                                  double radius, double startAngle, double endAngle) {
    center_ = cent;
    normal_ = nrm.normal();
    // Only the part of the reference vector in the arc's plane counts.
    refVec_ = (refVec - normal_ * refVec.dotProduct(normal_)).normal();
    radius_ = radius;
    return setAngles(startAngle, endAngle);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& startPoint, const AcGePoint3d& secondPoint,
                                  const AcGePoint3d& endPoint) {
    const AcGeVector3d a = secondPoint - startPoint, b = endPoint - startPoint;
    const AcGeVector3d n = a.crossProduct(b);
    // Collinear or repeated points span no plane or circle.
    if (n.length() <= AcGeContext::gTol.equalVector() * a.length() * b.length() || n.isZeroLength()) {
        collapseTo(startPoint);
        return *this;
    }
    // Circumcentre offset ((b|a|² − a|b|²) × n) / 2|n|²: with a = (1,1,0) and b = (2,0,0), n =
    // (0,0,-2) and the offset is (1,0,0).
    const AcGeVector3d toCenter = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(n) / (2.0 * n.lengthSqrd());
    center_ = startPoint + toCenter;
    radius_ = toCenter.length();
    // Taking the normal from a × b makes the arc run counter-clockwise about it from the start
    // through the second point.
    normal_ = n.normal();
    refVec_ = (-toCenter).normal();
    startAng_ = 0.0;
    // angleOf needs normal_, refVec_ and startAng_ already set.
    const double sweep = angleOf(endPoint - center_);
    endAng_ = sweep > 0.0 ? sweep : two_pi;
    return *this;
}

void AcGeCircArc3d::collapseTo(const AcGePoint3d& pnt) {
    center_ = pnt;
    radius_ = 0.0;
    normal_ = AcGeVector3d::kZAxis;
    refVec_ = AcGeVector3d::kXAxis;
    startAng_ = endAng_ = 0.0;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAngle, double endAngle) {
    startAng_ = startAngle;
    endAng_ = cadhost::ge::arcEndAngle(startAngle, endAngle);
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& xfm) {
    // The images of the two radii at angles 0 and pi/2 span the new arc; their
    // cross product keeps it counter-clockwise also through a mirroring.
    const AcGeVector3d ref = xfm * (refVec_ * radius_);
    const AcGeVector3d side = xfm * (normal_.crossProduct(refVec_) * radius_);
    center_ = xfm * center_;
    normal_ = ref.crossProduct(side).normal();
    // Radius and reference come from the image of the angle-zero radius; the stored angles are
    // kept as they were.
    radius_ = ref.length();
    refVec_ = ref.normal();
    return *this;
}

void AcGeCircArc3d::getPlane(AcGePlane& plane) const { plane.set(center_, normal_); }

AcGePoint3d AcGeCircArc3d::evalPoint(double param) const {
    const AcGeVector3d side = normal_.crossProduct(refVec_);
    // Angle 0 is the reference direction and π/2 is normal × reference.
    return center_ + (refVec_ * std::cos(param) + side * std::sin(param)) * radius_;
}

double AcGeCircArc3d::angleOf(const AcGeVector3d& fromCenter) const {
    const AcGeVector3d side = normal_.crossProduct(refVec_);
    // The angle in the plane from the reference vector, moved into [start, start + 2π).
    return cadhost::ge::angleFrom(std::atan2(fromCenter.dotProduct(side), fromCenter.dotProduct(refVec_)), startAng_);
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
    return cadhost::ge::arcParamOfAngle(angleOf(pnt - center_), startAng_, endAng_);
}

double AcGeCircArc3d::length(double fromParam, double toParam, double) const {
    return radius_ * std::fabs(toParam - fromParam);
}

bool AcGeCircArc3d::isClosed(const AcGeTol& tol) const { return cadhost::ge::isFullCircle(*this, tol); }

bool AcGeCircArc3d::pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const {
    const AcGeVector3d fromCenter = pnt - center_;
    const double height = fromCenter.dotProduct(normal_);
    const double inPlane = (fromCenter - normal_ * height).length();
    // The point's distance from the circle combines its height above the plane with its radial
    // miss: radius 2, in-plane distance 2 and height 1 give 1.
    if (std::hypot(height, inPlane - radius_) > cadhost::ge::pointTolerance(tol, center_, pnt)) return false;
    return cadhost::ge::arcParamOfPoint(*this, pnt, angleOf(fromCenter), param, tol);
}
