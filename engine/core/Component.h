#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

// Base of every behaviour attached to a GameObject.
//
// Lifecycle contract (the one place it is written down):
// - Awake: once, when the object is first active in the hierarchy (at once when added to an active
//   object). An object that never becomes active never wakes.
// - OnEnable: each time the component becomes active and enabled (right after Awake the first
// time).
// - Start: once, before the component's first Update, on the frame after it was first enabled at
//   the latest; runs before fixed steps and before updates of that frame.
// - Update / LateUpdate: every frame while active and enabled. FixedUpdate: every fixed physics
// step
//   (0.02 s of scaled time) while active and enabled; none run while the time scale is 0.
// - Physics messages (collision and trigger enter/stay/exit) arrive after each fixed step, never to
//   an inactive object or a disabled component.
// - OnDisable: each time it stops being active and enabled, and before destruction.
// - OnDestroy: once, when the object is destroyed, only if Awake ran. GameObject::Destroy takes
//   effect at the end of the frame; DestroyImmediate at once.
// Handlers may activate, deactivate, create and destroy objects; structural changes made during a
// frame phase are seen by the next phase.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // Enabled on an active object as the frame loop counts it (between OnEnable and OnDisable);
    // read from the component alone.
    bool IsLive() const { return _live; }
    // ComponentHandlers bits of this component's class, as found where it was added.
    std::uint16_t Handlers() const { return _handlers; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    // A class whose collision handlers never read a stay's points and normal may say so with
    // `static constexpr bool READS_CONTACT_POINTS = false;`: a touching pair then skips working
    // them out on every step, unless a receiver on either side reads them.
    static constexpr bool READS_CONTACT_POINTS = true;
    virtual void OnCollisionStay2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}

    // The application gained (true) or lost (false) focus; quitting.
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationQuit() {}

  protected:
    Component() = default;

    // At rest, the LateUpdate pass goes by this component without calling it (its place in the
    // order kept). For a component with nothing to do until something outside calls it again;
    // only while live, and becoming live again starts without rest. With `counted`, the pass
    // sums the frame time it sat out, and ending the rest (by this or by leaving the frame loop)
    // hands it to OnLateUpdateRestEnded.
    void SetLateUpdateResting(bool resting, bool counted = false);
    bool IsLateUpdateResting() const;
    // Seconds of scaled (or unscaled) frame time of the current counted rest so far; 0 when not
    // resting.
    float LateUpdateRestedSeconds(bool unscaled) const;
    // The frame time that went by during a counted rest that just ended, summed frame by frame
    // as LateUpdate would have seen it.
    virtual void OnLateUpdateRestEnded(float scaledSeconds, float unscaledSeconds) {}

  private:
    friend class GameObject;
    friend class World;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _live = false;  // counted as active and enabled (OnEnable ran, OnDisable not yet)
    std::uint16_t _handlers = 0;
    std::size_t _updateSlot = static_cast<std::size_t>(-1);
    // Places in the world's FixedUpdate, Update and LateUpdate lists (only for the handlers the
    // class overrides).
    std::uint32_t _phaseSlots[3] = {NO_PHASE_SLOT, NO_PHASE_SLOT, NO_PHASE_SLOT};
    static constexpr std::uint32_t NO_PHASE_SLOT = static_cast<std::uint32_t>(-1);
};

}  // namespace eng

#include "core/GameObject.h"

namespace eng {

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace eng
