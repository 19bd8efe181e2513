/*
 * Frees a Triangle input or output record's heap arrays and zeroes the record.
 */
#include "triangulateio.h"

#include <cstdlib>

void FreeTriangulateIo(triangulateio& record) {
    // All fourteen pointer fields go into one array, so a single loop frees them.
    void* const arrays[] = {
        record.pointlist,    record.pointattributelist, record.pointmarkerlist,    record.trianglelist,
        record.triangleattributelist, record.trianglearealist, record.neighborlist, record.segmentlist,
        record.segmentmarkerlist, record.holelist,      record.regionlist,         record.edgelist,
        record.edgemarkerlist, record.normlist,
    };
    for (void* array : arrays) std::free(array);
    // Zeroing leaves no dangling pointers, so a second call frees only nulls.
    record = triangulateio{};
}
