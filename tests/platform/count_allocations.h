#pragma once
// Counts every allocation of the test binary by replacing the global allocator. Include it in
// exactly one source file of a test binary; read g_allocations around the code under test.
// The sanitizers bring an allocator of their own, so under them nothing is counted and
// JUMPUP_COUNT_ALLOCATIONS stays undefined (tests skip).

#include <atomic>
#include <cstdlib>
#include <new>

namespace ju::test {
inline std::atomic<long> g_allocations{0};
}

// The compiler cannot see that the replacement pair below belongs together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#ifndef __SANITIZE_ADDRESS__
#define JUMPUP_COUNT_ALLOCATIONS 1
void* operator new(std::size_t size) {
    ju::test::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
