#pragma once
// The Triangle library's input and output record, declared here field for
// field so that the terrain classes can derive from it without pulling in the
// library's header (whose macros would leak into every file that includes
// it). triangulate.cpp checks that the two declarations agree.

extern "C" {
struct triangulateio {
    double* pointlist;
    double* pointattributelist;
    int* pointmarkerlist;
    int numberofpoints;
    int numberofpointattributes;

    int* trianglelist;
    double* triangleattributelist;
    double* trianglearealist;
    int* neighborlist;
    int numberoftriangles;
    int numberofcorners;
    int numberoftriangleattributes;

    int* segmentlist;
    int* segmentmarkerlist;
    int numberofsegments;

    double* holelist;
    int numberofholes;

    double* regionlist;
    int numberofregions;

    int* edgelist;
    int* edgemarkerlist;
    double* normlist;
    int numberofedges;
};
}

// Releases with free() every array of the record that is not null and sets the
// whole record to zero. Every array must come from malloc or realloc, and no
// two pointers of the record may share an array.
void FreeTriangulateIo(triangulateio& record);
