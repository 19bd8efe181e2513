#pragma once
// Near: whether a point lies within a distance of the one expected; both are
// told when it does not.
#include <gtest/gtest.h>

#include "ge/point3d.h"

inline ::testing::AssertionResult Near(const AcGePoint3d& actual, const AcGePoint3d& expected, double tol) {
    if (actual.distanceTo(expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}
