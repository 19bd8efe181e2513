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
// given first, interpolated along it there, and at the end of another that
// lies on it. Left out are only a segment whose meeting with another rounding
// cannot decide, and a piece that still meets another once the crossings are
// rounded to the lattice. Each piece goes in once. Throws std::bad_alloc when
// memory runs out.
void AddBreakLines(GxDtmSource& source, const std::vector<BreakLineSegment>& segments, double cell);
