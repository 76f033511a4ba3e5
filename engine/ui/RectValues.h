#pragma once

#include "core/Math.h"

namespace eng::ui {

// The stored values of a rect transform.
struct RectValues {
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition{};
    Vector2 SizeDelta{100.0f, 100.0f};
};

}  // namespace eng::ui
