#pragma once

#include "core/Event.h"
#include "core/Object.h"
#include "ui/IDragHandler.h"
#include "ui/Selectable.h"

namespace eng::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue set by pressing or dragging along the control. The fill
// rect stretches to the value and the handle rect sits at it (both through their anchors). The
// touch maps onto the handle's parent rect, else the fill's parent, else the slider's own rect.
class Slider : public Selectable, public IDragHandler {
  public:
    Event<float> OnValueChanged;
    SliderDirection Direction = SliderDirection::LeftToRight;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool wholeNumbers);

    float Value() const { return _value; }
    // Clamped to the range (and rounded, halves to even, for whole numbers); raises OnValueChanged
    // when the stored value changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void SetFillRect(RectTransform* rect);
    void SetHandleRect(RectTransform* rect);

    // Left and right move it a tenth of its range (one step when it takes whole numbers).
    bool TakeNavigation(NavDirection direction) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override {}
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override {}

  private:
    float Constrain(float value) const;
    bool Store(float value);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float _min = 0.0f;
    float _max = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

}  // namespace eng::ui
