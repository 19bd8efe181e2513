#pragma once
// AcGeRay3d: a half-line from a point along a direction; parameter 0 at the point.
#include "ge/linearent3d.h"

class AcGeRay3d : public AcGeLinearEnt3d {
public:
    AcGeRay3d();
    AcGeRay3d(const AcGePoint3d& pnt, const AcGeVector3d& vec);

    AcGe::EntityId type() const override { return AcGe::kRay3d; }
    bool isKindOf(AcGe::EntityId entType) const override {
        return entType == AcGe::kRay3d || AcGeLinearEnt3d::isKindOf(entType);
    }
    AcGeRay3d* copy() const override { return new AcGeRay3d(*this); }

    AcGeRay3d& set(const AcGePoint3d& pnt, const AcGeVector3d& vec);
};
