#pragma once
// AcGeLinearEnt2d: the straight entities of the plane (lines, rays, segments).
// A linear entity is origin + t * dir for t in its parameter range: (-inf, inf)
// for a line, [0, inf) for a ray, [0, 1] for a segment.
#include "ge/curve2d.h"

namespace cadhost {
template <class Point, class Vector>
struct Linear;
}

class AcGeLinearEnt2d : public AcGeCurve2d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLinearEnt2d || AcGeCurve2d::isKindOf(entType);
    }

    // The single point where the two meet within both their bounds (touching at
    // an end counts). Parallel and collinear entities have no intersection.
    bool intersectWith(const AcGeLinearEnt2d& line, AcGePoint2d& intPnt,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The common part of two collinear entities, as a new entity the caller
    // owns: a segment when it is bounded (zero-length when they only touch), a
    // ray when bounded on one side, a line otherwise.
    bool overlap(const AcGeLinearEnt2d& line, AcGeLinearEnt2d*& overlap,
                 const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isColinearTo(const AcGeLinearEnt2d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint2d pointOnLine() const { return origin_; }
    // The unit direction.
    AcGeVector2d direction() const { return dir_.normal(); }

    AcGePoint2d evalPoint(double param) const override { return origin_ + dir_ * param; }
    double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    // A straight entity encloses nothing with its chord.
    bool area(double startParam, double endParam, double& value,
              const AcGeTol& tol = AcGeContext::gTol) const override;
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(lower_, upper_); }
    bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }

protected:
    AcGeLinearEnt2d(const AcGePoint2d& origin, const AcGeVector2d& dir, double lower, double upper)
        : origin_(origin), dir_(dir), lower_(lower), upper_(upper) {}

    AcGePoint2d origin_;
    AcGeVector2d dir_;

private:
    cadhost::Linear<AcGePoint2d, AcGeVector2d> linear() const;
    bool pointParam(const AcGePoint2d& pnt, double& param, const AcGeTol& tol) const override;

    double lower_;
    double upper_;
};
