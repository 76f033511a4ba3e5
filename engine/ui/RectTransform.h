#pragma once

#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "ui/RectDriver.h"
#include "ui/UiLayout.h"

namespace eng::ui {

// Definition of a new UI rectangle; defaults: centred anchors and pivot, at the anchor point,
// 100×100 canvas units.
using RectDef = RectValues;

// A rectangle laid out inside its parent's rectangle, in canvas units (y up):
// - anchors (min, max) are fractions of the parent's rectangle; equal anchors pin a point, spread
//   anchors stretch with the parent;
// - size = parent size × (anchorMax − anchorMin) + sizeDelta;
// - anchoredPosition is the pivot's offset from the anchor reference point, the point between the
//   anchor corners interpolated by the pivot.
// The pivot's position lives in the object's Transform (local position, in the parent's pivot
// space), so moving the Transform (a world-space tween) moves the rectangle; reading the anchored
// position afterwards gives the moved value. Rotation and scale come from the Transform too.
// Reading or writing the anchored position computes the parent's layout up to the canvas.
class RectTransform : public Component {
  public:
    RectTransform() = default;
    explicit RectTransform(const RectDef& def) : _v(def) {}

    // Creates an object with a rect transform under parent (a root when null).
    static RectTransform& Create(std::string_view name, GameObject* parent,
                                 const RectDef& def = {});

    Vector2 AnchorMin() const { return _v.AnchorMin; }
    Vector2 AnchorMax() const { return _v.AnchorMax; }
    Vector2 Pivot() const { return _v.Pivot; }
    Vector2 SizeDelta() const { return _v.SizeDelta; }
    Vector2 AnchoredPosition();
    const RectValues& Values() const { return _v; }

    // Each setter keeps the other stored values (changing anchors keeps the anchored position).
    void SetAnchorMin(Vector2 anchor);
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 pivot);
    void SetSizeDelta(Vector2 sizeDelta);
    void SetAnchoredPosition(Vector2 position);
    // Stretches to the parent with the given margins (left/bottom, right/top; canvas units).
    void Stretch(Vector2 marginMin = {}, Vector2 marginMax = {});

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 OffsetMin();
    Vector2 OffsetMax();
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);

    // The rectangle in its own pivot space (the pivot at 0, 0) and its size.
    Rect LocalRect();
    Vector2 Size();
    // Sets sizeDelta so the rectangle gets this size with the current anchors and parent.
    void SetSize(Vector2 size);

    // Full layout (see UiLayout); bounds in canvas units (origin bottom-left, y up).
    RectLayout Layout();
    Rect CanvasRect();
    Vector2 CanvasToLocal(Vector2 canvasPoint);
    Vector2 LocalToCanvas(Vector2 localPoint);

    // Extra scale about the pivot used for press feedback; not stored in the Transform.
    float FeedbackScale() const { return _feedbackScale; }
    void SetFeedbackScale(float scale) { _feedbackScale = scale; }

    // One driver at a time; the driver unregisters itself (ClearDriver) before it goes away.
    void SetDriver(RectDriver* driver);
    void ClearDriver(RectDriver* driver);

    // Layout walkers only: brings the stored values and the Transform in line for the given
    // parent rectangle (in the parent's pivot space); returns the own rectangle.
    Rect SyncWith(const Rect& parentLocal);

    // The canvas only: its root rectangle is the whole canvas.
    void DriveAsRoot(Vector2 canvasSize);

    void Awake() override;

  private:
    template <class F>
    void Modify(F&& change);
    bool IsCanvasRoot() const;
    Vector2 AnchorReference(const Rect& parentLocal) const;
    Rect ParentLocalRect();
    void ReadBack(const Rect& parentLocal);
    void WriteTransform(const Rect& parentLocal);

    RectValues _v;
    Rect _localRect{};
    float _feedbackScale = 1.0f;
    RectDriver* _driver = nullptr;
    bool _synced = false;
    const GameObject* _syncedParent = nullptr;
    Vector2 _writtenLocal{};
    Vector2 _writtenOffset{};
};

}  // namespace eng::ui
