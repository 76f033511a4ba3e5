#pragma once

#include <string>

#include "boosters/SphereExtentionsType.h"
#include "merge/ISphereExtention.h"

class SphereView;

// Base of the extensions: a kind, the kind's cool-down and the sphere it is attached to. An
// extension lives on its own object (made from the prefab named _prefab) that the session
// destroys when its sphere is reused.
class SphereExtentions : public ISphereExtention {
  public:
    SphereExtentionsType _type = SphereExtentionsType::Explode;
    // Seconds of the clock between two hand-outs of this kind.
    int _secondsDelay = 60;
    SphereView* _view = nullptr;
    bool _activated = false;
    // The prefab a new instance is made from.
    std::string _prefab;

    void SetView(SphereView* view) override { _view = view; }
    const char* ExtentionName() const override { return SphereExtentionsTypeName(_type); }
};
