#pragma once

#include <memory>

namespace eng {

// A token observed by waits; cancelling its source ends them early (on the next scheduler pass).
class CancellationToken {
  public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return _state && *_state; }
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    static CancellationToken None() { return {}; }

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<bool> state) : _state(std::move(state)) {}
    std::shared_ptr<bool> _state;
};

class CancellationTokenSource {
  public:
    CancellationTokenSource() : _state(std::make_shared<bool>(false)) {}
    CancellationToken Token() const { return CancellationToken(_state); }
    void Cancel() { *_state = true; }
    bool IsCancellationRequested() const { return *_state; }

  private:
    std::shared_ptr<bool> _state;
};

}  // namespace eng
