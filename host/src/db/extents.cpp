/*
 * Implements an axis-aligned box: set rejects inverted corners, addPoint and addExt grow the box,
 * and an empty box stays unchanged when it is transformed.
 */
#include "db/extents.h"

#include <algorithm>

#include "ge/matrix3d.h"

Acad::ErrorStatus AcDbExtents::set(const AcGePoint3d& min, const AcGePoint3d& max) {
    if (min.x > max.x || min.y > max.y || min.z > max.z) return Acad::eInvalidExtents;
    min_ = min;
    max_ = max;
    return Acad::eOk;
}

void AcDbExtents::addPoint(const AcGePoint3d& pt) {
    min_.set(std::min(min_.x, pt.x), std::min(min_.y, pt.y), std::min(min_.z, pt.z));
    max_.set(std::max(max_.x, pt.x), std::max(max_.y, pt.y), std::max(max_.z, pt.z));
}

void AcDbExtents::addExt(const AcDbExtents& src) {
    if (src.isEmpty()) return;
    addPoint(src.min_);
    addPoint(src.max_);
}

void AcDbExtents::transformBy(const AcGeMatrix3d& mat) {
    if (isEmpty()) return;
    const AcGePoint3d lo = min_, hi = max_;
    *this = AcDbExtents();
    // Each bit of corner picks the low or high value on one axis; for example, corner 5 (binary
    // 101) is (hi.x, lo.y, hi.z). The new box encloses all eight transformed corners, so it can be
    // larger than the transformed contents.
    for (int corner = 0; corner < 8; ++corner)
        addPoint(mat * AcGePoint3d(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z));
}
