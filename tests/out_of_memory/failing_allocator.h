#pragma once
// This test program replaces the global allocation functions so that one
// chosen allocation fails, as when memory runs out; every other allocation
// is served by malloc. Only the thread that arms a failure counts.

#include <cstddef>

namespace tarrow::testing {

// The n-th allocation from now on (counted from 1) fails once; 0 disarms.
void fail_allocation(size_t n);

// True when the armed failure has happened.
bool allocation_failed();

}  // namespace tarrow::testing
