/*
 * Keeps a number inside a range and shows it through the anchors of two optional rects. Every new
 * value passes through Store, which constrains it, saves it and moves the rects; SetValue adds the
 * change event on top. Touches are turned into a fraction of the track and arrow keys into a step,
 * and both end in SetValue, so listeners hear them like calls from code.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "ui/PointerEventData.h"
#include "ui/RectTransform.h"

namespace eng::ui {

void Slider::SetRange(float minValue, float maxValue) {
    _min = minValue;
    _max = maxValue;
    // Storing the old value again pulls it into the new range, which can raise OnValueChanged.
    SetValue(_value);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    _wholeNumbers = wholeNumbers;
    SetValue(_value);
}

float Slider::Constrain(float value) const {
    // NaN would pass through std::clamp and, never equal to itself, count as a change on every
    // call.
    if (value != value) {
        value = _min;  // NaN
    }
    // The range may be given backwards, but std::clamp needs its lower bound first.
    float lo = std::min(_min, _max);
    float hi = std::max(_min, _max);
    value = std::clamp(value, lo, hi);
    return _wholeNumbers ? std::nearbyint(value) : value;
}

bool Slider::Store(float value) {
    float constrained = Constrain(value);
    bool changed = constrained != _value;
    _value = constrained;
    // Needed even when the value is unchanged: 5 sits at 0.5 in 0..10 but at 0.25 once the range
    // is 0..20.
    UpdateVisuals();
    return changed;
}

void Slider::SetValue(float value) {
    if (Store(value) && OnValueChanged.HasSubscribers()) {
        OnValueChanged.Raise(_value);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    Store(value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A backwards one works below, as both differences change
    // sign: 4 in 10..0 gives -6 / -10 = 0.6.
    if (_max == _min) {
        return 0.0f;
    }
    return math::Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(math::Lerp(_min, _max, math::Clamp01(normalized)));
}

void Slider::SetFillRect(RectTransform* rect) {
    _fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handle = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool reversed =
        Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
    bool vertical =
        Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = _fill.Get()) {
        Vector2 min{0.0f, 0.0f};
        Vector2 max{1.0f, 1.0f};
        float& low = vertical ? min.y : min.x;
        float& high = vertical ? max.y : max.x;
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; across the slider it
        // keeps the full 0 to 1.
        if (reversed) {
            low = 1.0f - n;
        } else {
            high = n;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handle.Get()) {
        // Starts from the handle's own anchors so that those across the slider stay as they were
        // set.
        Vector2 min = handle->AnchorMin();
        Vector2 max = handle->AnchorMax();
        float at = reversed ? 1.0f - n : n;
        (vertical ? min.y : min.x) = at;
        (vertical ? max.y : max.x) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rect, so measuring the touch in that same rect puts
    // the handle under the finger.
    if (RectTransform* handle = _handle.Get();
        handle != nullptr && handle->GetGameObject().Parent() != nullptr) {
        area = handle->GetGameObject().Parent()->GetComponent<RectTransform>();
    }
    if (RectTransform* fill = _fill.Get();
        area == nullptr && fill != nullptr && fill->GetGameObject().Parent() != nullptr) {
        area = fill->GetGameObject().Parent()->GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        area = GetComponent<RectTransform>();
    }
    if (area == nullptr) {
        return;
    }
    Rect rect = area->LocalRect();
    Vector2 local = area->CanvasToLocal(data.Position);
    bool vertical =
        Direction == SliderDirection::BottomToTop || Direction == SliderDirection::TopToBottom;
    float length = vertical ? rect.height : rect.width;
    // A track without length or a point that is not finite gives no usable fraction, so the value
    // stays.
    if (length <= 0.0f || !std::isfinite(local.x) || !std::isfinite(local.y)) {
        return;
    }
    // With rect.x = -50, width 200 and local.x = 10 this gives 60 / 200 = 0.3, which RightToLeft
    // turns into 0.7.
    float n = math::Clamp01(vertical ? (local.y - rect.y) / length : (local.x - rect.x) / length);
    if (Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom) {
        n = 1.0f - n;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        SetFromPointer(data);
    }
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) {
        SetFromPointer(data);
    }
}

bool Slider::TakeNavigation(NavDirection direction) {
    if (direction != NavDirection::Left && direction != NavDirection::Right) {
        return false;
    }
    float step = (_max - _min) / 10.0f;
    if (_wholeNumbers) {
        // A range of 0..3 gives 0.3, which rounds to 0 and would never move the value, hence the
        // minimum of 1.
        step = std::max(1.0f, std::round(step));
    }
    SetValue(_value + (direction == NavDirection::Right ? step : -step));
    // Taken even at the end of the range, so the focus does not jump away there.
    return true;
}

}  // namespace eng::ui
