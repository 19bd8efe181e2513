#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dem.h"
#include "dtmsource.h"
#include "linestring.h"
#include "spotheightmodel.h"
#include "trianglegeometry.h"
#include "trianglerecord.h"
#include "triangulate.h"

namespace {

const Points3 kTriangle{{0, 0, 1}, {10, 0, 2}, {0, 10, 3}};

TEST(DemModel, ThreePointsMakeOneTriangleThatHoldsItsCorners) {
    GxDem model;
    ASSERT_TRUE(Build(model, kTriangle));
    EXPECT_EQ(model.numberoftriangles, 1);
    EXPECT_EQ(model.numberofpointattributes, 1);
    EXPECT_EQ(LocateTriangle(model, {10, 0}, 0), 0);
    double z = 0;
    ASSERT_TRUE(model.ComputeElevationAt({10, 0}, z));
    EXPECT_NEAR(z, 2.0, 1e-12);
    ASSERT_TRUE(model.GetElevationAt({2, 3}, z));
    EXPECT_NEAR(z, 1.0 + 0.1 * 2 + 0.2 * 3, 1e-12);
}

TEST(DemModel, PointsOffTheModelHaveNoElevation) {
    GxDem model;
    ASSERT_TRUE(Build(model, kTriangle));
    double z = 42;
    for (const AcGePoint2d& p : {AcGePoint2d(6, 6), AcGePoint2d(-1, 5), AcGePoint2d(5, -0.1), AcGePoint2d(1e9, 0)}) {
        EXPECT_FALSE(model.ComputeElevationAt(p, z)) << p.x << "," << p.y;
        EXPECT_EQ(z, 42);
    }
    EXPECT_EQ(LocateTriangle(model, {0, 0}, -1), -1);
}

// Input the library cannot triangulate is refused before it is called: the
// process goes on, the library prints nothing and the model stays empty.
TEST(DemModel, RefusesInputWithoutThreePointsOffOneLine) {
    struct Case { const char* name; Points3 points; };
    const double nan = std::nan("");
    const Case cases[] = {
        {"no points", {}},
        {"two points", {{0, 0, 1}, {1, 1, 1}}},
        {"identical points", {{5, 5, 1}, {5, 5, 2}, {5, 5, 3}, {5, 5, 4}}},
        {"collinear points", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {5, 5, 0}}},
        {"collinear far from the origin", {{500000, 3400000, 0}, {500001, 3400001, 0}, {500003, 3400003, 0}}},
        {"a coordinate that is no number", {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}},
        {"a coordinate too large to compute with",
         {{-1e6, -4e6, 0}, {-1e6, -1e6, 0}, {-1e6, 2, 0}, {-1, -std::numeric_limits<double>::max(), 0}}},
    };
    for (const auto& c : cases) {
        GxDemSource source;
        for (const Point3& p : c.points) source.AddPoint({p.x, p.y});
        GxDem model;
        ASSERT_TRUE(Build(model, kTriangle));
        testing::internal::CaptureStdout();
        EXPECT_FALSE(model.Triangulate(&source, "cpznQ")) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(model.numberoftriangles, 0) << c.name;
        EXPECT_EQ(model.trianglelist, nullptr) << c.name;
        EXPECT_EQ(model.numberofpointattributes, 1) << c.name;
    }
}

// The tolerant order of Prepare can leave a point between two equal ones, so
// that they are not merged; a segment that names the repeat is triangulated as
// naming the first.
TEST(DemModel, SegmentsMayNameRepeatedPoints) {
    GxDemSource source;
    for (const AcGePoint2d& p : {AcGePoint2d(499999.999996, 1400000), AcGePoint2d(500012.15686274512, 3400012.1568627451),
                                 AcGePoint2d(500012.65686271898, 3400012.1568627451),
                                 AcGePoint2d(500012.15686274512, 3400012.1568627451)})
        source.AddPoint(p);
    for (int s = 0; s < 4; ++s) source.InsertSegment(s, s, (s + 1) % 4, 0);
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    EXPECT_EQ(model.numberofpoints, 3);
    EXPECT_EQ(model.numberoftriangles, 1);
}

// The start grid of a model far wider than tall has one row.
TEST(DemModel, ElevationsOnAModelFarWiderThanTall) {
    GxDem model;
    // A trillion times wider than tall (taller sides than the lattice the
    // library's input is snapped to, 2^-44 of the width).
    ASSERT_TRUE(Build(model, {{0, 0, 0}, {1e12, 0, 0}, {0, 1, 1}, {1e12, 1, 1}}));
    double z = 0;
    ASSERT_TRUE(model.ComputeElevationAt({5e11, 0.5}, z));
    EXPECT_NEAR(z, 0.5, 1e-9);
}

// A fatal error of the library comes back as a failure instead of ending the
// process.
TEST(TriangleLibrary, FatalErrorsReturnToTheCaller) {
    TriangleRecord in;
    in.Points({0, 0, 1, 1});
    for (int run = 0; run < 2; ++run) {  // and the library can be used again
        triangulateio out{};
        testing::internal::CaptureStdout();
        EXPECT_FALSE(RunTriangle("cpznQ", in, out));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("at least three"), std::string::npos);
        FreeTriangulateIo(out);
    }
}

// The library unmasks floating-point traps for its exact arithmetic; after a
// triangulation, and after a fatal error, an overflow still gives infinity
// instead of ending the process with SIGFPE.
TEST(TriangleLibrary, FloatingPointTrapsStayMasked) {
    ASSERT_EQ(fegetexcept(), 0);
    GxDem model;
    ASSERT_TRUE(Build(model, kTriangle));
    EXPECT_EQ(fegetexcept(), 0);
    TriangleRecord in;
    in.Points({0, 0, 1, 1});
    triangulateio out{};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(RunTriangle("cpznQ", in, out));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fegetexcept(), 0);
    volatile long double huge = LDBL_MAX;  // x87 arithmetic, which the library's control word governs
    huge = huge * 10;
    volatile double big = 1e308;
    big = big * 10;
    EXPECT_TRUE(std::isinf(static_cast<double>(huge)) && std::isinf(big));
}

// Segments that cross almost on one another's end stop the library half-way
// through, with its working memory allocated: the run gives it all back.
TEST(TriangleLibrary, FatalErrorsReleaseTheLibrarysMemory) {
    TriangleRecord in;
    in.Points({499999.99999999901, 3399999.5, 500000.00000100001, 3399999.5, 500003, 3400000.000002, 2500000,
               3399999.9999990002})
        .Segments({2, 3, 3, 0, 0, 1, 1, 2});
    const std::size_t before = mallinfo2().uordblks;
    for (int run = 0; run < 50; ++run) {
        triangulateio out{};
        testing::internal::CaptureStdout();
        EXPECT_FALSE(RunTriangle("cpznQ", in, out));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Internal error"), std::string::npos);
        EXPECT_EQ(out.pointlist, nullptr);
        EXPECT_EQ(out.numberofpoints, 0);
    }
    // Each lost run held about half a megabyte.
    EXPECT_LT(mallinfo2().uordblks, before + 1000000);
}

TEST(TriangleLibrary, TheModuleExportsTheLibrarysHooks) {
    void* module = dlopen(TERRAVALE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    for (const char* name : {"triexit", "trimalloc", "trifree"}) {
        void* hook = dlsym(module, name);
        Dl_info info{};
        ASSERT_NE(hook, nullptr) << name;
        ASSERT_NE(dladdr(hook, &info), 0) << name;
        EXPECT_EQ(std::string(info.dli_fname), TERRAVALE_PATH) << name;
    }
    dlclose(module);
}

// Nothing else of the module is seen from outside: no symbol of the
// standard library's templates that it instantiates either.
TEST(TriangleLibrary, TheModuleExportsOnlyItsEntryPointsAndTheHooks) {
    FILE* pipe = popen("nm -D --defined-only --format=just-symbols " TERRAVALE_PATH, "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> exported;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) exported.insert(std::string(line, std::strcspn(line, "\n")));
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(exported,
              (std::set<std::string>{"acrxEntryPoint", "acrxGetApiVersion", "triexit", "trimalloc", "trifree"}));
}

TEST(DemModel, ClearKeepsTheAttributeCount) {
    GxDem model;
    ASSERT_TRUE(Build(model, kTriangle));
    model.Clear();
    EXPECT_EQ(model.numberoftriangles, 0);
    EXPECT_EQ(model.pointlist, nullptr);
    EXPECT_EQ(model.numberofpointattributes, 1);
    double z = 0;
    EXPECT_FALSE(model.ComputeElevationAt({1, 1}, z));
    ASSERT_TRUE(Build(model, kTriangle));  // and answers again after a new triangulation
    EXPECT_TRUE(model.ComputeElevationAt({1, 1}, z));
}

TEST(DemModel, AssignInputCopiesTheTriangulation) {
    GxDem built;
    ASSERT_TRUE(Build(built, {{0, 0, 0}, {10, 0, 10}, {10, 10, 20}, {0, 10, 10}}));
    GxDem copy;
    ASSERT_TRUE(copy.AssignInput(built));
    ASSERT_EQ(copy.numberoftriangles, built.numberoftriangles);
    EXPECT_NE(copy.trianglelist, built.trianglelist);
    EXPECT_EQ(std::vector<int>(copy.trianglelist, copy.trianglelist + 3 * copy.numberoftriangles),
              std::vector<int>(built.trianglelist, built.trianglelist + 3 * built.numberoftriangles));
    EXPECT_EQ(copy.numberofsegments, built.numberofsegments);
    double z = 0;
    ASSERT_TRUE(copy.ComputeElevationAt({5, 2}, z));
    EXPECT_NEAR(z, 7.0, 1e-9);
}

// Neighbours that lead a walk in circles: the walk gives up after one step
// per triangle, and the point is still found.
TEST(LocateTriangle, AWalkInCirclesStillFindsThePoint) {
    TriangleRecord record;
    record.Points({0, 0, 1, 0, 0, 1, 10, 0, 11, 0, 10, 1, 4, 4, 6, 4, 5, 6}, {0, 0, 0, 0, 0, 0, 3, 3, 3})
        // (5, 5) lies beyond edge 1-2 of triangle 0 and beyond edge 5-3 of
        // triangle 1; each names the other there.
        .Triangles({0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, -1, -1, -1, 0, -1, -1, -1, -1});
    GxDem model;
    ASSERT_TRUE(model.AssignInput(record));
    EXPECT_EQ(LocateTriangle(model, {5, 5}, 0), 2);
    EXPECT_EQ(LocateTriangle(model, {20, 20}, 0), -1);
    double elevation = 0;
    ASSERT_TRUE(model.ComputeElevationAt({5, 5}, elevation));
    EXPECT_DOUBLE_EQ(elevation, 3.0);
}

// Survey coordinates far from the origin, with break lines: wherever a walk
// starts, it ends in the triangle that holds the point, and the elevations
// answered agree with the plane of that triangle.
TEST(LocateTriangle, AnyStartFindsTheTriangleThatHoldsThePoint) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    GxDemSource source;
    for (int i = 0; i < 3000; ++i) {
        const double x = 500000 + 1000 * unit(random), y = 3400000 + 1000 * unit(random);
        const int index = source.AddPoint({x, y});
        source.pointattributelist[index] = 0.01 * (x - 500000) + 0.02 * (y - 3400000);
    }
    for (int i = 0; i + 1 < 300; i += 2) source.InsertSegment(source.numberofsegments, i, i + 1, 0);
    ASSERT_TRUE(source.Prepare());
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));

    AcGePoint3dArray queries;
    for (int i = 0; i < 500; ++i)
        queries.append({500000 - 50 + 1100 * unit(random), 3400000 - 50 + 1100 * unit(random), 0});
    AcGePoint3dArray answered = queries;
    model.ComputeElevations(answered);
    int next = 0, inside = 0;
    for (const AcGePoint3d& q : queries) {
        const AcGePoint2d p(q.x, q.y);
        const int found = LocateTriangle(model, p, model.numberoftriangles / 2);
        for (int start : {0, model.numberoftriangles - 1, model.StartTriangleNear(p)})
            EXPECT_EQ(LocateTriangle(model, p, start), found);
        double z = 0;
        EXPECT_EQ(model.ComputeElevationAt(p, z), found >= 0);
        if (found < 0) continue;
        ++inside;
        AcGePoint3d corners[3];
        model.GetTriangleCorners(found, corners);
        int code = 0;
        EXPECT_GE(ClassifyPointInCcwTriangle({corners[0].x, corners[0].y}, {corners[1].x, corners[1].y},
                                             {corners[2].x, corners[2].y}, p, code),
                  0);
        EXPECT_NEAR(z, 0.01 * (q.x - 500000) + 0.02 * (q.y - 3400000), 1e-6);
        ASSERT_LT(next, answered.length());
        EXPECT_EQ(answered[next].x, q.x);
        EXPECT_EQ(answered[next++].z, z);
    }
    EXPECT_EQ(answered.length(), inside);
    EXPECT_GT(inside, 400);
}
}  // namespace

// Break lines among points a trillion times closer together than the sheet is
// wide made the library loop for ever: the points are snapped to a lattice
// of their size first, and the tiny cluster becomes one point.
TEST(DemModel, BreakLinesAmongPointsOfMixedScale) {
    GxDemSource source;
    for (const AcGePoint2d& p : {AcGePoint2d(1e-10, 2e-10), AcGePoint2d(3e-10, -1e-10), AcGePoint2d(-2e-10, 1e-10),
                                 AcGePoint2d(4e6, 1e-10), AcGePoint2d(2e6, 4e6), AcGePoint2d(4e6, 4e6)})
        source.AddPoint(p);
    source.InsertSegment(0, 0, 1, 0);
    source.InsertSegment(1, 1, 2, 0);
    source.InsertSegment(2, 2, 4, 0);
    source.InsertSegment(3, 3, 5, 0);
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    EXPECT_EQ(model.numberofpoints, 4);
}

// A break line given twice made the library loop for ever: each segment
// reaches it once.
TEST(DemModel, BreakLinesGivenTwice) {
    GxDemSource source;
    for (const AcGePoint2d& p : {AcGePoint2d(-1e6, -4e-6), AcGePoint2d(-1, -1e6), AcGePoint2d(-0.5, 1),
                                 AcGePoint2d(1, -3), AcGePoint2d(4e6, 4e-6), AcGePoint2d(-1e6, 3)})
        source.AddPoint(p);
    const int ring[][2] = {{2, 3}, {3, 1}, {1, 0}, {0, 4}, {4, 2}};
    int s = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : ring) source.InsertSegment(s++, pass ? e[1] : e[0], pass ? e[0] : e[1], 0);
    source.InsertSegment(s, 5, 5, 0);
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    EXPECT_GT(model.numberoftriangles, 0);
}

// Subnormal coordinates beside survey ones crashed the library while it
// marked the hull.
TEST(DemModel, SubnormalCoordinates) {
    GxDemSource source;
    for (const AcGePoint2d& p : {AcGePoint2d(4.9406564584124654e-324, -0.0), AcGePoint2d(499996, 3399998),
                                 AcGePoint2d(499999, 4.9406564584124654e-324), AcGePoint2d(499999.5, 4.9406564584124654e-324),
                                 AcGePoint2d(500000.00000000099, 4.9406564584124654e-324)})
        source.AddPoint(p);
    GxDem model;
    EXPECT_TRUE(model.Triangulate(&source, "cpznQ"));
}

// Break lines crossing among points micrometres apart made the library
// recurse until the stack ran out: they are cut at their crossing before the
// library sees them, and the model is built.
TEST(DemModel, CrossingBreakLinesAmongClosePoints) {
    GxDemSource source;
    for (const AcGePoint2d& p : {AcGePoint2d(499999.99999600003, 3399999.9999999991),
                                 AcGePoint2d(500000.00000000012, 3399999.9999999991),
                                 AcGePoint2d(500001.5, 3399999.999996), AcGePoint2d(500001.5, 3399999.9999990002)})
        source.AddPoint(p);
    const int segments[][2] = {{3, 0}, {0, 2}, {2, 1}, {1, 3}};
    int s = 0;
    for (const auto& e : segments) source.InsertSegment(s++, e[0], e[1], 0);
    GxDem model;
    EXPECT_TRUE(model.Triangulate(&source, "cpznQ"));
}

// Break lines that meet at a junction or end on another's inside are kept.
TEST(DemModel, BreakLinesMeetingAtJunctionsAreKept) {
    GxDemSource source;
    for (const AcGePoint2d& p : {AcGePoint2d(0, 0), AcGePoint2d(10, 0), AcGePoint2d(5, 0), AcGePoint2d(4, 4),
                                 AcGePoint2d(1, 8)})
        source.AddPoint(p);
    source.InsertSegment(0, 0, 1, 0);  // along the bottom
    source.InsertSegment(1, 2, 3, 0);  // from the bottom's middle up
    source.InsertSegment(2, 3, 4, 0);  // on from there
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    int inner = 0;  // segments of the output that are no hull edge
    for (int i = 0; i < model.numberofsegments; ++i) inner += model.segmentmarkerlist[i] == 0;
    EXPECT_GE(inner, 2);
}

namespace {
// A source of the points (x, y, z) and the 3-D break lines through them.
void AddBreakLine(GxDemSource& source, const Points3& line) {
    GxLineString plan;
    for (const Point3& p : line) plan.InsertVertexAt(plan.VertexCount(), {p.x, p.y});
    const int first = source.AddPolyline(plan);
    for (size_t i = 0; i < line.size(); ++i) source.pointattributelist[first + i] = line[i].z;
}

// A square of banks at 10 with four pits at 0, which an unconstrained
// triangulation joins across the middle lines.
GxDemSource& Banks(GxDemSource& source) {
    return AddSpotHeights(source, {{-10, -10, 10}, {10, -10, 10}, {10, 10, 10}, {-10, 10, 10},
                                   {-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}});
}
}  // namespace

// A dyke crossing a ditch: both stay break lines, so the ground along each
// is the line itself, whichever was given first.
TEST(DemModel, CrossingBreakLinesBothHold) {
    const Points3 dyke{{0, -10, 8}, {0, 10, 4}};   // z = 6 - 0.2 y
    const Points3 ditch{{-10, 0, 4}, {10, 0, 8}};  // z = 6 + 0.2 x, 6 where they cross
    for (bool dykeFirst : {true, false}) {
        GxDemSource source;
        AddBreakLine(Banks(source), dykeFirst ? dyke : ditch);
        AddBreakLine(source, dykeFirst ? ditch : dyke);
        ASSERT_TRUE(source.Prepare());
        GxDem model;
        ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
        for (double t : {-9.0, -7.5, -5.0, -2.5, -1e-3, 0.0, 1e-3, 2.5, 5.0, 7.5, 9.0}) {
            double z = 0;
            ASSERT_TRUE(model.ComputeElevationAt({t, 0}, z));
            EXPECT_NEAR(z, 6 + 0.2 * t, 1e-9) << "on the ditch at x " << t << (dykeFirst ? ", dyke first" : "");
            ASSERT_TRUE(model.ComputeElevationAt({0, t}, z));
            EXPECT_NEAR(z, 6 - 0.2 * t, 1e-9) << "on the dyke at y " << t << (dykeFirst ? ", dyke first" : "");
        }
    }
}

// Where two break lines disagree at their crossing, the crossing takes the
// elevation of the line given first; each line holds on either side.
TEST(DemModel, CrossingBreakLinesThatDisagreeTakeTheFirst) {
    GxDemSource source;
    AddBreakLine(Banks(source), {{0, -10, 6}, {0, 10, 6}});  // a level dyke
    AddBreakLine(source, {{-10, 0, 2}, {10, 0, 2}});        // a level ditch under it
    ASSERT_TRUE(source.Prepare());
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    double z = 0;
    ASSERT_TRUE(model.ComputeElevationAt({0, 0}, z));
    EXPECT_NEAR(z, 6, 1e-9);
    ASSERT_TRUE(model.ComputeElevationAt({0, 5}, z));
    EXPECT_NEAR(z, 6, 1e-9);
    ASSERT_TRUE(model.ComputeElevationAt({-5, 0}, z));
    EXPECT_NEAR(z, 2 + 4 * 0.5, 1e-9);  // from 2 at the bank to 6 at the crossing
}

// Break lines that overlap along one line, or whose end lies on another's
// inside, are cut at those ends: every piece holds, none is given twice.
TEST(DemModel, OverlappingBreakLinesAreCutAtTheirEnds) {
    GxDemSource source;
    AddBreakLine(Banks(source), {{-10, 0, 4}, {5, 0, 7}});  // z = 6 + 0.2 x
    AddBreakLine(source, {{-5, 0, 5}, {10, 0, 8}});         // the same line, overlapping
    AddBreakLine(source, {{0, -10, 6}, {0, 0, 6}});         // ends on the line's inside
    ASSERT_TRUE(source.Prepare());
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    for (double x : {-7.5, -2.5, 2.5, 7.5}) {
        double z = 0;
        ASSERT_TRUE(model.ComputeElevationAt({x, 0}, z));
        EXPECT_NEAR(z, 6 + 0.2 * x, 1e-9) << x;
    }
    double z = 0;
    ASSERT_TRUE(model.ComputeElevationAt({0, -5}, z));
    EXPECT_NEAR(z, 6, 1e-9);
}

// A grid of break lines, each crossing all of the other direction.
TEST(DemModel, AGridOfCrossingBreakLines) {
    GxDemSource source;
    Banks(source);
    for (int i = -4; i <= 4; ++i) {
        AddBreakLine(source, {{i * 2.0, -10, 0}, {i * 2.0, 10, 0}});
        AddBreakLine(source, {{-10, i * 2.0 + 0.5, 0}, {10, i * 2.0 + 0.5, 0}});
    }
    ASSERT_TRUE(source.Prepare());
    GxDem model;
    ASSERT_TRUE(model.Triangulate(&source, "cpznQ"));
    EXPECT_EQ(model.numberofpoints, 8 + 36 + 81);
    double z = 1;
    ASSERT_TRUE(model.ComputeElevationAt({3, 0.5}, z));
    EXPECT_NEAR(z, 0, 1e-9);
}
