/*
 * Keeps anchor-based values in _v in step with the object's Transform, either of which may be
 * changed from outside. A layout pass calls SyncWith, which takes over any Transform movement,
 * lets the driver adjust the values and writes the resulting position back. Setters go through
 * Modify, which does the same around their change. _writtenLocal, _writtenOffset and _syncedParent
 * remember the last write, which is how a later movement or a new parent is recognised.
 */
#include "ui/RectTransform.h"

#include <limits>

#include "core/GameObject.h"
#include "ui/Canvas.h"

namespace eng::ui {

RectTransform& RectTransform::Create(std::string_view name, GameObject* parent,
                                     const RectDef& def) {
    GameObject* object = GameObject::Create(name, parent);
    return *object->AddComponent<RectTransform>(def);
}

void RectTransform::Awake() {
    // Put the Transform where the definition says before anyone reads world positions.
    Layout();
}

// With a parent rectangle starting at x -200 and 400 wide, anchors 0.25 to 0.75 and pivot 0, the
// reference is at x -100; with pivot 0.5 it is at 0.
Vector2 RectTransform::AnchorReference(const Rect& parentLocal) const {
    Vector2 ref{math::Lerp(_v.AnchorMin.x, _v.AnchorMax.x, _v.Pivot.x),
                math::Lerp(_v.AnchorMin.y, _v.AnchorMax.y, _v.Pivot.y)};
    return {parentLocal.x + parentLocal.width * ref.x, parentLocal.y + parentLocal.height * ref.y};
}

Rect RectTransform::ParentLocalRect() {
    GameObject* parent = GetGameObject().Parent();
    return parent != nullptr ? UiLayout::Compute(*parent).Local : Rect{};
}

bool RectTransform::IsCanvasRoot() const {
    return GetGameObject().GetComponent<Canvas>() != nullptr;
}

void RectTransform::ReadBack(const Rect& parentLocal) {
    if (!_synced) {
        return;  // the stored values are the truth until the first layout
    }
    Vector3 local = GetTransform().LocalPosition();
    if (GetGameObject().Parent() != _syncedParent) {
        // Re-parented: the Transform's position (kept or converted by SetParent) is the truth.
        _v.AnchoredPosition = local.XY() - AnchorReference(parentLocal);
        return;
    }
    // Any difference from the last written position means that something else moved the Transform.
    // The old offset is subtracted because the move was made against it: written at 110 with
    // offset 100 and moved to 130, the anchored position becomes 30 even if the parent has been
    // resized since. Without a move the stored value stands, and the rectangle follows the parent.
    if (local.x != _writtenLocal.x || local.y != _writtenLocal.y) {
        _v.AnchoredPosition = local.XY() - _writtenOffset;
    }
}

void RectTransform::WriteTransform(const Rect& parentLocal) {
    Vector2 offset = AnchorReference(parentLocal);
    Vector2 size{parentLocal.width * (_v.AnchorMax.x - _v.AnchorMin.x) + _v.SizeDelta.x,
                 parentLocal.height * (_v.AnchorMax.y - _v.AnchorMin.y) + _v.SizeDelta.y};
    // The pivot is the origin of this space: a width of 220 with pivot 0.5 gives x -110.
    _localRect = {-_v.Pivot.x * size.x, -_v.Pivot.y * size.y, size.x, size.y};
    Vector2 position = _v.AnchoredPosition + offset;
    Transform& t = GetTransform();
    Vector3 current = t.LocalPosition();
    // An unchanged position is not written again, and z is passed through because layout works
    // only in x and y.
    if (current.x != position.x || current.y != position.y) {
        t.SetLocalPosition({position.x, position.y, current.z});
    }
    _writtenLocal = position;
    _writtenOffset = offset;
    _syncedParent = GetGameObject().Parent();
    _synced = true;
}

// The order matters: reading back after the write would lose an outside move, and driving after it
// would leave the driver's values out of the rectangle.
Rect RectTransform::SyncWith(const Rect& parentLocal) {
    ReadBack(parentLocal);
    if (_driver != nullptr) {
        _driver->DriveRect(_v, {parentLocal.width, parentLocal.height});
    }
    WriteTransform(parentLocal);
    return _localRect;
}

// Sets the values and the rectangle directly, without touching the Transform. An 800×600 canvas
// gives position (400, 300) and a local rectangle from (-400, -300).
void RectTransform::DriveAsRoot(Vector2 canvasSize) {
    _v.AnchorMin = {0.0f, 0.0f};
    _v.AnchorMax = {0.0f, 0.0f};
    _v.Pivot = {0.5f, 0.5f};
    _v.SizeDelta = canvasSize;
    _v.AnchoredPosition = canvasSize * 0.5f;
    _localRect = {-canvasSize.x * 0.5f, -canvasSize.y * 0.5f, canvasSize.x, canvasSize.y};
}

template <class F>
void RectTransform::Modify(F&& change) {
    GetTransform().MarkChanged();  // the canvas lays out again
    if (IsCanvasRoot()) {
        change(_v);  // the canvas drives its root; the next layout overrides what it owns
        return;
    }
    Rect parent = ParentLocalRect();
    // Picks up a pending Transform move first; otherwise WriteTransform would overwrite it with
    // the old stored position.
    ReadBack(parent);
    change(_v);
    // The driver runs after the change and so has the last word on the values it controls.
    if (_driver != nullptr) {
        _driver->DriveRect(_v, {parent.width, parent.height});
    }
    WriteTransform(parent);
}

Vector2 RectTransform::AnchoredPosition() {
    if (!IsCanvasRoot()) {
        ReadBack(ParentLocalRect());
    }
    return _v.AnchoredPosition;
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    Modify([&](RectValues& v) { v.AnchorMin = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    Modify([&](RectValues& v) { v.AnchorMax = anchor; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Modify([&](RectValues& v) {
        v.AnchorMin = min;
        v.AnchorMax = max;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    Modify([&](RectValues& v) { v.Pivot = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    Modify([&](RectValues& v) { v.SizeDelta = sizeDelta; });
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Modify([&](RectValues& v) { v.AnchoredPosition = position; });
}

void RectTransform::Stretch(Vector2 marginMin, Vector2 marginMax) {
    Modify([&](RectValues& v) {
        v.AnchorMin = {0.0f, 0.0f};
        v.AnchorMax = {1.0f, 1.0f};
        // Margins of 10 left and 30 right give a SizeDelta.x of -40. With pivot 0.5 the anchored x
        // is 10 - 20 = -10, which puts the left edge 10 inside the parent.
        v.SizeDelta = -(marginMin + marginMax);
        v.AnchoredPosition = {marginMin.x + v.SizeDelta.x * v.Pivot.x,
                              marginMin.y + v.SizeDelta.y * v.Pivot.y};
    });
}

Vector2 RectTransform::OffsetMin() {
    Vector2 a = AnchoredPosition();
    return {a.x - _v.SizeDelta.x * _v.Pivot.x, a.y - _v.SizeDelta.y * _v.Pivot.y};
}

Vector2 RectTransform::OffsetMax() {
    Vector2 a = AnchoredPosition();
    return {a.x + _v.SizeDelta.x * (1.0f - _v.Pivot.x), a.y + _v.SizeDelta.y * (1.0f - _v.Pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    Modify([&](RectValues& v) {
        Vector2 current{v.AnchoredPosition.x - v.SizeDelta.x * v.Pivot.x,
                        v.AnchoredPosition.y - v.SizeDelta.y * v.Pivot.y};
        Vector2 d = offset - current;
        // The upper-right corner stays put. With size 100, pivot 0.5 and position 0, moving the
        // lower offset from -50 to -30 gives size 80 and position 10, so the upper offset is still
        // 50.
        v.SizeDelta -= d;
        v.AnchoredPosition += Vector2{d.x * (1.0f - v.Pivot.x), d.y * (1.0f - v.Pivot.y)};
    });
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Modify([&](RectValues& v) {
        Vector2 current{v.AnchoredPosition.x + v.SizeDelta.x * (1.0f - v.Pivot.x),
                        v.AnchoredPosition.y + v.SizeDelta.y * (1.0f - v.Pivot.y)};
        Vector2 d = offset - current;
        // The mirror case, with the lower-left corner fixed: raising the upper offset from 50 to
        // 70 gives size 120 and position 10, and the lower offset stays at -50.
        v.SizeDelta += d;
        v.AnchoredPosition += Vector2{d.x * v.Pivot.x, d.y * v.Pivot.y};
    });
}

Rect RectTransform::LocalRect() {
    return Layout().Local;
}

Vector2 RectTransform::Size() {
    Rect r = LocalRect();
    return {r.width, r.height};
}

void RectTransform::SetSize(Vector2 size) {
    Rect parent = IsCanvasRoot() ? Rect{} : ParentLocalRect();
    Modify([&](RectValues& v) {
        // Removes the part the anchors already supply: a width of 300 in a 400 wide parent with
        // anchors 0 to 1 needs a SizeDelta.x of -100.
        v.SizeDelta = {size.x - parent.width * (v.AnchorMax.x - v.AnchorMin.x),
                       size.y - parent.height * (v.AnchorMax.y - v.AnchorMin.y)};
    });
}

RectLayout RectTransform::Layout() {
    return UiLayout::Compute(GetGameObject());
}

Rect RectTransform::CanvasRect() {
    return Layout().CanvasBounds();
}

Vector2 RectTransform::CanvasToLocal(Vector2 canvasPoint) {
    Affine2D inverse;
    if (!Layout().ToCanvas.Inverse(inverse)) {
        // Without an inverse there is no local point to return; infinity lies outside any finite
        // rectangle.
        float inf = std::numeric_limits<float>::infinity();
        return {inf, inf};
    }
    return inverse.Apply(canvasPoint);
}

Vector2 RectTransform::LocalToCanvas(Vector2 localPoint) {
    return Layout().ToCanvas.Apply(localPoint);
}

// Replaces the previous driver without telling it.
void RectTransform::SetDriver(RectDriver* driver) {
    _driver = driver;
    GetTransform().MarkChanged();
}

void RectTransform::ClearDriver(RectDriver* driver) {
    // A driver that has already been replaced must not detach its successor when it unregisters
    // late.
    if (_driver == driver) {
        _driver = nullptr;
        GetTransform().MarkChanged();
    }
}

}  // namespace eng::ui
