#pragma once

namespace eng::testing {

// Counts heap allocations made on any thread while it lives (the test program replaces the
// global operator new for this).
class AllocationCounter {
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;
};

}  // namespace eng::testing
