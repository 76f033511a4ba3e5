#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace eng {

template <class T = void>
class Task;

namespace detail {

// Every live coroutine frame of a Task is on this list, so a teardown can destroy the frames
// that will never be resumed (see Async::DestroyAllSuspended).
struct FrameNode {
    FrameNode* prev = nullptr;
    FrameNode* next = nullptr;
    std::coroutine_handle<> handle;
};
void LinkFrame(FrameNode* node);
void UnlinkFrame(FrameNode* node);
void ReportUnobservedException(const std::exception_ptr& error);

template <class T>
struct ResultSlot {
    std::optional<T> value;
    template <class U>
    void Set(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T Take() { return std::move(*value); }
};

template <>
struct ResultSlot<void> {
    void Take() {}
};

template <class T>
struct TaskState {
    ResultSlot<T> result;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;
    bool done = false;
    bool observed = false;

    ~TaskState() {
        if (error && !observed) {
            ReportUnobservedException(error);
        }
    }

    // Resumes whoever awaits; called once when the result is in.
    void Complete() {
        done = true;
        if (auto c = std::exchange(continuation, nullptr)) {
            c.resume();
        }
    }
};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    FrameNode node;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            std::shared_ptr<TaskState<T>> s = h.promise().state;
            s->done = true;
            std::coroutine_handle<> next = std::exchange(s->continuation, nullptr);
            h.destroy();  // the frame is finished; the state lives on for the Task
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { state->error = std::current_exception(); }

    ~PromiseBase() { UnlinkFrame(&node); }
};

}  // namespace detail

// An asynchronous routine resumed on the frame loop. Started eagerly: calling the coroutine runs
// it up to its first wait. Await it with co_await, or call Forget() to let it run on its own;
// an exception nobody observes is logged at error level. Dropping a Task does not stop the
// routine.
template <class T>
class Task {
  public:
    using State = detail::TaskState<T>;

    struct promise_type : detail::PromiseBase<T> {
        promise_type() {
            this->node.handle = std::coroutine_handle<promise_type>::from_promise(*this);
            detail::LinkFrame(&this->node);
        }
        Task get_return_object() { return Task(this->state); }
        template <class U>
        void return_value(U&& v) {
            this->state->result.Set(std::forward<U>(v));
        }
    };

    Task() = default;
    explicit Task(std::shared_ptr<State> state) : _state(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(_state); }
    bool IsCompleted() const { return _state && _state->done; }
    bool IsFaulted() const { return _state && _state->done && _state->error; }
    // Lets the routine run to its end unobserved; errors are logged.
    void Forget() { _state.reset(); }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return !state || state->done; }
        void await_suspend(std::coroutine_handle<> h) { state->continuation = h; }
        T await_resume() {
            if (!state) {
                if constexpr (!std::is_void_v<T>) {
                    return T{};
                } else {
                    return;
                }
            }
            state->observed = true;
            if (state->error) {
                std::rethrow_exception(state->error);
            }
            return state->result.Take();
        }
        ~Awaiter() {
            // A frame destroyed while waiting here must not be resumed later.
            if (state && !state->done) {
                state->continuation = nullptr;
            }
        }
    };
    Awaiter operator co_await() const& { return Awaiter{_state}; }

    template <class U>
    static Task FromResult(U&& value) requires(!std::is_void_v<T>) {
        auto s = std::make_shared<State>();
        s->result.Set(std::forward<U>(value));
        s->done = true;
        return Task(std::move(s));
    }

  private:
    std::shared_ptr<State> _state;
};

template <>
struct Task<void>::promise_type : detail::PromiseBase<void> {
    promise_type() {
        this->node.handle = std::coroutine_handle<promise_type>::from_promise(*this);
        detail::LinkFrame(&this->node);
    }
    Task get_return_object() { return Task(this->state); }
    void return_void() {}
};

inline Task<void> CompletedTask() {
    auto s = std::make_shared<detail::TaskState<void>>();
    s->done = true;
    return Task<void>(std::move(s));
}

// Completes a Task from callback-style code (ads, HTTP replies, fades).
template <class T = void>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : _state(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return _state->done; }

    template <class U = T>
    bool SetResult(U&& value) requires(!std::is_void_v<T>) {
        if (_state->done) {
            return false;
        }
        _state->result.Set(std::forward<U>(value));
        _state->Complete();
        return true;
    }
    bool SetResult() requires(std::is_void_v<T>) {
        if (_state->done) {
            return false;
        }
        _state->Complete();
        return true;
    }
    bool SetException(std::exception_ptr error) {
        if (_state->done) {
            return false;
        }
        _state->error = std::move(error);
        _state->Complete();
        return true;
    }

  private:
    std::shared_ptr<detail::TaskState<T>> _state;
};

}  // namespace eng
