// The Triangle library as it is linked in, through its one door: its exact
// predicates must stay sound whatever arithmetic the build uses, so input whose
// orientations rounded arithmetic gets wrong still gives a true triangulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "trianglerecord.h"
#include "triangulate.h"

namespace {

using Exact = boost::multiprecision::int128_t;

// Every coordinate here is a multiple of 2^-53 below 2^5, so it scales to a
// whole number and every orientation is computed exactly.
struct Lattice {
    std::int64_t x, y;
};
Lattice OnLattice(double x, double y) { return {std::llround(std::ldexp(x, 53)), std::llround(std::ldexp(y, 53))}; }

// Twice the signed area of abc: positive when counter-clockwise.
Exact Cross(const Lattice& a, const Lattice& b, const Lattice& c) {
    return Exact(b.x - a.x) * Exact(c.y - a.y) - Exact(b.y - a.y) * Exact(c.x - a.x);
}

// Twice the area of the convex hull (monotone chain).
Exact HullArea(std::vector<Lattice> p) {
    std::sort(p.begin(), p.end(), [](const Lattice& a, const Lattice& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Lattice> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    Exact area = 0;
    for (size_t i = 0; i + 1 < k; ++i) area += Exact(hull[i].x) * Exact(hull[i + 1].y) - Exact(hull[i + 1].x) * Exact(hull[i].y);
    return area;
}

// A 16 x 16 lattice of points one unit in the last place apart around
// (0.5, 0.5), and two points far along the same diagonal: whether a lattice
// point lies left or right of the line through the far ones is decided in the
// last bits, where rounded arithmetic answers wrongly for many of them.
TEST(Triangle, NearlyCollinearPointsGiveATrueTriangulation) {
    std::vector<double> xy;
    const double ulp = std::ldexp(1.0, -53);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            xy.push_back(0.5 + i * ulp);
            xy.push_back(0.5 + j * ulp);
        }
    for (double far : {12.0, 24.0}) {
        xy.push_back(far);
        xy.push_back(far);
    }
    std::vector<Lattice> points;
    for (size_t i = 0; i < xy.size(); i += 2) points.push_back(OnLattice(xy[i], xy[i + 1]));

    TriangleRecord in;
    in.Points(xy);
    triangulateio out{};
    ASSERT_TRUE(RunTriangle("zQ", in, out));

    EXPECT_EQ(out.numberofpoints, in->numberofpoints);
    ASSERT_GT(out.numberoftriangles, 0);
    Exact covered = 0;
    int inverted = 0;
    for (int t = 0; t < out.numberoftriangles; ++t) {
        const int* c = out.trianglelist + 3 * t;
        const Exact area = Cross(points[static_cast<size_t>(c[0])], points[static_cast<size_t>(c[1])],
                                 points[static_cast<size_t>(c[2])]);
        if (area <= 0) ++inverted;
        covered += area;
    }
    // Counter-clockwise triangles whose areas add up to the hull's cover it
    // once, without overlaps.
    EXPECT_EQ(inverted, 0);
    EXPECT_TRUE(covered == HullArea(points));
    FreeTriangulateIo(out);
}

// Arithmetic before the run may leave exception flags raised; the library
// unmasks exceptions for its exact arithmetic, which must not make the flags
// trap (on i386 they sit in the x87 status word, and the process would end).
TEST(Triangle, ExceptionFlagsRaisedBeforeTheRunDoNotTrap) {
    TriangleRecord in;
    in.Points({0, 0, 1, 0, 0, 1});
    triangulateio out{};
    std::feraiseexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    ASSERT_TRUE(RunTriangle("zQ", in, out));
    EXPECT_EQ(out.numberoftriangles, 1);
    FreeTriangulateIo(out);
}

}  // namespace
