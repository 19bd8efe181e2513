#pragma once
// Break lines made fit for the Triangle library: segments that cross are cut
// at their crossing, so that the library never has to place a point of its
// own there.
#include <vector>

class GxDtmSource;

struct BreakLineSegment {
    int first, second, marker;
};

// Appends the segments to the source (whose points are distinct and lie on a
// lattice of spacing cell) so that no two of them cross, overlap or pass
// through one another's end: a segment is cut where another crosses it, at a
// new point (on the lattice) whose attribute values are those of the segment
// given first, interpolated along it there, or at the end of another that lies
// on it. Only a segment whose meeting with another rounding cannot decide is
// left out. Each piece goes in once. Throws std::bad_alloc when memory runs
// out.
void AddBreakLines(GxDtmSource& source, const std::vector<BreakLineSegment>& segments, double cell);
