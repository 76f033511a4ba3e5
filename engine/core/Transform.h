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
    // Counts the changes of any transform's parent (creation under a parent included).
    static std::uint64_t Reparents() { return _reparents; }

    // Whether this transform or anything below it changed since ClearChanges: local values,
    // parents, which objects are active, components added. Marking stops at the first transform
    // up the chain that is marked already, so a moving object costs a flag test per edit.
    bool ChangedBelow() const { return _changedBelow; }
    void MarkChanged() {
        if (!_changedBelow) {
            MarkChain();
        }
    }
    // Clears this transform and every marked one below it (active or not).
    void ClearChanges();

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

    // SetPosition({position, z unchanged}) and SetRotationZ(degrees), then what Position and
    // RotationZ read back, to the last bit, with one walk up the parents (a physics body writes
    // its pose after every step).
    struct WorldPose2D {
        Vector2 Position;
        float RotationZ;
    };
    WorldPose2D SetWorldPose2D(Vector2 position, float degrees);

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;

  private:
    friend class GameObject;

    template <class T>
    void Assign(T& field, const T& value) {
        if (!(field == value)) {
            field = value;
            ++_edits;
            MarkChanged();
        }
    }

    // Marks this transform and its parents up to the first one marked already (a marked transform
    // always has marked parents).
    void MarkChain();

    static inline std::uint64_t _edits = 0;
    static inline std::uint64_t _reparents = 0;

    GameObject* _owner;
    Transform* _parent = nullptr;
    Vector3 _localPosition{};
    float _localRotationZ = 0.0f;
    Vector3 _localScale = Vector3::One();
    bool _changedBelow = true;
};

}  // namespace eng
