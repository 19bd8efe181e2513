#pragma once
// AcGeCurve2d: a parametric planar curve.
#include "ge/entity2d.h"
#include "ge/interval.h"
#include "ge/point2d.h"

class AcGeCurve2d : public AcGeEntity2d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCurve2d || AcGeEntity2d::isKindOf(entType);
    }

    virtual AcGePoint2d evalPoint(double param) const = 0;
    // Whether the point lies on the curve within tol; the second form also
    // gives its parameter.
    bool isOn(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint2d& pnt, double& param, const AcGeTol& tol = AcGeContext::gTol) const {
        return pointParam(pnt, param, tol);
    }
    // The parameter of the curve's point nearest pnt.
    virtual double paramOf(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    // The point at paramOf(pnt).
    virtual AcGePoint2d closestPointTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint2d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

    // Arc length between two parameters, in either order.
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const = 0;
    // The area between the curve and its chord from startParam to endParam.
    virtual bool area(double startParam, double endParam, double& value,
                      const AcGeTol& tol = AcGeContext::gTol) const = 0;
    virtual void getInterval(AcGeInterval& intrvl) const = 0;
    // The point at the lower (upper) end of the interval, when it is bounded.
    virtual bool hasStartPoint(AcGePoint2d& startPnt) const;
    virtual bool hasEndPoint(AcGePoint2d& endPnt) const;
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const = 0;

private:
    virtual bool pointParam(const AcGePoint2d& pnt, double& param, const AcGeTol& tol) const = 0;
};
