/*
 * Suspends coroutines on frame events, clocks and predicates, and resumes them from two passes a
 * frame, one after Update and one at the end of the frame. An awaitable carries a Waiter inside
 * the coroutine's own frame; suspending registers its address here, and a pass moves the ready
 * ones to a separate list before resuming them. The scheduler owns no waiter, so a waiter
 * destroyed early must take its address out of the lists. Schedulers nest: the newest is the
 * current one, and its destructor brings back the one before.
 */
#include "async/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <functional>

#include "async/Async.h"
#include "core/Clock.h"
#include "core/Time.h"

namespace eng {
namespace {
Scheduler* g_scheduler = nullptr;
// Timed waits end when their clock reaches the target within this tolerance, so that 60 frames
// of 1/60 s complete a 1000 ms wait on the 60th frame despite rounding.
constexpr double TIME_EPSILON = 1e-6;

double Now(TimeKind kind) {
    switch (kind) {
        case TimeKind::Scaled:
            return Time::ScaledTime();
        case TimeKind::Unscaled:
            return Time::UnscaledTime();
        case TimeKind::Realtime:
            return Clock::RealtimeSinceStart();
    }
    return 0.0;
}
}  // namespace

// The lists hold a waiter's address, so it may move only before it is registered. The handle is
// not carried over: await_suspend sets it once the waiter is in its final place.
Waiter::Waiter(Waiter&& other) noexcept
    : kind(other.kind),
      timeKind(other.timeKind),
      target(other.target),
      registeredFrame(other.registeredFrame),
      sequence(other.sequence),
      predicate(std::move(other.predicate)),
      token(std::move(other.token)),
      result(other.result) {
    assert(other.scheduler == nullptr && "a registered wait cannot move");
}

// Runs with a scheduler still set when a coroutine is destroyed in mid-wait; without this a later
// pass would resume a dead frame.
Waiter::~Waiter() {
    if (scheduler != nullptr) {
        scheduler->Unregister(this);
    }
}

Scheduler::Scheduler() : _previous(g_scheduler) {
    g_scheduler = this;
    _waiters.reserve(512);
    _endOfFrame.reserve(16);
    _ready.reserve(512);
}

// Waiters are detached before their frames are destroyed, so that ~Waiter finds no scheduler and
// does not search the lists being torn down.
Scheduler::~Scheduler() {
    _destroying = true;
    for (Waiter* w : _waiters) {
        if (w != nullptr) {
            w->scheduler = nullptr;
        }
    }
    for (Waiter* w : _endOfFrame) {
        if (w != nullptr) {
            w->scheduler = nullptr;
        }
    }
    for (auto& heap : _timed) {
        for (Timed& t : heap) {
            if (t.W != nullptr) {
                t.W->scheduler = nullptr;
            }
        }
        heap.clear();
    }
    _waiters.clear();
    _endOfFrame.clear();
    async::DestroyAllSuspended();
    if (g_scheduler == this) {
        g_scheduler = _previous;
    }
}

Scheduler& Scheduler::Current() {
    assert(g_scheduler != nullptr &&
           "add an eng::Scheduler to the World before awaiting frame waits");
    return *g_scheduler;
}

bool Scheduler::HasCurrent() {
    return g_scheduler != nullptr;
}

// Timed waits without a token go to their clock's heap, where a pass looks only at the front. One
// that a token may cancel goes to _waiters instead, since its token has to be checked on each
// pass, however far off its target is.
void Scheduler::Register(Waiter* waiter) {
    waiter->scheduler = this;
    waiter->registeredFrame = Time::FrameCount();
    waiter->sequence = ++_sequence;
    if (waiter->kind == Waiter::Kind::EndOfFrame) {
        _endOfFrame.push_back(waiter);
    } else if (waiter->kind == Waiter::Kind::Time && !waiter->token.CanBeCanceled()) {
        auto& heap = _timed[static_cast<std::size_t>(waiter->timeKind)];
        heap.push_back({waiter->target, waiter->sequence, waiter});
        // std::greater turns the standard max-heap into one with the earliest target in front.
        std::push_heap(heap.begin(), heap.end(), std::greater<>{});
    } else {
        _waiters.push_back(waiter);
    }
}

// Entries are nulled, not erased: Pass may be walking _ready by index, and a heap entry keeps its
// target, so the heap order holds.
void Scheduler::Unregister(Waiter* waiter) {
    waiter->scheduler = nullptr;
    for (auto* list : {&_waiters, &_endOfFrame, &_ready}) {
        auto it = std::find(list->begin(), list->end(), waiter);
        if (it != list->end()) {
            *it = nullptr;
        }
    }
    if (waiter->kind == Waiter::Kind::Time) {
        for (auto& heap : _timed) {
            for (Timed& t : heap) {
                if (t.W == waiter) {
                    t.W = nullptr;  // popped when due, like any other
                }
            }
        }
    }
}

// Waits already collected into _ready are not counted, even if their coroutines have yet to
// resume.
std::size_t Scheduler::PendingCount() const {
    std::size_t n = 0;
    for (const Waiter* w : _waiters) {
        n += w != nullptr ? 1 : 0;
    }
    for (const Waiter* w : _endOfFrame) {
        n += w != nullptr ? 1 : 0;
    }
    for (const auto& heap : _timed) {
        for (const Timed& t : heap) {
            n += t.W != nullptr ? 1 : 0;
        }
    }
    return n;
}

// Timed waits with a token also sit in _waiters and are left out here; end-of-frame waits are not
// looked at.
bool Scheduler::HasFrameWaits() const {
    return std::any_of(_waiters.begin(), _waiters.end(), [](const Waiter* w) {
        return w != nullptr && w->kind != Waiter::Kind::Time;
    });
}

// Returns 1e9 when no wait uses this clock, and zero or less when one is already due. With targets
// 2.0 and 3.5 and the clock at 1.5 the result is 0.5.
double Scheduler::SecondsToNextTimedWait(TimeKind kind) const {
    double best = 1e9;
    // Not always the heap's first (an unregistered one may sit there): take the smallest.
    for (const Timed& t : _timed[static_cast<std::size_t>(kind)]) {
        if (t.W != nullptr) {
            best = std::min(best, t.Target - Now(kind));
        }
    }
    // A wait a token may cancel sits with the frame waits, but it is a timed wait all the same.
    for (const Waiter* w : _waiters) {
        if (w != nullptr && w->kind == Waiter::Kind::Time && w->timeKind == kind) {
            best = std::min(best, w->target - Now(kind));
        }
    }
    return best;
}

void Scheduler::TakeDueTimedWaits() {
    bool took = false;
    for (std::size_t kind = 0; kind < TIME_KINDS; ++kind) {
        auto& heap = _timed[kind];
        if (heap.empty()) {
            continue;
        }
        const double now = Now(static_cast<TimeKind>(kind)) + TIME_EPSILON;
        // An unregistered entry at the front is dropped whatever its target, so it cannot hide a
        // due one behind it.
        while (!heap.empty() && (heap.front().W == nullptr || heap.front().Target <= now)) {
            Waiter* w = heap.front().W;
            std::pop_heap(heap.begin(), heap.end(), std::greater<>{});
            heap.pop_back();
            if (w != nullptr) {
                _ready.push_back(w);
                took = true;
            }
        }
    }
    if (took) {
        // The heap yields waits by target, after those Pass collected from _waiters. Sorting by
        // sequence resumes them all in the order they were registered: 5 from _waiters, then 7 and
        // 3 from the heap, become 3, 5, 7.
        std::sort(_ready.begin(), _ready.end(),
                  [](const Waiter* a, const Waiter* b) { return a->sequence < b->sequence; });
    }
}

void Scheduler::OnAfterUpdate() {
    Pass(false);
}

void Scheduler::OnEndOfFrame() {
    Pass(true);
}

void Scheduler::Pass(bool endOfFrame) {
    std::vector<Waiter*>& list = endOfFrame ? _endOfFrame : _waiters;
    const std::int64_t frame = Time::FrameCount();
    // Collect first, then resume: resumed code registers new waits, which wait for a later pass.
    _ready.clear();
    // Waits that stay are shifted down over the null and ready ones, keeping their order: of A,
    // null, B, C with A ready, B and C remain.
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Waiter* w = list[i];
        if (w == nullptr) {
            continue;
        }
        bool ready = false;
        // Checked before the wait's own condition, so a wait both cancelled and due in the same
        // pass reports Cancelled.
        if (w->token.IsCancellationRequested()) {
            w->result = WaitResult::Cancelled;
            ready = true;
        } else {
            switch (w->kind) {
                case Waiter::Kind::Time:
                    ready = Now(w->timeKind) + TIME_EPSILON >= w->target;
                    break;
                case Waiter::Kind::NextFrame:
                    // A wait registered in frame 10 is passed over by that frame's pass and
                    // resumes in frame 11.
                    ready = frame > w->registeredFrame;
                    break;
                case Waiter::Kind::EndOfFrame:
                    ready = true;
                    break;
                case Waiter::Kind::Predicate:
                    // An empty predicate is never ready, so such a wait ends only through its
                    // token.
                    ready = w->predicate && w->predicate();
                    break;
            }
        }
        if (ready) {
            _ready.push_back(w);
        } else {
            list[out++] = w;
        }
    }
    list.resize(out);
    if (!endOfFrame) {
        TakeDueTimedWaits();
    }
    for (std::size_t i = 0; i < _ready.size(); ++i) {
        Waiter* w = _ready[i];
        if (w == nullptr) {
            continue;  // its frame was destroyed by an earlier resume
        }
        // Detached before resuming, because the coroutine may run on and destroy this waiter; w
        // must not be touched after resume().
        w->scheduler = nullptr;
        _ready[i] = nullptr;
        w->handle.resume();
    }
    _ready.clear();
}

namespace async {

// The target is fixed when Delay is called, not when it is awaited: 100 ms at clock time 2.0 gives
// 2.1. Zero or negative milliseconds still suspend, until the next pass after Update.
WaitAwaiter Delay(int milliseconds, TimeKind kind, CancellationToken token) {
    WaitAwaiter a;
    a.waiter.kind = Waiter::Kind::Time;
    a.waiter.timeKind = kind;
    double now = kind == TimeKind::Scaled     ? Time::ScaledTime()
                 : kind == TimeKind::Unscaled ? Time::UnscaledTime()
                                              : Clock::RealtimeSinceStart();
    a.waiter.target = now + static_cast<double>(milliseconds) / 1000.0;
    a.waiter.token = std::move(token);
    return a;
}

WaitAwaiter NextFrame(CancellationToken token) {
    WaitAwaiter a;
    a.waiter.kind = Waiter::Kind::NextFrame;
    a.waiter.token = std::move(token);
    return a;
}

WaitAwaiter EndOfFrame() {
    WaitAwaiter a;
    a.waiter.kind = Waiter::Kind::EndOfFrame;
    return a;
}

// The predicate first runs in a pass, not at co_await, so the coroutine suspends even if the
// condition already holds. Whatever the predicate captures must live until the wait ends.
WaitAwaiter WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    WaitAwaiter a;
    a.waiter.kind = Waiter::Kind::Predicate;
    a.waiter.predicate = std::move(predicate);
    a.waiter.token = std::move(token);
    return a;
}

}  // namespace async
}  // namespace eng
