/*
 * Planar segments, rays and lines are each stored as an origin, a direction and a parameter range
 * [lower_, upper_], where the point at t is origin_ + t * dir_. Every query copies these four
 * fields into a Linear value through linear() and passes it to the shared arithmetic. The
 * subclasses differ only in the range their constructors set: [0, 1] for a segment, [0, inf) for a
 * ray and (-inf, inf) for a line. The set methods replace origin and direction but keep the range,
 * so an entity keeps its kind.
 */
#include "ge/line2d.h"
#include "ge/lineseg2d.h"
#include "ge/ray2d.h"
#include "linearmath.h"

using cadhost::kInfinity;

namespace {
using Linear2d = cadhost::Linear<AcGePoint2d, AcGeVector2d>;
}

Linear2d AcGeLinearEnt2d::linear() const { return {origin_, dir_, lower_, upper_}; }

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt, const AcGeTol& tol) const {
    // Parallel entities give false even where they overlap, and overlap() handles that case.
    // Example: the x-axis ray from (0,0) and the line through (2,-1) along (0,1) give s = 2 and
    // the point (2,0).
    return cadhost::intersect(linear(), line.linear(), intPnt, tol);
}

bool AcGeLinearEnt2d::overlap(const AcGeLinearEnt2d& line, AcGeLinearEnt2d*& overlap, const AcGeTol& tol) const {
    double lower = 0.0, upper = 0.0;
    if (!cadhost::overlapRange(linear(), line.linear(), tol, lower, upper)) return false;
    // The caller owns the new entity. Example: this segment (0,0)-(4,0) and the other (2,0)-(6,0)
    // give the range [0.5, 1] here, which becomes the segment (2,0)-(4,0). With one infinite end
    // the result is a ray, and with both a line.
    overlap = cadhost::makeLinear<AcGeLinearEnt2d, AcGeLineSeg2d, AcGeRay2d, AcGeLine2d>(linear(), lower, upper);
    return true;
}

bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
    return dir_.isParallelTo(line.dir_, tol);
}

bool AcGeLinearEnt2d::isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
    return dir_.isPerpendicularTo(line.dir_, tol);
}

bool AcGeLinearEnt2d::isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol) const {
    return linear().isColinearTo(line.linear(), tol);
}

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& pnt, const AcGeTol&) const {
    return linear().closestParam(pnt);
}

double AcGeLinearEnt2d::length(double fromParam, double toParam, double) const {
    // The length grows with the direction's length: for the segment (0,0)-(3,4), params 0 to 1
    // give 5.
    return std::fabs(toParam - fromParam) * dir_.length();
}

bool AcGeLinearEnt2d::area(double, double, double& value, const AcGeTol&) const {
    value = 0.0;
    return true;
}

bool AcGeLinearEnt2d::pointParam(const AcGePoint2d& pnt, double& param, const AcGeTol& tol) const {
    return linear().contains(pnt, param, tol);
}

AcGeLineSeg2d::AcGeLineSeg2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis, 0.0, 1.0) {}

AcGeLineSeg2d::AcGeLineSeg2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2)
    : AcGeLinearEnt2d(pnt1, pnt2 - pnt1, 0.0, 1.0) {}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2) {
    origin_ = pnt1;
    dir_ = pnt2 - pnt1;
    return *this;
}

AcGeRay2d::AcGeRay2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis, 0.0, kInfinity) {}

AcGeRay2d::AcGeRay2d(const AcGePoint2d& pnt, const AcGeVector2d& vec)
    : AcGeLinearEnt2d(pnt, vec, 0.0, kInfinity) {}

AcGeRay2d& AcGeRay2d::set(const AcGePoint2d& pnt, const AcGeVector2d& vec) {
    origin_ = pnt;
    dir_ = vec;
    return *this;
}

AcGeLine2d::AcGeLine2d() : AcGeLinearEnt2d(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis, -kInfinity, kInfinity) {}

AcGeLine2d::AcGeLine2d(const AcGePoint2d& pnt, const AcGeVector2d& vec)
    : AcGeLinearEnt2d(pnt, vec, -kInfinity, kInfinity) {}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& pnt, const AcGeVector2d& vec) {
    origin_ = pnt;
    dir_ = vec;
    return *this;
}
