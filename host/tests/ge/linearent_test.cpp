#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "exactcrossing.h"
#include "ge/lineseg2d.h"
#include "ge/lineseg3d.h"

namespace {

struct Place {
    const char* name;
    AcGePoint2d at;
};

// Near the origin, where surveyors draw, and far past where coordinates keep
// millimetres.
const Place kPlaces[] = {{"origin", {0.0, 0.0}}, {"survey", {500000.0, 3400000.0}}, {"far", {5e8, 3.4e9}}};

// The rounding a computed crossing may carry: a few units in the last place
// of its coordinates.
double RoundingAt(const AcGePoint2d& p) { return std::max(1e-12, 1e-14 * std::max(std::fabs(p.x), std::fabs(p.y))); }

struct SegmentPair {
    const char* name;
    AcGePoint2d a0, a1, b0, b1;  // offsets from the place
};

// Straight pieces as drawings have them: crossings at ordinary and shallow
// angles, an end on the other piece, shared ends, and near misses.
const SegmentPair kPairs[] = {
    {"crossing at 60 degrees", {0, 0}, {100.3, 3.7}, {40.1, -30.9}, {60.7, 71.3}},
    {"crossing at one degree", {0, 0}, {1000.1, 0.3}, {10.3, -8.9}, {990.7, 8.2}},
    {"crossing of short pieces", {0.0101, 0.0203}, {0.0307, 0.0109}, {0.0111, 0.0097}, {0.0291, 0.0233}},
    {"end on the other", {0, 0}, {100, 0}, {40.3, -30.7}, {40.3, 0}},
    {"shared ends at an acute corner", {0, 0}, {100.3, 3.7}, {100.3, 3.7}, {0.1, 7.3}},
    {"missing beyond an end by a millimetre", {0, 0}, {100, 0}, {40.3, -30.7}, {40.3, -0.001}},
    {"missing beside by a millimetre", {0, 0}, {100, 0}, {100.001, -5.3}, {100.001, 5.9}},
};

class SegmentCrossings : public ::testing::TestWithParam<Place> {};

TEST_P(SegmentCrossings, AgreeWithExactArithmetic) {
    const AcGePoint2d o = GetParam().at;
    for (const SegmentPair& c : kPairs) {
        const AcGePoint2d a0 = o + c.a0.asVector(), a1 = o + c.a1.asVector();
        const AcGePoint2d b0 = o + c.b0.asVector(), b1 = o + c.b1.asVector();
        AcGePoint2d exact, found;
        const bool crosses = ExactCrossing(a0, a1, b0, b1, exact);
        const bool met = AcGeLineSeg2d(a0, a1).intersectWith(AcGeLineSeg2d(b0, b1), found);
        EXPECT_EQ(met, crosses) << c.name;
        if (met && crosses) {
            EXPECT_LE(found.distanceTo(exact), RoundingAt(exact)) << c.name;
        }
        // The same pieces in space, at a height, and lifted a millimetre apart.
        const double z = 7.25;
        AcGePoint3d in3d;
        const AcGeLineSeg3d a3({a0.x, a0.y, z}, {a1.x, a1.y, z});
        EXPECT_EQ(a3.intersectWith(AcGeLineSeg3d({b0.x, b0.y, z}, {b1.x, b1.y, z}), in3d), crosses) << c.name;
        EXPECT_FALSE(a3.intersectWith(AcGeLineSeg3d({b0.x, b0.y, z + 0.001}, {b1.x, b1.y, z + 0.001}), in3d))
            << c.name;
    }
}

TEST_P(SegmentCrossings, RandomPairsAllFoundNoneInvented) {
    const AcGePoint2d o = GetParam().at;
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> offset(0.0, 200.0);
    int crossings = 0;
    for (int i = 0; i < 400; ++i) {
        AcGePoint2d p[4];
        for (AcGePoint2d& q : p) q.set(o.x + offset(random), o.y + offset(random));
        AcGePoint2d exact, found;
        const bool crosses = ExactCrossing(p[0], p[1], p[2], p[3], exact);
        const bool met = AcGeLineSeg2d(p[0], p[1]).intersectWith(AcGeLineSeg2d(p[2], p[3]), found);
        ASSERT_EQ(met, crosses) << "pair " << i;
        if (!crosses) continue;
        ++crossings;
        EXPECT_LE(found.distanceTo(exact), RoundingAt(exact)) << "pair " << i;
    }
    EXPECT_GT(crossings, 50);
}

INSTANTIATE_TEST_SUITE_P(Places, SegmentCrossings, ::testing::ValuesIn(kPlaces),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
