/*
 * Moves a content rectangle behind a viewport by drag, wheel, inertia and edge spring.
 * UpdateBounds measures both rectangles in the viewport's pivot space, and the offset and
 * normalized-position calculations read those stored bounds, so it has to run first and again
 * after the content moves. Drag handlers place the content directly, while LateUpdate derives the
 * drag speed, lets the content coast or spring back after release, and raises OnValueChanged for
 * whatever moved or resized since its last run.
 */
#include "ui/ScrollView.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "ui/PointerEventData.h"
#include "ui/RectTransform.h"

namespace eng::ui {
namespace {

// Picks a component by index, 0 for x and otherwise y, so the loops below can treat both axes
// alike and write through the reference.
float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A critically damped spring towards target; velocity carries over between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps the division below finite when the smoothing time is zero.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) and stays between 0 and 1 for long frames too. At x = 1 it gives 1 /
    // 2.715, about 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or passed the target from the side it started on. Snapping there
    // with zero velocity keeps the spring from swinging past the edge.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = deltaTime > 0.0f ? (output - target) / deltaTime : 0.0f;
    }
    return output;
}

// How far content pulled past an edge actually moves: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches viewSize but never reaches it. With a view of 400, a pull of 100 gives
    // (1 - 1 / 1.1375) * 400, about 48.
    float magnitude =
        (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -magnitude : magnitude;
}

}  // namespace

void ScrollView::SetContent(RectTransform* content) {
    _content = content;
}

void ScrollView::SetViewport(RectTransform* viewport) {
    _viewport = viewport;
}

// Falls back to this object's own rectangle when no separate viewport is held; the result can
// still be null if it has none.
RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = _viewport.Get()) {
        return v;
    }
    return GetComponent<RectTransform>();
}

Rect ScrollView::ClipBounds(const RectLayout& ownLayout) const {
    RectTransform* viewport = _viewport.Get();
    // When the viewport is this very object, the layout passed in already describes it and need
    // not be computed again.
    if (viewport == nullptr || &viewport->GetGameObject() == &GetGameObject()) {
        return ownLayout.CanvasBounds();
    }
    return viewport->Layout().CanvasBounds();
}

// Returns false, leaving the earlier bounds in place, when content or viewport is absent or the
// viewport's map cannot be inverted. Callers that move the content stop on false.
bool ScrollView::UpdateBounds() {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (content == nullptr || view == nullptr) {
        return false;
    }
    RectLayout viewLayout = view->Layout();
    RectLayout contentLayout = content->Layout();
    Affine2D toView;
    if (!viewLayout.ToCanvas.Inverse(toView)) {
        return false;
    }
    const Rect& v = viewLayout.Local;
    _viewBounds = {{v.x, v.y}, {v.x + v.width, v.y + v.height}};
    // Goes from content space to canvas space and then into view space, so both bounds can be
    // compared directly.
    Rect c = (toView * contentLayout.ToCanvas).MapBounds(contentLayout.Local);
    Vector2 size{c.width, c.height};
    Vector2 center = c.Center();
    // Content smaller than the view counts as filling it, placed by its pivot.
    Vector2 viewSize = _viewBounds.Size();
    Vector2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0.0f) {
            // Shifts the centre so that the pivot's side stays put while the size grows. With a
            // view 400 high, content 300 high and pivot y 1, the centre drops by 50 and the top
            // edge remains where it was.
            Axis(center, axis) -= excess * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(viewSize, axis);
        }
    }
    _contentBounds = {center - size * 0.5f, center + size * 0.5f};
    return true;
}

// Returns the correction that would bring the content, once shifted by delta, back to the view's
// edges. It is zero on an axis that is switched off or has no gap.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (Movement == MovementType::Unrestricted) {
        return offset;
    }
    Vector2 min = _contentBounds.Min + delta;
    Vector2 max = _contentBounds.Max + delta;
    if (Horizontal) {
        float maxOffset = _viewBounds.Max.x - max.x;
        float minOffset = _viewBounds.Min.x - min.x;
        // A negative value means a gap at the left: view edge -200 and content edge -170 give -30,
        // which moves the content back left. The small tolerance keeps rounding errors from
        // counting as a gap.
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    if (Vertical) {
        float maxOffset = _viewBounds.Max.y - max.y;
        float minOffset = _viewBounds.Min.y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

// Gives 0 with the left or bottom edges aligned and 1 with the right or top ones, and goes outside
// that range while content is pulled past an edge. With 600 hidden and the content starting 150
// before the view, the result is 0.25.
float ScrollView::NormalizedOnAxis(int axis) const {
    float hidden = Axis(_contentBounds.Size(), axis) - Axis(_viewBounds.Size(), axis);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) {
        return Axis(_viewBounds.Min, axis) > Axis(_contentBounds.Min, axis) ? 1.0f : 0.0f;
    }
    return (Axis(_viewBounds.Min, axis) - Axis(_contentBounds.Min, axis)) / hidden;
}

void ScrollView::SetNormalizedOnAxis(float value, int axis) {
    RectTransform* content = _content.Get();
    if (content == nullptr || !UpdateBounds()) {
        return;
    }
    float hidden = Axis(_contentBounds.Size(), axis) - Axis(_viewBounds.Size(), axis);
    // Inverts NormalizedOnAxis: for value 0.25, 600 hidden and a view starting at 0, the content
    // must start at -150. If it now starts at -300, the anchored position grows by 150. The value
    // is not clamped.
    float contentMin = Axis(_viewBounds.Min, axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    float target = Axis(position, axis) + contentMin - Axis(_contentBounds.Min, axis);
    if (std::fabs(Axis(position, axis) - target) > 0.01f) {
        Axis(position, axis) = target;
        content->SetAnchoredPosition(position);
        // Leftover speed would carry the content away from the position just set.
        Axis(_velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

Vector2 ScrollView::NormalizedPosition() {
    // The content may have moved or been resized since the last measurement. If measuring fails,
    // the answer comes from the previous bounds.
    UpdateBounds();
    return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetNormalizedOnAxis(position.x, 0);
    SetNormalizedOnAxis(position.y, 1);
}

float ScrollView::HorizontalNormalizedPosition() {
    UpdateBounds();
    return NormalizedOnAxis(0);
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 0);
}

float ScrollView::VerticalNormalizedPosition() {
    UpdateBounds();
    return NormalizedOnAxis(1);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    SetNormalizedOnAxis(value, 1);
}

// Requires content to be set, which callers ensure through UpdateBounds. A switched-off axis keeps
// its current coordinate, whatever the caller computed for it.
void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    Vector2 current = content->AnchoredPosition();
    if (!Horizontal) {
        position.x = current.x;
    }
    if (!Vertical) {
        position.y = current.y;
    }
    if (position != current) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

Vector2 ScrollView::CursorInView(const PointerEventData& data) {
    return Viewport()->CanvasToLocal(data.Position);
}

// Stops any coasting. Content past an elastic edge still springs back, because LateUpdate also
// acts on the offset alone.
void ScrollView::OnInitializePotentialDrag(const PointerEventData&) {
    _velocity = {};
}

void ScrollView::OnBeginDrag(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !UpdateBounds()) {
        return;
    }
    // Dragging works from these two starting points rather than by adding up movements, so
    // rubber-band resistance does not build up from event to event.
    _pointerStart = CursorInView(data);
    _contentStart = _content->AnchoredPosition();
    _dragging = true;
}

void ScrollView::OnDrag(const PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled() || !UpdateBounds()) {
        return;
    }
    Vector2 cursor = CursorInView(data);
    // A cursor that is not finite would spread into the content's position and stay there.
    if (!std::isfinite(cursor.x) || !std::isfinite(cursor.y)) {
        return;
    }
    Vector2 position = _contentStart + (cursor - _pointerStart);
    // The bounds were measured at the current position, so the shift passed on is relative to it,
    // not to the drag's start.
    Vector2 offset = CalculateOffset(position - _content->AnchoredPosition());
    position += offset;
    if (Movement == MovementType::Elastic) {
        Vector2 viewSize = _viewBounds.Size();
        if (offset.x != 0.0f) {
            // The position already sits at the edge here, and this lets it out again by the damped
            // amount. For an offset of -100 and a view 400 wide, it ends about 48 past the edge.
            position.x -= RubberDelta(offset.x, viewSize.x);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, viewSize.y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    // The velocity is kept, so LateUpdate can carry on from the drag's speed.
    _dragging = false;
}

void ScrollView::OnScroll(float notches) {
    if (_dragging || !IsActiveAndEnabled() || !UpdateBounds()) {
        return;
    }
    _velocity = {};
    // Away from the player shows what is above (or to the left): the content moves down (right).
    Vector2 position = _content->AnchoredPosition();
    // The wheel drives one axis; horizontal gets it only when vertical scrolling is off.
    if (Vertical) {
        position.y -= notches * WheelStep;
    } else if (Horizontal) {
        position.x += notches * WheelStep;
    }
    // Wheel steps stop at the edge even in elastic mode, with no rubber band.
    position += CalculateOffset(position - _content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollView::LateUpdate() {
    RectTransform* content = _content.Get();
    if (content == nullptr || !UpdateBounds()) {
        return;
    }
    // The first run takes the present state as its baseline, so the initial layout is not reported
    // as a change.
    if (!_hasPrevious) {
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = content->AnchoredPosition();
        _hasPrevious = true;
    }
    // Unscaled time keeps scrolling independent of the game's time scale.
    float dt = Time::UnscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 anchored = content->AnchoredPosition();
        Vector2 position = anchored;
        for (int axis = 0; axis < 2; ++axis) {
            float& velocity = Axis(_velocity, axis);
            if (Movement == MovementType::Elastic && Axis(offset, axis) != 0.0f) {
                float speed = velocity;
                Axis(position, axis) =
                    SmoothDamp(Axis(anchored, axis), Axis(anchored, axis) + Axis(offset, axis),
                               speed, Elasticity, dt);
                // Only the speed is dropped when it is tiny; while an offset remains, the spring
                // runs again next frame.
                velocity = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (Inertia) {
                // Raising the rate to the elapsed time makes the slowdown independent of frame
                // rate. At a rate of 0.1, a speed of 1000 falls to about 100 after one second,
                // however many frames that took.
                velocity *= std::pow(DecelerationRate, dt);
                if (std::fabs(velocity) < 1.0f) {
                    velocity = 0.0f;
                }
                Axis(position, axis) += velocity * dt;
            } else {
                velocity = 0.0f;
            }
        }
        // Coasting may have overshot within this frame, so the new position is pulled back to the
        // edge before it is applied.
        if (Movement == MovementType::Clamped) {
            position += CalculateOffset(position - anchored);
        }
        SetContentAnchoredPosition(position);
    }
    Vector2 now = content->AnchoredPosition();
    if (_dragging && Inertia && dt > 0.0f) {
        Vector2 dragVelocity = (now - _prevPosition) / dt;
        // Blends towards the latest speed to even out jitter: a frame of 0.02 s takes 20 percent
        // of it, and one of 0.1 s or longer takes it whole. Holding the pointer still lets the
        // speed fade, so a later release hardly glides.
        _velocity = math::Lerp(_velocity, dragVelocity, math::Clamp01(dt * 10.0f));
    }
    if (_viewBounds != _prevViewBounds || _contentBounds != _prevContentBounds ||
        now != _prevPosition) {
        // Stored before the event is raised, so a move made by a handler is noticed on the next
        // run.
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = now;
        if (OnValueChanged.HasSubscribers()) {
            OnValueChanged.Raise(NormalizedPosition());
        }
    }
}

void ScrollView::OnDisable() {
    // Ends a drag in progress; further OnDrag calls are ignored until a new OnBeginDrag, and no
    // old speed resumes on enabling.
    _dragging = false;
    _velocity = {};
}

}  // namespace eng::ui
