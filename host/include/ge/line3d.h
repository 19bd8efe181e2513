#pragma once
// AcGeLine3d: an unbounded straight line through a point along a direction.
#include "ge/linearent3d.h"

class AcGeLine3d : public AcGeLinearEnt3d {
public:
    AcGeLine3d();
    AcGeLine3d(const AcGePoint3d& pnt, const AcGeVector3d& vec);

    AcGe::EntityId type() const override { return AcGe::kLine3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kLine3d || AcGeLinearEnt3d::isKindOf(entType);
    }
    AcGeLine3d* copy() const override { return new AcGeLine3d(*this); }

    AcGeLine3d& set(const AcGePoint3d& pnt, const AcGeVector3d& vec);
};
