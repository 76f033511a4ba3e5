/*
 * Requests the destruction of its own object on waking.
 */
#include "startup/DestroyOnCreate.h"

#include "core/GameObject.h"

void DestroyOnCreate::Awake() {
    eng::GameObject::Destroy(&GetGameObject());
}
