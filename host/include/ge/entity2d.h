#pragma once
// AcGeEntity2d: the root of the planar geometric entities.
#include "ge/acge.h"

class AcGeEntity2d {
public:
    virtual ~AcGeEntity2d() = default;

    virtual AcGe::EntityId type() const = 0;
    // True when the entity is of kind entType or derives from it.
    virtual bool isKindOf(AcGe::EntityId entType) const { return entType == AcGe::kEntity2d; }
    // A new copy that the caller owns.
    virtual AcGeEntity2d* copy() const = 0;

protected:
    AcGeEntity2d() = default;
    AcGeEntity2d(const AcGeEntity2d&) = default;
    AcGeEntity2d& operator=(const AcGeEntity2d&) = default;
};
