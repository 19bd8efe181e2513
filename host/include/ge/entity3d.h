#pragma once
// AcGeEntity3d: the root of the spatial geometric entities.
#include "ge/acge.h"

class AcGeMatrix3d;

class AcGeEntity3d {
public:
    virtual ~AcGeEntity3d() = default;

    virtual AcGe::EntityId type() const = 0;
    // True when the entity is of kind entType or derives from it.
    virtual bool isKindOf(AcGe::EntityId entType) const { return entType == AcGe::kEntity3d; }
    // A new copy that the caller owns.
    virtual AcGeEntity3d* copy() const = 0;
    virtual AcGeEntity3d& transformBy(const AcGeMatrix3d& xfm) = 0;

protected:
    AcGeEntity3d() = default;
    AcGeEntity3d(const AcGeEntity3d&) = default;
    AcGeEntity3d& operator=(const AcGeEntity3d&) = default;
};
