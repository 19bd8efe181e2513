#pragma once
// AcGeCircArc2d: a circular arc or full circle in the plane.
//
// The arc's parameter is an angle measured from its reference vector in the
// arc's own sense (counter-clockwise, or clockwise when isClockWise()); the arc
// runs from startAng() to endAng(), which is never below startAng() and at most
// 2pi beyond it. An arc built from (start, end, bulge) or from three points
// keeps its start-to-end direction: its reference vector points from the centre
// to the start point, its start angle is 0 and its end angle is the sweep.
#include <numbers>

#include "ge/curve2d.h"

class AcGeLinearEnt2d;

class AcGeCircArc2d : public AcGeCurve2d {
public:
    // The unit circle about the origin.
    AcGeCircArc2d() = default;
    // A full circle, counter-clockwise from the x axis.
    AcGeCircArc2d(const AcGePoint2d& cent, double radius);
    AcGeCircArc2d(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                  const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    // The arc from startPoint through point to endPoint; collinear points give
    // an arc of radius 0 at startPoint.
    AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
    // The arc from startPoint to endPoint with the given bulge: with bulgeFlag
    // false the bulge is tan(sweep / 4), with bulgeFlag true it is the largest
    // distance between arc and chord; positive for a counter-clockwise arc. A
    // zero bulge gives an arc of radius 0 at startPoint.
    AcGeCircArc2d(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                  bool bulgeFlag = true);

    AcGe::EntityId type() const override { return AcGe::kCircArc2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCircArc2d || AcGeCurve2d::isKindOf(entType);
    }
    AcGeCircArc2d* copy() const override { return new AcGeCircArc2d(*this); }

    AcGeCircArc2d& set(const AcGePoint2d& cent, double radius);
    AcGeCircArc2d& set(const AcGePoint2d& cent, double radius, double startAngle, double endAngle,
                       const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& point, const AcGePoint2d& endPoint);
    AcGeCircArc2d& set(const AcGePoint2d& startPoint, const AcGePoint2d& endPoint, double bulge,
                       bool bulgeFlag = true);

    AcGePoint2d center() const { return center_; }
    double radius() const { return radius_; }
    double startAng() const { return startAng_; }
    double endAng() const { return endAng_; }
    bool isClockWise() const { return clockWise_; }
    AcGeVector2d refVec() const { return refVec_; }
    AcGePoint2d startPoint() const { return evalPoint(startAng_); }
    AcGePoint2d endPoint() const { return evalPoint(endAng_); }

    AcGeCircArc2d& setCenter(const AcGePoint2d& cent);
    AcGeCircArc2d& setRadius(double radius);
    AcGeCircArc2d& setAngles(double startAng, double endAng);
    AcGeCircArc2d& setRefVec(const AcGeVector2d& vec);

    // The points where the arc meets the line within both their bounds: none,
    // one (also for a tangent) or two, in the order of the line's direction.
    bool intersectWith(const AcGeLinearEnt2d& line, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                       const AcGeTol& tol = AcGeContext::gTol) const;
    // The points where the two arcs meet: none (also for coincident circles),
    // one where they touch, or two.
    bool intersectWith(const AcGeCircArc2d& arc, int& intn, AcGePoint2d& p1, AcGePoint2d& p2,
                       const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePoint2d evalPoint(double param) const override;
    double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    // The area between the arc and its chord over the parameter range; positive.
    bool area(double startParam, double endParam, double& value,
              const AcGeTol& tol = AcGeContext::gTol) const override;
    void getInterval(AcGeInterval& intrvl) const override { intrvl.set(startAng_, endAng_); }
    bool hasStartPoint(AcGePoint2d& startPnt) const override;
    bool hasEndPoint(AcGePoint2d& endPnt) const override;
    // A full circle.
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;

private:
    bool pointParam(const AcGePoint2d& pnt, double& param, const AcGeTol& tol) const override;
    // The angle of the direction from the centre, measured from the reference
    // vector in the arc's sense, in [startAng, startAng + 2pi).
    double angleOf(const AcGeVector2d& fromCenter) const;
    // Makes the arc a degenerate one of radius 0 at pnt.
    void collapseTo(const AcGePoint2d& pnt);

    AcGePoint2d center_;
    double radius_ = 1.0;
    AcGeVector2d refVec_{1.0, 0.0};
    double startAng_ = 0.0;
    double endAng_ = 2 * std::numbers::pi;
    bool clockWise_ = false;
};
