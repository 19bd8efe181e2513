// The k-d tree's nearest-three answers, against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "kdtree.h"

namespace {

// Coordinates alone; the tree holds pointers to these items.
struct Item {
    double x, y;
};

// Compares results by x, which identifies each item on the test line.
std::vector<double> xsOf(const std::vector<Item*>& items) {
    std::vector<double> out;
    for (const Item* i : items) out.push_back(i->x);
    return out;
}

// The pointers stay valid only as long as the vector is not resized after the tree is built.
std::vector<Item*> PointersTo(std::vector<Item>& items) {
    std::vector<Item*> out;
    for (Item& i : items) out.push_back(&i);
    return out;
}

// Querying an empty tree returns false and leaves the sentinel entry in results.
TEST(KDTree, AnEmptyTreeAnswersFalseAndLeavesTheResults) {
    KDTree<Item*> tree;
    tree.Build({});
    Item sentinel{0, 0};
    std::vector<Item*> results{&sentinel};
    EXPECT_FALSE(tree.FindClosest(AcGePoint3d(0, 0, 0), results));
    EXPECT_EQ(results.size(), 1u);
}

// From the origin, the nearest three are x = 1, 2 and 3, nearest first.
TEST(KDTree, TheThreeNearestComeNearestFirstAndAnItemAtTheQueryCounts) {
    std::vector<Item> line{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    KDTree<Item*> tree;
    tree.Build(PointersTo(line));
    std::vector<Item*> results;
    ASSERT_TRUE(tree.FindClosest(AcGePoint3d(0, 0, 0), results));
    EXPECT_EQ(xsOf(results), (std::vector<double>{1, 2, 3}));
    // The query's z of 7 still lets the item at (4,0) come first at distance 0, and results is
    // refilled to three entries.
    ASSERT_TRUE(tree.FindClosest(AcGePoint3d(4, 0, 7), results));
    EXPECT_EQ(results.front(), &line[3]);  // distance 0
    EXPECT_EQ(results.size(), 3u);
}

// The single item at (3,3) is nearest to (3.1,3.1); the other two results must come from the stack
// at (2,2).
TEST(KDTree, ManyItemsAtOnePlaceKeepTheTreeShallowAndAreFound) {
    // A run of identical positions must not turn the tree into a list: this
    // many would exhaust the stack.
    std::vector<Item> same(200000, Item{2, 2});
    same.push_back({3, 3});
    KDTree<Item*> tree;
    tree.Build(PointersTo(same));
    std::vector<Item*> results;
    ASSERT_TRUE(tree.FindClosest(AcGePoint3d(3.1, 3.1, 0), results));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], &same.back());
    EXPECT_EQ(results[1]->x, 2);
}

TEST(KDTree, AgreesWithAScanOnRandomItems) {
    // A fixed seed keeps the items and queries the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<Item> all(3000);
    // Rounding coordinates to integers creates ties, so results are checked by squared distance
    // and not by identity, since tied items may come back in any order.
    for (Item& i : all) i = {std::round(coordinate(random)), std::round(coordinate(random))};  // with ties
    KDTree<Item*> tree;
    tree.Build(PointersTo(all));
    for (int q = 0; q < 500; ++q) {
        const double qx = coordinate(random), qy = coordinate(random);
        std::vector<double> expected;
        for (const Item& i : all) expected.push_back((i.x - qx) * (i.x - qx) + (i.y - qy) * (i.y - qy));
        std::sort(expected.begin(), expected.end());
        std::vector<Item*> results;
        ASSERT_TRUE(tree.FindClosest(AcGePoint3d(qx, qy, 0), results));
        ASSERT_EQ(results.size(), 3u);
        for (size_t k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ((results[k]->x - qx) * (results[k]->x - qx) + (results[k]->y - qy) * (results[k]->y - qy),
                             expected[k]);
    }
}

// Run under a time limit: a search that visited every item at one distance
// took minutes here.
TEST(LabelSearchCost, ManyItemsAtOnePlaceCostEachQueryLittle) {
    // A second stack at large coordinates checks the same cost when the values are far from the
    // origin.
    for (const Item at : {Item{0, 0}, Item{500000, 3400000}}) {
        std::vector<Item> stacked(100000, at);
        KDTree<Item*> tree;
        tree.Build(PointersTo(stacked));
        std::vector<Item*> results;
        for (int q = 0; q < 100000; ++q) {
            // Queries around the stack (none at it) and exactly at it.
            const double qx = at.x + (q % 3 == 0 ? 0.0 : (q % 317) * 0.5 - 80), qy = at.y + (q % 3 == 0 ? 0.0 : q % 211);
            ASSERT_TRUE(tree.FindClosest(AcGePoint3d(qx, qy, 0), results));
            ASSERT_EQ(results.size(), 3u);
            // Every result must come from the stack, since it holds the only items there are.
            for (const Item* r : results) ASSERT_TRUE(r->x == at.x && r->y == at.y);
        }
    }
}

}  // namespace
