#include "core/Transform.h"

#include <cmath>

#include "core/GameObject.h"

namespace eng {

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Vector3 worldPos = Position();
    float worldRot = RotationZ();
    Vector2 worldScale = LossyScale();
    _owner->Reparent(parent != nullptr ? &parent->Owner() : nullptr);
    ++_edits;
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        Transform* p = Parent();
        Vector2 ps = p != nullptr ? p->LossyScale() : Vector2{1.0f, 1.0f};
        Assign(_localScale,
               Vector3{ps.x != 0.0f ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0.0f ? worldScale.y / ps.y : worldScale.y, _localScale.z});
    }
}

void Transform::MarkChain() {
    for (Transform* t = this; t != nullptr && !t->_changedBelow; t = t->_parent) {
        t->_changedBelow = true;
    }
}

void Transform::ClearChanges() {
    _changedBelow = false;
    for (std::size_t i = 0; i < _owner->ChildCount(); ++i) {
        Transform& child = _owner->Child(i)->GetTransform();
        if (child._changedBelow) {
            child.ClearChanges();
        }
    }
}

namespace {

// A point in `t`'s space taken to its parent's: scaled, turned, moved. Every pose read goes
// through this, so the same point always gives the same bits.
Vector2 ToParentSpace(const Transform& t, Vector2 p) {
    const Vector3 scale = t.LocalScale();
    p = {p.x * scale.x, p.y * scale.y};
    // Most containers are not turned; the trigonometry is most of a pose's cost.
    if (const float degrees = t.LocalRotationZ(); degrees != 0.0f) {
        float r = degrees * math::DEG2RAD;
        float c = std::cos(r);
        float s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    return p + t.LocalPosition().XY();
}

// The inverse of ToParentSpace: a point of t's parent's space in t's own space.
Vector2 FromParentSpace(const Transform& t, Vector2 p) {
    p -= t.LocalPosition().XY();
    if (const float degrees = t.LocalRotationZ(); degrees != 0.0f) {
        float r = -degrees * math::DEG2RAD;
        float c = std::cos(r);
        float s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c};
    }
    // Most containers are not scaled either: dividing by one gives the same bits, and costs.
    const Vector3 scale = t.LocalScale();
    if (scale.x != 1.0f) {
        p.x = scale.x != 0.0f ? p.x / scale.x : 0.0f;
    }
    if (scale.y != 1.0f) {
        p.y = scale.y != 0.0f ? p.y / scale.y : 0.0f;
    }
    return p;
}

}  // namespace

Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 p = local;
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        p = ToParentSpace(*t, p);
    }
    return p;
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Transform* parent = Parent();
    return FromParentSpace(*this, parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

Vector3 Transform::Position() const {
    Transform* parent = Parent();
    if (parent == nullptr) {
        return _localPosition;
    }
    Vector2 p = parent->TransformPoint(_localPosition.XY());
    return {p.x, p.y, _localPosition.z};
}

void Transform::SetPosition(Vector3 worldPosition) {
    Transform* parent = Parent();
    if (parent == nullptr) {
        Assign(_localPosition, worldPosition);
        return;
    }
    Vector2 p = parent->InverseTransformPoint(worldPosition.XY());
    Assign(_localPosition, Vector3{p.x, p.y, worldPosition.z});
}

float Transform::RotationZ() const {
    float r = 0.0f;
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        r += t->_localRotationZ;
    }
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    Transform* parent = Parent();
    Assign(_localRotationZ, worldDegrees - (parent != nullptr ? parent->RotationZ() : 0.0f));
}

Transform::WorldPose2D Transform::SetWorldPose2D(Vector2 position, float degrees) {
    // The parents from the nearest up; deeper chains take the general way.
    constexpr int MAX_PARENTS = 8;
    const Transform* parents[MAX_PARENTS];
    int count = 0;
    for (const Transform* t = _parent; t != nullptr; t = t->_parent) {
        if (count == MAX_PARENTS) {
            SetPosition({position.x, position.y, _localPosition.z});
            SetRotationZ(degrees);
            return {Position().XY(), RotationZ()};
        }
        parents[count++] = t;
    }
    // The same operations in the same order as InverseTransformPoint, RotationZ and
    // TransformPoint, so that the results are the same.
    Vector2 p = position;
    float parentRotation = 0.0f;
    for (int i = count - 1; i >= 0; --i) {
        p = FromParentSpace(*parents[i], p);
    }
    for (int i = 0; i < count; ++i) {
        parentRotation += parents[i]->_localRotationZ;
    }
    if (count == 0) {
        Assign(_localPosition, Vector3{position.x, position.y, _localPosition.z});
        Assign(_localRotationZ, degrees - 0.0f);
    } else {
        Assign(_localPosition, Vector3{p.x, p.y, _localPosition.z});
        Assign(_localRotationZ, degrees - parentRotation);
    }
    Vector2 back = _localPosition.XY();
    float rotation = 0.0f + _localRotationZ;
    for (int i = 0; i < count; ++i) {
        const Transform* t = parents[i];
        back = ToParentSpace(*t, back);
        rotation += t->_localRotationZ;
    }
    return {back, rotation};
}

Vector2 Transform::LossyScale() const {
    Vector2 s{1.0f, 1.0f};
    for (const Transform* t = this; t != nullptr; t = t->Parent()) {
        s = {s.x * t->_localScale.x, s.y * t->_localScale.y};
    }
    return s;
}

}  // namespace eng
