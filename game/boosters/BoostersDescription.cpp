/*
 * Switches the picture and the description of one booster on or off together; either pointer may
 * be null and is then skipped.
 */
#include "boosters/BoostersDescription.h"

#include "core/GameObject.h"

void BoostersDescription::On() {
    for (eng::GameObject* object : {Image, Description}) {
        if (object != nullptr) {
            object->SetActive(true);
        }
    }
}

void BoostersDescription::Off() {
    for (eng::GameObject* object : {Image, Description}) {
        if (object != nullptr) {
            object->SetActive(false);
        }
    }
}
