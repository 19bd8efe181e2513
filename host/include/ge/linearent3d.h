#pragma once
// AcGeLinearEnt3d: the straight entities in space (lines, rays, segments).
// A linear entity is origin + t * dir for t in its parameter range: (-inf, inf)
// for a line, [0, inf) for a ray, [0, 1] for a segment.
#include "ge/curve3d.h"

class AcGePlane;

namespace cadhost {
template <class Point, class Vector>
struct Linear;
}

class AcGeLinearEnt3d : public AcGeCurve3d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLinearEnt3d || AcGeCurve3d::isKindOf(entType);
    }

    // The single point where the two meet (pass within tol of each other)
    // within both their bounds (touching at an end counts). Parallel and
    // collinear entities have no intersection.
    bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& intPnt,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The point where the entity crosses the plane: none when it is parallel
    // to the plane or, bounded, does not reach it.
    bool intersectWith(const AcGePlane& plane, AcGePoint3d& intPnt,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The common part of two collinear entities, as a new entity the caller
    // owns: a segment when it is bounded (zero-length when they only touch), a
    // ray when bounded on one side, a line otherwise.
    bool overlap(const AcGeLinearEnt3d& line, AcGeLinearEnt3d*& overlap,
                 const AcGeTol& tol = AcGeContext::gTol) const;
    bool isParallelTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isPerpendicularTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isColinearTo(const AcGeLinearEnt3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint3d pointOnLine() const { return origin_; }
    // The unit direction.
    AcGeVector3d direction() const { return dir_.normal(); }

    AcGePoint3d evalPoint(double param) const override { return origin_ + dir_ * param; }
    double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(lower_, upper_); }
    bool isClosed(const AcGeTol& = AcGeContext::gTol) const override { return false; }
    AcGeLinearEnt3d& transformBy(const AcGeMatrix3d& xfm) override;

protected:
    AcGeLinearEnt3d(const AcGePoint3d& origin, const AcGeVector3d& dir, double lower, double upper)
        : origin_(origin), dir_(dir), lower_(lower), upper_(upper) {}

    AcGePoint3d origin_;
    AcGeVector3d dir_;

private:
    cadhost::Linear<AcGePoint3d, AcGeVector3d> linear() const;
    bool pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const override;

    double lower_;
    double upper_;
};
