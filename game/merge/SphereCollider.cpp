/*
 * Maps a collider to its sphere by exact type, which suffices because SphereCollider is final.
 */
#include "merge/SphereCollider.h"

#include <typeinfo>

SphereView* SphereCollider::ViewOf(const eng::Collider2D* collider) {
    if (collider == nullptr || typeid(*collider) != typeid(SphereCollider)) {
        return nullptr;
    }
    return static_cast<const SphereCollider*>(collider)->View;
}
