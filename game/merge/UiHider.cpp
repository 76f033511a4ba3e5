/*
 * Switches two lists of objects to opposite active states in one call, skipping null entries in
 * both.
 */
#include "merge/UiHider.h"

#include "core/GameObject.h"

void UiHider::SetObjsState(bool isActive) {
    for (eng::GameObject* object : _hideObjList) {
        if (object != nullptr) {
            object->SetActive(isActive);
        }
    }
    for (eng::GameObject* object : _unHideObjList) {
        if (object != nullptr) {
            object->SetActive(!isActive);
        }
    }
}
