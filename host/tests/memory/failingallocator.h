#pragma once
// The program's allocator (operator new), which a test can make fail.

// Allocations left before the one that throws std::bad_alloc; negative:
// none does. The one that throws leaves it negative.
extern long allocationsBeforeFailure;
// The allocations made so far.
extern long allocations;
