#pragma once

namespace eng::ui {

// Implemented by a component to take the mouse wheel over its object or below it.
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    // notches: positive away from the player (the content moves down to show what is above).
    virtual void OnScroll(float notches) = 0;
};

}  // namespace eng::ui
