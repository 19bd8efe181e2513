#pragma once
// AcDbExtents: an axis-aligned box in world coordinates. A new one is empty
// (its minimum above its maximum) until a point is added.
#include <limits>

#include "base/errorstatus.h"
#include "ge/matrix3d.h"
#include "ge/point3d.h"

class AcDbExtents {
public:
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : min_(min), max_(max) {}

    AcGePoint3d minPoint() const { return min_; }
    AcGePoint3d maxPoint() const { return max_; }
    // eInvalidExtents unless min is nowhere above max.
    Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
    bool isEmpty() const { return min_.x > max_.x || min_.y > max_.y || min_.z > max_.z; }

    void addPoint(const AcGePoint3d& pt);
    void addExt(const AcDbExtents& src);
    // The box around the transformed corners.
    void transformBy(const AcGeMatrix3d& mat);

private:
    static constexpr double kBig = std::numeric_limits<double>::max();
    AcGePoint3d min_{kBig, kBig, kBig};
    AcGePoint3d max_{-kBig, -kBig, -kBig};
};
