#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ComponentHandlers.h"
#include "core/Object.h"
#include "core/Transform.h"

namespace eng {

class Component;
class World;

// A named node of the scene: an own active flag, a transform, ordered children and components.
// Objects are owned by their parent (roots by the World) and components by their object.
class GameObject : public Object {
  public:
    // Creates an active object under parent (a root when null) in the current World.
    static GameObject* Create(std::string_view name, GameObject* parent = nullptr);
    // Destroys at the end of the frame (children included). Safe to call twice.
    static void Destroy(GameObject* object);
    // Destroys at once: OnDisable and OnDestroy run before this returns.
    static void DestroyImmediate(GameObject* object);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string_view name) { _name = name; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string_view tag) { _tag = tag; }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsPendingDestroy() const { return _pendingDestroy; }

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject* Child(std::size_t index) const { return _children[index].get(); }
    // Finds a descendant by a '/'-separated path of names ("Panel/Play"), inactive ones included.
    GameObject* FindChild(std::string_view path) const;
    // "Root/Child/Leaf" from the root to this object.
    std::string Path() const;
    std::size_t SiblingIndex() const;
    void SetAsLastSibling();

    // Keeps this root object (and its subtree) alive when a scene replaces the others.
    void DontDestroyOnLoad();
    bool SurvivesSceneLoad() const { return _dontDestroyOnLoad; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = component.get();
        Attach(std::move(component), ComponentHandlers::Of<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    // This object first, then descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) {
            return;
        }
        for (const auto& c : _components) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        for (const auto& child : _children) {
            child->GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    std::size_t ComponentCount() const { return _components.size(); }
    // Rises whenever a component is added to any object: lists kept per object (such as contact
    // receivers) look again only then, without touching the object every time.
    static std::uint64_t ComponentsAddedSerial() { return s_componentsAdded; }
    Component* ComponentAt(std::size_t index) const { return _components[index].get(); }

  private:
    friend class Transform;
    friend class World;
    friend class Component;

    GameObject(World& world, std::string_view name);
    // `handlers`: the ComponentHandlers bits of the component's class.
    void Attach(std::unique_ptr<Component> component, std::uint16_t handlers);
    void Reparent(GameObject* newParent);
    void PropagateActivation(bool active);
    void ActivateComponents();
    void DeactivateComponents();
    void MarkPendingDestroy();
    void RunDestroyCallbacks();

    World* _world;
    std::string _name;
    std::string _tag = "Untagged";
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _pendingDestroy = false;
    bool _destroying = false;
    bool _dontDestroyOnLoad = false;
    static inline std::uint64_t s_componentsAdded = 0;

    Transform _transform;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace eng
