#pragma once

namespace eng::ui {

struct PointerEventData;

// Implemented by a component to hear the press and release of a touch that began on its object
// (or on an object below it that handles neither press nor click). The release also comes when a
// drag handled by another object takes over the touch.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace eng::ui
