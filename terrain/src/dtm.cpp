#include "dtm.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <utility>
#include <vector>

#include "breaklines.h"
#include "dtmsource.h"
#include "dtmtolerance.h"
#include "linestring.h"
#include "trianglegeometry.h"
#include "triangulate.h"

namespace {
// True when the points hold three that the library can make a triangle of:
// two distinct points and a third whose side of the line through them is
// certain in floating point (the error bound of a fast orientation test). The
// library crashes on three or more identical points and ends with a fatal
// error on fewer than three, so neither may reach it. It also crashes when
// its arithmetic overflows: its in-circle test raises coordinate differences
// to the fourth power, so coordinates must stay far below the square root of
// the square root of the largest double (about 1e77).
bool HasTriangle(const triangulateio& record) {
    constexpr double kLargestCoordinate = 1e30;
    const int n = record.pointlist != nullptr ? record.numberofpoints : 0;
    const double* p = record.pointlist;
    for (int i = 0; i < 2 * n; ++i)
        if (!(std::fabs(p[i]) <= kLargestCoordinate)) return false;  // NaN too
    int second = 1;
    while (second < n && p[2 * second] == p[0] && p[2 * second + 1] == p[1]) ++second;
    if (second >= n) return false;
    const double epsilon = DBL_EPSILON / 2.0;
    const double errorBound = (3.0 + 16.0 * epsilon) * epsilon;
    const double dx = p[2 * second] - p[0], dy = p[2 * second + 1] - p[1];
    for (int i = second + 1; i < n; ++i) {
        const double left = dx * (p[2 * i + 1] - p[1]);
        const double right = dy * (p[2 * i] - p[0]);
        if (std::fabs(left - right) > errorBound * (std::fabs(left) + std::fabs(right))) return true;
    }
    return false;
}

// The library checks its input for none of the things that break it: it
// crashes on coordinates at the edge of what doubles hold (subnormal ones
// beside survey coordinates), keeps one of several points with the same
// coordinates and crashes on a segment that names one of the others, and can
// loop for ever inserting a segment among points whose spacing spans more
// than doubles resolve (coordinates near 1e-10 beside others near 1e6) or a
// segment given twice. So it gets a copy whose points are snapped to a
// lattice of a power of two near 2^-44 of their largest coordinate (2.4e-7 at
// survey coordinates of 3.4e6), without exact repeats: each point kept with
// its marker and attribute values, in order, and every segment end that named
// a repeat renumbered to the point kept. Break lines that cross make the
// library place a point at the crossing, and it recurses without end when that
// crossing falls among points closer than it can resolve: the segments are
// cut at their crossings here instead (AddBreakLines). Null for fewer than
// two points. Throws std::bad_alloc when memory runs out.
std::unique_ptr<GxDtmSource> PreparedForLibrary(const GxDtmSource& source) {
    const int n = source.numberofpoints;
    if (n < 2) return nullptr;
    std::vector<double> p(source.pointlist, source.pointlist + 2 * n);
    double extent = 0;
    for (double c : p) extent = std::max(extent, std::fabs(c));
    // A power of two, so that whole numbers and simple fractions (and every
    // point already on the lattice) stay exactly where they are.
    int exponent = 0;
    std::frexp(extent, &exponent);
    const double cell = std::ldexp(1.0, exponent - 44);
    if (extent > 0)
        for (double& c : p) c = std::round(c / cell) * cell;
    const auto samePoint = [&p](int a, int b) { return p[2 * a] == p[2 * b] && p[2 * a + 1] == p[2 * b + 1]; };
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // By coordinates, then by index, so that each run of equal points starts
    // with its first occurrence in the source.
    std::sort(order.begin(), order.end(), [&p](int a, int b) {
        if (p[2 * a] != p[2 * b]) return p[2 * a] < p[2 * b];
        if (p[2 * a + 1] != p[2 * b + 1]) return p[2 * a + 1] < p[2 * b + 1];
        return a < b;
    });
    std::vector<int> first(n);  // each point's first occurrence
    for (int k = 0; k < n; ++k)
        first[order[k]] = k > 0 && samePoint(order[k], order[k - 1]) ? first[order[k - 1]] : order[k];

    const int attributes = source.numberofpointattributes;
    auto prepared = std::make_unique<GxDtmSource>(attributes);
    std::vector<int> newIndex(n);
    for (int i = 0; i < n; ++i) {
        if (first[i] != i) continue;
        const int k = prepared->AddPoint({p[2 * i], p[2 * i + 1]});
        if (k < 0) throw std::bad_alloc();
        prepared->pointmarkerlist[k] = source.pointmarkerlist[i];
        if (attributes != 0)
            std::copy_n(source.pointattributelist + i * attributes, attributes,
                        prepared->pointattributelist + k * attributes);
        newIndex[i] = k;
    }
    const auto renumbered = [&](int end) { return end >= 0 && end < n ? newIndex[first[end]] : -1; };
    std::vector<BreakLineSegment> segments;
    for (int s = 0; s < source.numberofsegments; ++s) {
        const int a = renumbered(source.segmentlist[2 * s]), b = renumbered(source.segmentlist[2 * s + 1]);
        if (a >= 0 && b >= 0) segments.push_back({a, b, source.segmentmarkerlist[s]});
    }
    AddBreakLines(*prepared, segments, cell);
    return prepared;
}

// A new malloc'd copy of count elements of from, or nullptr when from is null
// or memory runs out (ok tells the two apart).
template <class T>
T* Copy(const T* from, long long count, bool& ok) {
    if (from == nullptr || !ok) return nullptr;
    T* to = static_cast<T*>(std::malloc(static_cast<std::size_t>(std::max(count, 1LL)) * sizeof(T)));
    if (to == nullptr) ok = false;
    else std::copy_n(from, count, to);
    return to;
}

AcGePoint2d Corner(const GxDtm& model, int triangle, int k) {
    const double* p = model.pointlist + 2 * model.trianglelist[3 * triangle + k];
    return {p[0], p[1]};
}

// Where the point lies against the triangle: 1 inside, 0 on an edge, -1
// outside; code names the edge beyond which an outside point lies.
int Classify(const GxDtm& model, int triangle, const AcGePoint2d& point, int& code) {
    return ClassifyPointInCcwTriangle(Corner(model, triangle, 0), Corner(model, triangle, 1),
                                      Corner(model, triangle, 2), point, code, DtmTolerance);
}

// The neighbour across the edge that an outside code names: beyond edge
// c1-c2 lies neighbour 0, beyond c2-c0 neighbour 1, beyond c0-c1 neighbour 2.
int NeighbourBeyond(const GxDtm& model, int triangle, int code) {
    const int k = code == -12 ? 0 : code == -10 ? 1 : 2;
    return model.neighborlist[3 * triangle + k];
}
}  // namespace

GxDtm::GxDtm(int pointAttributeCount) : triangulateio{} { numberofpointattributes = pointAttributeCount; }

GxDtm::~GxDtm() { FreeTriangulateIo(*this); }

void GxDtm::Clear() {
    const int attributes = numberofpointattributes;
    FreeTriangulateIo(*this);
    numberofpointattributes = attributes;
    startGrid_.Reset();
}

bool GxDtm::Triangulate(const GxDtmSource* source, const char* switches) {
    Clear();
    if (!HasTriangle(*source)) return false;
    std::unique_ptr<GxDtmSource> prepared;
    try {
        prepared = PreparedForLibrary(*source);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (prepared && !HasTriangle(*prepared)) return false;
    triangulateio out{};
    if (RunTriangle(switches, prepared ? *prepared : *source, out) && out.numberoftriangles > 0) {
        static_cast<triangulateio&>(*this) = out;
        return true;
    }
    FreeTriangulateIo(out);
    return false;
}

bool GxDtm::AssignInput(const triangulateio& record) {
    Clear();
    bool ok = true;
    if (record.pointlist != nullptr) {
        const long long points = record.numberofpoints;
        numberofpoints = record.numberofpoints;
        pointlist = Copy(record.pointlist, 2 * points, ok);
        pointmarkerlist = Copy(record.pointmarkerlist, points, ok);
        const int attributes = numberofpointattributes;
        if (attributes != 0 && ok) {
            pointattributelist = static_cast<double*>(std::calloc(std::max(points * attributes, 1LL), sizeof(double)));
            ok = pointattributelist != nullptr;
            const int shared = std::min(attributes, record.numberofpointattributes);
            if (ok && record.pointattributelist != nullptr)
                for (long long i = 0; i < points; ++i)
                    std::copy_n(record.pointattributelist + i * record.numberofpointattributes, std::max(shared, 0),
                                pointattributelist + i * attributes);
        }
    }
    if (record.segmentlist != nullptr) {
        numberofsegments = record.numberofsegments;
        segmentlist = Copy(record.segmentlist, 2LL * numberofsegments, ok);
        segmentmarkerlist = Copy(record.segmentmarkerlist, numberofsegments, ok);
    }
    if (record.trianglelist != nullptr) {
        const long long triangles = record.numberoftriangles;
        numberoftriangles = record.numberoftriangles;
        numberofcorners = 3;
        trianglelist = Copy(record.trianglelist, 3 * triangles, ok);
        neighborlist = Copy(record.neighborlist, 3 * triangles, ok);
        trianglearealist = Copy(record.trianglearealist, triangles, ok);
        if (record.numberoftriangleattributes > 0 && record.triangleattributelist != nullptr) {
            numberoftriangleattributes = record.numberoftriangleattributes;
            triangleattributelist =
                Copy(record.triangleattributelist, triangles * record.numberoftriangleattributes, ok);
        }
    }
    if (!ok) Clear();
    return ok;
}

bool GxDtm::GetBoundary(GxLineString& out) const {
    if (numberoftriangles <= 0 || numberofsegments <= 0) return false;
    out.Reset();
    for (int s = 0; s < numberofsegments; ++s)
        if (IsBoundarySegment(s)) {
            const double* p = pointlist + 2 * segmentlist[2 * s];
            out.InsertVertexAt(out.VertexCount(), {p[0], p[1]});
        }
    if (out.VertexCount() > 2) return true;
    out.Reset();
    return false;
}

int GxDtm::StartTriangleNear(const AcGePoint2d& point) const { return startGrid_.StartNear(*this, point); }

int LocateTriangle(const GxDtm& model, const AcGePoint2d& point, int start) {
    const int triangles = model.numberoftriangles;
    if (start < 0 || start >= triangles) return -1;
    int code = 0;
    if (model.neighborlist != nullptr) {
        // A walk that crosses into the neighbour beyond the edge the point
        // lies farthest beyond. On a constrained triangulation it can come
        // back to where it was, so it takes at most one step per triangle.
        for (int step = 0, triangle = start; step < triangles; ++step) {
            if (Classify(model, triangle, point, code) >= 0) return triangle;
            triangle = NeighbourBeyond(model, triangle, code);
            if (triangle < 0) return -1;  // beyond the hull
        }
    }
    // The walk went round in circles, or there are no neighbours to walk
    // through: look at every triangle.
    for (int triangle = 0; triangle < triangles; ++triangle)
        if (Classify(model, triangle, point, code) >= 0) return triangle;
    return -1;
}
