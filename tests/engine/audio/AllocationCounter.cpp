#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_counting{0};
std::atomic<long> g_allocations{0};

}  // namespace

// Kept in a file of its own so the compiler never sees these paired with inlined library code.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed) > 0) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace eng::testing {

AllocationCounter::AllocationCounter() {
    g_allocations = 0;
    ++g_counting;
}

AllocationCounter::~AllocationCounter() {
    --g_counting;
}

long AllocationCounter::Count() const {
    return g_allocations.load();
}

}  // namespace eng::testing
