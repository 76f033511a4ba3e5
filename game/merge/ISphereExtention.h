#pragma once

#include "core/Component.h"

class SphereView;

// A special behaviour a waiting sphere may carry. A sphere with one never merges and is never
// absorbed. The extension lives on its own object, which the session destroys when the sphere is
// reused.
class ISphereExtention : public eng::Component {
  public:
    // Runs when the carrying sphere is given its rank; true when the extension armed itself.
    virtual bool ExecuteExtentions() = 0;
    virtual void SetView(SphereView* view) = 0;
    // The kind's name, as the field dump shows it.
    virtual const char* ExtentionName() const = 0;
};
