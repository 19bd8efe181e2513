/*
 * Spatial segments, rays and lines use the same origin, direction and parameter range as the
 * planar ones, and the shared arithmetic reads them through linear(). Beyond that, they meet
 * planes and take affine transforms. The constructors set the range that makes each kind, and the
 * set methods leave it alone.
 */
#include "ge/line3d.h"
#include "ge/lineseg3d.h"
#include "ge/ray3d.h"
#include "ge/matrix3d.h"
#include "ge/plane.h"
#include "linearmath.h"

using cadhost::kInfinity;

namespace {
using Linear3d = cadhost::Linear<AcGePoint3d, AcGeVector3d>;
}

Linear3d AcGeLinearEnt3d::linear() const { return {origin_, dir_, lower_, upper_}; }

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPnt, const AcGeTol& tol) const {
    return cadhost::intersect(linear(), line.linear(), intPnt, tol);
}

bool AcGeLinearEnt3d::overlap(const AcGeLinearEnt3d& line, AcGeLinearEnt3d*& overlap, const AcGeTol& tol) const {
    double lower = 0.0, upper = 0.0;
    if (!cadhost::overlapRange(linear(), line.linear(), tol, lower, upper)) return false;
    overlap = cadhost::makeLinear<AcGeLinearEnt3d, AcGeLineSeg3d, AcGeRay3d, AcGeLine3d>(linear(), lower, upper);
    return true;
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return dir_.isParallelTo(line.dir_, tol);
}

bool AcGeLinearEnt3d::isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return dir_.isPerpendicularTo(line.dir_, tol);
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol) const {
    return linear().isColinearTo(line.linear(), tol);
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& pnt, const AcGeTol&) const {
    return linear().closestParam(pnt);
}

double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const {
    return std::fabs(toParam - fromParam) * dir_.length();
}

bool AcGeLinearEnt3d::intersectWith(const AcGePlane& plane, AcGePoint3d& intPnt, const AcGeTol& tol) const {
    const AcGeVector3d normal = plane.normal();
    // A direction perpendicular to the normal runs parallel to the plane, so an entity lying in
    // the plane also returns false; this check also keeps the division that follows away from
    // zero.
    if (dir_.isZeroLength(tol) || dir_.isPerpendicularTo(normal, tol)) return false;
    // Solve ((origin + t dir) - pointOnPlane) . normal = 0.
    const double t = -plane.signedDistanceTo(origin_) / dir_.dotProduct(normal);
    double param = 0.0;
    const AcGePoint3d pnt = evalPoint(t);
    // t is the hit on the unbounded line, and contains() clamps to [lower_, upper_], so a segment
    // that ends short of the plane yields false. Example: the plane z = 0 with normal (0,0,1),
    // origin (0,0,2) and dir (0,0,-1) give t = 2 and the point (0,0,0).
    if (!linear().contains(pnt, param, tol)) return false;
    intPnt = pnt;
    return true;
}

AcGeLinearEnt3d& AcGeLinearEnt3d::transformBy(const AcGeMatrix3d& xfm) {
    // The origin takes the full transform and the direction is transformed as a vector, without
    // the translation, so the range stays as it was and its ends follow the transform. Scaling the
    // segment (0,0,0)-(1,0,0) by 2 makes dir (2,0,0), so t = 1 lands on (2,0,0).
    origin_.transformBy(xfm);
    dir_.transformBy(xfm);
    return *this;
}

bool AcGeLinearEnt3d::pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const {
    return linear().contains(pnt, param, tol);
}

AcGeLineSeg3d::AcGeLineSeg3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, 0.0, 1.0) {}

AcGeLineSeg3d::AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2)
    : AcGeLinearEnt3d(pnt1, pnt2 - pnt1, 0.0, 1.0) {}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2) {
    origin_ = pnt1;
    dir_ = pnt2 - pnt1;
    return *this;
}

AcGeRay3d::AcGeRay3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, 0.0, kInfinity) {}

AcGeRay3d::AcGeRay3d(const AcGePoint3d& pnt, const AcGeVector3d& vec)
    : AcGeLinearEnt3d(pnt, vec, 0.0, kInfinity) {}

AcGeRay3d& AcGeRay3d::set(const AcGePoint3d& pnt, const AcGeVector3d& vec) {
    origin_ = pnt;
    dir_ = vec;
    return *this;
}

AcGeLine3d::AcGeLine3d() : AcGeLinearEnt3d(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, -kInfinity, kInfinity) {}

AcGeLine3d::AcGeLine3d(const AcGePoint3d& pnt, const AcGeVector3d& vec)
    : AcGeLinearEnt3d(pnt, vec, -kInfinity, kInfinity) {}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& pnt, const AcGeVector3d& vec) {
    origin_ = pnt;
    dir_ = vec;
    return *this;
}
