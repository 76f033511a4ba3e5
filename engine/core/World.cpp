/*
 * Runs the game's frame loop and keeps the lists it walks: root objects, live components, systems
 * and scenes. A component that goes live gets a slot in the live list and in one list per update
 * phase it handles, and leaving only empties those slots, so a pass under way keeps its indices.
 * Step drives a frame in fixed order: input, starts, fixed steps, updates, systems, late updates,
 * render, then queued destruction and a pending scene switch. Destruction and scene loads asked
 * for during a frame wait for its end, unless the immediate calls are used.
 */
#include "core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/Clock.h"
#include "core/Component.h"
#include "core/ComponentHandlers.h"
#include "core/FrameSystem.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Time.h"

namespace eng {
namespace {
World* g_current = nullptr;
constexpr std::size_t NO_SLOT = static_cast<std::size_t>(-1);
enum UpdateKind { FIXED_UPDATE = 0, UPDATE = 1, LATE_UPDATE = 2 };
// Indexed by UpdateKind, as are _phases and each component's _phaseSlots, so the order here must
// match the enum.
constexpr std::uint16_t PHASE_BITS[3] = {ComponentHandlers::FIXED_UPDATE, ComponentHandlers::UPDATE,
                                         ComponentHandlers::LATE_UPDATE};
}  // namespace

// Worlds nest: the new one becomes current and remembers the one before it, which the destructor
// puts back.
World::World() : _previous(g_current) {
    g_current = this;
    _live.reserve(1024);
    for (auto& phase : _phases) {
        phase.reserve(256);
    }
    _pendingStart.reserve(256);
}

World::~World() {
    // Objects go while this world is still the current one, so their destroy handlers can still
    // reach it through Current.
    Clear();
    if (g_current == this) {
        g_current = _previous;
    }
}

World& World::Current() {
    assert(g_current != nullptr && "create an eng::World before creating objects");
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

// The pointer is borrowed, so a system has to be removed before it dies. Systems get their hooks
// in the order they were added. Step walks this list directly, so it must not change from inside a
// hook.
void World::AddSystem(FrameSystem* system) {
    _systems.push_back(system);
}

void World::RemoveSystem(FrameSystem* system) {
    std::erase(_systems, system);
}

void World::AddRoot(std::unique_ptr<GameObject> object) {
    _roots.push_back(std::move(object));
}

// Hands ownership to the caller, or gives null when the object is not a root. The other roots keep
// their order, which Find relies on when names repeat.
std::unique_ptr<GameObject> World::DetachRoot(GameObject* object) {
    auto it = std::find_if(_roots.begin(), _roots.end(),
                           [object](const auto& p) { return p.get() == object; });
    if (it == _roots.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

// Slots are plain indices into the lists, which lets UnregisterLive find the entries without a
// search. They stay valid until CompactLive moves the entries and rewrites them.
void World::RegisterLive(Component* component) {
    component->_updateSlot = _live.size();
    _live.push_back(component);
    for (int which = 0; which < 3; ++which) {
        if ((component->Handlers() & PHASE_BITS[which]) != 0) {
            component->_phaseSlots[which] = static_cast<std::uint32_t>(_phases[which].size());
            _phases[which].push_back({component, 0.0f, 0.0f, Rest::None});
        }
    }
    if (!component->_started) {
        _pendingStart.emplace_back(component);
    }
}

void World::UnregisterLive(Component* component) {
    // The entry must still point back at this component, so a second call neither empties
    // another's slot nor counts a hole twice.
    if (component->_updateSlot != NO_SLOT && component->_updateSlot < _live.size() &&
        _live[component->_updateSlot] == component) {
        _live[component->_updateSlot] = nullptr;
        ++_holes;
    }
    component->_updateSlot = NO_SLOT;
    // A rest ends with leaving the frame loop: the component is told what it sat out first.
    SetLateUpdateResting(*component, false, false);
    for (int which = 0; which < 3; ++which) {
        std::uint32_t& slot = component->_phaseSlots[which];
        if (slot < _phases[which].size() && _phases[which][slot].C == component) {
            _phases[which][slot].C = nullptr;
            ++_holes;
        }
        slot = Component::NO_PHASE_SLOT;
    }
}

// A resting component keeps its slot but its LateUpdate is skipped. Asking for the state it is
// already in does nothing, so `counted` is fixed when the rest begins: a counted rest stays
// counted if asked again without counting.
void World::SetLateUpdateResting(Component& component, bool resting, bool counted) {
    const std::uint32_t slot = component._phaseSlots[LATE_UPDATE];
    std::vector<PhaseEntry>& phase = _phases[LATE_UPDATE];
    if (slot >= phase.size() || phase[slot].C != &component ||
        (phase[slot].Resting != Rest::None) == resting) {
        return;
    }
    PhaseEntry& entry = phase[slot];
    if (resting) {
        entry.Resting = counted ? Rest::Counted : Rest::Uncounted;
        entry.RestScaled = 0.0f;
        entry.RestUnscaled = 0.0f;
        return;
    }
    const bool wasCounted = entry.Resting == Rest::Counted;
    entry.Resting = Rest::None;
    if (!wasCounted) {
        return;
    }
    // The sums are copied and cleared before the callback, which may start a new rest or add
    // components and so move the entry in memory.
    const float scaled = entry.RestScaled;
    const float unscaled = entry.RestUnscaled;
    entry.RestScaled = 0.0f;
    entry.RestUnscaled = 0.0f;
    component.OnLateUpdateRestEnded(scaled, unscaled);
}

bool World::IsLateUpdateResting(const Component& component) const {
    const std::uint32_t slot = component._phaseSlots[LATE_UPDATE];
    const std::vector<PhaseEntry>& phase = _phases[LATE_UPDATE];
    return slot < phase.size() && phase[slot].C == &component && phase[slot].Resting != Rest::None;
}

// Only a counted rest gathers time; an uncounted one reads as 0 while it lasts.
float World::LateUpdateRestedSeconds(const Component& component, bool unscaled) const {
    if (!IsLateUpdateResting(component)) {
        return 0.0f;
    }
    const PhaseEntry& entry = _phases[LATE_UPDATE][component._phaseSlots[LATE_UPDATE]];
    return unscaled ? entry.RestUnscaled : entry.RestScaled;
}

void World::CompactLive() {
    // Passes step over the holes left by components that went; closing them walks every list,
    // so it waits until they are a good share (objects shown and hidden every few frames).
    if (_iterating > 0 || _holes < 32 || _holes * 4 < _live.size()) {
        return;
    }
    // Entries slide down in order, so components keep their update order. _holes counts the empty
    // slots of all four lists together: a component with Update and LateUpdate leaves three. With
    // 1000 live slots the work starts at 250 holes, with 100 at the floor of 32.
    std::size_t out = 0;
    for (std::size_t i = 0; i < _live.size(); ++i) {
        if (_live[i] != nullptr) {
            _live[i]->_updateSlot = out;
            _live[out++] = _live[i];
        }
    }
    _live.resize(out);
    for (int which = 0; which < 3; ++which) {
        std::vector<PhaseEntry>& phase = _phases[which];
        std::uint32_t kept = 0;
        for (const PhaseEntry& entry : phase) {
            if (entry.C != nullptr) {
                entry.C->_phaseSlots[which] = kept;
                phase[kept++] = entry;
            }
        }
        phase.resize(kept);
    }
    _holes = 0;
}

void World::RunPendingStarts() {
    // Start may enable further components; they join this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        if (c == nullptr || c->_started || !c->_live) {
            continue;
        }
        // Set before the call, so that a component disabled and enabled again inside its own Start
        // is not listed for a second one. It also makes a duplicate entry harmless.
        c->_started = true;
        c->Start();
    }
    // One disabled before its Start is listed again when it is enabled again (RegisterLive), so
    // nothing needs to stay: a pool of objects parked unstarted costs nothing per frame.
    _pendingStart.clear();
}

void World::RunUpdates(int which) {
    // Only the components whose class has this handler; what becomes live during the pass is
    // appended past `count` and waits for the next pass, as in the full list.
    ++_iterating;
    std::vector<PhaseEntry>& phase = _phases[which];
    const std::size_t count = phase.size();
    // Set when the frame begins: the same for the whole pass.
    const float delta = Time::DeltaTime();
    const float unscaledDelta = Time::UnscaledDeltaTime();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference is not used once a handler has run: a handler that makes components live
        // can reallocate the list.
        PhaseEntry& entry = phase[i];
        if (entry.Resting != Rest::None) {
            if (entry.Resting == Rest::Counted) {
                // Summed frame by frame, as the component's own LateUpdate would have.
                entry.RestScaled += delta;
                entry.RestUnscaled += unscaledDelta;
            }
            continue;
        }
        Component* c = entry.C;
        // A component enabled during Update is already in the late list but has not started, so
        // its LateUpdate is skipped until a later frame's start pass has run.
        if (c == nullptr || !c->_started) {
            continue;
        }
        switch (which) {
            case UPDATE:
                c->Update();
                break;
            case FIXED_UPDATE:
                c->FixedUpdate();
                break;
            default:
                c->LateUpdate();
                break;
        }
    }
    --_iterating;
    CompactLive();
}

void World::Step(double unscaledDelta) {
    // Before the tap: a recorder sees a jump of the real clock in the frame it happens.
    Clock::BeginFrame();
    if (_tap != nullptr) {
        _tap->OnFrameBegin(unscaledDelta);
    }
    if (unscaledDelta < 0.0) {
        unscaledDelta = 0.0;
    }
    Time::BeginFrame(unscaledDelta);
    Clock::Advance(unscaledDelta);
    _afterUpdateAt = -1;

    for (FrameSystem* s : _systems) {
        s->OnInput();
    }
    RunPendingStarts();

    // Fixed steps consume scaled time and carry the rest over: from zero, a delta of 0.05 runs two
    // steps of 0.02 and leaves about 0.01, if the step cap allows. The 1e-9 keeps rounding from
    // putting a due step off to the next frame.
    _fixedAccumulator += Time::DeltaTime();
    int steps = 0;
    const double fixed = Time::FIXED_DELTA;
    while (_fixedAccumulator + 1e-9 >= fixed && steps < MAX_FIXED_STEPS) {
        _fixedAccumulator -= fixed;
        ++steps;
        Time::SetInFixedStep(true);
        RunUpdates(FIXED_UPDATE);
        for (FrameSystem* s : _systems) {
            s->OnFixedStep(Time::FIXED_DELTA);
        }
        Time::SetInFixedStep(false);
    }
    if (steps == MAX_FIXED_STEPS && _fixedAccumulator > fixed) {
        _fixedAccumulator = 0.0;  // a long stall: drop the backlog instead of spiralling
    }

    // Starts what the fixed steps created, so that it takes part in this frame's Update.
    RunPendingStarts();
    RunUpdates(UPDATE);
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        if (_tap != nullptr) {
            _tap->OnBeforeAfterUpdate(*_systems[i]);
        }
        _afterUpdateAt = static_cast<std::ptrdiff_t>(i);
        _systems[i]->OnAfterUpdate();
    }
    _afterUpdateAt = static_cast<std::ptrdiff_t>(_systems.size());
    RunUpdates(LATE_UPDATE);
    for (FrameSystem* s : _systems) {
        s->OnRender();
    }
    for (FrameSystem* s : _systems) {
        s->OnEndOfFrame();
    }
    FlushDestroyQueue();
    if (!_pendingScene.empty()) {
        // Emptied before loading, so a scene builder that calls LoadScene queues that scene for
        // the next frame instead of having its request wiped.
        std::string name = std::move(_pendingScene);
        _pendingScene.clear();
        DoSceneLoad(name);
    }
    // Flushing comes last, so systems also see what destroy handlers and the scene builder
    // changed.
    for (FrameSystem* s : _systems) {
        s->OnFlush();
    }
}

// With three systems, while the second runs its OnAfterUpdate this is true for the first two and
// false for the third. A system that is not in the list counts as reached once all have run. The
// answer holds until the next Step resets it.
bool World::AfterUpdateReached(const FrameSystem& system) const {
    for (std::size_t i = 0; i < _systems.size(); ++i) {
        if (_systems[i] == &system) {
            return static_cast<std::ptrdiff_t>(i) <= _afterUpdateAt;
        }
    }
    return _afterUpdateAt >= static_cast<std::ptrdiff_t>(_systems.size());
}

// The frame length must be above zero or the loop never ends. The tolerance absorbs rounding: ten
// frames of 0.1 add up to slightly less than 1.0 and would otherwise cost an eleventh.
void World::Run(double seconds, double frameSeconds) {
    double elapsed = 0.0;
    while (elapsed + 1e-9 < seconds) {
        Step(frameSeconds);
        elapsed += frameSeconds;
    }
}

void World::RunFrames(int n, double frameSeconds) {
    for (int i = 0; i < n; ++i) {
        Step(frameSeconds);
    }
}

void World::QueueDestroy(GameObject* object) {
    _destroyQueue.emplace_back(object);
}

void World::FlushDestroyQueue() {
    // Destroy handlers may queue more; keep going until the queue is empty.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<GameObject>> batch;
        // Swapped out so that handlers can queue more objects without disturbing the walk; those
        // form the next batch. A reference whose object is already gone gives null and is skipped.
        batch.swap(_destroyQueue);
        for (auto& ref : batch) {
            if (GameObject* o = ref.Get()) {
                GameObject::DestroyImmediate(o);
            }
        }
    }
}

void World::RegisterScene(std::string_view name, SceneBuilder builder) {
    _scenes[std::string(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

// True means the request was accepted, not that the scene is loaded; the switch comes at the end
// of the frame. A later call in the same frame replaces the earlier one.
bool World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
        return false;
    }
    _pendingScene = std::string(name);
    return true;
}

bool World::LoadSceneImmediate(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been registered");
        return false;
    }
    DoSceneLoad(std::string(name));
    return true;
}

void World::DoSceneLoad(const std::string& name) {
    for (FrameSystem* s : _systems) {
        s->OnSceneLoading();
    }
    // Collected first, because destroying a root takes it out of _roots and would upset a loop
    // over that list.
    std::vector<GameObject*> doomed;
    for (auto& root : _roots) {
        if (!root->_dontDestroyOnLoad) {
            doomed.push_back(root.get());
        }
    }
    for (GameObject* o : doomed) {
        GameObject::DestroyImmediate(o);
    }
    // Set before the builder runs, so objects it creates already see the new name. A scene
    // registered with an empty builder just leaves the surviving roots.
    _activeScene = name;
    auto it = _scenes.find(name);
    if (it != _scenes.end() && it->second) {
        it->second();
    }
    ++_sceneSerial;
}

void World::SetFocus(bool hasFocus) {
    if (_hasFocus == hasFocus) {
        return;
    }
    _hasFocus = hasFocus;
    // Holds off CompactLive while handlers run, so entries do not shift under the index. It is a
    // counter because passes can nest. Components that go live during the walk lie past `count`
    // and are not told.
    ++_iterating;
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = _live[i]) {
            c->OnApplicationFocus(hasFocus);
        }
    }
    --_iterating;
    CompactLive();
    for (FrameSystem* s : _systems) {
        s->OnFocusChanged(hasFocus);
    }
}

void World::Quit() {
    ++_iterating;
    const std::size_t count = _live.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* c = _live[i]) {
            c->OnApplicationQuit();
        }
    }
    --_iterating;
    CompactLive();
    for (FrameSystem* s : _systems) {
        s->OnQuit();
    }
}

// For "A/B/C" the root is "A" and FindChild gets "B/C"; without a slash the whole path is the
// root's name. When several roots share the name, a path that fails under one is tried under the
// next.
GameObject* World::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() == rootName) {
            if (slash == std::string_view::npos) {
                return root.get();
            }
            if (GameObject* found = root->FindChild(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

void World::Clear() {
    // The loop ends only because DestroyImmediate takes the root out of _roots. The lists are
    // emptied afterwards, as destroy handlers may still add to them.
    while (!_roots.empty()) {
        GameObject::DestroyImmediate(_roots.back().get());
    }
    _destroyQueue.clear();
    _pendingStart.clear();
    _live.clear();
    for (auto& phase : _phases) {
        phase.clear();
    }
    _holes = 0;
}

}  // namespace eng
