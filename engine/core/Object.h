#pragma once

#include <memory>

namespace eng {

// Base of everything that lives in the scene (objects and components): gives out a life token so
// that code holding a pointer across frames (coroutines, tweens, callbacks) can tell whether the
// target still exists. See Ref<T>.
class Object {
  public:
    Object() : _lifeToken(std::make_shared<int>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<int> LifeToken() const { return _lifeToken; }

  private:
    std::shared_ptr<int> _lifeToken;
};

// A checked observing pointer: Get() returns null once the target was destroyed.
// Hold one (not a raw pointer) in anything that can outlive its target, and recheck after
// every co_await.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* target)  // NOLINT: implicit from a pointer, like the engine's object references
        : _target(target), _token(target != nullptr ? target->LifeToken() : std::weak_ptr<int>{}) {}

    T* Get() const { return _token.expired() ? nullptr : _target; }
    bool IsAlive() const { return !_token.expired() && _target != nullptr; }
    explicit operator bool() const { return IsAlive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

  private:
    T* _target = nullptr;
    std::weak_ptr<int> _token;
};

}  // namespace eng
