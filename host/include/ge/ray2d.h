#pragma once
// AcGeRay2d: a half-line from a point along a direction; parameter 0 at the point.
#include "ge/linearent2d.h"

class AcGeRay2d : public AcGeLinearEnt2d {
public:
    AcGeRay2d();
    AcGeRay2d(const AcGePoint2d& pnt, const AcGeVector2d& vec);

    AcGe::EntityId type() const override { return AcGe::kRay2d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kRay2d || AcGeLinearEnt2d::isKindOf(entType);
    }
    AcGeRay2d* copy() const override { return new AcGeRay2d(*this); }

    AcGeRay2d& set(const AcGePoint2d& pnt, const AcGeVector2d& vec);
};
