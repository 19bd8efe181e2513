#include "triangulate.h"

#include <cfenv>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <unordered_set>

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

// Where triexit returns to. Between the jump and its target lie only the
// library's frames, trimalloc's and RunTriangle's, none of them holding an
// object with a destructor.
std::jmp_buf fatalErrorReturn;

// While a run is in progress, the blocks it has allocated and not yet freed:
// the library's working memory, which a fatal error would otherwise lose, and
// the output arrays.
bool running = false;
std::unordered_set<void*> runBlocks;
}  // namespace

// The library's hooks, which it calls through its PLT, so that these
// definitions take the place of its own: they must stay visible in every
// module. triexit is called on every fatal error, after the message is
// printed; ending the process would end the host application, so it goes back
// to RunTriangle instead. trimalloc and trifree are the library's only
// allocator; they keep account of the run's blocks so that a fatal error can
// release them.
extern "C" __attribute__((visibility("default"))) void triexit(int) { std::longjmp(fatalErrorReturn, 1); }

extern "C" __attribute__((visibility("default"))) void* trimalloc(int size) {
    void* block = std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
    if (block == nullptr) triexit(1);
    if (!running) return block;
    bool kept = true;
    try {
        runBlocks.insert(block);
    } catch (const std::bad_alloc&) {
        kept = false;
    }
    if (!kept) {
        std::free(block);
        triexit(1);
    }
    return block;
}

extern "C" __attribute__((visibility("default"))) void trifree(void* block) {
    if (running) runBlocks.erase(block);
    std::free(block);
}

bool RunTriangle(const char* switches, const triangulateio& in, triangulateio& out, triangulateio* voronoi) {
    // The library sets the floating-point control word for its exact
    // arithmetic, unmasking invalid operations, division by zero and overflow
    // for the rest of the process: the caller's environment is put back on
    // both ways out.
    std::fenv_t environment;
    std::feholdexcept(&environment);  // flags raised before would trap once unmasked (x87 on i386)
    running = true;
    if (setjmp(fatalErrorReturn) != 0) {
        std::fesetenv(&environment);
        running = false;
        for (void* block : runBlocks) std::free(block);
        runBlocks.clear();
        out = triangulateio{};
        if (voronoi) *voronoi = triangulateio{};
        return false;
    }
    // The library reads the switches and the input record without writing them.
    trianglelib::triangulate(const_cast<char*>(switches),
                             reinterpret_cast<LibraryRecord*>(const_cast<triangulateio*>(&in)),
                             reinterpret_cast<LibraryRecord*>(&out), reinterpret_cast<LibraryRecord*>(voronoi));
    std::fesetenv(&environment);
    running = false;
    runBlocks.clear();  // what is left is the output, now the caller's
    return true;
}
