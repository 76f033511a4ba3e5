#pragma once

namespace eng {

// A module that takes part in the frame loop (input, physics, async, tweens, drawing, storage).
// Systems are called in the order they were added to the World, within each phase.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    // Platform events and touches, before anything else of the frame.
    virtual void OnInput() {}
    // One physics step of fixedDelta seconds, after the components' FixedUpdate.
    virtual void OnFixedStep(float fixedDelta) {}
    // After the components' Update: coroutine continuations, tweens.
    virtual void OnAfterUpdate() {}
    // Drawing, after LateUpdate.
    virtual void OnRender() {}
    // After drawing: end-of-frame waits, screen capture.
    virtual void OnEndOfFrame() {}
    // Last phase of the frame, after deferred destruction and scene loads: write-behind storage.
    virtual void OnFlush() {}
    // The app gained or lost focus / a scene is about to replace the current one / quitting.
    virtual void OnFocusChanged(bool hasFocus) {}
    virtual void OnSceneLoading() {}
    virtual void OnQuit() {}
};

}  // namespace eng
