#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

namespace eng {

class Component;
class FrameSystem;
class GameObject;

// Sees each frame's length before anything of the frame runs, and may replace it (a recorded
// game played back brings its own). Runs on the frame thread; must not allocate.
class FrameTap {
  public:
    virtual ~FrameTap() = default;
    virtual void OnFrameBegin(double& unscaledDelta) = 0;
    // Just before `next` takes its OnAfterUpdate turn: where a game played back begins when the
    // recorded one began before that system's turn (a tween started before the tweens' pass
    // moves in the same frame).
    virtual void OnBeforeAfterUpdate(const FrameSystem& next) {}
};

// The running scene graph and the frame loop. One World is current at a time (tests create one
// per case); GameObject::Create and the static engine facades use the current one.
//
// Frame order (Step):
//   1. time advances (scaled by TimeScale; the virtual clock moves with it)
//   2. systems: OnInput
//   3. pending Start calls
//   4. fixed steps to catch up with scaled time: components' FixedUpdate, then systems' OnFixedStep
//      (physics step and contact delivery); at most MAX_FIXED_STEPS per frame
//   5. pending Start calls (objects created during the fixed steps)
//   6. components' Update
//   7. systems: OnAfterUpdate (coroutine continuations, tweens)
//   8. components' LateUpdate
//   9. systems: OnRender, then OnEndOfFrame
//  10. deferred destruction, then a requested scene load
//  11. systems: OnFlush
class World {
  public:
    static constexpr int MAX_FIXED_STEPS = 8;
    using SceneBuilder = std::function<void()>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Runs one frame of the given real length in seconds.
    void Step(double unscaledDelta);
    // At most one tap; null removes it. The tap must outlive its installation.
    void SetFrameTap(FrameTap* tap) { _tap = tap; }
    FrameTap* GetFrameTap() const { return _tap; }
    // Scaled time not yet spent on fixed steps: part of what a game's start must bring back for
    // it to play the same again.
    double FixedAccumulator() const { return _fixedAccumulator; }
    void SetFixedAccumulator(double seconds) { _fixedAccumulator = seconds; }
    // Whether `system` has had (or is having) its OnAfterUpdate turn in this frame.
    bool AfterUpdateReached(const FrameSystem& system) const;
    // Runs frames of frameSeconds each until at least `seconds` of unscaled time passed.
    void Run(double seconds, double frameSeconds = 1.0 / 60.0);
    // Runs n frames of frameSeconds each.
    void RunFrames(int n, double frameSeconds = 1.0 / 60.0);

    // Systems are owned by the caller and must outlive the World or be removed first.
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);

    void RegisterScene(std::string_view name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces every root object not marked to survive with the named scene, at the end of this
    // frame. Returns false (and logs) for an unknown name. LoadedSceneSerial counts finished loads.
    bool LoadScene(std::string_view name);
    // Loads at once (outside a frame: boot and tests).
    bool LoadSceneImmediate(std::string_view name);
    std::uint64_t LoadedSceneSerial() const { return _sceneSerial; }
    const std::string& ActiveSceneName() const { return _activeScene; }

    void SetFocus(bool hasFocus);
    bool HasFocus() const { return _hasFocus; }
    // Calls OnApplicationQuit on live components and OnQuit on systems.
    void Quit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    std::size_t RootCount() const { return _roots.size(); }
    GameObject* Root(std::size_t index) const { return _roots[index].get(); }
    // Finds by path from a root ("Canvas/MainMenu/Play"); the first root with the name wins.
    GameObject* Find(std::string_view path) const;
    // Destroys every object at once (teardown).
    void Clear();

  private:
    friend class GameObject;
    friend class Component;

    void AddRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    void RegisterLive(Component* component);
    void UnregisterLive(Component* component);
    void SetLateUpdateResting(Component& component, bool resting, bool counted);
    bool IsLateUpdateResting(const Component& component) const;
    float LateUpdateRestedSeconds(const Component& component, bool unscaled) const;
    void QueueDestroy(GameObject* object);
    void RunPendingStarts();
    void RunUpdates(int which);
    void CompactLive();
    void FlushDestroyQueue();
    void DoSceneLoad(const std::string& name);

    std::vector<std::unique_ptr<GameObject>> _roots;
    // Every live component in the order it became live (focus and quit messages), and, for each
    // of FixedUpdate, Update and LateUpdate, the live ones whose class overrides it, in the same
    // order: a pass touches only what it calls. Entries that leave are nulled, and the lists are
    // compacted between passes once the holes are many.
    // A LateUpdate entry may rest: the pass goes by it without touching the component (a pile of
    // idle effects and animators costs a flag test each), counting the seconds it sat out when
    // the component asked for them.
    enum class Rest : std::uint8_t { None, Uncounted, Counted };
    struct PhaseEntry {
        Component* C;
        float RestScaled;
        float RestUnscaled;
        Rest Resting;
    };
    std::vector<Component*> _live;
    std::vector<PhaseEntry> _phases[3];
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyQueue;
    std::vector<FrameSystem*> _systems;
    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    std::string _pendingScene;
    std::string _activeScene;
    std::uint64_t _sceneSerial = 0;
    double _fixedAccumulator = 0.0;
    FrameTap* _tap = nullptr;
    // The system whose OnAfterUpdate runs now; _systems.size() once they all ran, -1 before.
    std::ptrdiff_t _afterUpdateAt = -1;
    std::size_t _holes = 0;  // nulled entries in the lists above
    bool _hasFocus = true;
    bool _quitRequested = false;
    int _iterating = 0;
    World* _previous = nullptr;
};

}  // namespace eng
