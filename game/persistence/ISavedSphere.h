#pragma once

#include "core/Math.h"

// A sphere on the field as the saved field reads it. The field's sphere view implements it, so
// saving needs nothing of the merge play.
class ISavedSphere {
  public:
    virtual ~ISavedSphere() = default;
    virtual int SavedRank() const = 0;
    // Spheres whose body is static (not falling yet) are not saved.
    virtual bool SavedBodyIsStatic() const = 0;
    virtual eng::Vector3 SavedLocalPosition() const = 0;
    virtual eng::Quaternion SavedLocalRotation() const = 0;
};
