#pragma once

namespace eng::ui {

struct PointerEventData;

// Implemented by a component to hear a tap: press and release on the same object, with no drag
// in between.
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace eng::ui
