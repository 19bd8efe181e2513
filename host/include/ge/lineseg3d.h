#pragma once
// AcGeLineSeg3d: a bounded straight segment; parameter 0 at the start, 1 at the end.
#include "ge/linearent3d.h"

class AcGeLineSeg3d : public AcGeLinearEnt3d {
public:
    AcGeLineSeg3d();
    AcGeLineSeg3d(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);

    AcGe::EntityId type() const override { return AcGe::kLineSeg3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLineSeg3d || AcGeLinearEnt3d::isKindOf(entType);
    }
    AcGeLineSeg3d* copy() const override { return new AcGeLineSeg3d(*this); }

    AcGeLineSeg3d& set(const AcGePoint3d& pnt1, const AcGePoint3d& pnt2);
    AcGePoint3d startPoint() const { return origin_; }
    AcGePoint3d endPoint() const { return origin_ + dir_; }
    AcGePoint3d midPoint() const { return baryComb(0.5); }
    // The point at the fraction blendCoeff of the way from start to end.
    AcGePoint3d baryComb(double blendCoeff) const { return evalPoint(blendCoeff); }
    using AcGeLinearEnt3d::length;
    double length() const { return dir_.length(); }
};
