/*
 * Sends global new through malloc and delete through free, tallying allocations only while a
 * counter lives. A counter raises a gate when made and lowers it when destroyed; Allocate tests
 * the process-wide and per-thread gates separately, so one allocation can add to both totals.
 * Counters of one kind share a total, which each new one resets to zero.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int> g_counting{0};
std::atomic<long> g_allocations{0};
// A This counter must be read and destroyed on the thread that made it; other threads see their
// own copies.
thread_local int t_counting = 0;
thread_local long t_allocations = 0;

void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed) > 0) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (t_counting > 0) {
        ++t_allocations;
    }
    // malloc(0) may return null, which would pass for failure here, so size 0 requests one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

// The program's one replacement of the global allocation functions; kept in a file of its own
// so the compiler never sees these paired with inlined library code.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Allocate throws on failure, and an exception escaping a noexcept function would terminate
    // the program.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace eng::testing {

AllocationCounter::AllocationCounter(Threads threads) : _threads(threads) {
    if (_threads == Threads::Any) {
        g_allocations = 0;
        ++g_counting;
    } else {
        t_allocations = 0;
        ++t_counting;
    }
}

AllocationCounter::~AllocationCounter() {
    if (_threads == Threads::Any) {
        --g_counting;
    } else {
        --t_counting;
    }
}

long AllocationCounter::Count() const {
    return _threads == Threads::Any ? g_allocations.load() : t_allocations;
}

}  // namespace eng::testing
