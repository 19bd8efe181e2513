/*
 * AcArray searching by value, searching from a start index, and removing the first match at or
 * after an index.
 */
#include <gtest/gtest.h>

#include "base/acarray.h"

TEST(AcArray, FindContainsAndRemove) {
    AcArray<int> a{3, 5, 3};
    EXPECT_EQ(a.find(3), 0);
    EXPECT_EQ(a.findFrom(3, 1), 2);
    int at = -1;
    EXPECT_TRUE(a.find(5, at));
    EXPECT_EQ(at, 1);
    EXPECT_TRUE(a.contains(3, 1));
    EXPECT_FALSE(a.contains(5, 2));
    EXPECT_TRUE(a.remove(3, 1));
    EXPECT_EQ(a, (AcArray<int>{3, 5}));
    EXPECT_FALSE(a.remove(7));
}
