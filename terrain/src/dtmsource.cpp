#include "dtmsource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "dtmtolerance.h"
#include "linestring.h"

namespace {
DtmSourceAllocator allocate = std::realloc;

// Resizes array to count elements, keeping its contents up to the smaller
// size. On failure the array is left as it was and false returned.
template <class T>
bool Resize(T*& array, std::uint64_t count) {
    if (count > SIZE_MAX / sizeof(T)) return false;
    void* resized = allocate(array, static_cast<std::size_t>(count * sizeof(T)));
    if (resized == nullptr && count != 0) return false;
    array = static_cast<T*>(resized);
    return true;
}

// A new array of count elements, or nullptr.
template <class T>
T* NewArray(std::uint64_t count) {
    T* array = nullptr;
    return Resize(array, count == 0 ? 1 : count) ? array : nullptr;
}

// Copies count markers of a record, or zeros where it gives none.
void CopyMarkers(const int* from, std::uint64_t count, int* to) {
    if (from != nullptr) std::copy_n(from, count, to);
    else std::fill_n(to, count, 0);
}

// The tolerant point order: points whose x values lie within the tolerance go
// by y, the others by x. It is not transitive when x values chain within the
// tolerance, so it is not a strict weak order: only MergeSort may use it.
bool PointPrecedes(const double* a, const double* b) {
    if (std::fabs(a[0] - b[0]) < DtmTolerance.equalPoint()) return a[1] < b[1];
    return a[0] < b[0];
}

// Sorts the n items stably by precedes, with a bottom-up merge sort that uses
// buffer (room for n items) as scratch. Each step takes the front item of one
// of two runs, so the result is a permutation of the items in an order that
// depends only on the comparisons made, whether or not the order is a strict
// weak one.
template <class Precedes>
void MergeSort(int* items, int* buffer, std::ptrdiff_t n, Precedes precedes) {
    int* from = items;
    int* to = buffer;
    for (std::ptrdiff_t width = 1; width < n; width *= 2) {
        for (std::ptrdiff_t low = 0; low < n; low += 2 * width) {
            const std::ptrdiff_t middle = std::min(low + width, n), high = std::min(low + 2 * width, n);
            std::ptrdiff_t i = low, j = middle, k = low;
            while (i < middle && j < high) to[k++] = precedes(from[j], from[i]) ? from[j++] : from[i++];
            while (i < middle) to[k++] = from[i++];
            while (j < high) to[k++] = from[j++];
        }
        std::swap(from, to);
    }
    if (from != items) std::copy_n(from, n, items);
}

bool SamePoint(const double* a, const double* b) {
    return AcGePoint2d(a[0], a[1]).isEqualTo(AcGePoint2d(b[0], b[1]));
}
}  // namespace

void SetDtmSourceAllocatorForTesting(DtmSourceAllocator allocator) {
    allocate = allocator != nullptr ? allocator : std::realloc;
}

GxDtmSource::GxDtmSource(int pointAttributeCount) : triangulateio{} {
    numberofpointattributes = pointAttributeCount;
}

GxDtmSource::~GxDtmSource() { FreeTriangulateIo(*this); }

int GxDtmSource::Clear() {
    numberofpoints = 0;
    numberofsegments = 0;
    return 0;
}

bool GxDtmSource::ReservePoints(std::uint64_t capacity) {
    // Each array that grows keeps its contents, so stopping half-way leaves
    // the source as it was: the capacity is recorded only at the end.
    if (!Resize(pointlist, 2 * capacity) || !Resize(pointmarkerlist, capacity)) return false;
    if (numberofpointattributes != 0) {
        if (!Resize(pointattributelist, capacity * static_cast<std::uint64_t>(numberofpointattributes)))
            return false;
    } else {
        std::free(pointattributelist);
        pointattributelist = nullptr;
    }
    pointCapacity_ = capacity;
    return true;
}

int GxDtmSource::InsertPoints(int at, const AcGePoint2d* points, int count) {
    const std::uint64_t needed = static_cast<std::uint64_t>(numberofpoints) + count;
    if (needed >= pointCapacity_ && !ReservePoints(count + (pointCapacity_ == 0 ? 32 : 2 * pointCapacity_)))
        return -1;
    const int attributes = numberofpointattributes;
    const int moved = numberofpoints - at;
    std::memmove(pointlist + 2 * (at + count), pointlist + 2 * at, sizeof(double) * 2 * moved);
    std::memmove(pointmarkerlist + at + count, pointmarkerlist + at, sizeof(int) * moved);
    if (attributes != 0)
        std::memmove(pointattributelist + attributes * (at + count), pointattributelist + attributes * at,
                     sizeof(double) * attributes * moved);
    for (int i = 0; i < count; ++i) {
        pointlist[2 * (at + i)] = points[i].x;
        pointlist[2 * (at + i) + 1] = points[i].y;
        pointmarkerlist[at + i] = 0;
    }
    if (attributes != 0) std::fill_n(pointattributelist + attributes * at, attributes * count, 0.0);
    numberofpoints += count;
    for (int i = 2 * numberofsegments - 1; i >= 0; --i)
        if (segmentlist[i] >= at) segmentlist[i] += count;
    return at;
}

int GxDtmSource::AddPoint(const AcGePoint2d& point) { return InsertPoints(numberofpoints, &point, 1); }

int GxDtmSource::AddPoints(const GxLineString& lineString) {
    const AcGePoint2dArray& vertices = lineString.Vertices();
    return InsertPoints(numberofpoints, vertices.asArrayPtr(), vertices.length());
}

int GxDtmSource::AddPolyline(const GxLineString& lineString) {
    const int points = numberofpoints, segments = numberofsegments;
    const int first = AddPoints(lineString);
    const int count = lineString.VertexCount();
    bool added = first >= 0;
    for (int i = 1; added && i < count; ++i) added = InsertSegment(numberofsegments, first + i - 1, first + i, 0) >= 0;
    if (added && count > 0 && lineString.IsClosed())
        added = InsertSegment(numberofsegments, first + count - 1, first, 0) >= 0;
    if (!added) {  // take back what was added
        numberofpoints = points;
        numberofsegments = segments;
        return -1;
    }
    return first;
}

int GxDtmSource::InsertSegment(int at, int first, int second, int marker) {
    if (static_cast<std::uint64_t>(numberofsegments) >= segmentCapacity_) {
        const std::uint64_t capacity = segmentCapacity_ == 0 ? 16 : 2 * segmentCapacity_;
        if (!Resize(segmentlist, 2 * capacity) || !Resize(segmentmarkerlist, capacity)) return -1;
        segmentCapacity_ = capacity;
    }
    const int moved = numberofsegments - at;
    std::memmove(segmentlist + 2 * (at + 1), segmentlist + 2 * at, sizeof(int) * 2 * moved);
    std::memmove(segmentmarkerlist + at + 1, segmentmarkerlist + at, sizeof(int) * moved);
    segmentlist[2 * at] = first;
    segmentlist[2 * at + 1] = second;
    segmentmarkerlist[at] = marker;
    ++numberofsegments;
    return at;
}

bool GxDtmSource::Assign(const triangulateio& record) {
    // The new arrays are allocated before the old ones are let go, so that a
    // failure leaves the source as it was. Arrays the record gives nothing for
    // are kept for reuse, as Clear keeps them.
    const int attributes = numberofpointattributes;
    const std::uint64_t points = record.pointlist != nullptr ? record.numberofpoints : 0;
    const std::uint64_t segments = record.segmentlist != nullptr ? record.numberofsegments : 0;
    triangulateio fresh{};
    const bool allocated =
        (record.pointlist == nullptr ||
         (Resize(fresh.pointlist, 2 * points) && Resize(fresh.pointmarkerlist, points) &&
          (attributes == 0 || Resize(fresh.pointattributelist, points * attributes)))) &&
        (record.segmentlist == nullptr ||
         (Resize(fresh.segmentlist, 2 * segments) && Resize(fresh.segmentmarkerlist, segments)));
    if (!allocated) {
        FreeTriangulateIo(fresh);
        return false;
    }
    Clear();
    if (record.pointlist != nullptr) {
        std::swap(pointlist, fresh.pointlist);
        std::swap(pointmarkerlist, fresh.pointmarkerlist);
        std::swap(pointattributelist, fresh.pointattributelist);
        pointCapacity_ = points;
        numberofpoints = record.numberofpoints;
        std::copy_n(record.pointlist, 2 * points, pointlist);
        CopyMarkers(record.pointmarkerlist, points, pointmarkerlist);
        std::fill_n(pointattributelist, points * attributes, 0.0);
        const int shared = std::min(attributes, record.numberofpointattributes);
        if (record.pointattributelist != nullptr && shared > 0)
            for (std::uint64_t i = 0; i < points; ++i)
                std::copy_n(record.pointattributelist + i * record.numberofpointattributes, shared,
                            pointattributelist + i * attributes);
    }
    if (record.segmentlist != nullptr) {
        std::swap(segmentlist, fresh.segmentlist);
        std::swap(segmentmarkerlist, fresh.segmentmarkerlist);
        segmentCapacity_ = segments;
        numberofsegments = record.numberofsegments;
        std::copy_n(record.segmentlist, 2 * segments, segmentlist);
        CopyMarkers(record.segmentmarkerlist, segments, segmentmarkerlist);
    }
    FreeTriangulateIo(fresh);  // the arrays swapped out
    return true;
}

bool GxDtmSource::Prepare() {
    const int n = numberofpoints;
    if (n == 0) return true;
    const int attributes = numberofpointattributes;

    // Working arrays: the sorted indices (then the kept ones), the sort's
    // scratch and then the new index of every old point, and copies of the point arrays to rebuild from.
    int* order = NewArray<int>(n);
    int* newIndex = NewArray<int>(n);
    double* coordinates = NewArray<double>(2 * static_cast<std::uint64_t>(n));
    int* markers = NewArray<int>(n);
    double* attributeRows = attributes != 0 ? NewArray<double>(static_cast<std::uint64_t>(n) * attributes) : nullptr;
    const bool allocated = order != nullptr && newIndex != nullptr && coordinates != nullptr && markers != nullptr &&
                           (attributes == 0 || attributeRows != nullptr);
    if (allocated) {
        std::copy_n(pointlist, 2 * n, coordinates);
        std::copy_n(pointmarkerlist, n, markers);
        if (attributes != 0) std::copy_n(pointattributelist, n * attributes, attributeRows);

        // Stable, so that the first given of several equal points leads its run.
        std::iota(order, order + n, 0);
        MergeSort(order, newIndex, n, [coordinates](int a, int b) {
            return PointPrecedes(coordinates + 2 * a, coordinates + 2 * b);
        });

        // Each point equal to the first of its run joins it; order[0 .. kept)
        // becomes the first index of every run.
        int kept = 0;
        conflictingRepeats_ = 0;
        for (int i = 0; i < n; ++i) {
            const int old = order[i];
            if (kept == 0 || !SamePoint(coordinates + 2 * old, coordinates + 2 * order[kept - 1])) {
                order[kept++] = old;
            } else if (!std::equal(attributeRows + old * attributes, attributeRows + (old + 1) * attributes,
                                   attributeRows + order[kept - 1] * attributes)) {
                ++conflictingRepeats_;
            }
            newIndex[old] = kept - 1;
        }

        for (int k = 0; k < kept; ++k) {
            const int old = order[k];
            pointlist[2 * k] = coordinates[2 * old];
            pointlist[2 * k + 1] = coordinates[2 * old + 1];
            pointmarkerlist[k] = markers[old];
            if (attributes != 0)
                std::copy_n(attributeRows + old * attributes, attributes, pointattributelist + k * attributes);
        }
        numberofpoints = kept;

        // An end that names no point is left for the library, which skips
        // such segments.
        for (int i = 0; i < 2 * numberofsegments; ++i)
            if (segmentlist[i] >= 0 && segmentlist[i] < n) segmentlist[i] = newIndex[segmentlist[i]];
    }
    for (void* array : {static_cast<void*>(order), static_cast<void*>(newIndex), static_cast<void*>(coordinates),
                        static_cast<void*>(markers), static_cast<void*>(attributeRows)})
        std::free(array);
    return allocated;
}
