#pragma once

#include <cstdint>

#include "core/Math.h"

namespace eng {

class GameObject;

// Position, z rotation and scale of an object relative to its parent, and the world-space view of
// them. The hierarchy itself (parent, children) lives on GameObject; a Transform is always owned
// by exactly one GameObject.
class Transform {
  public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}

    GameObject& Owner() const { return *_owner; }
    // Kept by GameObject as the hierarchy changes: walks up the chain are the hot path of poses.
    Transform* Parent() const { return _parent; }
    // Re-parents the owner. With worldPositionStays the world position, rotation and scale are
    // kept; otherwise the local values are kept. A null parent makes the object a root.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // Counts the changes of any transform's local values or parent: a reader that saw the same
    // count before knows that no pose anywhere has changed since.
    static std::uint64_t Edits() { return _edits; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) { Assign(_localPosition, p); }
    float LocalRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees) { Assign(_localRotationZ, degrees); }
    Quaternion LocalRotation() const { return Quaternion::FromZDegrees(_localRotationZ); }
    void SetLocalRotation(Quaternion q) { Assign(_localRotationZ, q.ZDegrees()); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) { Assign(_localScale, s); }
    void SetLocalScale(float uniform) { Assign(_localScale, Vector3{uniform, uniform, uniform}); }

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    Quaternion Rotation() const { return Quaternion::FromZDegrees(RotationZ()); }
    void SetRotation(Quaternion q) { SetRotationZ(q.ZDegrees()); }
    // World scale on x and y (product of the chain's scales).
    Vector2 LossyScale() const;

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;

  private:
    friend class GameObject;

    template <class T>
    static void Assign(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            ++_edits;
        }
    }

    static inline std::uint64_t _edits = 0;

    GameObject* _owner;
    Transform* _parent = nullptr;
    Vector3 _localPosition{};
    float _localRotationZ = 0.0f;
    Vector3 _localScale = Vector3::One();
};

}  // namespace eng
