#pragma once
// AcGeCurve3d: a parametric curve in space.
#include "ge/entity3d.h"
#include "ge/interval.h"
#include "ge/point3d.h"

class AcGeCurve3d : public AcGeEntity3d {
public:
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kCurve3d || AcGeEntity3d::isKindOf(entType);
    }

    virtual AcGePoint3d evalPoint(double param) const = 0;
    // Whether the point lies on the curve within tol; the second form also
    // gives its parameter.
    bool isOn(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    bool isOn(const AcGePoint3d& pnt, double& param, const AcGeTol& tol = AcGeContext::gTol) const {
        return pointParam(pnt, param, tol);
    }
    // The parameter of the curve's point nearest pnt.
    virtual double paramOf(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    // The point at paramOf(pnt).
    virtual AcGePoint3d closestPointTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;
    double distanceTo(const AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const;

    // Arc length between two parameters, in either order.
    virtual double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const = 0;
    virtual void getInterval(AcGeInterval& intrvl) const = 0;
    // The point at the lower (upper) end of the interval, when it is bounded.
    virtual bool hasStartPoint(AcGePoint3d& startPnt) const;
    virtual bool hasEndPoint(AcGePoint3d& endPnt) const;
    virtual bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const = 0;

private:
    virtual bool pointParam(const AcGePoint3d& pnt, double& param, const AcGeTol& tol) const = 0;
};
