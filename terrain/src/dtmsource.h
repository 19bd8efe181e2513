#pragma once
// Terrain sources: the points (with their attribute values) and the break-line
// segments of one triangulation, kept directly in the Triangle library's
// record so that the model can triangulate them without a copy. GxDtmSource
// feeds GxDtm (dtm.h); GxDemSource, with the elevation as its one attribute,
// feeds GxDem (dem.h).
#include <cstddef>
#include <cstdint>

#include "ge/point2d.h"
#include "triangulateio.h"

class GxLineString;

// Every array of a source lives in memory from malloc/realloc, so that the
// record can be released like any output of the library. Operations that need
// memory and cannot get it leave the source as it was and say so: -1 where an
// index is returned, false elsewhere.
class GxDtmSource : public triangulateio {
public:
    explicit GxDtmSource(int pointAttributeCount);
    virtual ~GxDtmSource();
    GxDtmSource(const GxDtmSource&) = delete;
    GxDtmSource& operator=(const GxDtmSource&) = delete;

    // Sorts the points by the tolerant point order, merges runs of equal
    // neighbours into the first of the run, and renumbers the segments to the
    // merged points (a segment whose ends merged stays, with equal ends).
    // The sort is stable: the first given of equal points is kept.
    virtual bool Prepare();
    // How many points the last Prepare merged into an equal one whose
    // attribute values differ from theirs (a height given twice at one place).
    int ConflictingRepeats() const { return conflictingRepeats_; }
    // Empties the source; the arrays stay for reuse. Returns 0.
    virtual int Clear();
    // Clear, then a copy of the record's points (with as many of their
    // attribute values as both sides hold) and segments.
    virtual bool Assign(const triangulateio& record);
    // Appends the point; its marker and attribute values are 0. Returns its index.
    virtual int AddPoint(const AcGePoint2d& point);
    // Appends the line string's vertices as points without segments; returns
    // the index of the first.
    virtual int AddPoints(const GxLineString& lineString);
    // Appends the vertices as points joined in order by segments (marker 0),
    // with a closing segment when the line string is closed; returns the
    // index of the first vertex.
    virtual int AddPolyline(const GxLineString& lineString);
    // Inserts the segment (first, second) before segment position at; returns at.
    virtual int InsertSegment(int at, int first, int second, int marker);

    // Makes room for capacity points in the three point arrays.
    bool ReservePoints(std::uint64_t capacity);
    // Inserts count points before position at (segment ends follow their
    // points); markers and attribute values of the new points are 0. Returns at.
    int InsertPoints(int at, const AcGePoint2d* points, int count);

    std::uint64_t PointCapacity() const { return pointCapacity_; }
    std::uint64_t SegmentCapacity() const { return segmentCapacity_; }

private:
    std::uint64_t pointCapacity_ = 0;
    std::uint64_t segmentCapacity_ = 0;
    int conflictingRepeats_ = 0;
};

// The terrain source proper: one attribute per point, the elevation.
class GxDemSource : public GxDtmSource {
public:
    GxDemSource() : GxDtmSource(1) {}
};

// Test seam: the allocator behind every array of the sources, realloc unless
// a test puts another in its place to make allocations fail. nullptr puts
// realloc back.
using DtmSourceAllocator = void* (*)(void* block, std::size_t bytes);
void SetDtmSourceAllocatorForTesting(DtmSourceAllocator allocator);
