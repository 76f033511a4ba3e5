#pragma once

namespace eng::testing {

// Counts heap allocations made while it lives, on any thread or on the thread that made it (the
// test program replaces the global operator new for this).
class AllocationCounter {
  public:
    enum class Threads { Any, This };

    explicit AllocationCounter(Threads threads = Threads::Any);
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;

  private:
    Threads _threads;
};

}  // namespace eng::testing
