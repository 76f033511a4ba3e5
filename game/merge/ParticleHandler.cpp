/*
 * Plays effects from rows of instances created up front, one row per effect id. A request looks
 * for an idle instance in its row, places it and starts its emitters; if all are busy, it either
 * gives up or creates a temporary object that is destroyed after a delay. Nothing is handed back
 * to the pool explicitly, because an instance becomes available again as soon as its emitters
 * stop.
 */
#include "merge/ParticleHandler.h"

#include <cmath>

#include "async/Async.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/Transform.h"
#include "render/ParticleSystem.h"

void ParticleHandler::Awake() {
    particlePool.clear();
    particlePool.resize(particle.size());
    for (std::size_t id = 0; id < particle.size(); ++id) {
        // An id without a pool size gets an empty row. With the default sizes 6, 4 and 2, ids from
        // 3 up have no pooled instances, so playing them with fromPool set shows nothing.
        const int count = id < poolSize.size() ? poolSize[id] : 0;
        for (int i = 0; i < count; ++i) {
            eng::GameObject* object = eng::Resources::Instantiate(particle[id], &GetGameObject());
            if (object == nullptr) {
                break;
            }
            object->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
            object->GetTransform().SetRotationZ(0.0f);
            particlePool[id].push_back(Collect(object));
        }
    }
}

ParticleHandler::Instance ParticleHandler::Collect(eng::GameObject* object) {
    Instance instance{object, {}};
    object->GetComponentsInChildren<eng::ParticleSystem>(instance.Systems, true);
    return instance;
}

bool ParticleHandler::Playing(const Instance& instance) {
    // One running emitter keeps the whole instance busy. An instance without emitters always
    // counts as idle.
    for (const eng::ParticleSystem* system : instance.Systems) {
        if (system->IsPlaying()) {
            return true;
        }
    }
    return false;
}

void ParticleHandler::Place(eng::GameObject& object, eng::Transform& at, float scale) {
    object.GetTransform().SetPosition(at.Position());
    object.GetTransform().SetLocalScale(2.0f * scale);
}

void ParticleHandler::Play(const Instance& instance) {
    for (eng::ParticleSystem* system : instance.Systems) {
        system->Play();
    }
}

bool ParticleHandler::IsPlaying(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= particlePool.size()) {
        return false;
    }
    for (const Instance& instance : particlePool[static_cast<std::size_t>(id)]) {
        // The object is tested first because the emitter pointers are raw and must not be followed
        // once it has been destroyed.
        if (instance.Object && Playing(instance)) {
            return true;
        }
    }
    return false;
}

void ParticleHandler::playParticle(eng::Transform& transform, int id, std::optional<float> scale,
                                   bool fromPool) {
    if (id < 0 || static_cast<std::size_t>(id) >= particle.size()) {
        eng::Log::Error("No particle effect " + std::to_string(id));
        return;
    }
    // Place doubles this value, so a scale of 0.5 gives a local scale of 1.
    const float size = scale ? *scale : transform.LocalScale().x;
    if (static_cast<std::size_t>(id) < particlePool.size()) {
        for (const Instance& instance : particlePool[static_cast<std::size_t>(id)]) {
            eng::GameObject* object = instance.Object.Get();
            if (object == nullptr) {
                break;  // an instance the engine destroyed ends the row
            }
            if (!Playing(instance)) {
                Place(*object, transform, size);
                Play(instance);
                return;
            }
        }
    }
    if (fromPool) {
        return;
    }
    eng::GameObject* object =
        eng::Resources::Instantiate(particle[static_cast<std::size_t>(id)], &GetGameObject());
    if (object == nullptr) {
        return;
    }
    object->GetTransform().SetRotationZ(0.0f);
    Place(*object, transform, size);
    Instance extra = Collect(object);
    Play(extra);
    // The first emitter alone sets the lifetime; an effect whose other emitters run longer is cut
    // off at that point. Without emitters the delay is zero.
    const float seconds = extra.Systems.empty() ? 0.0f : extra.Systems.front()->Duration;
    DestroyAfter(object, seconds).Forget();
}

// Being static, it does not depend on the handler still existing. The reference covers the case
// where the object is destroyed before the delay ends.
eng::Task<void> ParticleHandler::DestroyAfter(eng::Ref<eng::GameObject> object, float seconds) {
    // Rounding up keeps the object for at least its full duration: 1.2345 s waits 1235 ms.
    co_await eng::async::Delay(static_cast<int>(std::ceil(seconds * 1000.0f)),
                               eng::TimeKind::Realtime);
    if (eng::GameObject* alive = object.Get()) {
        eng::GameObject::Destroy(alive);
    }
}
