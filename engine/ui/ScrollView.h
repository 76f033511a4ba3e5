#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Object.h"
#include "ui/IDragHandler.h"
#include "ui/IScrollHandler.h"

namespace eng::ui {

class RectTransform;
struct RectLayout;

enum class MovementType {
    Unrestricted,  // the content may leave the view
    Elastic,       // it may be pulled past the edges and springs back
    Clamped,       // it stops at the edges
};

// A view onto a larger content rect, moved by dragging and coasting afterwards. Runs in
// LateUpdate on unscaled time (it keeps working while the game is paused):
// - while not dragged and with Inertia on, Velocity is multiplied by DecelerationRate ^ deltaTime
//   every frame and moves the content (canvas units per second; a rate above 1 speeds it up);
//   speeds below 1 unit/s stop;
// - normalized positions: vertical 1 = top of the content in view, 0 = bottom; horizontal
//   0 = left edge, 1 = right edge;
// - OnValueChanged gets the normalized position whenever the content or the view moved or
//   changed size, at most once a frame.
// The viewport (by default the scroll view's own rect) clips what is drawn below the scroll view.
// The mouse wheel moves the content by WheelStep canvas units a notch, within its edges.
class ScrollView : public Component, public IDragHandler, public IScrollHandler {
  public:
    Event<Vector2> OnValueChanged;

    bool Horizontal = false;
    bool Vertical = true;
    MovementType Movement = MovementType::Elastic;
    float Elasticity = 0.1f;  // seconds the spring takes, roughly
    bool Inertia = true;
    float DecelerationRate = 0.135f;
    float WheelStep = 160.0f;

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    // The rect the content is seen through; null: the scroll view's own rect.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport);

    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }

    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float value);
    float VerticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float value);

    // Canvas bounds of the viewport, given the scroll view's own layout (drawing and touches clip
    // the scroll view's descendants to it).
    Rect ClipBounds(const RectLayout& ownLayout) const;

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(float notches) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Vector2 Min;
        Vector2 Max;
        Vector2 Size() const { return Max - Min; }
        bool operator==(const Bounds&) const = default;
    };

    bool UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    Vector2 CursorInView(const PointerEventData& data);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    Vector2 _velocity{};
    bool _dragging = false;
    Vector2 _pointerStart{};
    Vector2 _contentStart{};
    Bounds _viewBounds{};
    Bounds _contentBounds{};
    bool _hasPrevious = false;
    Bounds _prevViewBounds{};
    Bounds _prevContentBounds{};
    Vector2 _prevPosition{};
};

}  // namespace eng::ui
