/*
 * Replaces the global operator new with a malloc-based one that counts allocations and throws
 * std::bad_alloc once a test's countdown reaches zero.
 */
#include "failingallocator.h"

#include <cstdlib>
#include <new>

long allocationsBeforeFailure = -1;
long allocations = 0;

void* operator new(std::size_t bytes) {
    if (allocationsBeforeFailure >= 0 && allocationsBeforeFailure-- == 0) throw std::bad_alloc();
    ++allocations;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
