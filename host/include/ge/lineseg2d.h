#pragma once
// AcGeLineSeg2d: a bounded straight segment; parameter 0 at the start, 1 at the end.
#include "ge/linearent2d.h"

class AcGeLineSeg2d : public AcGeLinearEnt2d {
public:
    AcGeLineSeg2d();
    AcGeLineSeg2d(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);

    AcGe::EntityId type() const override { return AcGe::kLineSeg2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLineSeg2d || AcGeLinearEnt2d::isKindOf(entType);
    }
    AcGeLineSeg2d* copy() const override { return new AcGeLineSeg2d(*this); }

    AcGeLineSeg2d& set(const AcGePoint2d& pnt1, const AcGePoint2d& pnt2);
    AcGePoint2d startPoint() const { return origin_; }
    AcGePoint2d endPoint() const { return origin_ + dir_; }
    AcGePoint2d midPoint() const { return baryComb(0.5); }
    // The point at the fraction blendCoeff of the way from start to end.
    AcGePoint2d baryComb(double blendCoeff) const { return evalPoint(blendCoeff); }
    using AcGeLinearEnt2d::length;
    double length() const { return dir_.length(); }
};
