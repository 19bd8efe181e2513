#pragma once
// AcGeLine2d: an unbounded straight line through a point along a direction.
#include "ge/linearent2d.h"

class AcGeLine2d : public AcGeLinearEnt2d {
public:
    AcGeLine2d();
    AcGeLine2d(const AcGePoint2d& pnt, const AcGeVector2d& vec);

    AcGe::EntityId type() const override { return AcGe::kLine2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLine2d || AcGeLinearEnt2d::isKindOf(entType);
    }
    AcGeLine2d* copy() const override { return new AcGeLine2d(*this); }

    AcGeLine2d& set(const AcGePoint2d& pnt, const AcGeVector2d& vec);
};
