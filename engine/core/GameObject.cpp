/*
 * Builds, activates, moves and destroys the nodes of the scene tree. Each node is owned through a
 * unique_ptr in its parent's child list or in the World, and the raw pointers handed out do not
 * own. Activity has two layers: a node's own flag and the effective state, which also needs an
 * active parent; changes of the effective state travel down through PropagateActivation, which
 * wakes, enables or disables components on the way. Component handlers may call back into the
 * tree, so flags are set before handlers run and checked again afterwards.
 */
#include "core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "core/Component.h"
#include "core/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string_view name)
    : _world(&world), _name(name), _transform(*this) {}

GameObject::~GameObject() {
    // Children first so that their components never see a half-destroyed parent.
    _children.clear();
    // Implicit member destruction would take this list before the children, as it is declared
    // last; hence the explicit order here.
    _components.clear();
}

GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
    World& world = parent != nullptr ? *parent->_world : World::Current();
    std::unique_ptr<GameObject> object(new GameObject(world, name));
    GameObject* raw = object.get();
    if (parent != nullptr) {
        raw->_parent = parent;
        raw->_transform._parent = &parent->_transform;
        ++Transform::_edits;
        ++Transform::_reparents;
        raw->_transform._changedBelow = false;
        raw->_transform.MarkChanged();
        parent->_children.push_back(std::move(object));
        // A new object has no components or children yet, so the state is copied without running
        // any activation.
        raw->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        world.AddRoot(std::move(object));
        raw->_activeInHierarchy = true;
    }
    return raw;
}

// Marks the whole subtree but queues only its top object, so a later Destroy on a descendant
// returns at the check above the queue.
void GameObject::Destroy(GameObject* object) {
    if (object == nullptr || object->_pendingDestroy) {
        return;
    }
    object->MarkPendingDestroy();
    object->_world->QueueDestroy(object);
}

void GameObject::MarkPendingDestroy() {
    _pendingDestroy = true;
    for (auto& child : _children) {
        child->MarkPendingDestroy();
    }
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (object == nullptr || object->_destroying) {
        return;
    }
    // Set before any handler runs: a nested DestroyImmediate on this object returns at once, and
    // SetActive no longer propagates from it.
    object->_destroying = true;
    if (object->_activeInHierarchy) {
        object->PropagateActivation(false);
    }
    // Runs after OnDisable and while the object is still linked to its parent, so OnDestroy
    // handlers can still walk up the tree.
    object->RunDestroyCallbacks();
    World& world = *object->_world;
    if (object->_parent != nullptr) {
        object->_parent->_transform.MarkChanged();
        auto& siblings = object->_parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [object](const auto& p) { return p.get() == object; });
        if (it != siblings.end()) {
            // Ownership moves out before the slot is erased, so the subtree is freed at the end of
            // this block, when the sibling list is already consistent.
            std::unique_ptr<GameObject> owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        std::unique_ptr<GameObject> owned = world.DetachRoot(object);
    }
}

void GameObject::RunDestroyCallbacks() {
    _destroying = true;
    for (auto& child : _children) {
        child->RunDestroyCallbacks();
    }
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // A component on an object that was never active has not had Awake, and so gets no
        // OnDestroy either.
        if (c->_awoken) {
            c->OnDestroy();
        }
    }
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    bool before = _activeInHierarchy;
    _activeSelf = active;
    // The effective state needs both flags. SetActive(true) under an inactive parent gives after =
    // false and runs no handlers; the stored own flag takes effect when the parent is activated.
    bool parentActive = _parent == nullptr || _parent->_activeInHierarchy;
    bool after = active && parentActive;
    _transform.MarkChanged();
    if (before != after && !_destroying) {
        PropagateActivation(after);
    }
}

void GameObject::PropagateActivation(bool active) {
    _activeInHierarchy = active;
    if (active) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Index loop: a handler may add children while we walk.
    for (std::size_t i = 0; i < _children.size(); ++i) {
        GameObject* child = _children[i].get();
        // Skips children switched off by their own flag and those already in the wanted state,
        // such as a child that a handler just created with this object's state.
        if (child->_activeSelf && child->_activeInHierarchy != active) {
            child->PropagateActivation(active);
        }
        if (active && !_activeInHierarchy) {
            return;  // a handler deactivated us again
        }
    }
}

void GameObject::ActivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!_activeInHierarchy) {
            return;
        }
        // Awake runs once in a component's life, on first activation, while OnEnable runs each
        // time the component goes live.
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        // Checked again because Awake may have disabled the component, deactivated the object or
        // already made the component live.
        if (c->_enabled && !c->_live && _activeInHierarchy) {
            c->_live = true;
            _world->RegisterLive(c);
            c->OnEnable();
        }
    }
}

void GameObject::DeactivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->_live) {
            // Cleared before OnDisable, so a nested deactivation does not disable the component
            // twice.
            c->_live = false;
            _world->UnregisterLive(c);
            c->OnDisable();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint16_t handlers) {
    Component* c = component.get();
    c->_gameObject = this;
    c->_handlers = handlers;
    _components.push_back(std::move(component));
    _transform.MarkChanged();
    ++s_componentsAdded;
    // On an inactive object Awake waits for ActivateComponents; on an active one Awake and
    // OnEnable have run before AddComponent returns.
    if (_activeInHierarchy && !_destroying) {
        c->_awoken = true;
        c->Awake();
        if (c->_enabled && !c->_live && _activeInHierarchy) {
            c->_live = true;
            _world->RegisterLive(c);
            c->OnEnable();
        }
    }
}

// The new parent must lie outside this object's subtree, since parents own their children. The
// object becomes the last child there.
void GameObject::Reparent(GameObject* newParent) {
    if (newParent == _parent) {
        return;
    }
    assert(newParent != this && "an object cannot be its own parent");
    // Holds the object alive between leaving the old list and entering the new one.
    std::unique_ptr<GameObject> self;
    if (_parent != nullptr) {
        _parent->_transform.MarkChanged();
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& p) { return p.get() == this; });
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = _world->DetachRoot(this);
    }
    _parent = newParent;
    _transform._parent = newParent != nullptr ? &newParent->_transform : nullptr;
    ++Transform::_edits;
    ++Transform::_reparents;
    _transform._changedBelow = false;  // so that the new parents get marked too
    _transform.MarkChanged();
    if (newParent != nullptr) {
        newParent->_children.push_back(std::move(self));
    } else {
        _world->AddRoot(std::move(self));
    }
    // Handlers run only when the effective state changes: a move between two active parents
    // triggers none.
    bool after = _activeSelf && (newParent == nullptr || newParent->_activeInHierarchy);
    if (after != _activeInHierarchy) {
        PropagateActivation(after);
    }
}

// For "Panel/Play" the first pass finds "Panel" and leaves "Play", the second finds "Play" and
// empties the path. Only the first child with a matching name is followed at each level, without
// backtracking. An empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return _parent != nullptr ? _parent->Path() + "/" + _name : _name;
}

std::size_t GameObject::SiblingIndex() const {
    const auto* list = _parent != nullptr ? &_parent->_children : nullptr;
    // Roots are listed in the World, so their position is searched through its index access.
    if (list == nullptr) {
        for (std::size_t i = 0; i < _world->RootCount(); ++i) {
            if (_world->Root(i) == this) {
                return i;
            }
        }
        return 0;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].get() == this) {
            return i;
        }
    }
    return 0;
}

void GameObject::SetAsLastSibling() {
    if (_parent == nullptr) {
        return;
    }
    auto& siblings = _parent->_children;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& p) { return p.get() == this; });
    // Rotating keeps the order of the others: moving B in A B C D gives A C D B.
    std::rotate(it, it + 1, siblings.end());
}

// The flag goes on the topmost ancestor, so a call on a leaf keeps its whole tree.
void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->_parent != nullptr) {
        root = root->_parent;
    }
    root->_dontDestroyOnLoad = true;
}

}  // namespace eng
