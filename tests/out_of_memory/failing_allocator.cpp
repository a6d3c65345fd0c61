/*
 * Replaces the program's global new and delete with versions built on malloc, posix_memalign and
 * free. Each allocation first asks a per-thread countdown whether it is the one to fail. The
 * nothrow forms hand the resulting null to the caller, the others turn it into std::bad_alloc. A
 * test arms the countdown, runs its code and reads the flag before disarming, because disarming
 * clears the flag.
 */
#include "failing_allocator.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace tarrow::testing {
namespace {

thread_local size_t g_countdown = 0;
thread_local bool g_failed = false;

// Armed with 3, the countdown goes to 2 and 1 while two allocations succeed, then reaches 0 and
// the third fails. It stays at 0, so error handling that follows can allocate again.
bool fails_now() {
    if (g_countdown == 0) return false;
    if (--g_countdown != 0) return false;
    g_failed = true;
    return true;
}

void* allocate(size_t size) {
    if (fails_now()) return nullptr;
    // malloc(0) may return null, which the callers would take for a failure, so an empty request
    // asks for one byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(size_t size, std::align_val_t alignment) {
    if (fails_now()) return nullptr;
    // posix_memalign rejects alignments below the size of a pointer, so smaller ones are raised to
    // it.
    const size_t align = std::max(static_cast<size_t>(alignment), sizeof(void*));
    void* p = nullptr;
    return ::posix_memalign(&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void* allocate_or_throw(size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}

void* allocate_aligned_or_throw(size_t size, std::align_val_t alignment) {
    if (void* p = allocate_aligned(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

void fail_allocation(size_t n) {
    g_countdown = n;
    g_failed = false;
}

bool allocation_failed() { return g_failed; }

}  // namespace tarrow::testing

using tarrow::testing::allocate;
using tarrow::testing::allocate_aligned;
using tarrow::testing::allocate_aligned_or_throw;
using tarrow::testing::allocate_or_throw;

void* operator new(size_t size) { return allocate_or_throw(size); }
void* operator new[](size_t size) { return allocate_or_throw(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(size_t size, std::align_val_t alignment) { return allocate_aligned_or_throw(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return allocate_aligned_or_throw(size, alignment); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocate_aligned(size, alignment);
}

// free takes pointers from both malloc and posix_memalign, and null, so the delete forms can
// ignore size and alignment. Changing how one form allocates means changing its matching deletes.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
