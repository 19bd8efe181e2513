#include "triangulate.h"

#include <csetjmp>
#include <cstddef>
#include <cstdlib>

// The library's header declares far more than its entry point, including
// macros (REAL, VOID...) and unused static tables; it is read here only, in a
// namespace of its own, and last.
namespace trianglelib {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
#include <triangle.h>
#pragma GCC diagnostic pop
}  // namespace trianglelib

namespace {
using LibraryRecord = trianglelib::triangulateio;

static_assert(sizeof(LibraryRecord) == sizeof(triangulateio), "the record differs from the library's");
#define SAME_FIELD(field)                                                                 \
    static_assert(offsetof(LibraryRecord, field) == offsetof(triangulateio, field) &&     \
                      sizeof(LibraryRecord::field) == sizeof(triangulateio::field),       \
                  "field " #field " differs from the library's")
SAME_FIELD(pointlist);
SAME_FIELD(pointattributelist);
SAME_FIELD(pointmarkerlist);
SAME_FIELD(numberofpoints);
SAME_FIELD(numberofpointattributes);
SAME_FIELD(trianglelist);
SAME_FIELD(triangleattributelist);
SAME_FIELD(trianglearealist);
SAME_FIELD(neighborlist);
SAME_FIELD(numberoftriangles);
SAME_FIELD(numberofcorners);
SAME_FIELD(numberoftriangleattributes);
SAME_FIELD(segmentlist);
SAME_FIELD(segmentmarkerlist);
SAME_FIELD(numberofsegments);
SAME_FIELD(holelist);
SAME_FIELD(numberofholes);
SAME_FIELD(regionlist);
SAME_FIELD(numberofregions);
SAME_FIELD(edgelist);
SAME_FIELD(edgemarkerlist);
SAME_FIELD(normlist);
SAME_FIELD(numberofedges);
#undef SAME_FIELD

// Where triexit returns to. Only RunTriangle's frame lies between the jump's
// target and the library, and it holds no object with a destructor.
std::jmp_buf fatalErrorReturn;
}  // namespace

// The library's exit hook: it calls triexit (through its PLT, so this
// definition takes the place of the library's own) on every fatal error,
// after printing the message. Ending the process would end the host
// application; go back to RunTriangle instead. The library's working memory
// of that run is lost.
extern "C" __attribute__((visibility("default"))) void triexit(int) { std::longjmp(fatalErrorReturn, 1); }

bool RunTriangle(const char* switches, const triangulateio& in, triangulateio& out) {
    if (setjmp(fatalErrorReturn) != 0) return false;
    // The library reads the switches and the input record without writing them.
    trianglelib::triangulate(const_cast<char*>(switches),
                             reinterpret_cast<LibraryRecord*>(const_cast<triangulateio*>(&in)),
                             reinterpret_cast<LibraryRecord*>(&out), nullptr);
    return true;
}
