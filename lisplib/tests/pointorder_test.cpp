/*
 * Checks the point ordering that treats coordinates within a small tolerance as equal, and the
 * duplicate removal built on it.
 */
#include <gtest/gtest.h>

#include "ge/arrays.h"
#include "pointorder.h"

namespace {

// An x difference of 1e-11 counts as equal, so y decides: (1+1e-11, 1, 9) comes before (1, 2, 0).
// Fully equal points are not less either way.
TEST(TolerantPointLess, XFirstWithTheToleranceThenYThenZ) {
    EXPECT_TRUE(TolerantPointLess(AcGePoint3d(1, 9, 9), AcGePoint3d(2, 0, 0)));
    EXPECT_TRUE(TolerantPointLess(AcGePoint3d(1 + 1e-11, 1, 9), AcGePoint3d(1, 2, 0)));
    EXPECT_TRUE(TolerantPointLess(AcGePoint3d(1, 2 + 1e-11, 1), AcGePoint3d(1, 2, 3)));
    EXPECT_FALSE(TolerantPointLess(AcGePoint3d(1, 2, 3), AcGePoint3d(1, 2, 3)));
    EXPECT_TRUE(TolerantPointLess(AcGePoint2d(1 + 1e-11, 1), AcGePoint2d(1, 1 + 1e-12)));
    EXPECT_FALSE(TolerantPointLess(AcGePoint2d(1, 1 + 1e-12), AcGePoint2d(1 + 1e-11, 1)));
    AcGePoint2dArray points;
    for (double x : {0.0, 0.6e-10, 1.2e-10, 5.0}) points.append(AcGePoint2d(x, 0));
    // Each compared with the first of its run: the third is no longer equal to it.
    points.setLogicalLength(static_cast<int>(RemoveDuplicatePoints2d(points.begin(), points.end()) - points.begin()));
    ASSERT_EQ(points.length(), 3);
    EXPECT_EQ(points[1].x, 1.2e-10);
}

}  // namespace
