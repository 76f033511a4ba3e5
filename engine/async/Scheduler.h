#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <vector>

#include "async/Cancellation.h"
#include "core/FrameSystem.h"

namespace eng {

enum class TimeKind {
    Scaled,    // stands still while the time scale is 0
    Unscaled,  // frame time, ignores the time scale
    Realtime,  // the clock's real time since start
};

enum class WaitResult { Completed, Cancelled };

class Scheduler;

// One pending wait of a suspended coroutine. Lives inside the coroutine frame; unregisters itself
// if the frame is destroyed while waiting.
struct Waiter {
    enum class Kind { Time, NextFrame, EndOfFrame, Predicate };

    Kind kind = Kind::NextFrame;
    TimeKind timeKind = TimeKind::Scaled;
    double target = 0.0;
    std::int64_t registeredFrame = 0;
    std::uint64_t sequence = 0;  // order of registration: waits ready together resume in it
    std::function<bool()> predicate;
    CancellationToken token;
    WaitResult result = WaitResult::Completed;
    std::coroutine_handle<> handle;
    Scheduler* scheduler = nullptr;

    Waiter() = default;
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    Waiter(Waiter&& other) noexcept;
    ~Waiter();
};

// Resumes waiting coroutines on the frame loop: timed waits, next-frame waits and predicates after
// the components' Update, end-of-frame waits after drawing. Add it to the World as a system.
// Only one Scheduler is current at a time (the latest created).
class Scheduler : public FrameSystem {
  public:
    Scheduler();
    ~Scheduler() override;

    static Scheduler& Current();
    static bool HasCurrent();

    void Register(Waiter* waiter);
    void Unregister(Waiter* waiter);
    std::size_t PendingCount() const;

    // Whether some wait is looked at every frame (a next-frame wait, a condition), so frames must
    // keep coming at their full rate. A timed wait a token may cancel is not one: it is looked at
    // every frame, but a frame that comes later only sees a cancel later, and its end is timed.
    bool HasFrameWaits() const;
    // Seconds of `kind` time until the first timed wait ends (cancellable ones included); a large
    // number when none waits.
    double SecondsToNextTimedWait(TimeKind kind) const;

    void OnAfterUpdate() override;
    void OnEndOfFrame() override;

  private:
    // A timed wait no token can end early, in a heap ordered by its end: a pass looks only at
    // the waits that are due, however many are waiting.
    struct Timed {
        double Target;
        std::uint64_t Sequence;
        Waiter* W;  // null once unregistered
        bool operator>(const Timed& o) const {
            return Target != o.Target ? Target > o.Target : Sequence > o.Sequence;
        }
    };
    static constexpr std::size_t TIME_KINDS = 3;

    void Pass(bool endOfFrame);
    void TakeDueTimedWaits();
    std::vector<Timed> _timed[TIME_KINDS];
    std::uint64_t _sequence = 0;
    // Waits checked every pass: frame waits, predicates, waits a token may cancel.
    std::vector<Waiter*> _waiters;
    std::vector<Waiter*> _endOfFrame;
    std::vector<Waiter*> _ready;
    Scheduler* _previous = nullptr;
    bool _destroying = false;
};

}  // namespace eng
