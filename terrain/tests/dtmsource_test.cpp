/*
 * Tests for the DTM source's point and segment arrays: how they grow, insertion, clearing,
 * assignment from a triangle record, Prepare's sort and merge, and failed allocations. A source is
 * passed wherever a triangulateio is expected, so the helpers read its raw arrays directly, with
 * pointlist as x,y pairs and segmentlist as pairs of point indices. Segment ends are point
 * indices, so each test that moves or merges points also checks that segments are rewritten to
 * match. The allocator hook used near the end is global state, and a scoped guard sets it up for
 * each failing call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "dtmsource.h"
#include "trianglerecord.h"

namespace {
using Points = std::vector<AcGePoint2d>;

// Reads numberofpoints x,y pairs from pointlist, so the result can be compared with a whole
// expected list in one assertion.
Points PointsOf(const triangulateio& record) {
    Points points;
    for (int i = 0; i < record.numberofpoints; ++i) points.emplace_back(record.pointlist[2 * i], record.pointlist[2 * i + 1]);
    return points;
}

// Pairs each segment's two end indices, taken in order from segmentlist.
std::vector<std::pair<int, int>> SegmentsOf(const triangulateio& record) {
    std::vector<std::pair<int, int>> segments;
    for (int i = 0; i < record.numberofsegments; ++i)
        segments.emplace_back(record.segmentlist[2 * i], record.segmentlist[2 * i + 1]);
    return segments;
}

// ASSERT inside a helper only returns from the helper, but gtest still records the failure, so a
// negative AddPoint result fails the test.
void AddAll(GxDtmSource& source, const Points& points) {
    for (const AcGePoint2d& p : points) ASSERT_GE(source.AddPoint(p), 0);
}

// The test expects 0 slots before the first point, 33 after it, no change through the 32nd point,
// and 67 once the 33rd point is added.
TEST(DtmSource, PointArraysGrowGeometricallyFromThirtyTwo) {
    GxDemSource source;
    EXPECT_EQ(source.PointCapacity(), 0u);
    EXPECT_EQ(source.AddPoint({0, 0}), 0);
    EXPECT_EQ(source.PointCapacity(), 33u);
    for (int i = 1; i < 32; ++i) source.AddPoint({double(i), 0});
    EXPECT_EQ(source.PointCapacity(), 33u);
    EXPECT_EQ(source.AddPoint({32, 0}), 32);  // 32 + 1 reaches the capacity
    EXPECT_EQ(source.PointCapacity(), 67u);
    // The slot of a newly added point starts at 0.0, even right after the array has grown.
    EXPECT_EQ(source.pointattributelist[32], 0.0);
}

TEST(DtmSource, InsertedPointsCarrySegmentEndsAlong) {
    // The constructor argument gives two attributes per point, so point i's attributes sit at 2*i
    // and 2*i+1.
    GxDtmSource source(2);
    AddAll(source, {{0, 0}, {1, 0}, {2, 0}});
    source.pointattributelist[2 * 2 + 1] = 7.0;  // second attribute of point 2
    source.InsertSegment(source.numberofsegments, 0, 2, 5);
    // The segment list is now (1,2) with marker 6, then (0,2) with marker 5; marker 5 was given
    // when appending at numberofsegments.
    source.InsertSegment(0, 1, 2, 6);  // before the first
    const AcGePoint2d inserted[] = {{9, 9}, {8, 8}};
    // Inserting two points at index 1 returns 1, the insertion index. Indices 1 and 2 move to 3
    // and 4, so (1,2) becomes (3,4) and (0,2) becomes (0,4), while the markers stay with their
    // segments.
    EXPECT_EQ(source.InsertPoints(1, inserted, 2), 1);

    EXPECT_EQ(PointsOf(source), (Points{{0, 0}, {9, 9}, {8, 8}, {1, 0}, {2, 0}}));
    EXPECT_EQ(SegmentsOf(source), (std::vector<std::pair<int, int>>{{3, 4}, {0, 4}}));
    EXPECT_EQ(source.segmentmarkerlist[0], 6);
    EXPECT_EQ(source.segmentmarkerlist[1], 5);
    // Point 2's second attribute, 7, moved with the point to index 4; the inserted point at 1
    // starts with attribute 0.
    EXPECT_EQ(source.pointattributelist[2 * 4 + 1], 7.0);
    EXPECT_EQ(source.pointattributelist[2 * 1], 0.0);
}

TEST(DtmSource, ClearKeepsTheArraysForReuse) {
    GxDemSource source;
    AddAll(source, {{0, 0}, {1, 1}});
    source.InsertSegment(0, 0, 1, 0);
    // Kept so the test can show that the next AddPoint writes into the same block.
    const double* points = source.pointlist;
    EXPECT_EQ(source.Clear(), 0);
    EXPECT_EQ(source.numberofpoints, 0);
    EXPECT_EQ(source.numberofsegments, 0);
    source.AddPoint({5, 5});
    EXPECT_EQ(source.pointlist, points);
    EXPECT_EQ(source.PointCapacity(), 33u);
    // After Clear, a single segment insertion leaves the segment capacity at 16, kept from before
    // the clear.
    EXPECT_EQ(source.SegmentCapacity(), 16u);
}

TEST(DtmSource, AssignCopiesPointsSegmentsAndTheSharedAttributes) {
    TriangleRecord record;
    // The record gives each point two attributes. This source takes one per point, and the test
    // expects only the first of each pair: 1, 2 and 3.
    record.Points({0, 0, 1, 0, 0, 1}, {1, 10, 2, 20, 3, 30}).PointMarkers({4, 5, 6}).Segments({0, 1, 1, 2});

    GxDemSource source;
    AddAll(source, {{7, 7}});
    // Assign replaces the earlier point (7,7) entirely rather than adding to it.
    ASSERT_TRUE(source.Assign(record));
    EXPECT_EQ(PointsOf(source), (Points{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(std::vector<double>(source.pointattributelist, source.pointattributelist + 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::vector<int>(source.pointmarkerlist, source.pointmarkerlist + 3), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(SegmentsOf(source), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
    // The record supplies no segment markers, so the copied segments read 0.
    EXPECT_EQ(source.segmentmarkerlist[1], 0);
    // After Assign, the capacities equal the copied counts, 3 and 2, not the growth steps that
    // AddPoint uses.
    EXPECT_EQ(source.PointCapacity(), 3u);
    EXPECT_EQ(source.SegmentCapacity(), 2u);
}

// Prepare's order: within 1e-5 in x by y, else by x.
TEST(DtmSourcePrepare, OrdersByTheTolerantPointOrder) {
    struct Case { const char* name; Points added; Points expected; };
    const Case cases[] = {
        {"x within the tolerance: by y", {{5e-6, 0}, {0, 1}}, {{5e-6, 0}, {0, 1}}},
        {"x apart: by x whatever y", {{2e-5, 0}, {0, 1}}, {{0, 1}, {2e-5, 0}}},
        {"x apart, y equal", {{3, 3}, {1, 3}, {2, 3}}, {{1, 3}, {2, 3}, {3, 3}}},
        // Distinct under the global tolerance, though within the order's.
        {"close points stay", {{1e-6, 1e-6}, {0, 0}}, {{0, 0}, {1e-6, 1e-6}}},
        {"equal points merge", {{1, 1}, {0, 0}, {1, 1 + 1e-11}}, {{0, 0}, {1, 1}}},
    };
    // Each case starts from a fresh source, so no case's merges or capacity affect another.
    for (const auto& c : cases) {
        GxDemSource source;
        AddAll(source, c.added);
        ASSERT_TRUE(source.Prepare()) << c.name;
        const Points got = PointsOf(source);
        ASSERT_EQ(got.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            // EXPECT_NEAR lets a merged pair such as (1,1) and (1,1+1e-11) leave either copy
            // behind.
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-10) << c.name << " point " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-10) << c.name << " point " << i;
        }
    }
}

// Points 0 and 2 are equal and merge. Segment (0,2) becomes (1,1) and segment (1,2) becomes (0,1),
// and point 1's attribute 4 and marker 9 follow it to index 0.
TEST(DtmSourcePrepare, MergedPointsKeepTheirSegments) {
    GxDemSource source;
    AddAll(source, {{1, 1}, {0, 0}, {1, 1}});
    source.pointattributelist[1] = 4.0;
    source.pointmarkerlist[1] = 9;
    source.InsertSegment(0, 0, 2, 0);
    source.InsertSegment(1, 1, 2, 3);
    ASSERT_TRUE(source.Prepare());
    EXPECT_EQ(PointsOf(source), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(source.pointattributelist[0], 4.0);
    EXPECT_EQ(source.pointmarkerlist[0], 9);
    EXPECT_EQ(SegmentsOf(source), (std::vector<std::pair<int, int>>{{1, 1}, {0, 1}}));
    EXPECT_EQ(source.segmentmarkerlist[1], 3);
}

// Points whose x values chain within the tolerance make the order
// non-transitive, so repeats need not end up side by side; but every point
// must survive the sort, and every segment must still join the positions it
// joined.
TEST(DtmSourcePrepare, ChainedXValuesLoseNoPointAndNoSegmentEnd) {
    GxDemSource source;
    Points added;
    // Neighbours differ in x by 0.6e-5, inside the 1e-5 tolerance, but points two apart differ by
    // 1.2e-5, outside it.
    for (int i = 0; i < 5000; ++i) added.emplace_back(i * 0.6e-5, (i * 7919) % 5000);  // y scrambled
    // Repeats every 13th of the first 200 multiples, so the duplicates are spread across the whole
    // x range.
    for (int i = 0; i < 200; ++i) added.push_back(added[i * 13]);                    // repeats
    AddAll(source, added);
    // Segments join i and i+1 for every third i; joined keeps their coordinates so they can be
    // checked after reordering.
    for (int i = 0; i + 1 < int(added.size()); i += 3) source.InsertSegment(source.numberofsegments, i, i + 1, 0);
    std::vector<std::pair<AcGePoint2d, AcGePoint2d>> joined;
    for (int i = 0; i + 1 < int(added.size()); i += 3) joined.emplace_back(added[i], added[i + 1]);

    ASSERT_TRUE(source.Prepare());
    const auto byXy = [](const AcGePoint2d& a, const AcGePoint2d& b) { return std::make_pair(a.x, a.y) < std::make_pair(b.x, b.y); };
    Points kept = PointsOf(source);
    // At least 5000 means no distinct point was lost, and fewer than 5200 means at least one
    // repeat merged.
    EXPECT_GE(kept.size(), 5000u);
    EXPECT_LT(kept.size(), added.size());
    std::sort(kept.begin(), kept.end(), byXy);
    // Merged and unmerged repeats collapse here, so only the set of positions is compared.
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    Points distinct(added.begin(), added.begin() + 5000);
    std::sort(distinct.begin(), distinct.end(), byXy);
    EXPECT_EQ(kept, distinct);

    ASSERT_EQ(source.numberofsegments, int(joined.size()));
    const Points now = PointsOf(source);
    for (int s = 0; s < source.numberofsegments; ++s) {
        EXPECT_EQ(now[source.segmentlist[2 * s]], joined[s].first) << "segment " << s;
        EXPECT_EQ(now[source.segmentlist[2 * s + 1]], joined[s].second) << "segment " << s;
    }
}

// An allocator that fails from a given call on.
int allocationsLeft = 0;
// Each call takes one from allocationsLeft, so with n left the first n calls reach realloc and
// every later call returns nullptr.
void* FailingAllocator(void* block, std::size_t bytes) {
    if (allocationsLeft-- <= 0) return nullptr;
    return std::realloc(block, bytes);
}

// The constructor sets the count and installs the failing allocator; the destructor hands the hook
// nullptr when the scope closes, before the checks that follow.
struct AllocatorGuard {
    explicit AllocatorGuard(int succeeding) {
        allocationsLeft = succeeding;
        SetDtmSourceAllocatorForTesting(FailingAllocator);
    }
    ~AllocatorGuard() { SetDtmSourceAllocatorForTesting(nullptr); }
};

// A failed allocation is reported and leaves the source as it was, whichever
// of an operation's allocations fails.
TEST(DtmSource, FailedAllocationsLeaveTheSourceUnchanged) {
    struct Case { const char* name; std::function<bool(GxDemSource&)> operation; int allocations; };
    // Forty points are more than the 33 slots the first test expects, so InsertPoints has to grow
    // the point arrays.
    const AcGePoint2d many[40] = {};
    TriangleRecord record;
    record.Points({0, 0, 1, 0, 0, 1}).Segments({0, 1});
    const Case cases[] = {
        {"InsertPoints", [&](GxDemSource& s) { return s.InsertPoints(1, many, 40) >= 0; }, 3},
        {"InsertSegment", [](GxDemSource& s) { return s.InsertSegment(0, 0, 1, 0) >= 0; }, 2},
        {"Prepare", [](GxDemSource& s) { return s.Prepare(); }, 5},
        {"Assign", [&](GxDemSource& s) { return s.Assign(record); }, 5},
    };
    for (const auto& c : cases) {
        // Each value of succeeding makes a different allocation of the operation the first to
        // fail, from the first up to the last one counted in allocations.
        for (int succeeding = 0; succeeding < c.allocations; ++succeeding) {
            GxDemSource source;
            // Both kinds of arrays full, so that any addition must grow them.
            AddAll(source, {{3, 3}, {1, 1}, {2, 2}});
            // A marked attribute shows whether the attribute array was replaced or shifted by the
            // failed call.
            source.pointattributelist[0] = 5.0;
            // Sixteen segments fill the 16-slot segment capacity, so a further InsertSegment has
            // to allocate.
            for (int i = 0; i < 16; ++i) source.InsertSegment(i, i % 3, (i + 1) % 3, 1);
            const Points points = PointsOf(source);
            const auto segmentsBefore = SegmentsOf(source);
            const auto capacity = source.PointCapacity();
            {
                AllocatorGuard guard(succeeding);
                EXPECT_FALSE(c.operation(source)) << c.name << " with " << succeeding << " allocations";
            }
            EXPECT_EQ(PointsOf(source), points) << c.name << " with " << succeeding;
            EXPECT_EQ(SegmentsOf(source), segmentsBefore) << c.name << " with " << succeeding;
            EXPECT_EQ(source.pointattributelist[0], 5.0) << c.name << " with " << succeeding;
            // An unchanged capacity means a failed growth did not swap in a larger array.
            EXPECT_EQ(source.PointCapacity(), capacity) << c.name << " with " << succeeding;
        }
    }
}
}  // namespace
