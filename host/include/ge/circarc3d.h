#pragma once
// AcGeCircArc3d: a circular arc or full circle in space. Its parameter is the
// angle from the reference vector, counter-clockwise about the normal; the arc
// runs from startAng() to endAng(), at most 2pi beyond it.
#include <numbers>

#include "ge/curve3d.h"

class AcGePlane;

class AcGeCircArc3d : public AcGeCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    AcGeCircArc3d() = default;
    // A full circle; the reference vector follows the arbitrary-axis rule.
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
    AcGeCircArc3d(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec, double radius,
                  double startAngle, double endAngle);
    // The arc from startPoint through secondPoint to endPoint, its normal
    // oriented so that it runs counter-clockwise; its reference vector points
    // from the centre to the start point and its start angle is 0. Collinear
    // points give an arc of radius 0 at startPoint.
    AcGeCircArc3d(const AcGePoint3d& startPoint, const AcGePoint3d& secondPoint, const AcGePoint3d& endPoint);

    AcGe::EntityId type() const override { return AcGe::kCircArc3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCircArc3d || AcGeCurve3d::isKindOf(entType);
    }
    AcGeCircArc3d* copy() const override { return new AcGeCircArc3d(*this); }
    AcGeCircArc3d& transformBy(const AcGeMatrix3d& xfm) override;

    AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, double radius);
    AcGeCircArc3d& set(const AcGePoint3d& cent, const AcGeVector3d& nrm, const AcGeVector3d& refVec,
                       double radius, double startAngle, double endAngle);
    AcGeCircArc3d& set(const AcGePoint3d& startPoint, const AcGePoint3d& secondPoint, const AcGePoint3d& endPoint);
    AcGeCircArc3d& setAngles(double startAngle, double endAngle);

    AcGePoint3d center() const { return center_; }
    AcGeVector3d normal() const { return normal_; }
    AcGeVector3d refVec() const { return refVec_; }
    double radius() const { return radius_; }
    double startAng() const { return startAng_; }
    double endAng() const { return endAng_; }
    AcGePoint3d startPoint() const { return evalPoint(startAng_); }
    AcGePoint3d endPoint() const { return evalPoint(endAng_); }
    // The plane of the arc, through its centre.
    void getPlane(AcGePlane& plane) const;

    AcGePoint3d evalPoint(double param) const override;
    double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(startAng_, endAng_); }
    bool hasStartPoint(AcGePoint3d& startPnt) const override;
    bool hasEndPoint(AcGePoint3d& endPnt) const override;
    // A full circle.
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

private:
    bool pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const override;
    // The angle of the direction from the centre about the normal, in
    // [startAng, startAng + 2pi).
    double angleOf(const AcGeVector3d& fromCenter) const;
    void collapseTo(const AcGePoint3d& pnt);

    AcGePoint3d center_;
    AcGeVector3d normal_{0.0, 0.0, 1.0};
    AcGeVector3d refVec_{1.0, 0.0, 0.0};
    double radius_ = 1.0;
    double startAng_ = 0.0;
    double endAng_ = 2 * std::numbers::pi;
};
