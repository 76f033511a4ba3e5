/*
 * Hands out spheres from one list and makes a new one when no inactive sphere is left. Being
 * inactive is the sole mark of a free sphere, so a caller activates the one it got before asking
 * again, or the same pooled sphere comes back.
 */
#include "merge/PoolHolder.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"

SphereView* PoolHolder::GetObject() {
    for (SphereView* view : _objectsPool) {
        if (!view->IsActive()) {
            return view;
        }
    }
    eng::GameObject* parent = _parent != nullptr ? _parent : &GetGameObject();
    eng::GameObject* object = eng::Resources::Instantiate(_pfb, parent);
    SphereView* view = object != nullptr ? object->GetComponent<SphereView>() : nullptr;
    if (view == nullptr) {
        eng::Log::Error("The sphere template " + _pfb + " gives no sphere");
        // The instance exists but carries no sphere, so it is destroyed here instead of staying in
        // the scene outside the pool.
        if (object != nullptr) {
            eng::GameObject::Destroy(object);
        }
        return nullptr;
    }
    _objectsPool.push_back(view);
    view->_rb->SetType(eng::BodyType::Static);
    return view;
}

std::vector<SphereView*> PoolHolder::GetAllActiveObjects() const {
    std::vector<SphereView*> active;
    GetAllActiveObjects(active);
    return active;
}

// Clearing keeps the vector's capacity, so a caller that passes the same list again avoids most
// reallocations.
void PoolHolder::GetAllActiveObjects(std::vector<SphereView*>& out) const {
    out.clear();
    for (SphereView* view : _objectsPool) {
        if (view->IsActive()) {
            out.push_back(view);
        }
    }
}

void PoolHolder::DestroyInactive() {
    std::erase_if(_objectsPool, [](SphereView* view) {
        if (view->GetGameObject().ActiveSelf()) {
            return false;
        }
        // The pointer leaves the list in the same pass that destroys its object, so the pool keeps
        // no dangling entry.
        eng::GameObject::DestroyImmediate(&view->GetGameObject());
        return true;
    });
}

void PoolHolder::ReturnAll() {
    for (SphereView* view : _objectsPool) {
        view->_rb->SetType(eng::BodyType::Static);
        view->GetGameObject().SetActive(false);
    }
}
