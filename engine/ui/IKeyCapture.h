#pragma once

namespace eng::ui {

// Implemented by what plays with the arrow keys and Enter itself (an aiming field): while one
// captures, those keys walk no controls.
class IKeyCapture {
  public:
    virtual ~IKeyCapture() = default;
    virtual bool CapturesKeys() const = 0;
};

}  // namespace eng::ui
